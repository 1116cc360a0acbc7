// The autoplay run in a real battle scene with the services SDK: at the player's death it
// declines the revival video and goes through the game-over panels to one level_end line; with
// watchAds it takes the revival video, watches it to its end, fights on, and after the second
// death takes the coins video. The player's deaths are dealt by the test (the damage a
// soldier's bullets would do), so that the panels' flow is what is checked.

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSystem.h"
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
#include "engine/ui/Layout.h"
#include "framework/damage/PlayerDamageHandler.h"
#include "framework/player/PlayerEventHub.h"
#include "game/battle/GameUI.h"
#include "game/bot/Autoplay.h"
#include "game/state/GameData.h"
#include "game/state/QX_Data.h"
#include "sdk/Services.h"
#include "sdk/ads/Ads.h"
#include "sdk/backends/AdOverlay.h"
#include "sdk/backends/TestAdNetwork.h"
#include "sdk/root/Orlo.h"
#include "support/ContentDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using game::GameData;
using game::bot::Autoplay;
using game::bot::LevelReport;

// Every load answers at once and every unit fills; a rewarded video is earned after 2 s.
constexpr const char* kQuickAds = R"({
  "firstNetwork": { "initSeconds": 0 },
  "secondNetwork": { "initSeconds": 0 },
  "formats": {
    "banner": { "latencySeconds": 0 },
    "interstitial": { "latencySeconds": 0, "lengthSeconds": 1, "closeAfterSeconds": 0 },
    "rewarded": { "latencySeconds": 0, "lengthSeconds": 2, "closeAfterSeconds": 0 }
  },
  "units": { "video": { "format": "interstitial" }, "rewardedVideo": { "format": "rewarded" } }
})";

class AutoplayRun : public ::testing::Test {
protected:
    AutoplayRun() : clock(std::chrono::system_clock::time_point(std::chrono::hours(24 * 20000))), scoped(clock) {}

    void SetUp() override {
        engine::ui::Reset();
        engine::Input::Reset();
        boot.emplace(testsupport::ContentBoot(dir.Path()));
        ASSERT_TRUE(boot->ok());
        GameData::ResetToInitialValues();
        game::QX_Data::ResetToInitialValues();
        engine::Input::Attach(world);
        world.scenes().SetLoader(&loader);

        const auto adsFile = dir.Path() / "ads.json";
        std::ofstream(adsFile) << kQuickAds;
        const auto remote = dir.Path() / "remote.json";
        std::ofstream(remote) << "{}";
        OrloSDK::SdkOptions o;
        o.appId = "com.orlo.fps.shooter";
        o.adsFile = adsFile.string();
        o.remoteConfig = remote.string();
        o.dataFolder = dir.Path() / "data";
        o.seed = 5;
        o.headless = true;
        services = std::make_unique<OrloSDK::Services>(o);
    }
    void TearDown() override {
        Autoplay::Stop();
        services.reset();
        boot.reset();
        GameData::ResetToInitialValues();
        engine::Input::Reset();
        engine::ui::Reset();
        engine::Time::SetTimeScale(1.0f);
    }

    /// Opens level `level` of Dust2 as the home menu would, and starts the bot on it.
    void Start(int level, bool watchAds) {
        GameData::CurrentMapId = game::MapId::Dust2;
        GameData::CurrentGameMode = game::GameMode::LevelMode;
        GameData::CurrentSelectLevelCount = level;
        ASSERT_TRUE(world.scenes().LoadScene("Dust2"));
        OrloSDK::Orlo* root = services->EnsureRoot();
        ASSERT_NE(root, nullptr);
        root->ads()->InitServices();
        game::bot::AutoplayOptions options;
        options.level = level;
        options.watchAds = watchAds;
        options.output = [this](const std::string& line) { lines.push_back(line); };
        Autoplay::Start(options);
    }

