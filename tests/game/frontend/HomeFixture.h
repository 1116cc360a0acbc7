#pragma once
// The real home scene from content with the services SDK on the quick test ad network, a fresh
// data folder and a fake wall clock; frames step at 1/60 s and taps go through the pointer route.

#include "engine/audio/AudioClips.h"
#include "engine/content/Content.h"
#include "engine/content/JsonSceneLoader.h"
#include "engine/content/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/FakeClock.h"
#include "engine/platform/Input.h"
#include "engine/platform/Stores.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleServices.h"
#include "game/frontend/HomeUI.h"
#include "game/state/GameData.h"
#include "game/state/QX_Data.h"
#include "sdk/Services.h"
#include "sdk/ads/Ads.h"
#include "sdk/backends/LocalGameServices.h"
#include "sdk/backends/TestAdNetwork.h"
#include "sdk/loading/MyLoading.h"
#include "sdk/root/BuildConfig.h"
#include "sdk/root/Orlo.h"
#include "support/ContentDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

namespace hometest {

using engine::GameObject;
using game::GameData;
using game::HomeUI;

/// Every load answers in the next frame and every unit fills; a rewarded video is earned after
/// one second on screen.
inline constexpr const char* kQuickAds = R"({
  "firstNetwork": { "initSeconds": 0 },
  "secondNetwork": { "initSeconds": 0 },
  "formats": {
    "banner": { "latencySeconds": 0 },
    "interstitial": { "latencySeconds": 0, "lengthSeconds": 1, "closeAfterSeconds": 0 },
    "rewarded": { "latencySeconds": 0, "lengthSeconds": 1, "closeAfterSeconds": 0 }
  },
  "units": { "video": { "format": "interstitial" }, "rewardedVideo": { "format": "rewarded" } }
})";

class HomeTest : public ::testing::Test {
protected:
    HomeTest() : clock(std::chrono::system_clock::time_point(std::chrono::hours(24 * 20000))), scopedClock(clock) {}

    void SetUp() override {
        engine::ui::Reset();
        boot.emplace(testsupport::ContentBoot(dir.Path()));
        ASSERT_TRUE(boot->ok());
        GameData::ResetToInitialValues();
        game::QX_Data::ResetToInitialValues();
        OrloSDK::GameServices::Install(std::make_unique<OrloSDK::LocalGameServices>(
            std::filesystem::path{}, testsupport::ContentDir() / "config/gameservices.json"));
        world.scenes().SetLoader(&loader);
        engine::Input::Attach(world);
        const auto adsFile = dir.Path() / "ads.json";
        std::ofstream(adsFile) << kQuickAds;
        const auto remote = dir.Path() / "server.json";
        std::ofstream(remote) << "{}";
        OrloSDK::SdkOptions o;
        o.appId = "com.orlo.fps.shooter";
        o.channel = "GooglePlay";
        o.adsFile = adsFile.string();
        o.remoteConfig = remote.string();
        o.dataFolder = dir.Path() / "data";
        o.seed = 7;
        o.headless = true;
        services = std::make_unique<OrloSDK::Services>(o);
        // Tests reach no server of the outside world: a time request fails at once, as offline.
        OrloSDK::BuildConfig config = OrloSDK::BuildConfig::Current();
        config.timeServerURL.clear();
        config.worldClockURL.clear();
        OrloSDK::BuildConfig::Install(std::move(config));
    }

    void TearDown() override {
        services.reset();
        OrloSDK::GameServices::Install(nullptr);
        boot.reset();
        GameData::ResetToInitialValues();
        game::QX_Data::ResetToInitialValues();
        engine::ui::Reset();
        engine::Time::SetTimeScale(1.0f);
    }

    /// Loads the home scene; the content warnings it caused.
    int LoadHome() {
        const int before = engine::Content::WarningCount();
        EXPECT_TRUE(world.scenes().LoadScene("Home"));
        Frame();
        return engine::Content::WarningCount() - before;
    }
    /// The home scene as at a return from a battle (the start-up screen was seen), ready for taps.
    HomeUI& Home() {
        GameData::HasShowLoadingUI = true;
        LoadHome();
        HomeUI* ui = HomeUI::Instance();
        EXPECT_NE(ui, nullptr);
        OrloSDK::MyLoading::StartServices();  // as the start-up screen did earlier in the process
        Frame();
        return *ui;
    }
    /// The home scene with the map screen open.
    HomeUI& MapScreen() {
        HomeUI& ui = Home();
        EXPECT_EQ(Tap(ui.homePlayBtn), engine::ui::PressResult::Pressed);
        return ui;
    }

    void Run(double seconds) {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) Frame();
    }
    void Frame() {
        clock.Advance(std::chrono::microseconds(16667));
        world.Step(1.0f / 60.0f);
    }

    /// Taps a button as a finger would; the frame after the tap runs.
    engine::ui::PressResult Tap(const engine::Ref<engine::ui::Button>& b) {
        if (!b) return engine::ui::PressResult::NotFound;
        engine::ui::UpdateLayout();
        const engine::ui::PressResult r = engine::ui::Press(b->gameObject());
        Frame();
        return r;
    }

    static std::string TextOf(const engine::Ref<engine::ui::Text>& t) { return t ? t->text() : "<none>"; }
    static bool Shown(const engine::Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
    static int SavedInt(std::string_view key) { return engine::platform::Stores::Prefs().GetInt(key, -12345); }
    static float SavedFloat(std::string_view key) { return engine::platform::Stores::Prefs().GetFloat(key, -12345.0f); }

    testsupport::TempDir dir;
    engine::platform::FakeClock clock;
    engine::platform::ScopedClock scopedClock;
    engine::World world{{.seed = 1, .headless = true}};
    engine::TweenManager& tweens = world.AddService<engine::TweenManager>(world);
    std::optional<engine::Boot> boot;
    engine::JsonSceneLoader loader;
    std::unique_ptr<OrloSDK::Services> services;
};

}  // namespace hometest
