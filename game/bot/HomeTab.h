#pragma once
// Opens a tab of the home menu by taps once the home screen shows: "map" taps Play (the map
// screen), "shop" then the shop tab. For screenshots of those screens (--home-tab).

#include <string_view>

namespace game::bot {

/// Starts watching the current world for the home screen; opens `tab` ("map" or "shop") once.
void OpenHomeTab(std::string_view tab);

}  // namespace game::bot
