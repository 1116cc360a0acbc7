// The home menu on the real home scene: its wiring and layout, the start-up loading screen, the
// tabs, the map and mode choice, the level pages with their locks, play, settings and the back key.

#include "HomeFixture.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/state/PersistentKeys.h"
#include "sdk/loading/MyLoading.h"

#include <algorithm>
#include <tuple>
#include <type_traits>
#include <vector>

namespace hometest {
namespace {

using engine::ui::PressResult;
using game::GameMode;
using game::MapId;

// Plays the home menu through button taps, slider changes and the Escape key, then compares the
// HomeUI controller's fields, the static GameData choices and the saved preferences. LockedSlots()
// and SelectedSlots() turn a level page into lists of slot numbers, so a whole page is compared at
// once. Preferences are written before the scene loads in the tests that depend on them, because
// the controller takes them up from there. Tests of the menu itself enter through Home() or
// MapScreen(), which skip the start-up screen; those about that screen call LoadHome() directly.
std::vector<int> LockedSlots(const HomeUI& ui) {
    std::vector<int> locked;
    for (int k = 1; k <= HomeUI::kLevelsPerPage; ++k) {
        if (ui.LevelLocked(k)) locked.push_back(k);
    }
    return locked;
}

// Reads the selection from what the player sees, the background colour of each button, rather than
// from the controller's own number. Slots count from 1, so index 0 is reported as 1.
std::vector<int> SelectedSlots(const HomeUI& ui) {
    std::vector<int> selected;
    for (size_t i = 0; i < ui.levelButtons.size(); ++i) {
        const auto* bg = ui.levelButtons[i]->gameObject().GetComponent<engine::ui::Image>();
        if (bg->color == ui.buttonSelectColor) selected.push_back(static_cast<int>(i) + 1);
    }
    return selected;
}

TEST_F(HomeTest, TheSceneLoadsWithoutWarningsAndSetsEveryReferenceOfTheController) {
    // Marks the start-up screen as already seen, so this load goes straight to the menu.
    GameData::HasShowLoadingUI = true;
    EXPECT_EQ(LoadHome(), 0);
    HomeUI* ui = HomeUI::Instance();
    ASSERT_NE(ui, nullptr);
    std::vector<std::string> unset;
    // Runs over the controller's field table at compile time, calling one small lambda for each
    // entry. Only fields whose type has a Get() are looked at; numbers, lists and the like drop
    // out through if constexpr. A reference added to the table is therefore covered without a
    // change here.
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    const auto& value = ui->*(field.member);
                    if constexpr (requires { value.Get(); }) {
                        if (!value.Get()) unset.emplace_back(field.name);
                    }
                }(),
                ...);
        },
        HomeUI::Fields.items);
    // No language panel in this scene yet; the timed-reward panel and the house ads' slots come
    // with their own services.
    const std::vector<std::string> optional = {"myIconAd", "myVideoAd", "myTimeRewards", "languageUi", "bulletTips"};
    // Takes the permitted names out of the list, so whatever is left is a reference the scene
    // should have set.
    std::erase_if(unset, [&](const std::string& n) { return std::find(optional.begin(), optional.end(), n) != optional.end(); });
    EXPECT_TRUE(unset.empty()) << "unset: " << testing::PrintToString(unset);
    EXPECT_EQ(ui->levelButtons.size(), 12u);
    EXPECT_EQ(ui->levelNums.size(), 12u);
    EXPECT_EQ(ui->levelLocks.size(), 12u);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(HomeTest, EveryButtonOfEveryScreenIsALargeEnoughTargetClearOfTheNotch) {
    HomeUI& ui = Home();
    engine::ui::SetScreenSize(960, 640);  // the narrowest screen the layout is made for
    // Returns how many buttons it looked at, so the caller can demand a minimum; a screen with no
    // active button would otherwise pass without a single check.
    const auto check = [&](const char* screen, GameObject& root) -> int {
        engine::ui::UpdateLayout();
        std::vector<engine::ui::PointerTarget*> targets;
        root.GetComponentsInChildren<engine::ui::PointerTarget>(targets);
        const engine::Vec2 size = engine::ui::ScreenSize();
        int checked = 0;
        for (const engine::ui::PointerTarget* t : targets) {
            const auto* button = dynamic_cast<const engine::ui::Selectable*>(t);
            // Leaves out targets that are not controls, controls that are switched off and those
            // on hidden panels, since none of them is meant to be tapped.
            if (!button || !button->interactable || !t->gameObject().activeInHierarchy()) continue;
            const engine::ui::Rect r = t->gameObject().GetComponent<engine::ui::RectTransform>()->canvasRect();
            SCOPED_TRACE(std::string(screen) + ": " + t->gameObject().name());
            EXPECT_GE(r.width, 44.0f);
            EXPECT_GE(r.height, 44.0f);
            // The same 44 units are kept free on all four sides: with a size of 960 by 640 the far
            // edges may reach 916 and 596.
            EXPECT_GE(r.x, 44.0f);
            EXPECT_LE(r.x + r.width, size.x - 44.0f);
            EXPECT_GE(r.y, 44.0f);
            EXPECT_LE(r.y + r.height, size.y - 44.0f);
            // Nothing else takes a tap at the button's centre.
            const auto centre = engine::ui::ScreenCenter(t->gameObject());
            // Fails both when the button has no centre on screen and when another target lies on
            // top of it.
            EXPECT_TRUE(centre && engine::ui::TargetAt(*centre) == t);
            ++checked;
        }
        return checked;
    };
    ui.mainUi->SetActive(true);
    EXPECT_GE(check("main", ui.gameObject()), 9);
    for (const char* screen : {"map", "shop", "settings", "exit", "tips"}) {
        // The panels are switched by hand, without taps. Map and shop both need the menu panel
        // around them, and the main screen is shown whenever that panel is not.
        ui.menuUi->SetActive(std::string(screen) == "map" || std::string(screen) == "shop");
        ui.mainUi->SetActive(!ui.menuUi->activeSelf());
        ui.mapUi->SetActive(std::string(screen) == "map");
        ui.shopUi->SetActive(std::string(screen) == "shop");
        ui.settingUi->SetActive(std::string(screen) == "settings");
        ui.exitUi->SetActive(std::string(screen) == "exit");
        ui.tipsUi->SetActive(std::string(screen) == "tips");
        const std::string name = screen;
        // A dialog is searched from its own root, because the main screen stays active behind it
        // and its buttons need not be reachable then.
        GameObject& top = name == "settings" ? *ui.settingUi : name == "exit" ? *ui.exitUi
                          : name == "tips"   ? *ui.tipsUi    : *ui.menuUi;
        EXPECT_GE(check(screen, top), 1) << screen;
    }
}

