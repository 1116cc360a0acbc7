#pragma once
// The build configuration of the running app: its application identifier and distribution
// channel (from the command line), and the publisher's per-app table (store, privacy and terms
// pages, share texts, ad-unit identifiers) read from content/config/orlo_apps.json. One SDK
// build serves several apps; every value of the table is configuration, none is in the code.

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace OrloSDK {

/// Distribution channel of a build (stored as a 32-bit integer).
enum class Channel : std::int32_t {
    GooglePlay = 0,
    CNiOS = 1,
    WDiOS = 2,
    a233 = 3,
    HYKB = 4,
    TapTap = 5,
    MoMoYu = 6,
};

/// The channel's name as written above ("GooglePlay"); "" outside the enumeration.
std::string_view ChannelName(Channel channel);
/// The channel of a name (exact spelling), or nothing.
std::optional<Channel> ParseChannel(std::string_view name);

/// Channels 0 to 2 have their own values in the per-channel columns.
inline constexpr int kChannelsWithValues = 3;

/// A per-channel flag: its value on channels 0 to 2 (channels beyond take the caller's default).
struct ChannelFlag {
    std::array<bool, kChannelsWithValues> values{};
    /// Set when the row gave one value for every channel.
    std::optional<bool> all;
};

/// The first network's nine ad-unit ids of one channel.
struct FirstNetworkUnits {
    std::string bannerHigh, bannerMid, bannerAll;
    std::string interstitialHigh, interstitialMid, interstitialAll;
    std::string rewardedHigh, rewardedMid, rewardedAll;
};

/// One publisher app's row.
struct AppRow {
    std::string appId;
    ChannelFlag showRank;
    ChannelFlag isOrloGames;
    std::array<std::string, kChannelsWithValues> storeURL;
    std::array<std::string, kChannelsWithValues> shareText;
    bool isHorizontalScreen = true;
    std::array<FirstNetworkUnits, kChannelsWithValues> firstNetwork;
    std::array<std::string, kChannelsWithValues> unityGameId, unityInterstitial, unityRewarded;
};

struct BuildConfig {
    /// Application identifier of the running app (its package name).
    std::string appId;
    /// Distribution channel of this build.
    Channel channel = Channel::GooglePlay;

    /// Public address the connectivity probes open.
    std::string probeAddress;
    /// Longest time a connectivity probe may hold its caller. [Limit: 100 ms .. 30 s]
    std::chrono::milliseconds probeTimeout{3000};

    /// Web server whose Date response header gives the network time of the daily calendar and
    /// the ad removal (any server that sends a standard Date header). "" reads as offline.
    std::string timeServerURL;
    /// World-clock service asked for today's date (its path is "/api/json/est/now").
    std::string worldClockURL;

    /// Privacy and terms pages of the Orlo brand and of the publisher's other brand.
    std::string orloPrivacyURL, orloTermsURL, otherPrivacyURL, otherTermsURL;

    /// Device ids of the publisher's test phones that get the first network's test ads (may be "").
    std::array<std::string, 2> testDeviceIds;

    /// The publisher's apps.
    std::vector<AppRow> apps;

    /// The row of an application identifier, or null.
    const AppRow* FindApp(std::string_view id) const;

    /// Reads the table text. Malformed members are logged with `sourceName` and left at their
    /// defaults; text that is not JSON gives an empty table (logged).
    static BuildConfig Parse(std::string_view text, std::string_view sourceName);
    /// Reads the table file (an empty table, logged, when it cannot be read).
    static BuildConfig LoadFile(const std::filesystem::path& file);

    /// The configuration the process uses. Main thread.
    static const BuildConfig& Current();
    /// Makes `config` the process-wide configuration (start-up, tests).
    static void Install(BuildConfig config);
};

}  // namespace OrloSDK
