#pragma once
// Per-app build configuration queries, keyed by the running app's identifier and, for the
// per-channel columns, by the root's channel. An app that is not in the table yields "" from
// every text query, no rankings, the Orlo brand and the landscape layout.

#include <string>

namespace OrloSDK {

class MyGameConfig {
public:
    /// Whether the rank and task buttons are shown and social reports are passed on.
    static bool ShowRank();
    /// The store page used by the rate, update and share buttons ("" on channels 3 and above).
    static std::string StoreURL();
    /// True for an app of the Orlo brand, false for the publisher's other brand.
    static bool IsOrloGames();
    /// The privacy page of the app's brand.
    static std::string PrivacyURL();
    /// The terms page of the app's brand.
    static std::string TermsURL();
    /// The text put in front of the store page when the game is shared ("" on channels 3+).
    static std::string ShareText();
    /// True when the app runs in landscape (chooses the privacy panel's layout).
    static bool IsHorizontalScreen();
};

/// Index of the channel that per-channel queries use: the live root's, else the build's.
int CurrentChannelIndex();

}  // namespace OrloSDK
