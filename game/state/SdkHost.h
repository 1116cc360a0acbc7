#pragma once
// What the services SDK reads of the game: the rewarded-video placement asked for last (which
// the SDK's own video offers also set) and whether ads were removed for good. The game's install step registers one.

#include "sdk/root/Host.h"

#include <string>

namespace game {

class SdkHost final : public OrloSDK::Host {
public:
    std::string RwdPlacementName() const override;
    void SetRwdPlacementName(std::string_view name) const override;
    bool HasAdsRemoved() const override;
};

}  // namespace game
