#include "game/screens/HandleLoading.h"

#include "engine/core/Log.h"
#include "game/foundation/MainAudio.h"
#include "game/screens/Loading.h"
#include "game/screens/Settings.h"

namespace game {

void HandleLoading::Start() {
  MainAudio::CreateIfMissing();
  Settings::SetLevel(Settings::GetLevel());
  if (Loading* loader = load.Get()) {
    loader->LoadScene("Home", false);
  } else {
    eng::Log::Error("loading", "the boot scene has no loader; \"Home\" is not opened");
  }
}

}  // namespace game