TEST_F(HomeTest, TheStartUpScreenShowsOnlyAtTheFirstEntryRunsTwoSecondsAndStartsTheServices) {
    // LoadHome() is used here because Home() would set the flag that skips the start-up screen.
    EXPECT_EQ(LoadHome(), 0);
    HomeUI* ui = HomeUI::Instance();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(Shown(ui->loadingObj));
    EXPECT_TRUE(GameData::HasShowLoadingUI);
    OrloSDK::Orlo* root = OrloSDK::Orlo::Instance();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->isLoading);
    EXPECT_TRUE(root->ads()->hasInitServices);
    auto* loading = ui->loadingObj->GetComponent<OrloSDK::MyLoading>();
    // A hundred waits of 0.02 s, each at least a frame long: the bar takes two seconds or more.
    Run(1.9);
    EXPECT_TRUE(Shown(ui->loadingObj));
    EXPECT_LT(loading->loadingSlider->value(), 1.0f);
    // A wait of 0.02 s is longer than one frame of 1/60 s. If each takes two frames, a hundred
    // take 200 frames, or 3.33 s; with the 1.9 s above this makes about 3.4 s, enough for that
    // slowest case.
    Run(1.5);
    EXPECT_FALSE(Shown(ui->loadingObj));
    EXPECT_FALSE(root->isLoading);

    // Back from a battle: the home scene is made again, without the start-up screen.
    ASSERT_TRUE(world.scenes().LoadScene("Home"));
    Frame();
    // The instance is fetched again because loading the scene made a new controller; the earlier
    // pointer belongs to the scene that was replaced.
    ui = HomeUI::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(Shown(ui->loadingObj));
}

TEST_F(HomeTest, TheAgeNoticeHoldsTheStartUpScreenUntilItIsClosed) {
    LoadHome();
    HomeUI& ui = *HomeUI::Instance();
    auto* loading = ui.loadingObj->GetComponent<OrloSDK::MyLoading>();
    Run(0.5);
    ASSERT_EQ(Tap(loading->ageTipsBtn), PressResult::Pressed);
    EXPECT_TRUE(Shown(loading->ageTipsUI));
    // Together with the 0.5 s before the tap this is 4 s, long enough for the bar to fill while
    // the notice is open.
    Run(3.5);
    EXPECT_EQ(loading->loadingSlider->value(), 1.0f);
    EXPECT_TRUE(Shown(ui.loadingObj)) << "the full bar waits for the notice";
    ASSERT_EQ(Tap(loading->closeAgeTipsUIBtn), PressResult::Pressed);
    // No further wait is needed: the screen goes within the one frame that Tap() runs.
    EXPECT_FALSE(Shown(ui.loadingObj));
    EXPECT_FALSE(OrloSDK::Orlo::Instance()->isLoading);
}

