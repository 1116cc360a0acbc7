#pragma once
// Store package ids of the publisher's other apps (from the publisher configuration) and a
// storage key of the ad coordinator.

#include "game/state/PublisherConfig.h"

#include <array>
#include <string>
#include <string_view>

namespace game {

/// Package ids and the focus-loss storage key.
struct MyConsts {
    /// Save-store key of the moment the app last lost focus.
    static constexpr std::string_view LoseFocusTime = "LoseFocusTime";

    /// Store package ids of the publisher's other apps, as configured (empty until configured).
    static const std::array<std::string, PublisherConfig::kOtherAppCount>& OtherAppPackageIds() {
        return PublisherConfig::Current().otherAppPackageIds;
    }
};

}  // namespace game
