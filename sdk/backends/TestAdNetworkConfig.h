#pragma once
// Settings of the built-in test ad network, from content/config/adnetwork.json or a file given
// with --ads:
//
//   { "firstNetwork":  { "initSeconds": 1.0, "inspectorError": "" },
//     "secondNetwork": { "initSeconds": 0.5, "initError": "" },
//     "formats": { "banner": { ... }, "interstitial": { ... }, "rewarded": { ... } },
//     "units": { "<ad-unit id or placement>": { "fill": 0.5, "latencySeconds": 2, ... } } }
//
// Each format's settings apply to every unit of that format; a unit's entry overrides some of
// them. A second-network placement takes the rewarded settings when its entry says
// "format": "rewarded" (or, without one, when its name contains "reward").

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace OrloSDK {

enum class TestAdFormat { Banner, Interstitial, Rewarded };
/// "banner", "interstitial" or "rewarded".
const char* ToString(TestAdFormat format);

/// How one ad unit behaves.
struct TestAdUnitSettings {
    /// Share of loads that get an ad; the others report "no fill". [Limit: 0 .. 1]
    double fill = 1.0;
    /// Real seconds a load takes. [Limit: 0 .. 120]
    float latencySeconds = 0.5f;
    /// Every load fails with an error.
    bool failLoad = false;
    /// Every show fails.
    bool failShow = false;
    /// Length of a full-screen ad in real seconds. [Limit: 1 .. 600]
    float lengthSeconds = 15.0f;
    /// Real seconds after which the close button appears. [Limit: 0 .. lengthSeconds]
    float closeAfterSeconds = 0.0f;
};

/// A unit's overrides; what is absent comes from its format.
struct TestAdUnitOverride {
    std::optional<double> fill;
    std::optional<float> latencySeconds;
    std::optional<bool> failLoad;
    std::optional<bool> failShow;
    std::optional<float> lengthSeconds;
    std::optional<float> closeAfterSeconds;
    std::optional<TestAdFormat> format;
};

struct TestAdNetworkConfig {
    /// Real seconds the first network takes to initialize; negative: it never completes. [Limit: <= 120]
    float firstInitSeconds = 1.0f;
    /// When not "", the first network's ad inspector fails to open with this message.
    std::string inspectorError;
    /// Real seconds the second network takes to initialize; negative: never. [Limit: <= 120]
    float secondInitSeconds = 0.5f;
    /// When not "", the second network's initialization fails with this message.
    std::string secondInitError;

    TestAdUnitSettings banner{1.0, 0.5f, false, false, 1.0f, 0.0f};
    TestAdUnitSettings interstitial{1.0, 0.5f, false, false, 5.0f, 5.0f};
    TestAdUnitSettings rewarded{1.0, 0.5f, false, false, 15.0f, 0.0f};
    std::map<std::string, TestAdUnitOverride, std::less<>> units;

    /// The settings of a unit of a format.
    TestAdUnitSettings For(TestAdFormat format, std::string_view unitId) const;
    /// The format a second-network placement is served as.
    TestAdFormat PlacementFormat(std::string_view placementId) const;

    /// Reads the settings text; bad members are logged with `sourceName` and left at their
    /// defaults, text that is not JSON gives the defaults (logged).
    static TestAdNetworkConfig Parse(std::string_view text, std::string_view sourceName);
    /// Reads a settings file (the defaults, logged, when it cannot be read).
    static TestAdNetworkConfig LoadFile(const std::filesystem::path& file);
};

}  // namespace OrloSDK
