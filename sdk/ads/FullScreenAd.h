#pragma once
// What a player sees of the full-screen ad on screen, whichever network shows it: whether it is
// a rewarded video still playing, and whether its close button is there. The autoplay bot reads
// it to decide whether to wait or to tap the close button, as a person would.

#include <optional>
#include <string>

namespace OrloSDK {

struct FullScreenAdView {
    bool rewarded = false;        ///< A rewarded video (watched to its end to earn the reward).
    bool finished = false;        ///< Its countdown reached the end.
    bool closable = false;        ///< Its close button is on screen.
    std::string closeButtonPath;  ///< UI path of the close button, for engine::ui::Press.
};

/// The full-screen ad on screen, or nothing when none is.
std::optional<FullScreenAdView> FindFullScreenAd();

}  // namespace OrloSDK
