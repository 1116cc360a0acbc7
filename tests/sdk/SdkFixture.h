#pragma once
// A world with the SDK started on a temporary data folder, a fake wall clock that moves with
// the frames, and the test ad network set to answer at once (or as a test says).

#include "engine/content/Content.h"
#include "engine/content/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/FakeClock.h"
#include "engine/platform/Stores.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PointerInput.h"
#include "sdk/Services.h"
#include "sdk/ads/Ads.h"
#include "sdk/ads/MyAdmobAds.h"
#include "sdk/ads/MyUnityAds.h"
#include "sdk/backends/JsonLinesAnalytics.h"
#include "sdk/backends/LocalRemoteConfig.h"
#include "sdk/backends/TestAdNetwork.h"
#include "sdk/backends/TestMobileAds.h"
#include "sdk/backends/TestPlacementAds.h"
#include "sdk/remoteconfig/MyFirebase.h"
#include "sdk/root/BuildConfig.h"
#include "sdk/root/Host.h"
#include "sdk/root/Orlo.h"
#include "support/ContentDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

namespace sdktest {

/// The game's side of the SDK, settable by tests.
class TestHost final : public OrloSDK::Host {
public:
    mutable std::string placement = "Null";
    bool adsRemoved = false;
    std::string RwdPlacementName() const override { return placement; }
    void SetRwdPlacementName(std::string_view name) const override { placement = std::string(name); }
    bool HasAdsRemoved() const override { return adsRemoved; }
};

/// Every load answers in the next frame, initializations too, and every unit fills.
inline constexpr const char* kInstantAds = R"({
  "firstNetwork": { "initSeconds": 0 },
  "secondNetwork": { "initSeconds": 0 },
  "formats": {
    "banner": { "latencySeconds": 0 },
    "interstitial": { "latencySeconds": 0, "lengthSeconds": 5, "closeAfterSeconds": 5 },
    "rewarded": { "latencySeconds": 0, "lengthSeconds": 15, "closeAfterSeconds": 0 }
  },
  "units": { "video": { "format": "interstitial" }, "rewardedVideo": { "format": "rewarded" } }
})";

/// The ids of this game's row on GooglePlay (content/config/orlo_apps.json).
struct GameIds {
    static constexpr const char* rewardedHigh = "example-rewarded-high-0001";
    static constexpr const char* rewardedMid = "example-rewarded-mid-0001";
    static constexpr const char* rewardedAll = "example-rewarded-all-0001";
    static constexpr const char* interstitialHigh = "example-interstitial-high-0001";
    static constexpr const char* interstitialMid = "example-interstitial-mid-0001";
    static constexpr const char* interstitialAll = "example-interstitial-all-0001";
    static constexpr const char* bannerHigh = "example-banner-high-0001";
    static constexpr const char* bannerMid = "example-banner-mid-0001";
    static constexpr const char* bannerAll = "example-banner-all-0001";
};

inline constexpr const char* kAppId = "com.orlo.fps.shooter";

class SdkTest : public ::testing::Test {
protected:
    using Network = OrloSDK::TestAdNetwork::Network;
    using UnitState = OrloSDK::TestAdNetwork::UnitState;

    SdkTest() : clock(std::chrono::system_clock::time_point(std::chrono::hours(24 * 20000))), scopedClock(clock) {
        engine::ui::Reset();
        engine::Content::SetRoot(testsupport::ContentDir());
        engine::platform::Stores::Open(dataDir.Path());
        OrloSDK::Host::Register(&host);
    }

    ~SdkTest() override {
        services.reset();
        OrloSDK::Host::Register(nullptr);
        engine::platform::Stores::Close();
        engine::ui::Reset();
    }

    /// Writes a file in the temporary folder and returns its path.
    std::string WriteFile(const std::string& name, const std::string& text) {
        const auto path = dataDir.Path() / name;
        std::ofstream(path) << text;
        return path.string();
    }

    /// Options for this game with the given test-network settings.
    OrloSDK::SdkOptions Options(const std::string& adsJson = kInstantAds, const std::string& channel = "GooglePlay") {
        OrloSDK::SdkOptions o;
        o.appId = kAppId;
        o.channel = channel;
        o.adsFile = WriteFile("ads.json", adsJson);
        o.remoteConfig = WriteFile("server.json", "{}");
        o.dataFolder = dataDir.Path() / "data";
        o.seed = 7;
        return o;
    }

    /// Starts the SDK and makes the services root.
    OrloSDK::Orlo& Start(const OrloSDK::SdkOptions& options) {
        services = std::make_unique<OrloSDK::Services>(options);
        OrloSDK::BuildConfig config = OrloSDK::BuildConfig::Current();
        // Tests reach no server of the outside world: network time is off unless a test serves it.
        config.timeServerURL.clear();
        config.worldClockURL.clear();
        AdjustBuildConfig(config);
        OrloSDK::BuildConfig::Install(std::move(config));
        OrloSDK::Orlo* root = services->EnsureRoot();
        EXPECT_NE(root, nullptr);
        return *root;
    }
    OrloSDK::Orlo& Start(const std::string& adsJson = kInstantAds) { return Start(Options(adsJson)); }

    /// Changes the build configuration before the services root is made.
    virtual void AdjustBuildConfig(OrloSDK::BuildConfig&) {}

    /// Runs frames of 1/60 s covering `seconds`, moving the wall clock along.
    void Run(double seconds) {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            clock.Advance(std::chrono::microseconds(16667));
            world.Step(1.0f / 60.0f);
        }
    }
    void Frame() { Run(1.0 / 60.0); }

    OrloSDK::Ads& ads() { return *OrloSDK::Orlo::Instance()->ads(); }
    OrloSDK::MyAdmobAds& admob() { return *ads().myAdmobAds(); }
    OrloSDK::MyUnityAds& unity() { return *ads().myUnityAds(); }
    OrloSDK::TestAdNetwork& network() { return services->adNetwork(); }
    OrloSDK::JsonLinesAnalytics& analytics() { return services->analytics(); }

    /// Loads started on a unit so far (0 when never seen).
    int Loads(Network n, const std::string& unit) {
        const auto* u = network().Unit(n, unit);
        return u ? u->loads : 0;
    }
    /// Closes the full-screen ad on screen through its close button, as a tap would.
    engine::ui::PressResult PressClose() { return engine::ui::Press("AdOverlay/CloseBtn"); }

    testsupport::TempDir dataDir;
    engine::platform::FakeClock clock;
    engine::platform::ScopedClock scopedClock;
    TestHost host;
    engine::World world;
    std::unique_ptr<OrloSDK::Services> services;
};

}  // namespace sdktest
