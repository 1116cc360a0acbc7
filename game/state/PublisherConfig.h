#pragma once
// Identifiers that belong to the publisher's accounts (ad units, store packages). They are
// configuration, read from content/config/publisher.json at start-up, never literals in code.

#include "engine/core/Fields.h"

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

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"appId", &FirstAdNetworkIds::appId, engine::Required{}},
        engine::Field{"bannerHigh", &FirstAdNetworkIds::bannerHigh, engine::Required{}},
        engine::Field{"bannerMid", &FirstAdNetworkIds::bannerMid, engine::Required{}},
        engine::Field{"bannerAll", &FirstAdNetworkIds::bannerAll, engine::Required{}},
        engine::Field{"interstitialHigh", &FirstAdNetworkIds::interstitialHigh, engine::Required{}},
        engine::Field{"interstitialMid", &FirstAdNetworkIds::interstitialMid, engine::Required{}},
        engine::Field{"interstitialAll", &FirstAdNetworkIds::interstitialAll, engine::Required{}},
        engine::Field{"rewardedHigh", &FirstAdNetworkIds::rewardedHigh, engine::Required{}},
        engine::Field{"rewardedMid", &FirstAdNetworkIds::rewardedMid, engine::Required{}},
        engine::Field{"rewardedAll", &FirstAdNetworkIds::rewardedAll, engine::Required{}},
    };
};

/// Publisher identifiers. Every value is an empty string until configured.
struct PublisherConfig {
    /// Number of the publisher's other apps whose store package ids are listed.
    static constexpr int kOtherAppCount = 10;

    FirstAdNetworkIds firstAdNetwork;
    std::array<std::string, kOtherAppCount> otherAppPackageIds;

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"firstAdNetwork", &PublisherConfig::firstAdNetwork, engine::Required{}},
        engine::Field{"otherAppPackageIds", &PublisherConfig::otherAppPackageIds, engine::Required{}},
    };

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
