#pragma once
// Storage keys shared by the game and the services.

#include <string_view>

namespace game {

/// Names of storage keys.
struct GameConsts {
    static constexpr std::string_view SHOW_PRIVACY = "showPrivacy";
    static constexpr std::string_view ADS_REMOVED = "adsRemoved";
    static constexpr std::string_view MONEY_COUNT = "HasCoinCount";
};

}  // namespace game
