// The battle UI template with the real player: every reference of the controller is set, every
// control is a touch target of at least 44 x 44 clear of the notch margins, and the panels work
// by tap and by key, with the inventory bridge behind the ammunition video.

#include "BattleFixture.h"

#include "engine/content/Templates.h"
#include "engine/ui/Selectable.h"
#include "framework/inventory/Inventory.h"
#include "framework/player/TouchButton.h"
#include "framework/weapons/WeaponHandler.h"
#include "game/combat/PlayerInventory.h"

#include <tuple>
#include <type_traits>

namespace battletest {
namespace {

using engine::ui::PressResult;
using engine::ui::Press;
using game::Weapon;

// The smallest width and height of a control; the margin below has the same number but limits the
// distance from the left and right screen edges.
constexpr float kMinTarget = 44.0f;  // design units
constexpr float kNotchMargin = 44.0f;

class BattleUITemplate : public BattleTest {
protected:
    // BuildSoundManager and BuildHud read this flag while a scene is built, long after
    // construction. With it off, the templates keep their own clips, which the check for ui_click
    // depends on.
    BattleUITemplate() { testSounds = false; }
    void BuildBattle(engine::Scene& scene) override {
        GameObject* player = engine::Instantiate(*engine::Templates::Get("Player"), nullptr, nullptr, nullptr, &scene);
        ASSERT_NE(player, nullptr);
        player->AddComponent<game::PlayerInventory>();
        player->GetComponent<framework::MobileInput>()->SetInputSource(&framework::InputState::Get());
        enemyTemplate = &GameObject::Create("Soldier", &world.scenes().templateScene());
        enemyTemplate->SetTag("Enemy");
        BuildSoundManager(scene);
        BuildHud(scene);
    }
    static engine::ui::Rect RectOf(const GameObject& go) { return go.GetComponent<engine::ui::RectTransform>()->canvasRect(); }
    // Switches the panels directly, past the controller's own logic, so that controls which never
    // appear together in play can be measured in one pass.
    static void ShowEveryPanel(GameUI& ui, bool shown) {
        for (const auto* panel : {&ui.pauseUi, &ui.continueUi, &ui.gameOverUi, &ui.passLevelUi, &ui.zoomUi,
                                  &ui.gameOverBtns, &ui.gameOverGetCoinUI, &ui.passLevelBtns,
                                  &ui.passLevelDoubleRewardUI, &ui.passLevelShareRateUI, &ui.videoAddBulletPanel}) {
            (*panel)->SetActive(shown);
        }
        ui.zoomBtn->gameObject().SetActive(shown);
        // The grenade control shows in zombie levels only.
        for (engine::Transform* c : ui.gameUi->transform().children()) {
            // The controller's fields are not used for this button; it is found by name among the
            // direct children of the HUD, so renaming it in the template would leave it out of the
            // measurements.
            if (c->gameObject().name() == "GrenadeBtn") c->gameObject().SetActive(shown);
        }
    }
};

TEST_F(BattleUITemplate, LoadsWithoutWarningsAndSetsEveryReferenceOfTheController) {
    engine::Content::ResetWarningCount();
    ASSERT_NE(engine::Templates::Get("BattleUI"), nullptr);
    EXPECT_EQ(engine::Content::WarningCount(), 0);

    GameUI& ui = StartLevel(1);
    // The count was not reset after the first check, so this one also takes in what building the
    // whole battle scene loads.
    EXPECT_EQ(engine::Content::WarningCount(), 0);
    std::vector<std::string> unset;
    // Walks the controller's own field list, so a reference added to GameUI::Fields is checked
    // here without touching the test. Fields without a Get(), such as plain numbers, are skipped
    // at compile time.
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    const auto& value = ui.*(field.member);
                    // The enemy templates are each scene's to set.
                    if constexpr (requires { value.Get(); } && !std::is_same_v<std::decay_t<decltype(value)>, engine::TemplateRef>) {
                        // Names are gathered rather than failed one by one, so a single run
                        // reports all the missing references.
                        if (!value.Get()) unset.emplace_back(field.name);
                    }
                }(),
                ...);
        },
        GameUI::Fields.items);
    EXPECT_TRUE(unset.empty()) << "unset: " << testing::PrintToString(unset);
    EXPECT_EQ(ui.gameOverText->key(), "Game.GameOver");
    EXPECT_EQ(ui.crouchStandBtnImage->sprite, "CrouchTex");
    // Both cameras could be set and still point at the same object, which the loop above would not
    // notice.
    EXPECT_NE(ui.mainCamera.Get(), ui.weaponCamera.Get());
    EXPECT_EQ(ui.buttonSound->name(), "ui_click");
}

