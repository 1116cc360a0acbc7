#pragma once
// Battle scenes for the tests of the level controller. Scenes load by name through a loader
// whose scenes are built in code, so the next-level, replay and exit buttons really load a
// scene again: the real SoundManager and BattleUI templates with a stand-in player and enemies
// (or the real Player template, BattleUITemplateTests.cpp). The
// services SDK (the test ad network answering at once, rewarded videos of one second) starts
// on demand; without it no video is ever ready.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/content/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/FakeClock.h"
#include "engine/platform/Stores.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/damage/PlayerDamageHandler.h"
#include "framework/player/FPCamera.h"
#include "framework/player/InputState.h"
#include "framework/player/MobileInput.h"
#include "framework/player/PauseUtility.h"
#include "framework/player/PlayerEventHub.h"
#include "framework/player/TouchLook.h"
#include "game/battle/BattleServices.h"
#include "game/battle/GameUI.h"
#include "game/combat/PlayerInventory.h"
#include "game/frontend/SoundManager.h"
#include "game/state/GameData.h"
#include "game/state/QX_Data.h"
#include "sdk/Services.h"
#include "sdk/ads/Ads.h"
#include "sdk/backends/LocalGameServices.h"
#include "sdk/backends/TestAdNetwork.h"
#include "sdk/root/MyGameConfig.h"
#include "sdk/root/Orlo.h"
#include "support/ContentDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace battletest {

using engine::GameObject;
using game::GameData;
using game::GameUI;

/// A scene loader whose scenes are made by a function (any name loads).
class CodeSceneLoader final : public engine::SceneLoader {
public:
    // May be left empty: the load then still succeeds and is listed, but the scene stays bare.
    std::function<void(engine::Scene&, const std::string&)> build;
    std::vector<std::string> loaded;  ///< Names loaded so far, in order.

    // There is nothing to parse, so the parsed form is just a copy of the name, which Build casts
    // back. The two must agree on std::string, because the void pointer carries no type.
    std::shared_ptr<const void> Parse(const std::string& name) override { return std::make_shared<std::string>(name); }
    // Makes the whole scene in a single call, whatever the last argument says, so a load is never
    // spread over several calls.
    float Build(const std::shared_ptr<const void>& parsed, engine::Scene& scene, size_t& cursor, int) override {
        const std::string& name = *static_cast<const std::string*>(parsed.get());
        loaded.push_back(name);
        if (build) build(scene, name);
        cursor = 1;
        return 1.0f;
    }
};

/// What the end panels handed to the services outside the battle.
struct ServiceCalls {
    int iconAds = 0;
    int reviews = 0;
    std::vector<std::string> shares;
};

// This and the two recorders below keep a reference to the fixture's ServiceCalls. They are owned
// by BattleServices once installed, so TearDown has to remove them before the fixture goes.
class RecordingIconAd final : public game::IconAdService {
public:
    explicit RecordingIconAd(ServiceCalls& c) : calls(c) {}
    void ShowMyIconAd(engine::GameObject*) override { ++calls.iconAds; }
    ServiceCalls& calls;
};
class RecordingReview final : public game::ReviewService {
public:
    explicit RecordingReview(ServiceCalls& c) : calls(c) {}
    void ShowReviewsUI() override { ++calls.reviews; }
    ServiceCalls& calls;
};
class RecordingShare final : public game::ShareService {
public:
    explicit RecordingShare(ServiceCalls& c) : calls(c) {}
    // Stores a copy of the text, since the view may point at a string that ends with the call.
    void ShareText(std::string_view text) override { calls.shares.emplace_back(text); }
    ServiceCalls& calls;
};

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

class BattleTest : public ::testing::Test {
protected:
    // Starts the wall clock at a fixed moment, 20000 whole days after the epoch, so that anything
    // depending on the date gives the same result in every run. The clock is put in place here,
    // before SetUp touches any service.
    BattleTest()
        : clock(std::chrono::system_clock::time_point(std::chrono::hours(24 * 20000))), scopedClock(clock) {}

