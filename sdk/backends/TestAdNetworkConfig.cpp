/*
 * Works out the settings a test ad unit is served with, and reads the overrides from text or a
 * file. Settings are layered: built-in values for the format, then the format's override, then the
 * unit's own, each replacing only what it sets. Placements that state no format get one from their
 * id.
 */
#include "sdk/backends/TestAdNetworkConfig.h"

#include "engine/content/ConfigFile.h"

#include <algorithm>
#include <cctype>

namespace OrloSDK {

namespace {

constexpr size_t kMaxFileBytes = 256 * 1024;

// Built-in settings of each format: fill, latency, failures, length, close button.
constexpr TestAdUnitSettings kBanner{1.0, 0.5f, false, false, 1.0f, 0.0f};
constexpr TestAdUnitSettings kInterstitial{1.0, 0.5f, false, false, 5.0f, 5.0f};
constexpr TestAdUnitSettings kRewarded{1.0, 0.5f, false, false, 15.0f, 0.0f};

void Apply(const TestAdUnitOverride& o, TestAdUnitSettings& s) {
    if (o.fill) s.fill = *o.fill;
    if (o.latencySeconds) s.latencySeconds = *o.latencySeconds;
    if (o.failLoad) s.failLoad = *o.failLoad;
    if (o.failShow) s.failShow = *o.failShow;
    if (o.lengthSeconds) s.lengthSeconds = *o.lengthSeconds;
    if (o.closeAfterSeconds) s.closeAfterSeconds = *o.closeAfterSeconds;
    // Runs after each layer, so the close delay cannot exceed the length. An interstitial override
    // of lengthSeconds 3 cuts the built-in delay of 5 to 3; a unit override raising the length to
    // 10 then leaves it at 3.
    s.closeAfterSeconds = std::min(s.closeAfterSeconds, s.lengthSeconds);
}

}  // namespace

const char* ToString(TestAdFormat format) {
    switch (format) {
        case TestAdFormat::Banner: return "banner";
        case TestAdFormat::Interstitial: return "interstitial";
        case TestAdFormat::Rewarded: return "rewarded";
    }
    return "banner";
}

TestAdUnitSettings TestAdNetworkConfig::For(TestAdFormat format, std::string_view unitId) const {
    TestAdUnitSettings s = format == TestAdFormat::Banner ? kBanner
                           : format == TestAdFormat::Interstitial ? kInterstitial
                                                                   : kRewarded;
    Apply(format == TestAdFormat::Banner ? formats.banner
          : format == TestAdFormat::Interstitial ? formats.interstitial
                                                  : formats.rewarded,
          s);
    // Applied last so that the unit's values win over its format's.
    if (const auto it = units.find(unitId); it != units.end()) Apply(it->second, s);
    return s;
}

TestAdFormat TestAdNetworkConfig::PlacementFormat(std::string_view placementId) const {
    // An entry without a format falls through to the id check below.
    if (const auto it = units.find(placementId); it != units.end() && it->second.format) return *it->second.format;
    std::string lower(placementId);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Case is ignored, so "DoubleReward" is rewarded; banner is never inferred from an id.
    return lower.find("reward") != std::string::npos ? TestAdFormat::Rewarded : TestAdFormat::Interstitial;
}

TestAdNetworkConfig TestAdNetworkConfig::Parse(std::string_view text, std::string_view sourceName) {
    TestAdNetworkConfig config;
    engine::ConfigFile::Parse(text, config, sourceName);
    return config;
}

TestAdNetworkConfig TestAdNetworkConfig::LoadFile(const std::filesystem::path& file) {
    TestAdNetworkConfig config;
    engine::ConfigFile::Load(file, config, kMaxFileBytes);
    return config;
}

}  // namespace OrloSDK