TEST_F(HomeTest, LevelPagesLockEveryLevelAboveTheSavedMaximum) {
    struct Case {
        int max;
        int openPage;               // the page the map screen opens on
        std::vector<int> locked;    // on that page
        int nextPageLocks;          // locks on the page after it
        bool pageAfterNextOpens;
    };
    // The opening page is the one that holds the saved maximum: 12 is still the last slot of page
    // 1, while 13 is the first slot of page 2 and leaves the other eleven locked.
    const Case cases[] = {
        {1, 1, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 12, false},
        {12, 1, {}, 12, false},
        {13, 2, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "saved maximum " << c.max);
        // Written before MapScreen() loads the scene, so the controller finds this maximum when it
        // opens the map.
        engine::platform::Stores::Prefs().SetInt(game::keys::DustPlayedMaxLevelMode.name, c.max);
        HomeUI& ui = MapScreen();
        EXPECT_EQ(ui.currentShowLevelPage, c.openPage);
        EXPECT_EQ(TextOf(ui.levelNums[0]), std::to_string((c.openPage - 1) * 12 + 1));
        EXPECT_EQ(LockedSlots(ui), c.locked);
        EXPECT_EQ(ui.currentSelectLevel, c.max);
        EXPECT_EQ(GameData::CurrentSelectLevelCount, c.max);
        // The highest open level is selected at first; its slot is (max - 1) % 12 + 1, so level 13
        // sits in slot 1 and level 12 in slot 12.
        EXPECT_EQ(SelectedSlots(ui), std::vector<int>{(c.max - 1) % 12 + 1});
        Tap(ui.nextLevelPageBtn);
        // One page beyond the maximum may be looked at, with all its levels locked; the next tap
        // must leave the page where it is.
        EXPECT_EQ(ui.currentShowLevelPage, c.openPage + 1);
        EXPECT_EQ(LockedSlots(ui).size(), static_cast<size_t>(c.nextPageLocks));
        Tap(ui.nextLevelPageBtn);
        EXPECT_EQ(ui.currentShowLevelPage, c.openPage + (c.pageAfterNextOpens ? 2 : 1));
        if (c.openPage == 2) {
            // Page 1 below the maximum: nothing locked, nothing selected until a pick.
            Tap(ui.preLevelPageBtn);
            // Two taps are needed, from page 3 through page 2 to page 1.
            Tap(ui.preLevelPageBtn);
            EXPECT_EQ(ui.currentShowLevelPage, 1);
            EXPECT_TRUE(LockedSlots(ui).empty());
            EXPECT_TRUE(SelectedSlots(ui).empty());
        }
        world.scenes().LoadScene("Home");  // fresh for the next case
        Frame();
    }
}

TEST_F(HomeTest, ALockedLevelCannotBePickedAndAPageTurnPutsTheSelectionBack) {
    engine::platform::Stores::Prefs().SetInt(game::keys::DustPlayedMaxLevelMode.name, 15);
    HomeUI& ui = MapScreen();
    ASSERT_EQ(ui.currentShowLevelPage, 2);
    // Index 5 is slot 6 of page 2, so the level is 12 + 6 = 18, above the maximum of 15; the
    // choice stays at 15.
    Tap(ui.levelButtons[5]);  // level 18: locked
    EXPECT_EQ(GameData::CurrentSelectLevelCount, 15);
    Tap(ui.preLevelPageBtn);
    Tap(ui.levelButtons[6]);  // level 7
    EXPECT_EQ(GameData::CurrentSelectLevelCount, 7);
    EXPECT_EQ(SelectedSlots(ui), std::vector<int>{7});
    // The pick of level 7 does not outlive the page turn: page 2 selects the maximum again, and
    // level 15 is its slot 3.
    Tap(ui.nextLevelPageBtn);
    EXPECT_EQ(ui.currentSelectLevel, 15);
    EXPECT_EQ(GameData::CurrentSelectLevelCount, 15);
    EXPECT_EQ(SelectedSlots(ui), std::vector<int>{3});
}