    void SetUp() override {
        engine::ui::Reset();
        boot.emplace(testsupport::ContentBoot(dir.Path(), true));  // the battle UI shows its texts
        ASSERT_TRUE(boot->ok());
        GameData::ResetToInitialValues();
        game::QX_Data::ResetToInitialValues();
        OrloSDK::GameServices::Install(std::make_unique<OrloSDK::LocalGameServices>(
            std::filesystem::path{}, testsupport::ContentDir() / "config/gameservices.json"));
        game::BattleServices::InstallIconAd(std::make_unique<RecordingIconAd>(calls));
        game::BattleServices::InstallReview(std::make_unique<RecordingReview>(calls));
        game::BattleServices::InstallShare(std::make_unique<RecordingShare>(calls));
        world.scenes().SetLoader(&loader);
        loader.build = [this](engine::Scene& scene, const std::string& name) {
            if (name != "Home") BuildBattle(scene);
        };
        // Long clips, so that every warning played is still there to be counted.
        tick = Clip("test_tick");
        alarm = Clip("test_alarm");
        click = Clip("test_click");
    }

    void TearDown() override {
        services.reset();
        game::BattleServices::InstallIconAd(nullptr);
        game::BattleServices::InstallReview(nullptr);
        game::BattleServices::InstallShare(nullptr);
        OrloSDK::GameServices::Install(nullptr);
        boot.reset();
        GameData::ResetToInitialValues();
        game::QX_Data::ResetToInitialValues();
        engine::ui::Reset();
        engine::Time::SetTimeScale(1.0f);
    }

    // 8000 * 400 silent samples at 8000 a second make 400 s. Each call makes a clip of its own,
    // which SoundsOf relies on, as it tells clips apart by pointer.
    static engine::AudioClipPtr Clip(const char* name) {
        return std::make_shared<engine::AudioClip>(name, 1, 8000, std::vector<float>(8000 * 400, 0.0f));
    }

    // ---- Scenes ---------------------------------------------------------------------------

    /// The battle scene of the tests: a stand-in player made of the framework's parts, the real
    /// SoundManager and BattleUI templates, stand-in enemy templates and the tests' long sounds.
    virtual void BuildBattle(engine::Scene& scene) {
        // Must come before BuildHud, which copies the enemy templates and the weapon camera set
        // here into the controller.
        BuildPlayer(scene);
        BuildSoundManager(scene);
        BuildHud(scene);
    }

    /// Loads a battle the way the home menu starts one.
    GameUI& StartLevel(int level, game::MapId map = game::MapId::Dust2,
                       game::GameMode mode = game::GameMode::LevelMode) {
        // The choice travels through GameData because a scene load passes nothing but a name. It
        // has to be written before the load.
        GameData::CurrentSelectLevelCount = level;
        GameData::CurrentMapId = map;
        GameData::CurrentGameMode = mode;
        // The loader builds a battle for any name but "Home", so this name does not depend on
        // `map`.
        EXPECT_TRUE(world.scenes().LoadScene("Dust2"));
        // The load is only asked for above; the controller can be looked up once this frame has
        // carried it out.
        Frame();
        GameUI* ui = GameUI::Instance();
        EXPECT_NE(ui, nullptr);
        return *ui;
    }

    void BuildSoundManager(engine::Scene& scene) {
        if (game::SoundManager::Instance()) return;
        GameObject* go = engine::Instantiate(*engine::Templates::Get("SoundManager"), nullptr, nullptr, nullptr, &scene);
        ASSERT_NE(go, nullptr);
        if (testSounds) go->GetComponent<game::SoundManager>()->btnSound = click;
    }

