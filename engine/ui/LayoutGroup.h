#pragma once
// Places the active children (those with a RectTransform) one after the other, top to bottom (VerticalLayout)
// or left to right (HorizontalLayout), with spacing and padding, each at its own size. Child alignment places
// the block within the padded rect. With fitToChildren the group sets its own size along the main axis to hold
// them (its anchors must not stretch on that axis). Children's anchors are rewritten (to the group's top-left corner).
// UISystem applies every layout before input and drawing each frame, deepest groups first; call Apply() to
// re-read positions at once after adding children.
#include "engine/core/Component.h"
#include "engine/ui/UIRoles.h"

namespace eng {

enum class ChildAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

struct LayoutPadding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
 public:
  float spacing = 0;
  LayoutPadding padding;
  ChildAlignment childAlignment = ChildAlignment::UpperLeft;
  bool fitToChildren = false;

  void Apply();

 protected:
  explicit LayoutGroup(bool vertical) : vertical_(vertical) { AddRoles(uirole::LAYOUT_GROUP); }

 private:
  bool vertical_;
};

class VerticalLayout : public LayoutGroup {
 public:
  VerticalLayout() : LayoutGroup(true) {}
};

class HorizontalLayout : public LayoutGroup {
 public:
  HorizontalLayout() : LayoutGroup(false) {}
};

}  // namespace eng
