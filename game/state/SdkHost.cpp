/*
 * Links the services SDK to GameData, translating the rewarded placement between enum value and
 * name.
 */
#include "game/state/SdkHost.h"

#include "game/state/AdPlacement.h"
#include "game/state/GameData.h"

namespace game {

std::string SdkHost::RwdPlacementName() const { return std::string(AdPlacementName(GameData::RwdPlacement)); }

// An unknown name leaves the placement unchanged. The search relies on placement values running
// from 0 without gaps.
void SdkHost::SetRwdPlacementName(std::string_view name) const {
    for (int i = 0; i < kAdPlacementCount; ++i) {
        const auto placement = static_cast<AdPlacement>(i);
        if (AdPlacementName(placement) == name) {
            GameData::RwdPlacement = placement;
            return;
        }
    }
}

bool SdkHost::HasAdsRemoved() const { return GameData::HasAdsRemoved(); }

}  // namespace game
