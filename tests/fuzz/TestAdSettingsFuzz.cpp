// The test ad network's settings file (--ads, content/config/adnetwork.json): any text gives
// settings, and every unit's settings stay within the limits the network relies on.

#include "FuzzSupport.h"

#include "sdk/backends/TestAdNetworkConfig.h"

#include <nlohmann/json.hpp>

using namespace OrloSDK;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Parse gets the raw bytes with no filter in front, so text that is not JSON at all must still
    // come back as a config that passes the checks below.
    const TestAdNetworkConfig config = TestAdNetworkConfig::Parse(fuzz::Text(data, size), "adnetwork.json");
    // Both bounds are comparisons that have to hold, so a NaN fails here just as a value out of
    // range does. Negative values down to -1 are within the limits.
    FUZZ_CHECK(config.firstNetwork.initSeconds >= -1.0f && config.firstNetwork.initSeconds <= 120.0f,
               "the first network's start-up time is within its limits");
    FUZZ_CHECK(config.secondNetwork.initSeconds >= -1.0f && config.secondNetwork.initSeconds <= 120.0f,
               "the second network's start-up time is within its limits");

    // These four names are asked for even when the text does not list them, the empty name
    // included, so units without an entry of their own are covered too. With the cap of 64, at
    // most 60 more come from the file.
    std::vector<std::string> units = {"", "ca-app-pub-test/banner", "rewardedVideo", "video"};
    for (const auto& [unit, entry] : config.units) {
        if (units.size() < 64) units.push_back(unit);
    }
    for (const std::string& unit : units) {
        for (TestAdFormat format : {TestAdFormat::Banner, TestAdFormat::Interstitial, TestAdFormat::Rewarded}) {
            const TestAdUnitSettings s = config.For(format, unit);
            FUZZ_CHECK(s.fill >= 0.0 && s.fill <= 1.0, "fill is a share");
            FUZZ_CHECK(s.latencySeconds >= 0.0f && s.latencySeconds <= 120.0f, "latency is within its limits");
            FUZZ_CHECK(s.lengthSeconds >= 1.0f && s.lengthSeconds <= 600.0f, "length is within its limits");
            // The upper bound is this unit's own length, not the general 600: an ad of 5 seconds
            // may show its button anywhere from 0 to 5.
            FUZZ_CHECK(s.closeAfterSeconds >= 0.0f && s.closeAfterSeconds <= s.lengthSeconds,
                       "the close button comes within the ad");
        }
        const TestAdFormat served = config.PlacementFormat(unit);
        FUZZ_CHECK(served == TestAdFormat::Interstitial || served == TestAdFormat::Rewarded ||
                       served == TestAdFormat::Banner,
                   "a placement is served as a known format");
    }
    return 0;
}