TEST_F(BattleUITemplate, EveryControlIsALargeEnoughTargetClearOfTheNotchAndOfTheOthers) {
    GameUI& ui = StartLevel(1);
    ShowEveryPanel(ui, true);
    // No frame runs between showing the panels and reading the rectangles, so the layout is
    // brought up to date by hand.
    engine::ui::UpdateLayout();
    const engine::Vec2 screen = engine::ui::ScreenSize();
    std::vector<engine::ui::PointerTarget*> targets;
    ui.gameObject().GetComponentsInChildren<engine::ui::PointerTarget>(targets);
    // Guards the loop below, which would pass without checking anything if the search found no
    // targets.
    ASSERT_GT(targets.size(), 30u);
    std::vector<std::pair<std::string, engine::ui::Rect>> hud;
    for (const engine::ui::PointerTarget* t : targets) {
        const auto* selectable = dynamic_cast<const engine::ui::Selectable*>(t);
        if (selectable && !selectable->interactable) continue;  // the health bar shows, it takes no taps
        const engine::ui::Rect r = RectOf(t->gameObject());
        SCOPED_TRACE(t->gameObject().name());
        EXPECT_GE(r.width, kMinTarget);
        EXPECT_GE(r.height, kMinTarget);
        EXPECT_GE(r.x, kNotchMargin);
        EXPECT_LE(r.x + r.width, screen.x - kNotchMargin);
        EXPECT_GE(r.y, 0.0f);
        EXPECT_LE(r.y + r.height, screen.y);
        // Direct children of the HUD are the ones compared with each other. Controls on the panels
        // are left out, since panels that are all forced on at once may cover one another.
        if (t->transform().parent() == &ui.gameUi->transform()) hud.emplace_back(t->gameObject().name(), r);
    }
    ASSERT_GE(hud.size(), 8u) << "pause, fire, reload, next weapon, jump, crouch, zoom, grenade";
    for (size_t i = 0; i < hud.size(); ++i) {
        for (size_t j = i + 1; j < hud.size(); ++j) {
            const engine::ui::Rect& a = hud[i].second;
            const engine::ui::Rect& b = hud[j].second;
            // The comparisons are strict, so controls that share an edge do not overlap: one from
            // x = 0 to 44 and one starting at x = 44 pass.
            const bool overlap = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
            EXPECT_FALSE(overlap) << hud[i].first << " and " << hud[j].first;
        }
    }
}

TEST_F(BattleUITemplate, PauseAndResumeByTapAndByTheBackKey) {
    GameUI& ui = StartLevel(1);
    EXPECT_EQ(Press("GameUi/PauseBtn"), PressResult::Pressed);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Shown(ui.pauseUi));
    EXPECT_EQ(Press("PauseResumeBtn"), PressResult::Pressed);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    // The key is down for one frame and up for the next, so this is a single press; the tap above
    // has already paused and resumed once.
    framework::InputState::Get().SetKey(framework::InputKey::Escape, true);
    Frame();
    framework::InputState::Get().SetKey(framework::InputKey::Escape, false);
    Frame();
    EXPECT_TRUE(Shown(ui.pauseUi));
    ui.lookSlider->SetValue(0.75f);
    EXPECT_EQ(TextOf(ui.lookValue), "0.75");
    EXPECT_EQ(Press("ShakeOn"), PressResult::Pressed) << "the mark is inside the toggle";
    // SavedInt gives -12345 for a key that was never written, so 0 proves that the toggle stored
    // its new state.
    EXPECT_EQ(SavedInt("ShouldShake"), 0);
    EXPECT_EQ(Press("PauseExitBtn"), PressResult::Pressed);
    Frame();
    EXPECT_EQ(loader.loaded.back(), "Home");
}

TEST_F(BattleUITemplate, ATimeOutEndsOnTheGameOverPanelAndItsButtonsLeaveTheLevel) {
    GameUI& ui = StartLevel(2);
    Run(203.5);
    EXPECT_EQ(TextOf(ui.gameOverText), "TIME  OUT!");
    // The offer has to be declined before the replay button is pressed; both presses happen
    // without a frame between them.
    EXPECT_EQ(Press("GameOverNoThanksBtn"), PressResult::Pressed);
    EXPECT_EQ(Press("GameOverReplayBtn"), PressResult::Pressed);
    // The controller is fetched again because the replay loads the scene anew and ui belongs to
    // the old one.
    GameUI& again = NextLevelStarted();
    EXPECT_EQ(again._currentLevelCount, 2);
    EXPECT_EQ(again.gameOverText->key(), "Game.GameOver") << "a fresh panel shows the content's title";
}

