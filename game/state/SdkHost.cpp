#include "game/state/SdkHost.h"

#include "game/state/AdPlacement.h"
#include "game/state/GameData.h"

namespace game {

std::string SdkHost::RwdPlacementName() const { return std::string(AdPlacementName(GameData::RwdPlacement)); }

bool SdkHost::HasAdsRemoved() const { return GameData::HasAdsRemoved(); }

}  // namespace game
