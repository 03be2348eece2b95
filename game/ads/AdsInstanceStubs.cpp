/*
 * Tells whether the remote mediation setting names this adapter, by exact match.
 */
#include "game/ads/AdsInstanceStubs.h"

#include "game/services/RemoteConfigHelper.h"

namespace game {

bool AdsInstanceIronSource::IsRemoteActive() {
  return RemoteConfigHelper::GetValueString(RemoteConfigKey::mediation_platform) == "iron_source";
}

}  // namespace game