    /// Runs frames until `until` holds or `seconds` of frames passed; counts the ads shown.
    template <typename Until>
    bool RunUntil(double seconds, Until until) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            clock.Advance(std::chrono::microseconds(16667));
            world.Step(1.0f / 60.0f);
            const OrloSDK::AdOverlay* ad = services->adNetwork().shownAd();
            if (ad && !adUp) ++adsShown;
            adUp = ad != nullptr;
            if (ad) lastAdSeconds = ad->elapsedSeconds();
            if (until()) return true;
        }
        return false;
    }

    static GameObject& Player() { return *GameObject::FindWithTag("Player"); }
    static float Health() { return framework::PlayerEventHub::Of(Player())->Health.Get(); }
    /// The damage that ends the player, as a soldier's bullets would deal it.
    static void KillPlayer() { Player().SendMessage("Damage", 1000.0f); }
    static bool HudShown() {
        const game::GameUI* ui = game::GameUI::Instance();
        return ui && ui->gameUi && ui->gameUi->activeInHierarchy();
    }

    testsupport::TempDir dir;
    engine::platform::FakeClock clock;
    engine::platform::ScopedClock scoped;
    engine::World world{{.seed = 3, .headless = true}};
    engine::TweenManager& tweens = world.AddService<engine::TweenManager>(world);
    engine::AudioSystem& audio = world.AddService<engine::AudioSystem>(engine::AudioSystemOptions{.headless = true});
    std::optional<engine::Boot> boot;
    engine::JsonSceneLoader loader;
    std::unique_ptr<OrloSDK::Services> services;
    std::vector<std::string> lines;
    int adsShown = 0;
    bool adUp = false;
    float lastAdSeconds = 0.0f;  // how long the last ad had been on screen when last seen
};

TEST_F(AutoplayRun, DeclinesTheRevivalVideoAtADeathAndEndsWithTheGameOverLine) {
    Start(1, false);
    RunUntil(5.0, [] { return false; });
    ASSERT_FALSE(Autoplay::Finished());
    ASSERT_TRUE(services->EnsureRoot()->ads()->HasRewardAd()) << "the revival is only offered with a video ready";
    KillPlayer();
    ASSERT_TRUE(RunUntil(30.0, [] { return Autoplay::Finished(); }));
    EXPECT_EQ(Autoplay::ExitStatus(), 0);
    EXPECT_EQ(adsShown, 0) << "no video was asked for";
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(Autoplay::Reports().size(), 1u);
    const LevelReport& r = Autoplay::Reports()[0];
    EXPECT_EQ(r.result, LevelReport::Result::GameOver);
    EXPECT_EQ(r.reason, LevelReport::Reason::Death);
    EXPECT_EQ(r.level, 1);
    EXPECT_EQ(r.coins, 0);
    EXPECT_EQ(r.balance, GameData::GetMoneyCount());
    EXPECT_GT(r.timeLeft, 0);
    EXPECT_EQ(lines[0], r.ToJson());
}

TEST_F(AutoplayRun, WithWatchAdsTakesTheRevivalVideoToItsEndFightsOnAndThenTakesTheCoinsVideo) {
    Start(1, true);
    RunUntil(5.0, [] { return false; });
    ASSERT_FALSE(Autoplay::Finished());
    KillPlayer();
    // The continue offer, the video watched to its end and closed, the player back on its feet.
    ASSERT_TRUE(RunUntil(20.0, [this] { return adsShown == 1 && !services->adNetwork().shownAd() && HudShown(); }));
    EXPECT_GE(lastAdSeconds, 2.0f - 0.05f) << "the video was closed only once it had run to its end";
    EXPECT_FLOAT_EQ(Health(), 100.0f);
    EXPECT_FALSE(Autoplay::Finished());
    EXPECT_TRUE(lines.empty());
    RunUntil(2.0, [] { return false; });

    // A second death is final; the game-over panel's coins video is watched too.
    KillPlayer();
    ASSERT_TRUE(RunUntil(40.0, [] { return Autoplay::Finished(); }));
    EXPECT_EQ(Autoplay::ExitStatus(), 0);
    EXPECT_EQ(adsShown, 2);
    EXPECT_GE(lastAdSeconds, 2.0f - 0.05f);
    ASSERT_EQ(Autoplay::Reports().size(), 1u);
    const LevelReport& r = Autoplay::Reports()[0];
    EXPECT_EQ(r.result, LevelReport::Result::GameOver);
    EXPECT_EQ(r.reason, LevelReport::Reason::Death);
    EXPECT_EQ(r.coins, game::GameUI::kGameOverVideoCoins);
    EXPECT_EQ(r.balance, GameData::GetMoneyCount());
}

}  // namespace