    /// A player with the parts the battle controller talks to, and no weapons.
    void BuildPlayer(engine::Scene& scene) {
        GameObject& player = GameObject::Create("Player", &scene);
        // Hub finds the player by this tag.
        player.SetTag("Player");
        player.AddComponent<framework::PlayerEventHub>();
        player.AddComponent<framework::PlayerDamageHandler>();
        auto& input = player.AddComponent<framework::MobileInput>();
        // Input is read from the shared InputState, so a test can steer the player by writing to
        // it.
        input.SetInputSource(&framework::InputState::Get());
        player.AddComponent<framework::TouchLook>();
        GameObject& cam = GameObject::Create("FPSCamera", &scene);
        cam.SetTag("MainCamera");
        cam.transform().SetParent(&player.transform(), false);
        cam.AddComponent<engine::Camera>();
        cam.AddComponent<framework::FPCamera>();
        GameObject& weaponCam = GameObject::Create("WeaponCamera", &scene);
        // The cameras form a chain, player, then FPSCamera, then WeaponCamera, so the weapon view
        // follows whatever moves the main one.
        weaponCam.transform().SetParent(&cam.transform(), false);
        weaponCam.AddComponent<engine::Camera>();
        weaponCamera = weaponCam.GetComponent<engine::Camera>();
        // The templates are bare objects with a tag and no behaviour of their own, so in these
        // scenes enemies neither fight nor die by themselves; KillAll reports their deaths
        // instead. Both are made again on each load.
        enemyTemplate = &GameObject::Create("Soldier", &world.scenes().templateScene());
        // Copies are counted through this tag, see Enemies.
        enemyTemplate->SetTag("Enemy");
        zombieTemplate = &GameObject::Create("Zombie", &world.scenes().templateScene());
        zombieTemplate->SetTag("Enemy");
    }

    /// The real battle UI; the controller's player links that the stand-in player cannot
    /// provide (its weapon camera holds no weapons) are set here.
    void BuildHud(engine::Scene& scene) {
        GameObject* root = engine::Instantiate(*engine::Templates::Get("BattleUI"), nullptr, nullptr, nullptr, &scene);
        ASSERT_NE(root, nullptr);
        GameUI& ui = *root->GetComponent<GameUI>();
        ui.soldierTemplate = engine::TemplateRef{"Soldier", enemyTemplate};
        ui.zombieTemplate = engine::TemplateRef{"Zombie", zombieTemplate};
        if (weaponCamera) ui.weaponCamera = weaponCamera.Get();
        if (!testSounds) return;
        ui.lowTimeSound = tick;
        ui.timeIsRunOutSound = alarm;
        ui.buttonSound = click;
    }

    // ---- The services SDK ------------------------------------------------------------------

    /// Starts the services with the quick test ad network; call before the level starts.
    OrloSDK::Ads& StartAds(const std::string& adsJson = kQuickAds) {
        const auto adsFile = dir.Path() / "ads.json";
        // The stream is a temporary, destroyed at the end of the statement, so the file is written
        // out and closed before the services read it. The same holds for the remote config below.
        std::ofstream(adsFile) << adsJson;
        const auto remote = dir.Path() / "server.json";
        std::ofstream(remote) << "{}";
        OrloSDK::SdkOptions o;
        o.appId = "com.orlo.fps.shooter";
        o.channel = "GooglePlay";
        o.adsFile = adsFile.string();
        o.remoteConfig = remote.string();
        // Inside the temporary folder, so nothing the SDK saves reaches another test.
        o.dataFolder = dir.Path() / "data";
        // A fixed seed keeps the SDK's random choices the same in every run.
        o.seed = 7;
        services = std::make_unique<OrloSDK::Services>(o);
        OrloSDK::Orlo* root = services->EnsureRoot();
        EXPECT_NE(root, nullptr);
        OrloSDK::Ads& ads = *root->ads();
        ads.InitServices();
        // Six frames, enough for loads without latency to answer.
        Run(0.1);
        // Checked for any JSON passed in, so a custom network must also have a rewarded video
        // ready within those six frames.
        EXPECT_TRUE(ads.HasRewardAd()) << "the quick network has a video after a few frames";
        return ads;
    }
    /// Closes the full-screen ad on screen, as a tap on its close button would.
    engine::ui::PressResult CloseAd() { return engine::ui::Press("AdOverlay/CloseBtn"); }
    /// True while a full-screen ad is on screen.
    bool AdShown() { return services && services->adNetwork().shownAd() != nullptr; }
    /// Runs the frames in which a load asked for by a button happens and the new level starts.
    GameUI& NextLevelStarted() {
        Frame();
        Frame();
        // Looked up again after the load: a GameUI reference taken earlier belongs to the scene
        // that was replaced and must not be used any more.
        GameUI* ui = GameUI::Instance();
        EXPECT_NE(ui, nullptr);
        return *ui;
    }
    /// Lets a rewarded video that was just asked for play to its reward and closes it.
    void WatchVideo() {
        // 78 frames, 0.3 s more than the video's length of 1 s, so the reward is earned before the
        // ad is closed. A network with longer videos needs a longer wait than this.
        Run(1.3);
        EXPECT_EQ(CloseAd(), engine::ui::PressResult::Pressed);
        // A few more frames, so that the game can react to the closed ad before the test looks at
        // the result.
        Run(0.1);
    }

