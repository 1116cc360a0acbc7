#pragma once
// Identifiers that belong to the publisher's accounts (ad units, store packages). They are
// configuration, read from content/config/publisher.json at start-up, never literals in code.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace game {

/// The first ad network's identifiers for this app: the app id and the banner, interstitial
/// and rewarded units in the price tiers High, Mid and All.
struct FirstAdNetworkIds {
    std::string appId;
    std::string bannerHigh;
    std::string bannerMid;
    std::string bannerAll;
    std::string interstitialHigh;
    std::string interstitialMid;
    std::string interstitialAll;
    std::string rewardedHigh;
    std::string rewardedMid;
    std::string rewardedAll;
};

/// Publisher identifiers. Every value is an empty string until configured.
struct PublisherConfig {
    /// Number of the publisher's other apps whose store package ids are listed.
    static constexpr int kOtherAppCount = 10;

    FirstAdNetworkIds firstAdNetwork;
    std::array<std::string, kOtherAppCount> otherAppPackageIds;

    /// Reads the configuration text. Missing or malformed members stay empty and are logged
    /// with the source name; text that is not JSON gives an empty configuration (logged).
    static PublisherConfig Parse(std::string_view text, std::string_view sourceName);
    /// Reads the configuration file (an empty configuration, logged, when it cannot be read).
    static PublisherConfig LoadFile(const std::filesystem::path& file);

    /// The configuration the process uses (empty until Install).
    static const PublisherConfig& Current();
    /// Makes the configuration the process-wide one. Call once at start-up.
    static void Install(PublisherConfig config);
};

}  // namespace game
