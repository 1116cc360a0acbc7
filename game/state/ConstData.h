#pragma once
// Scene names, and the first ad network's identifiers of this app (from the publisher
// configuration).

#include "game/state/PublisherConfig.h"

#include <string_view>

namespace game {

/// Scene names and ad identifiers.
struct ConstData {
    static constexpr std::string_view Home = "Home";          ///< the home scene
    static constexpr std::string_view Dust2 = "Dust2";        ///< battle scene of MapId::Dust2
    static constexpr std::string_view IceWorld = "IceWorld";  ///< battle scene of MapId::IceWorld
    static constexpr std::string_view Awp = "Awp";            ///< battle scene of MapId::Awp

    /// The first ad network's identifiers of this app, as configured (empty until configured).
    static const FirstAdNetworkIds& AdIds() { return PublisherConfig::Current().firstAdNetwork; }
};

}  // namespace game
