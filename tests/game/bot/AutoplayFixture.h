#pragma once
// A real battle scene with the services SDK (the quick test ad network) and the autoplay bot,
// as the game runs one: the world with its tweens and headless audio, the content booted, and
// a fake wall clock moved along with the frames.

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
#include <optional>

namespace autoplaytest {

using engine::GameObject;
using game::GameData;
using game::bot::Autoplay;

// Every load answers at once and every unit fills; a rewarded video is earned after 2 s.
inline constexpr const char* kQuickAds = R"({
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

}  // namespace autoplaytest
