// What the services SDK reads of the game: the rewarded-video placement asked for last and
// whether ads were removed for good. Registered when the game's library loads, so every
// program and test that links the game gets it.

#include "game/state/AdPlacement.h"
#include "game/state/GameData.h"
#include "sdk/root/Host.h"

#include <string>

namespace game {

namespace {

class SdkHost final : public OrloSDK::Host {
public:
    std::string RwdPlacementName() const override { return std::string(AdPlacementName(GameData::RwdPlacement)); }
    void SetRwdPlacementName(std::string_view name) const override {
        for (int i = 0; i < kAdPlacementCount; ++i) {
            const auto placement = static_cast<AdPlacement>(i);
            if (AdPlacementName(placement) == name) {
                GameData::RwdPlacement = placement;
                return;
            }
        }
    }
    bool HasAdsRemoved() const override { return GameData::HasAdsRemoved(); }
};

const SdkHost g_sdkHost;
[[maybe_unused]] const bool g_registered = (OrloSDK::Host::Register(&g_sdkHost), true);

}  // namespace

}  // namespace game