    // ---- Frames and reading ------------------------------------------------------------------

    /// Runs frames of 1/60 s covering `seconds`, moving the wall clock along.
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame: 1.3 s gives 78.5, cut to 78, even if the product
        // comes out slightly below 78. Less than half a frame, such as 0.005 s, runs none.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) Frame();
    }
    void Frame() {
        // The clock moves first, so code run by the step already reads the time of the new frame.
        // 16667 microseconds is 1/60 s rounded up; 60 frames put the wall clock only 20
        // microseconds ahead.
        clock.Advance(std::chrono::microseconds(16667));
        world.Step(1.0f / 60.0f);
    }

    static std::string TextOf(const engine::Ref<engine::ui::Text>& t) { return t ? t->text() : "<none>"; }
    // Looks at the whole chain of parents: an object that is active itself but sits under a hidden
    // one is not shown.
    static bool Shown(const engine::Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
    // Searches anew on each call, so after a reload it returns the new player's hub. It needs a
    // loaded battle, as the result of the search is not checked.
    static framework::PlayerEventHub& Hub() {
        return *GameObject::FindWithTag("Player")->GetComponent<framework::PlayerEventHub>();
    }
    /// Sounds of `clip` playing (or waiting out their delay) on the sound player.
    static int SoundsOf(const engine::AudioClipPtr& clip) {
        game::SoundManager* player = game::SoundManager::Instance();
        if (!player) return 0;
        int n = 0;
        // Each sound played is a child object with its own AudioSource, so counting children
        // counts sounds. A child already on its way out is passed over, as it may stay in the list
        // for a while.
        for (const engine::Transform* child : player->transform().children()) {
            const auto* source = child->gameObject().GetComponent<engine::AudioSource>();
            if (source && source->clip == clip && !child->gameObject().IsDestroying()) ++n;
        }
        return n;
    }
    /// Soldier or zombie copies in the loaded scenes.
    static int Enemies() {
        std::vector<GameObject*> found;
        GameObject::FindGameObjectsWithTag("Enemy", found);
        return static_cast<int>(found.size());
    }
    /// Kills every enemy still to kill, `headshots` of them by a headshot.
    static void KillAll(GameUI& ui, int headshots = 0) {
        // Taken once before the loop, since reporting a death may change the controller's count
        // while the loop runs.
        const int left = ui._currentEnemyCount;
        for (int i = 0; i < left; ++i) {
            // The headshot is reported before the death it belongs to. With 5 enemies left and
            // headshots = 2, the first two deaths follow a headshot and the other three do not; a
            // number above 5 counts as 5.
            if (i < headshots) ui.OnHeadShot();
            ui.OnEnemyDie();
        }
    }
    // The odd default marks a key that was never saved, so a test can tell it from a saved 0.
    static int SavedInt(std::string_view key) { return engine::platform::Stores::Prefs().GetInt(key, -12345); }
    static float SavedFloat(std::string_view key) { return engine::platform::Stores::Prefs().GetFloat(key, -12345.0f); }

    testsupport::TempDir dir;
    engine::platform::FakeClock clock;
    engine::platform::ScopedClock scopedClock;
    engine::World world{{.seed = 1, .headless = true}};
    engine::TweenManager& tweens = world.AddService<engine::TweenManager>(world);
    std::optional<engine::Boot> boot;
    CodeSceneLoader loader;
    std::unique_ptr<OrloSDK::Services> services;
    ServiceCalls calls;
    engine::AudioClipPtr tick, alarm, click;
    bool testSounds = true;  ///< The long sounds above in place of the templates' (false: the templates' own).
    GameObject* enemyTemplate = nullptr;
    GameObject* zombieTemplate = nullptr;
    engine::Ref<engine::Camera> weaponCamera;
};

}  // namespace battletest
