#pragma once
// The line of a popup whose way out costs a life (the lose popup's Exit, the quit popup's Quit): it warns of
// the loss, or, while lives are unlimited and leaving costs none (LiveHandler::MinusLive), says that none is
// lost. Read again every frame while shown, since the unlimited hour can run out with the popup open.
// Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Text;
}

namespace game {

class LifeWarningText : public eng::Component {
 public:
  // The localisation keys of the two lines.
  static constexpr const char* LOSE_KEY = "LoseLifeWarning";
  static constexpr const char* UNLIMITED_KEY = "UnlimitedLivesNoLoss";

  eng::Ref<eng::Text> text;

  // Puts the component on the label's object, writing into it.
  static LifeWarningText* Attach(eng::Text* label);

  void DeclareWiring(eng::Wiring& w) const override;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Refresh(bool force);
  // What the label says now: the unlimited line or the warning.
  bool unlimitedShown_ = false;
};

}  // namespace game
