#pragma once
// A help bubble on the level-select map: its text, its place (anchored position of the bubble) and whether it
// shows. Main thread only.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class RectTransform;
class Text;
}  // namespace eng

namespace game {

class TutorialMap : public eng::Component {
 public:
  eng::Ref<eng::Text> txtDiscription;
  eng::Ref<eng::RectTransform> rtTutorial;

  void SetText(const std::string& s);
  void SetTransform(float position_x, float position_y);
  void ActiveObj(bool enable);
  void DeclareWiring(eng::Wiring& w) const override;
};

}  // namespace game
