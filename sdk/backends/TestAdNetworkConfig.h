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

#include "engine/core/Fields.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace OrloSDK {

enum class TestAdFormat { Banner, Interstitial, Rewarded };
/// "banner", "interstitial" or "rewarded".
const char* ToString(TestAdFormat format);

}  // namespace OrloSDK

namespace engine {
template <>
struct EnumNames<OrloSDK::TestAdFormat> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {{"banner", 0}, {"interstitial", 1}, {"rewarded", 2}};
};
}  // namespace engine

namespace OrloSDK {

/// How one ad unit behaves; the limits are those of TestAdUnitOverride, through which a file
/// sets each of them.
struct TestAdUnitSettings {
    /// Share of loads that get an ad; the others report "no fill".
    double fill = 1.0;
    /// Real seconds a load takes.
    float latencySeconds = 0.5f;
    /// Every load fails with an error.
    bool failLoad = false;
    /// Every show fails.
    bool failShow = false;
    /// Length of a full-screen ad in real seconds.
    float lengthSeconds = 15.0f;
    /// Real seconds after which the close button appears; never more than lengthSeconds.
    float closeAfterSeconds = 0.0f;
};

/// What a format's or a unit's entry sets; what is absent comes from its format.
struct TestAdUnitOverride {
    std::optional<double> fill;               ///< [Limit: 0 .. 1]
    std::optional<float> latencySeconds;      ///< [Limit: 0 .. 120]
    std::optional<bool> failLoad;
    std::optional<bool> failShow;
    std::optional<float> lengthSeconds;       ///< [Limit: 1 .. 600]
    std::optional<float> closeAfterSeconds;   ///< [Limit: 0 .. 600]
    /// Format a second-network placement is served as (units only).
    std::optional<TestAdFormat> format;

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"fill", &TestAdUnitOverride::fill, engine::Min{0.0}, engine::Max{1.0}},
        engine::Field{"latencySeconds", &TestAdUnitOverride::latencySeconds, engine::Min{0.0f}, engine::Max{120.0f}},
        engine::Field{"failLoad", &TestAdUnitOverride::failLoad},
        engine::Field{"failShow", &TestAdUnitOverride::failShow},
        engine::Field{"lengthSeconds", &TestAdUnitOverride::lengthSeconds, engine::Min{1.0f}, engine::Max{600.0f}},
        engine::Field{"closeAfterSeconds", &TestAdUnitOverride::closeAfterSeconds, engine::Min{0.0f},
                      engine::Max{600.0f}},
        engine::Field{"format", &TestAdUnitOverride::format},
    };
};

/// The first network's start-up.
struct TestFirstNetworkSettings {
    /// Real seconds it takes to initialize; negative: it never completes. [Limit: -1 .. 120]
    float initSeconds = 1.0f;
    /// When not "", the ad inspector fails to open with this message.
    std::string inspectorError;

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"initSeconds", &TestFirstNetworkSettings::initSeconds, engine::Min{-1.0f}, engine::Max{120.0f}},
        engine::Field{"inspectorError", &TestFirstNetworkSettings::inspectorError},
    };
};

/// The second network's start-up.
struct TestSecondNetworkSettings {
    /// Real seconds it takes to initialize; negative: never. [Limit: -1 .. 120]
    float initSeconds = 0.5f;
    /// When not "", initialization fails with this message.
    std::string initError;

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"initSeconds", &TestSecondNetworkSettings::initSeconds, engine::Min{-1.0f}, engine::Max{120.0f}},
        engine::Field{"initError", &TestSecondNetworkSettings::initError},
    };
};

/// The entries of "formats".
struct TestAdFormatOverrides {
    TestAdUnitOverride banner;
    TestAdUnitOverride interstitial;
    TestAdUnitOverride rewarded;

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"banner", &TestAdFormatOverrides::banner},
        engine::Field{"interstitial", &TestAdFormatOverrides::interstitial},
        engine::Field{"rewarded", &TestAdFormatOverrides::rewarded},
    };
};

struct TestAdNetworkConfig {
    TestFirstNetworkSettings firstNetwork;
    TestSecondNetworkSettings secondNetwork;
    /// What the file says of each format, over the built-in settings of the format.
    TestAdFormatOverrides formats;
    /// Units' own entries by ad-unit id or placement.
    std::map<std::string, TestAdUnitOverride, std::less<>> units;

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"firstNetwork", &TestAdNetworkConfig::firstNetwork},
        engine::Field{"secondNetwork", &TestAdNetworkConfig::secondNetwork},
        engine::Field{"formats", &TestAdNetworkConfig::formats},
        engine::Field{"units", &TestAdNetworkConfig::units},
    };

    /// The settings of a unit of a format: the format's, then the unit's entry over them.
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
