#pragma once
// The Component::Roles() bits of the UI classes: each base below sets its bit in its constructor, so every class
// derived from it carries the bit and no other class does. The canvas walks run every frame over every element;
// they find components by these bits (GameObject::ForEachWithRoles) instead of a dynamic_cast over each one.
#include <cstdint>

namespace eng::uirole {

constexpr uint32_t RECT_TRANSFORM = 1u << 0;
constexpr uint32_t CANVAS = 1u << 1;
constexpr uint32_t CANVAS_GROUP = 1u << 2;
constexpr uint32_t SELECTABLE = 1u << 3;
constexpr uint32_t MASK = 1u << 4;
constexpr uint32_t SCROLL_RECT = 1u << 5;
constexpr uint32_t GRAPHIC = 1u << 6;
constexpr uint32_t LAYOUT_GROUP = 1u << 7;
constexpr uint32_t SAFE_AREA_PANEL = 1u << 8;

}  // namespace eng::uirole