TEST_F(HomeTest, TheMapTabAlwaysOpensOnDust2InLevelMode) {
    // Saved for one map and mode only, so the 30 seen below shows that each pair has a maximum of
    // its own.
    engine::platform::Stores::Prefs().SetInt(game::keys::AwpPlayedMaxZombieMode.name, 30);
    HomeUI& ui = MapScreen();
    Tap(ui.awpBtn);
    Tap(ui.zombieModeBtn);
    EXPECT_EQ(GameData::CurrentMapId, MapId::Awp);
    EXPECT_EQ(GameData::CurrentGameMode, GameMode::ZombieMode);
    EXPECT_EQ(ui.playedMaxLevel, 30);
    EXPECT_TRUE(Shown(ui.awpSelectObj));
    EXPECT_FALSE(Shown(ui.dust2SelectObj));
    // Leaves by the shop tab and comes back by the map tab, which must drop both the map and the
    // mode chosen before.
    Tap(ui.shopBtn);
    Tap(ui.mapBtn);
    EXPECT_EQ(GameData::CurrentMapId, MapId::Dust2);
    EXPECT_EQ(GameData::CurrentGameMode, GameMode::LevelMode);
    EXPECT_TRUE(Shown(ui.dust2SelectObj));
    EXPECT_TRUE(Shown(ui.levelModeSelectObj));
    EXPECT_FALSE(Shown(ui.zombieModeSelectObj));
    // Nothing is saved for this map and mode, so the maximum starts at 1.
    EXPECT_EQ(ui.playedMaxLevel, 1);
}

TEST_F(HomeTest, PlayLoadsTheChosenMapsBattleBehindTheLoadingPanel) {
    HomeUI& ui = MapScreen();
    Tap(ui.iceworldBtn);
    Tap(ui.menuPlayBtn);
    // Tap() has run one frame since the press, and the home scene is still there with its panel
    // over it while the battle loads.
    EXPECT_TRUE(Shown(ui.loadingUi));
    EXPECT_EQ(ui.loadName, "IceWorld");
    ASSERT_NE(ui.async, nullptr);
    EXPECT_EQ(ui.async->sceneName(), "IceWorld");
    EXPECT_TRUE(ui.async->allowSceneActivation);
    EXPECT_EQ(GameData::CurrentMapId, MapId::IceWorld);
    // With no progress saved for this map, the battle gets level 1.
    EXPECT_EQ(GameData::CurrentSelectLevelCount, 1);
}

TEST_F(HomeTest, TheSoundSliderIsCutToTwoDecimalsShownAndSaved) {
    engine::platform::Stores::Prefs().SetFloat(game::keys::SoundSensitivity.name, 0.4f);
    HomeUI& ui = Home();
    EXPECT_FLOAT_EQ(ui.soundSlider->value(), 0.4f) << "read back when the scene starts";
    Tap(ui.homeSettingBtn);
    ASSERT_TRUE(Shown(ui.settingUi));
    ui.soundSlider->SetValue(0.567f);
    // The value is cut and not rounded, so 0.567 becomes 0.56 and not 0.57. No frame runs after
    // SetValue, so the volume, the label and the saved preference must all follow within the call.
    EXPECT_FLOAT_EQ(GameData::SoundVolume, 0.56f);
    EXPECT_EQ(TextOf(ui.soundValue), "0.56");
    EXPECT_FLOAT_EQ(SavedFloat(game::keys::SoundSensitivity.name), 0.56f);
}

TEST_F(HomeTest, TheBackKeyLeavesEachDialogAndTheMenuAndThenAsksToQuit) {
    HomeUI& ui = Home();
    // Press and release each get a frame of their own, so the menu sees one key press and the next
    // call counts as a new one.
    const auto back = [&] {
        engine::Input::InjectKey(engine::KeyCode::Escape, true);
        Frame();
        engine::Input::InjectKey(engine::KeyCode::Escape, false);
        Frame();
    };
    Tap(ui.homeSettingBtn);
    back();
    EXPECT_FALSE(Shown(ui.settingUi));
    Tap(ui.homePlayBtn);
    EXPECT_TRUE(Shown(ui.menuUi));
    EXPECT_FALSE(Shown(ui.mainUi));
    back();
    EXPECT_FALSE(Shown(ui.menuUi));
    EXPECT_TRUE(Shown(ui.mainUi));
    // On the bare main screen the key opens the quit question, and a second press closes it again
    // without quitting.
    back();
    EXPECT_TRUE(Shown(ui.exitUi));
    back();
    EXPECT_FALSE(Shown(ui.exitUi));
    Tap(ui.homeExitBtn);
    Tap(ui.yesQuitBtn);
    EXPECT_TRUE(engine::Application::QuitRequested());
    // The quit request is held outside the fixture, so it is cleared here to keep it from reaching
    // the tests that run afterwards.
    engine::Application::ResetQuit();
}

}  // namespace
}  // namespace hometest
