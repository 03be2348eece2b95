/*
 * Checks the role bits that components carry and the union of them that their game object reports.
 * A component adds its bits in its constructor, and lookups by role then find it through the
 * object. The tests follow the union as components come and go, and add components in the middle
 * of a visit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "support/WorldFixture.h"

namespace {

using eng::Component;
using eng::GameObject;

constexpr uint32_t SHAPE = 1u << 0;
constexpr uint32_t ROUND = 1u << 1;

struct Shape : Component {
  explicit Shape(std::string n = "shape") : name(std::move(n)) { AddRoles(SHAPE); }
  std::string name;
};
struct Circle : Shape {
  // The Shape constructor runs first, so a Circle ends up with both bits.
  explicit Circle(std::string n = "circle") : Shape(std::move(n)) { AddRoles(ROUND); }
};
struct Plain : Component {};

std::vector<std::string> ShapesOf(const GameObject& o, uint32_t roles = SHAPE) {
  std::vector<std::string> names;
  o.ForEachWithRoles<Shape>(roles, [&](Shape& s) { names.push_back(s.name); });
  return names;
}

class ComponentRoles : public WorldTest {};

TEST_F(ComponentRoles, TheUnionFollowsComponentsAddedAndDestroyed) {
  GameObject* o = GameObject::Create("o");
  EXPECT_EQ(o->Roles(), 0u);
  o->AddComponent<Plain>();
  EXPECT_EQ(o->Roles(), 0u);
  Shape* square = o->AddComponent<Shape>("square");
  EXPECT_EQ(o->Roles(), SHAPE);
  Circle* circle = o->AddComponent<Circle>("circle");
  EXPECT_EQ(o->Roles(), SHAPE | ROUND);
  EXPECT_EQ(ShapesOf(*o), (std::vector<std::string>{"square", "circle"}));
  // A component must have all the bits asked for: the square has SHAPE but not ROUND and is left
  // out.
  EXPECT_EQ(ShapesOf(*o, SHAPE | ROUND), (std::vector<std::string>{"circle"}));
  EXPECT_EQ(o->FirstWithRoles<Shape>(SHAPE), square);
  EXPECT_EQ(o->FirstWithRoles<Circle>(ROUND), circle);

  // A component being destroyed is gone from the union at once, as GetComponent no longer returns it.
  GameObject::Destroy(circle);
  EXPECT_EQ(o->Roles(), SHAPE);
  EXPECT_EQ(o->FirstWithRoles<Circle>(ROUND), nullptr);
  EXPECT_EQ(ShapesOf(*o), (std::vector<std::string>{"square"}));
  GameObject::Destroy(square);
  EXPECT_EQ(o->Roles(), 0u);
  EXPECT_TRUE(ShapesOf(*o).empty());
  // Lets a frame pass after the two Destroy calls; the union must not change a second time.
  Frames(1);
  EXPECT_EQ(o->Roles(), 0u);
  o->AddComponent<Circle>("again");
  EXPECT_EQ(o->Roles(), SHAPE | ROUND);
  EXPECT_EQ(o->GetComponent<Shape>(), o->FirstWithRoles<Shape>(SHAPE));
}

// Only the first shape adds others, which keeps the visit finite. The 16 additions are visited in
// the same pass, giving 17 names.
TEST_F(ComponentRoles, ComponentsAddedWhileVisitingAreVisitedSafely) {
  GameObject* o = GameObject::Create("o");
  o->AddComponent<Shape>("first");
  std::vector<std::string> seen;
  o->ForEachWithRoles<Shape>(SHAPE, [&](Shape& s) {
    seen.push_back(s.name);
    // Enough additions to move the component list; the visit must not read the old storage.
    if (s.name == "first")
      for (int i = 0; i < 16; ++i) o->AddComponent<Shape>("added");
  });
  ASSERT_EQ(seen.size(), 17u);
  EXPECT_EQ(seen.front(), "first");
  EXPECT_EQ(seen.back(), "added");
}

}  // namespace