TEST_F(BattleUITemplate, ThePassLevelPanelTakesItsButtons) {
    GameUI& ui = StartLevel(12);
    // One of the kills is a headshot, so the headshot line of the panel has something to pay for;
    // the run after it gives the panel time to appear.
    KillAll(ui, 1);
    Run(2.1);
    // Each count with what it paid apiece: level 12 pays 3 coins a second left.
    EXPECT_EQ(TextOf(ui.passLevelKillRewards), "x 100");
    EXPECT_EQ(TextOf(ui.passLevelHeadshotRewards), "x 200");
    EXPECT_EQ(TextOf(ui.passLevelTimeRewards), "x 3");
    // The coin icon keeps its distance from the coins on both end panels.
    engine::ui::UpdateLayout();
    // The game over panel is measured as well, although this level was won, which is why the
    // layout is updated just before.
    for (const GameObject* count : {&ui.passLevelRewardsCount->gameObject(), &ui.gameOverRewardsCount->gameObject()}) {
        SCOPED_TRACE(count->name());
        const engine::Transform* icon = count->transform().parent()->Find("CoinIcon");
        ASSERT_NE(icon, nullptr);
        const engine::ui::Rect coin = RectOf(icon->gameObject());
        // The gap runs from the icon's right edge to the count's left edge: an icon at x = 100
        // that is 30 wide needs the count at 136 or further right.
        EXPECT_GE(RectOf(*count).x - (coin.x + coin.width), 6.0f);
    }
    EXPECT_EQ(Press("PassLevelNextBtn"), PressResult::Pressed);
    GameUI& next = NextLevelStarted();
    EXPECT_EQ(next._currentLevelCount, 13);
    EXPECT_EQ(Enemies(), 6);
}

TEST_F(BattleUITemplate, TheMinigunShowsBulletsAndItsAmmunitionVideoAddsAHundredUnits) {
    GameData::Ownership(Weapon::W05M134) = 1;
    // The counter shows four bullets a unit: 150 makes 37 whole units, of which 25 are loaded
    // (100) and 12 are in reserve (48), and the 2 left over are not shown.
    GameData::Bullets(Weapon::W05M134) = 150;  // 25 units loaded, 12 in reserve
    StartAds();
    GameUI& ui = StartLevel(1);
    auto* weapons = GameObject::FindWithTag("Player")->GetComponentInChildren<framework::WeaponHandler>();
    ASSERT_TRUE(weapons->SetWeaponByName("5M134"));
    Frame();
    EXPECT_EQ(TextOf(ui.bulletCount), "100/48");

    ui.TryShowAddBulletBtn();
    EXPECT_EQ(Press("VideoAddBulletBtn"), PressResult::Pressed);
    // The placement tells which reward the video is for, so it is checked before the video has
    // been watched.
    EXPECT_EQ(GameData::RwdPlacement, game::AdPlacement::AddBullet);
    WatchVideo();
    // The hundred units go to the reserve at four bullets each, 48 + 400 = 448, while the loaded
    // 100 stay as they were.
    EXPECT_EQ(TextOf(ui.bulletCount), "100/448");
    EXPECT_TRUE(Shown(ui.tipsUi));
    EXPECT_EQ(TextOf(ui.tipsText), "Add M134 Bullet !");
    // The video pays after 1 second of the 1.3 that WatchVideo runs first, and 0.1 follows the
    // close, so 0.4 s have passed already. This second makes 1.4, and the next run makes 2.6, past
    // the 2 s of the tip.
    Run(1.0);
    EXPECT_TRUE(Shown(ui.tipsUi)) << "about 1.4 s after the reward";
    Run(1.2);
    EXPECT_FALSE(Shown(ui.tipsUi)) << "gone 2 s after the reward";
}

TEST_F(BattleUITemplate, TheScopedRifleShowsTheZoomButtonAndTheRightButtonBringsTheScope) {
    GameData::Ownership(Weapon::W07Barrett) = 1;
    GameData::Bullets(Weapon::W07Barrett) = 20;
    GameUI& ui = StartLevel(1);
    Frame();
    EXPECT_FALSE(ui.zoomBtn->gameObject().activeSelf()) << "the Beretta has no scope";
    auto* weapons = GameObject::FindWithTag("Player")->GetComponentInChildren<framework::WeaponHandler>();
    ASSERT_TRUE(weapons->SetWeaponByName("7Barrett"));
    Frame();
    EXPECT_TRUE(ui.zoomBtn->gameObject().activeSelf());

    framework::InputState::Get().SetMouseButton(framework::InputMouseButton::Right, true);
    // The button is held for a single frame; the 18 frames after its release leave time for the
    // scope to come up.
    Frame();
    framework::InputState::Get().SetMouseButton(framework::InputMouseButton::Right, false);
    Run(0.3);
    EXPECT_TRUE(Shown(ui.zoomUi));
    EXPECT_FALSE(Shown(ui.gameUi));
    // The expected view is worked out from the slider as it stands, so the test does not fix its
    // starting position. A truncated value of 0.5 would give 60 - 20 = 40 degrees.
    EXPECT_FLOAT_EQ(ui.mainCamera->fieldOfView, 60.0f - 40.0f * GameUI::Truncate2(ui.zoomSlider->value()));
    EXPECT_EQ(Press("ZoomQuitBtn"), PressResult::Pressed);
    // No frame runs after the press, so the scope has to give way to the HUD within the button's
    // own handler.
    EXPECT_FALSE(Shown(ui.zoomUi));
    EXPECT_TRUE(Shown(ui.gameUi));
}

}  // namespace
}  // namespace battletest
