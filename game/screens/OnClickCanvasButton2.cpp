/*
 * Pressing writes `timeScale` to the engine's global time scale; release and exit both write 1, so
 * their order doesn't matter.
 */
#include "game/screens/OnClickCanvasButton2.h"

#include "engine/core/Time.h"

namespace game {

void OnClickCanvasButton2::OnPointerDown(const eng::PointerData&) { eng::Time::SetTimeScale(timeScale); }
void OnClickCanvasButton2::OnPointerUp(const eng::PointerData&) { eng::Time::SetTimeScale(1); }
void OnClickCanvasButton2::OnPointerExit(const eng::PointerData&) { eng::Time::SetTimeScale(1); }

}  // namespace game
