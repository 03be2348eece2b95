/*
 * Keeps one popup label in step with the unlimited-lives setting: enabling writes the line
 * unconditionally, and each later frame rewrites it only when the setting has flipped.
 */
#include "game/screens/LifeWarningText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Wiring.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Text.h"
#include "game/screens/Settings.h"

namespace game {

LifeWarningText* LifeWarningText::Attach(eng::Text* label) {
  if (!label) return nullptr;
  auto* warning = label->gameObject().AddComponent<LifeWarningText>();
  warning->text = label;
  return warning;
}

// Forced because unlimitedShown_ starts false: with limited lives an unforced refresh would see no
// change and leave the label's old text.
void LifeWarningText::OnEnable() { Refresh(true); }

void LifeWarningText::Update() { Refresh(false); }

void LifeWarningText::Refresh(bool force) {
  // The same switch that decides whether leaving costs a life.
  const bool unlimited = Settings::GetUnLimitLive();
  if (!force && unlimited == unlimitedShown_) return;
  unlimitedShown_ = unlimited;
  if (eng::Text* t = text.Get())
    t->text = eng::Localization::Shared().GetLocalizeString(unlimited ? UNLIMITED_KEY : LOSE_KEY);
}

void LifeWarningText::DeclareWiring(eng::Wiring& w) const { w.Ref("text", text); }

}  // namespace game
