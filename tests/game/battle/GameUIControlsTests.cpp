// Battle controls: pause and the back key, the in-level settings written through, the sniper
// zoom and its scoped shot, crouch and stand, the HUD buttons' activities, and the placements
// of the in-level videos.

#include "BattleFixture.h"

#include "framework/weapons/Weapon.h"
#include "engine/platform/Input.h"
#include "engine/ui/KeyboardNavigation.h"
#include "engine/render/Minimap.h"
#include "engine/render/MinimapIcon.h"
#include "framework/player/EngineInputSource.h"
#include "framework/player/KeyBindings.h"
#include "game/battle/AimSettingsPanel.h"
#include "game/battle/KeyBindingsPanel.h"
#include "game/battle/HudLayout.h"
#include "game/battle/LayoutEditor.h"
#include "game/presentation/MarkerPalette.h"
#include "game/state/HudSettings.h"
#include "game/state/AimSettings.h"

#include <algorithm>

namespace battletest {
namespace {

using game::AdPlacement;
using framework::InputKey;

// Drives a started battle level through its HUD and checks what comes of it on the panels, in
// GameData, in the preference store and on the player's components. A typical test starts a level,
// clicks a button or sets a slider, lets frames pass where the effect is applied by the frame
// update, and then reads the results. The helpers that reach the player look it up by tag, so a
// level has to be started before they are used. Settings live in static state that outlasts a
// level, which is why the restart tests reset it before reading the store again.
class Controls : public BattleTest {
protected:
    /// A key pressed and released between two frames, as a quick tap of it.
    void TapKey(InputKey key) {
        // The frame between press and release lets the game see the key down. The frame after the
        // release lets it see the key up, so a second tap of the same key counts as a new press.
        framework::InputState::Get().SetKey(key, true);
        Frame();
        framework::InputState::Get().SetKey(key, false);
        Frame();
    }
    // The player is looked up again at each call, so after a new level has started this gives the
    // new player's component, not one kept from the level before.
    static framework::TouchLook& Look() { return *GameObject::FindWithTag("Player")->GetComponent<framework::TouchLook>(); }
    static framework::MobileInput& Input() {
        return *GameObject::FindWithTag("Player")->GetComponent<framework::MobileInput>();
    }
    // The main camera's view, which the zoom narrows; the weapon camera is switched on and off
    // separately.
    static float Fov(GameUI& ui) { return ui.mainCamera->fieldOfView; }
};

TEST_F(Controls, PauseStopsGameTimeAndTheBackKeyPausesAndResumes) {
    GameUI& ui = StartLevel(1);
    Run(2.0);
    ui.pauseBtn->Click();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Shown(ui.pauseUi));
    EXPECT_FALSE(Shown(ui.gameUi));
    EXPECT_FALSE(Shown(ui.miniMapUi));
    // Taken after the pause click, so the comparison below covers paused time alone.
    const std::string shownTime = TextOf(ui.timeCount);
    Run(5.0);
    EXPECT_EQ(TextOf(ui.timeCount), shownTime) << "the countdown stands still while paused";

    ui.pauseResumeBtn->Click();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown(ui.pauseUi));
    EXPECT_TRUE(Shown(ui.gameUi));
    EXPECT_TRUE(Shown(ui.miniMapUi));

    TapKey(InputKey::Escape);
    EXPECT_TRUE(Shown(ui.pauseUi));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // The same key now resumes. The release inside the first tap is what makes this a second
    // press.
    TapKey(InputKey::Escape);
    EXPECT_FALSE(Shown(ui.pauseUi));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(Controls, TheSettingsStartFromTheSavedValuesWithoutSavingThem) {
    // Written straight into GameData and not into the store, so a stored value found later could
    // only come from the level's own start.
    GameData::LookSensitivity = 0.3f;
    GameData::SmoothSensitivity = 0.8f;
    GameData::SoundVolume = 0.25f;
    GameData::ShouldShake = 0;
    GameUI& ui = StartLevel(1);
    EXPECT_FLOAT_EQ(ui.lookSlider->value(), 0.3f);
    EXPECT_FLOAT_EQ(ui.smoothSlider->value(), 0.8f);
    EXPECT_FLOAT_EQ(ui.soundSlider->value(), 0.25f);
    EXPECT_EQ(TextOf(ui.lookValue), "0.3");
    EXPECT_EQ(TextOf(ui.soundValue), "0.25");
    EXPECT_FALSE(Shown(ui.shakeOnObj));
    EXPECT_FLOAT_EQ(Input().MouseLookSmoothWeight, 0.8f);
    // The expected value goes through Truncate2 as well: 0.3 / 5 + 0.03 sits right on 0.09, where
    // float rounding can tip a cut at two decimals either way.
    EXPECT_FLOAT_EQ(Look().RotationSensitivity.x, GameUI::Truncate2(0.3f / 5 + 0.03f)) << "set when the touch look starts";
    // -12345 stands for a key with no entry. Giving the sliders their starting values must not set
    // off the saving that a player's change does.
    EXPECT_EQ(SavedFloat("LookSensitivity"), -12345.0f) << "nothing written at the start";
}

TEST_F(Controls, EverySettingIsWrittenThroughAndKeptOverARestart) {
    GameUI& ui = StartLevel(1);
    // 0.5 / 5 + 0.03 = 0.13.
    EXPECT_FLOAT_EQ(Look().RotationSensitivity.x, 0.13f) << "the default 0.5 gives 0.13";
    ui.pauseBtn->Click();  // the settings are on the pause panel

    // The value is cut to two decimals, not rounded: 0.567 becomes 0.56, not 0.57. The label,
    // GameData and the store must all hold that same cut value.
    ui.lookSlider->SetValue(0.567f);
    EXPECT_EQ(TextOf(ui.lookValue), "0.56");
    EXPECT_FLOAT_EQ(GameData::LookSensitivity, 0.56f);
    EXPECT_FLOAT_EQ(SavedFloat("LookSensitivity"), 0.56f);
    // 0.56 / 5 + 0.03 = 0.142, cut to 0.14, and the same figure goes to both axes.
    EXPECT_FLOAT_EQ(Look().RotationSensitivity.x, 0.14f);
    EXPECT_FLOAT_EQ(Look().RotationSensitivity.y, 0.14f);

    ui.smoothSlider->SetValue(0.789f);
    EXPECT_EQ(TextOf(ui.smoothValue), "0.78");
    EXPECT_FLOAT_EQ(SavedFloat("SmoothSensitivity"), 0.78f);
    EXPECT_FLOAT_EQ(Input().MouseLookSmoothWeight, 0.78f);

    ui.soundSlider->SetValue(0.333f);
    EXPECT_EQ(TextOf(ui.soundValue), "0.33");
    // The volume is stored under the key "SoundSensitivity", although its field is SoundVolume.
    // The read after the restart depends on that key, so changing it would lose players' saved
    // volume.
    EXPECT_FLOAT_EQ(SavedFloat("SoundSensitivity"), 0.33f);

    ASSERT_TRUE(Shown(ui.shakeOnObj));
    ui.settingShakeBtn->Click();
    EXPECT_FALSE(Shown(ui.shakeOnObj));
    EXPECT_EQ(SavedInt("ShouldShake"), 0);
    ui.settingShakeBtn->Click();
    EXPECT_EQ(SavedInt("ShouldShake"), 1);

    // A restart: the stores reopen and the home scene loads the saved settings.
    engine::platform::Stores::Close();
    // Wipes the values held in memory, so the ones checked below can only have come from the
    // reopened store.
    GameData::ResetToInitialValues();
    ASSERT_TRUE(engine::platform::Stores::Open(dir.Path()));
    GameData::ReadGameData();
    EXPECT_FLOAT_EQ(GameData::SoundVolume, 0.33f);
    EXPECT_FLOAT_EQ(GameData::LookSensitivity, 0.56f);
    EXPECT_FLOAT_EQ(GameData::SmoothSensitivity, 0.78f);
    EXPECT_EQ(GameData::ShouldShake, 1);
}

TEST_F(Controls, FewerFlashesIsSavedAndFadesTheLowHealthOverlay) {
    GameUI& ui = StartLevel(1);
    // Reads the image's colour afresh at each call, so it can be used before and after the toggle.
    const auto overlayAlpha = [&ui] { return ui.lowHealthUi->GetComponent<engine::ui::Image>()->color.a; };
    const float full = overlayAlpha();
    // With a full alpha of 0 the scaled comparison below would hold whatever the toggle did.
    ASSERT_GT(full, 0.0f);
    ui.pauseBtn->Click();
    ASSERT_FALSE(Shown(ui.reduceEffectsOnObj));
    ui.reduceEffectsBtn->Click();
    EXPECT_TRUE(Shown(ui.reduceEffectsOnObj));
    EXPECT_EQ(SavedInt("ReduceEffects"), 1);
    EXPECT_FLOAT_EQ(overlayAlpha(), full * GameUI::kReducedOverlay);
    ui.reduceEffectsBtn->Click();
    EXPECT_EQ(SavedInt("ReduceEffects"), 0);
    // Switching back gives the exact starting alpha, so the reduction must not build up over
    // repeated toggles.
    EXPECT_FLOAT_EQ(overlayAlpha(), full);
}

TEST_F(Controls, TheColourSafePaletteIsSavedAndRecoloursTheMarkersAtOnce) {
    GameUI& ui = StartLevel(1);
    // One soldier and one zombie are made by hand, so both kinds of marker are in the battle when
    // the palette changes.
    engine::GameObject* soldier = engine::Instantiate(*engine::Templates::Get("Enemy"));
    engine::GameObject* zombie = engine::Instantiate(*engine::Templates::Get("Zombie"));
    ASSERT_TRUE(soldier && zombie);
    const auto healthFill = [](engine::GameObject* o) {
        return o->transform().Find("HealthShow/HealthBar/Fill Area/Fill")->gameObject().GetComponent<engine::ui::Image>();
    };
    for (engine::GameObject* o : {soldier, zombie}) o->transform().Find("HealthShow/HealthBar")->gameObject().SetActive(true);  // as a hit shows it
    auto* map = ui.miniMapUi->GetComponent<engine::Minimap>();
    auto* overlay = ui.lowHealthUi->GetComponent<engine::ui::Image>();
    ui.lowHealthUi->SetActive(true);  // as low health shows it
    ui.pauseBtn->Click();
    ui.reduceEffectsBtn->Click();  // its fainter overlay stays faint whatever the colours
    // Taken after the effects were reduced: this is the faint alpha that each palette change must
    // leave alone.
    const float overlayAlpha = overlay->color.a;
    // Drops the alpha, so that a palette is compared by hue alone; the overlay's alpha has its own
    // check.
    const auto rgb = [](const engine::Color& c) { return engine::Vec3(c.r, c.g, c.b); };
    // Flips the toggle on the pause panel and checks everything back in the battle.
    const auto toggleAndExpect = [&](const game::MarkerColors& palette) {
        ui.pauseBtn->Click();
        ui.colorSafeBtn->Click();
        // Tells the palettes apart by address, so callers have to pass the object that
        // MarkerPalette returns and not a copy of it.
        EXPECT_EQ(Shown(ui.colorSafeOnObj), &palette == &game::MarkerPalette::ColorSafe());
        ui.pauseResumeBtn->Click();
        // A soldier switched off is left out here; its colours are checked once it is active
        // again.
        if (soldier->activeSelf()) {
            EXPECT_EQ(rgb(soldier->GetComponent<engine::MinimapIcon>()->color), rgb(palette.enemy));
            EXPECT_EQ(rgb(healthFill(soldier)->color), rgb(palette.enemy));
        }
        EXPECT_EQ(rgb(zombie->GetComponent<engine::MinimapIcon>()->color), rgb(palette.zombie));
        EXPECT_EQ(rgb(healthFill(zombie)->color), rgb(palette.zombie));
        EXPECT_EQ(rgb(map->backgroundColor), rgb(palette.mapBackground));
        EXPECT_EQ(map->targetArrowColor, palette.player);
        EXPECT_EQ(map->iconOutlineColor, palette.iconOutline);
        EXPECT_EQ(rgb(overlay->color), rgb(palette.lowHealth));
        EXPECT_FLOAT_EQ(overlay->color.a, overlayAlpha);
    };
    // Closes the pause opened above, because toggleAndExpect starts with a click on the pause
    // button and expects a running battle.
    ui.pauseResumeBtn->Click();
    ASSERT_FALSE(Shown(ui.colorSafeOnObj));
    toggleAndExpect(game::MarkerPalette::ColorSafe());
    EXPECT_EQ(SavedInt("ColorSafePalette"), 1);
    // A soldier back in the pool returns in the palette chosen while it was away.
    soldier->SetActive(false);
    toggleAndExpect(game::MarkerPalette::Standard());
    EXPECT_EQ(SavedInt("ColorSafePalette"), 0);
    // No frame passes before the check, so the icon must already have the new palette when
    // activation returns.
    soldier->SetActive(true);
    EXPECT_EQ(rgb(soldier->GetComponent<engine::MinimapIcon>()->color), rgb(game::MarkerPalette::Standard().enemy));
    soldier->transform().Find("HealthShow/HealthBar")->gameObject().SetActive(true);  // its next hit
    EXPECT_EQ(rgb(healthFill(soldier)->color), rgb(game::MarkerPalette::Standard().enemy));
}

TEST_F(Controls, ThePausePanelIsWorkedFromTheKeyboard) {
    // This test's keys go in through engine::Input, where TapKey writes to framework::InputState.
    // The input has to be attached to the world before the first key is injected.
    engine::Input::Attach(world);
    GameUI& ui = StartLevel(1);
    const auto tap = [this](engine::KeyCode key) {
        engine::Input::InjectKey(key, true);
        Frame();
        engine::Input::InjectKey(key, false);
        Frame();
    };
    ui.pauseBtn->Click();
    auto& nav = *ui.pauseUi->transform().Find("Panel")->gameObject().GetComponent<engine::ui::KeyboardNavigation>();
    engine::GameObject& mark = *nav.focusMark;
    // focused() is negative while nothing has the focus, and then the name is empty, so the list
    // is not indexed with it.
    const auto focusedName = [&nav] { return nav.focused() < 0 ? std::string() : nav.items[size_t(nav.focused())]->name(); };
    EXPECT_FALSE(mark.activeSelf()) << "no focus shows for touch and mouse players";

    // Down to the sound slider; the right arrow raises it a step and saves it.
    for (int i = 0; i < 3; ++i) tap(engine::KeyCode::DownArrow);
    // Stops the test here if the order of the items changes, before the right arrow could alter a
    // different slider.
    ASSERT_EQ(focusedName(), "SoundSlider");
    EXPECT_TRUE(mark.activeSelf());
    tap(engine::KeyCode::RightArrow);
    EXPECT_FLOAT_EQ(GameData::SoundVolume, 0.55f);

    // Tab on to the colour-blind toggle, Return flips it.
    while (focusedName() != "ColorSafeBtn" && nav.focused() < int(nav.items.size()) - 1) tap(engine::KeyCode::Tab);
    // The loop above gives up at the last item, so a missing toggle fails at this check instead of
    // sending Tab round the list for ever.
    ASSERT_EQ(focusedName(), "ColorSafeBtn");
    tap(engine::KeyCode::Return);
    EXPECT_EQ(SavedInt("ColorSafePalette"), 1);
    EXPECT_TRUE(Shown(ui.colorSafeOnObj));

    // Shift+Tab goes back; past the first item the focus wraps to the last.
    engine::Input::InjectKey(engine::KeyCode::LeftShift, true);
    // Shift is injected outside tap and stays down for both of its frames, so the Tab is read as a
    // step back.
    tap(engine::KeyCode::Tab);
    engine::Input::InjectKey(engine::KeyCode::LeftShift, false);
    EXPECT_EQ(focusedName(), "LanguageBtn");
    // Walks up to item 0. The count bounds the loop, so it ends even if the focus never gets
    // there.
    for (size_t i = 0; i < nav.items.size() && nav.focused() != 0; ++i) tap(engine::KeyCode::UpArrow);
    ASSERT_EQ(focusedName(), "LookSlider");
    tap(engine::KeyCode::UpArrow);
    // From item 0 one more step up lands on the last item, the resume button, and Return on it
    // ends the pause without mouse or touch.
    EXPECT_EQ(focusedName(), "PauseResumeBtn");
    tap(engine::KeyCode::Return);
    EXPECT_FALSE(Shown(ui.pauseUi));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(Controls, TheZoomNarrowsTheViewAndSlowsTheLookUntilItIsLeft) {
    GameUI& ui = StartLevel(1);
    // This value is saved, and the zoom has to give it back at the end; 0.4 differs from the
    // default 0.5, so a fall back to the default would show.
    ui.lookSlider->SetValue(0.4f);
    ui.zoomBtn->Click();
    EXPECT_TRUE(Hub().Zoom.Active());
    EXPECT_TRUE(ui.weaponCamera->enabled());
    // The activity starts with the click but the scope view comes later: it is not there after 0.1
    // s and is there after 0.25 s. Until then the weapon camera stays on.
    Run(0.1);
    EXPECT_FALSE(Shown(ui.zoomUi));
    Run(0.15);
    ASSERT_TRUE(Shown(ui.zoomUi));
    EXPECT_FALSE(Shown(ui.gameUi));
    EXPECT_FALSE(Shown(ui.miniMapUi));
    EXPECT_FALSE(ui.weaponCamera->enabled());

    // The view narrows evenly with the slider, 60 - 40 * z degrees: 0.5 gives 40, 1 gives 20 and 0
    // gives the full 60.
    const std::pair<float, float> views[] = {{0.5f, 40.0f}, {1.0f, 20.0f}, {0.0f, 60.0f}};
    for (auto [z, fov] : views) {
        ui.zoomSlider->SetValue(z);
        Frame();
        EXPECT_FLOAT_EQ(Fov(ui), fov) << "zoom " << z;
        // Sensitivity falls as the zoom grows: 1 at no zoom, 0.525 at half and 0.05 at full, where
        // a small turn covers much more of the picture.
        EXPECT_FLOAT_EQ(GameData::LookSensitivity, 1.0f - 0.95f * z);
    }
    ui.zoomSlider->SetValue(0.5f);
    // No frame runs in between: the sensitivity follows the slider at once.
    EXPECT_FLOAT_EQ(GameData::LookSensitivity, 0.525f);
    EXPECT_FLOAT_EQ(SavedFloat("LookSensitivity"), 0.4f) << "the zoom's sensitivity is not saved";
    // 0.525 / 5 + 0.03 = 0.135, cut to 0.13.
    EXPECT_FLOAT_EQ(Look().RotationSensitivity.x, GameUI::Truncate2(0.525f / 5 + 0.03f));

    ui.zoomQuitBtn->Click();
    Frame();
    EXPECT_FALSE(Shown(ui.zoomUi));
    EXPECT_TRUE(Shown(ui.gameUi));
    EXPECT_FLOAT_EQ(Fov(ui), 60.0f);
    EXPECT_TRUE(ui.weaponCamera->enabled());
    EXPECT_FLOAT_EQ(GameData::LookSensitivity, 0.4f) << "the look slider's value is back in force";
    EXPECT_FALSE(Hub().Zoom.Active());
}

TEST_F(Controls, TheAimPageSavesEachSettingAndAppliesItAtOnceZoomedOrNot) {
    GameUI& ui = StartLevel(1);
    auto& aim = *ui.GetComponent<game::AimSettingsPanel>();
    ui.pauseBtn->Click();
    aim.openBtn->Click();
    EXPECT_TRUE(Shown(aim.page));
    EXPECT_FALSE(Shown(aim.mainPage));
    EXPECT_EQ(TextOf(aim.fovValue), "60");
    EXPECT_EQ(TextOf(aim.zoomLookValue), "x1.00");

    // The view is kept in whole degrees, so 90.4 is stored and shown as 90.
    aim.fovSlider->SetValue(90.4f);
    EXPECT_EQ(TextOf(aim.fovValue), "90");
    EXPECT_FLOAT_EQ(SavedFloat("FieldOfView"), 90.0f);
    // Game time stands still here, yet frames still run, and the camera takes the new view in one
    // of them.
    Frame();
    EXPECT_FLOAT_EQ(Fov(ui), 90.0f) << "applied while paused, not at the next battle";
    // 0.52 settles on 0.5, and the label and the store agree on the settled value.
    aim.zoomLookSlider->SetValue(0.52f);
    EXPECT_EQ(TextOf(aim.zoomLookValue), "x0.50");
    EXPECT_FLOAT_EQ(SavedFloat("ZoomLookScale"), 0.5f);
    ASSERT_FALSE(Shown(aim.invertOnObj));
    aim.invertBtn->Click();
    EXPECT_TRUE(Shown(aim.invertOnObj));
    EXPECT_EQ(SavedInt("InvertLook"), 1);
    EXPECT_TRUE(Look().invertVertical);
    aim.assistBtn->Click();
    EXPECT_EQ(SavedInt("AimAssist"), 1);
    TapKey(InputKey::Escape);  // the back key steps out of the page first, then out of the pause
    EXPECT_FALSE(Shown(aim.page));
    EXPECT_TRUE(Shown(aim.mainPage));
    EXPECT_TRUE(Shown(ui.pauseUi));
    // Opened again to try the other way out, the page's own back button.
    aim.openBtn->Click();
    aim.backBtn->Click();
    EXPECT_FALSE(Shown(aim.page));
    EXPECT_TRUE(Shown(aim.mainPage));
    ui.pauseResumeBtn->Click();

    // Zoom narrows from the chosen view to the same 20 degrees, and turns at half the zoom rule.
    ui.zoomBtn->Click();
    Run(0.3);
    ASSERT_TRUE(Shown(ui.zoomUi));
    ui.zoomSlider->SetValue(0.5f);
    Frame();
    // Halfway between 90 and 20: 90 - 70 * 0.5 = 55.
    EXPECT_FLOAT_EQ(Fov(ui), 55.0f);
    // The zoom rule gives 1 - 0.95 * 0.5 = 0.525, and the saved scale of 0.5 halves that to
    // 0.2625.
    EXPECT_FLOAT_EQ(GameData::LookSensitivity, 0.525f * 0.5f);
    ui.zoomSlider->SetValue(1.0f);
    Frame();
    EXPECT_FLOAT_EQ(Fov(ui), 20.0f);
    ui.zoomQuitBtn->Click();
    Frame();
    EXPECT_FLOAT_EQ(Fov(ui), 90.0f);
    // The zoom scale must not reach the normal look: with the look slider untouched, the default
    // 0.5 is back.
    EXPECT_FLOAT_EQ(GameData::LookSensitivity, 0.5f);

    // A restart reads them back.
    engine::platform::Stores::Close();
    GameData::ResetToInitialValues();
    // Shows that the reset covers the aim settings too, so the 90 read below has to come from the
    // store.
    EXPECT_FLOAT_EQ(game::AimSettings::Current().FieldOfView, 60.0f);
    ASSERT_TRUE(engine::platform::Stores::Open(dir.Path()));
    GameData::ReadGameData();
    const game::AimSettings& saved = game::AimSettings::Current();
    EXPECT_FLOAT_EQ(saved.FieldOfView, 90.0f);
    EXPECT_FLOAT_EQ(saved.ZoomLookScale, 0.5f);
    EXPECT_EQ(saved.InvertLook, 1);
    EXPECT_EQ(saved.AimAssist, 1);
}

TEST_F(Controls, TheKeysPageBindsTheNextKeyPressedAndKeepsItOverARestart) {
    engine::Input::Attach(world);
    GameUI& ui = StartLevel(1);
    auto& keys = *ui.GetComponent<game::KeyBindingsPanel>();
    const auto tap = [this](engine::KeyCode key) {
        engine::Input::InjectKey(key, true);
        Frame();
        engine::Input::InjectKey(key, false);
        Frame();
    };
    // A control goes by its default key: InputKey::Escape means the pause control even after P has
    // been bound to it. The caption shows the key bound now.
    const auto cap = [&keys](InputKey control) {
        return TextOf(keys.BindButton(control)->gameObject().GetComponentInChildren<engine::ui::Text>(true));
    };
    ui.pauseBtn->Click();
    keys.openBtn->Click();
    ASSERT_TRUE(Shown(keys.page));
    EXPECT_EQ(cap(InputKey::Space), "SPACE");
    EXPECT_EQ(cap(InputKey::LeftShift), "LEFT SHIFT");

    // The click puts the control into waiting, shown as "...", and the next key pressed becomes
    // its binding.
    keys.BindButton(InputKey::Escape)->Click();
    EXPECT_EQ(cap(InputKey::Escape), "...");
    tap(engine::KeyCode::P);
    EXPECT_EQ(cap(InputKey::Escape), "P");
    // The store holds the key's name in lower case under the control's own name, while the caption
    // shows it in capitals.
    EXPECT_EQ(engine::platform::Stores::Prefs().GetString("Key.Pause"), "p");
    EXPECT_TRUE(Shown(ui.pauseUi)) << "the key that was bound did not also resume";

    // The back key itself can be bound; while it is awaited it does not close the pause panel.
    keys.BindButton(InputKey::Space)->Click();
    // The key is pressed on both input routes, since the binding page and the HUD's shortcuts read
    // different ones. With one route alone the clash between them would not be tested.
    framework::InputState::Get().SetKey(InputKey::Escape, true);  // what the HUD's shortcuts read
    tap(engine::KeyCode::Escape);
    framework::InputState::Get().SetKey(InputKey::Escape, false);
    EXPECT_EQ(cap(InputKey::Space), "ESCAPE");
    EXPECT_TRUE(Shown(ui.pauseUi));
    keys.BindButton(InputKey::R)->Click();
    keys.BindButton(InputKey::R)->Click();  // a second click gives up
    // Nothing is waiting any more, so K must not be taken and the caption stays R.
    tap(engine::KeyCode::K);
    EXPECT_EQ(cap(InputKey::R), "R");

    // 0.304 is kept as 0.30, and the engine's own dead zone changes with it.
    keys.deadZoneSlider->SetValue(0.304f);
    EXPECT_EQ(TextOf(keys.deadZoneValue), "0.30");
    EXPECT_FLOAT_EQ(engine::Input::stickDeadZone(), 0.30f);

    // The pause control now reads P on the player's input route.
    keys.backBtn->Click();
    engine::Input::InjectKey(engine::KeyCode::P, true);
    // One frame only with P held: GetKeyDown is asked in the frame that sees the press, and a
    // further frame would no longer count as one.
    Frame();
    EXPECT_TRUE(framework::EngineInputSource::Main().GetKeyDown(InputKey::Escape));
    engine::Input::InjectKey(engine::KeyCode::P, false);

    engine::platform::Stores::Close();
    GameData::ResetToInitialValues();
    // The default is back in memory, so the P found after the read is the stored one.
    EXPECT_EQ(framework::KeyBindings::Main().Get(InputKey::Escape), engine::KeyCode::Escape);
    ASSERT_TRUE(engine::platform::Stores::Open(dir.Path()));
    GameData::ReadGameData();
    EXPECT_EQ(framework::KeyBindings::Main().Get(InputKey::Escape), engine::KeyCode::P);
    // Escape could serve this control because pause had moved to P first.
    EXPECT_EQ(framework::KeyBindings::Main().Get(InputKey::Space), engine::KeyCode::Escape);
    EXPECT_FLOAT_EQ(engine::Input::stickDeadZone(), 0.30f);

    // The reset also writes the default to the store, so the old binding does not return at the
    // next start.
    keys.resetBtn->Click();
    EXPECT_EQ(cap(InputKey::Escape), "ESCAPE");
    EXPECT_EQ(engine::platform::Stores::Prefs().GetString("Key.Pause"), "escape");
    // Bindings, dead zone and key state are static and outlive the test, so they are put back for
    // the tests that follow.
    GameData::ResetToInitialValues();
    engine::Input::Reset();
}

TEST_F(Controls, BadStoredAimSettingsFallBackToTheirDefaults) {
    struct Case { std::string_view key; float stored; };
    // Values on both sides of the allowed range, plus NaN. NaN is false in any less-than or
    // greater-than comparison, so a check that only looks for too small or too large would let it
    // through.
    const Case cases[] = {{"FieldOfView", 150.0f}, {"FieldOfView", 59.0f}, {"FieldOfView", NAN},
                          {"ZoomLookScale", 0.0f}, {"ZoomLookScale", 9.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " = " << c.stored);
        engine::platform::Stores::Prefs().SetFloat(c.key, c.stored);
        // Neither 0 nor 1, so the switch must read as off.
        engine::platform::Stores::Prefs().SetInt("InvertLook", 7);
        game::AimSettings::Load();
        const game::AimSettings& s = game::AimSettings::Current();
        EXPECT_FLOAT_EQ(s.FieldOfView, 60.0f);
        EXPECT_FLOAT_EQ(s.ZoomLookScale, 1.0f);
        EXPECT_EQ(s.InvertLook, 0);
        // Puts a valid value back, so that each case has one bad float in the store and a failure
        // points to the key in its trace.
        engine::platform::Stores::Prefs().SetFloat(c.key, c.key == "FieldOfView" ? 60.0f : 1.0f);
    }
}

TEST_F(Controls, ATimeOutLeavesTheZoomAndTheNextLevelKeepsTheSlidersSensitivity) {
    GameUI& ui = StartLevel(1);
    ui.lookSlider->SetValue(0.4f);
    // Brings the level close to its time limit: the clock still runs at 195.3 s, when the scope is
    // up, and has run out by 200.8 s.
    Run(195.0);
    ui.zoomBtn->Click();
    Run(0.3);
    // Full zoom sets the sensitivity to 0.05, far from the slider's 0.4, so a value left behind
    // would stand out.
    ui.zoomSlider->SetValue(1.0f);
    ASSERT_FLOAT_EQ(Fov(ui), 20.0f);
    Run(5.5);  // the clock runs out
    ASSERT_TRUE(ui.levelEnded());
    EXPECT_FALSE(Shown(ui.zoomUi));
    EXPECT_FLOAT_EQ(Fov(ui), 60.0f);
    EXPECT_FALSE(Hub().Zoom.Active());
    EXPECT_TRUE(ui.weaponCamera->enabled());
    EXPECT_FLOAT_EQ(GameData::LookSensitivity, 0.4f);
    Run(3.1);
    EXPECT_TRUE(Shown(ui.gameOverUi));
    EXPECT_FALSE(Shown(ui.gameUi)) << "the panel stands alone";

    ui.gameOverNoThanksBtn->Click();
    ui.gameOverReplayBtn->Click();
    GameUI& next = NextLevelStarted();
    EXPECT_FLOAT_EQ(next.lookSlider->value(), 0.4f);
    // 0.4 / 5 + 0.03 = 0.11. Had the zoom's 0.05 been carried into the new level, this would be
    // 0.04.
    EXPECT_FLOAT_EQ(Look().RotationSensitivity.x, GameUI::Truncate2(0.4f / 5 + 0.03f));
    EXPECT_FLOAT_EQ(SavedFloat("LookSensitivity"), 0.4f);
}

TEST_F(Controls, AScopedShotLeavesTheZoomHalfASecondAfterTheLastBulletElseAfterSixTenths) {
    struct Case { int loaded; int reserve; double leavesAfter; };
    // The shorter wait needs both counts at zero after the shot. 1/0 and 0/0 end with nothing
    // left; 3/0 still has two loaded, and 1/10 has a reserve to reload from.
    const Case cases[] = {{1, 0, 0.5}, {0, 0, 0.5}, {3, 0, 0.6}, {1, 10, 0.6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loaded << "/" << c.reserve);
        // A level for each case, with the hub taken afresh; the handler below refers to this
        // pass's hub and shot count.
        GameUI& ui = StartLevel(1);
        ui.zoomBtn->Click();
        Run(0.3);
        ASSERT_TRUE(Shown(ui.zoomUi));
        framework::PlayerEventHub& hub = Hub();
        int shots = 0;
        hub.Fire.AddHandler([&] {  // a shot uses a loaded bullet
            ++shots;
            hub.CurrentWeaponAmmoCount.Set(std::max(0, hub.CurrentWeaponAmmoCount.Get() - 1));
            return true;
        });
        // Set after the scope is up and before the shot, so the handler counts down from the
        // case's numbers.
        hub.CurrentWeaponAmmoCount.Set(c.loaded);
        hub.CurrentWeaponClipCount.Set(c.reserve);
        ui.zoomFireBtn->Click();
        EXPECT_EQ(shots, 1);
        // Checks 0.05 s before and after the expected moment. That tells the two waits apart: at
        // 0.55 s a 0.5 s case must have left the scope and a 0.6 s case must still show it.
        Run(c.leavesAfter - 0.05);
        EXPECT_TRUE(Shown(ui.zoomUi));
        Run(0.1);
        EXPECT_FALSE(Shown(ui.zoomUi));
        EXPECT_FLOAT_EQ(Fov(ui), 60.0f);
    }
}

TEST_F(Controls, AZoomStartedOrEndedByItsKeyBringsTheScopeViewAndTakesItAway) {
    GameUI& ui = StartLevel(1);
    // Starts the activity itself and not the button, so the view has to follow the activity
    // whoever started it.
    Hub().Zoom.TryStart();  // what the right mouse button does with a scoped weapon
    Run(0.25);
    EXPECT_TRUE(Shown(ui.zoomUi));
    Hub().Zoom.TryStop();
    Frame();
    EXPECT_FALSE(Shown(ui.zoomUi));
    EXPECT_TRUE(Shown(ui.gameUi));
    EXPECT_FLOAT_EQ(Fov(ui), 60.0f);
}

TEST_F(Controls, TheCrouchButtonTogglesItsFaceAndHidesJumpWhileCrouched) {
    GameUI& ui = StartLevel(1);
    framework::PlayerEventHub& hub = Hub();
    ui.crouchBtn->Click();
    // The face shows what the next press will do, so it is the standing one while the player
    // crouches.
    EXPECT_EQ(ui.crouchStandBtnImage->sprite, "StandTex");
    EXPECT_TRUE(hub.QXCrouch.Active());
    EXPECT_FALSE(ui.jumpBtn->gameObject().activeSelf());
    ui.crouchBtn->Click();
    EXPECT_EQ(ui.crouchStandBtnImage->sprite, "CrouchTex");
    EXPECT_FALSE(hub.QXCrouch.Active());
    EXPECT_TRUE(ui.jumpBtn->gameObject().activeSelf());

    // The crouch key acts on the activity; the face follows.
    hub.QXCrouch.TryStart();
    // No frame has passed: the face changes with the start of the activity.
    EXPECT_EQ(ui.crouchStandBtnImage->sprite, "StandTex");
    EXPECT_FALSE(ui.jumpBtn->gameObject().activeSelf());

    // Standing up under a low ceiling is refused: the button keeps the crouched face.
    hub.QXCrouch.AddStopCondition([] { return false; });
    ui.crouchBtn->Click();
    EXPECT_TRUE(hub.QXCrouch.Active());
    EXPECT_EQ(ui.crouchStandBtnImage->sprite, "StandTex");
    EXPECT_FALSE(ui.jumpBtn->gameObject().activeSelf());

    // A face of another name does nothing.
    ui.crouchStandBtnImage->sprite = "icon_crouch";
    ui.crouchBtn->Click();
    EXPECT_EQ(ui.crouchStandBtnImage->sprite, "icon_crouch");
}

TEST_F(Controls, AJumpOrCrouchByKeySoundsAndShowsAsItsButtonDoes) {
    GameUI& ui = StartLevel(1);
    // Clips of their own let each sound be counted apart from everything else the level plays.
    ui.jumpSound = Clip("test_jump");
    ui.crouchSound = Clip("test_crouch");
    framework::PlayerEventHub& hub = Hub();
    ui.jumpBtn->Click();
    EXPECT_EQ(SoundsOf(ui.jumpSound), 1) << "the button plays its sound once";
    // The button's jump is still active and would keep the key from starting another, so it is
    // ended by hand.
    hub.Jump.Stop();
    TapKey(InputKey::Space);
    EXPECT_TRUE(hub.Jump.Active());
    // One more than before: the key's jump is heard once.
    EXPECT_EQ(SoundsOf(ui.jumpSound), 2);

    TapKey(InputKey::C);
    EXPECT_TRUE(hub.QXCrouch.Active());
    EXPECT_EQ(SoundsOf(ui.crouchSound), 1);
    EXPECT_EQ(ui.crouchStandBtnImage->sprite, "StandTex");
    EXPECT_FALSE(ui.jumpBtn->gameObject().activeSelf());
    // Started by key and ended by button: the two routes share one activity, and standing up
    // sounds as well.
    ui.crouchBtn->Click();
    EXPECT_FALSE(hub.QXCrouch.Active());
    EXPECT_EQ(SoundsOf(ui.crouchSound), 2);
    EXPECT_TRUE(ui.jumpBtn->gameObject().activeSelf());
}

TEST_F(Controls, TheHudButtonsReachThePlayersActivities) {
    GameUI& ui = StartLevel(1);
    framework::PlayerEventHub& hub = Hub();
    int switches = 0;
    hub.SetNextWeapon.AddHandler([&] { ++switches; return true; });
    ui.reloadBtn->Click();
    EXPECT_TRUE(hub.Reload.Active());
    ui.jumpBtn->Click();
    EXPECT_TRUE(hub.Jump.Active());
    // Opened by hand to show that switching weapons closes the offer.
    ui.videoAddBulletPanel->SetActive(true);
    ui.nextWeaponBtn->Click();
    EXPECT_EQ(switches, 1);
    EXPECT_FALSE(Shown(ui.videoAddBulletPanel));
}

TEST_F(Controls, EachVideoButtonWritesItsPlacementBeforeAskingForTheVideo) {
    // The ads are started before the level whose buttons ask for them.
    StartAds();
    GameUI& ui = StartLevel(1);
    struct Case { const char* button; std::function<void()> press; AdPlacement placement; };
    const Case cases[] = {
        {"ammunition", [&] { ui.videoAddBulletBtn->Click(); }, AdPlacement::AddBullet},
        {"revival", [&] { ui.continueVideoRebornBtn->Click(); }, AdPlacement::GameOverReborn},
        {"game-over coins", [&] { ui.gameOverVideoGetCoinBtn->Click(); }, AdPlacement::GameOverGetCoins},
        {"double reward", [&] { ui.passLevelVideoDoubleRewardsBtn->Click(); }, AdPlacement::PassLevelDouble},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Cleared before each press, so a placement left by the case before cannot pass for this
        // one's.
        GameData::RwdPlacement = AdPlacement::Null;
        c.press();
        EXPECT_EQ(GameData::RwdPlacement, c.placement);
        Run(0.1);
        EXPECT_TRUE(AdShown()) << "a video is on screen";
        // Closed at once: no reward, and nothing changes on the panels.
        EXPECT_EQ(CloseAd(), engine::ui::PressResult::Pressed);
        // Time for the closing to be dealt with before the next button asks for its video.
        Run(0.2);
    }
    // Checked after all four videos: closing them early paid no coins and did not revive the
    // player.
    EXPECT_EQ(GameData::GetMoneyCount(), 0);
    EXPECT_FALSE(ui.hasReborn);
}

TEST_F(Controls, TheAmmunitionOfferShowsOnlyWhenAVideoIsReady) {
    GameUI& ui = StartLevel(1);
    ui.TryShowAddBulletBtn();
    EXPECT_FALSE(Shown(ui.videoAddBulletPanel)) << "no video, no offer";
    // The click goes to the button although its panel is hidden.
    ui.videoAddBulletBtn->Click();
    EXPECT_EQ(GameData::RwdPlacement, AdPlacement::AddBullet) << "the placement is written all the same";

    StartAds();
    // A new level now that ads are running; from here on the test uses this level's UI.
    GameUI& withAds = StartLevel(1);
    withAds.TryShowAddBulletBtn();
    EXPECT_TRUE(Shown(withAds.videoAddBulletPanel));
    withAds.videoAddBulletBtn->Click();
    // The panel goes away with the click itself, before the video has come up.
    EXPECT_FALSE(Shown(withAds.videoAddBulletPanel));
    Run(0.1);
    EXPECT_TRUE(AdShown());
}

TEST_F(Controls, TheZoomButtonShowsOnlyForAScopedWeapon) {
    GameUI& ui = StartLevel(1);
    // One frame for the HUD to settle the button's visibility by the weapon in hand.
    Frame();
    EXPECT_FALSE(ui.zoomBtn->gameObject().activeSelf()) << "no weapon handler, no scope";
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

using game::HudControl;
using game::HudLayout;
using game::HudSettings;
using game::LayoutEditor;
using game::LayoutPreset;
using game::TouchLayout;
namespace hudkeys = game::hudkeys;

TEST_F(Controls, TheLayoutPageWorksFromTheKeyboardAndTheBackKeyLeavesIt) {
    engine::Input::Attach(world);
    GameUI& ui = StartLevel(1);
    auto& editor = *ui.GetComponent<LayoutEditor>();
    const auto tap = [this](engine::KeyCode key) {
        engine::Input::InjectKey(key, true);
        Frame();
        engine::Input::InjectKey(key, false);
        Frame();
    };
    // The settings are shared static state, so the test starts from the defaults whatever ran
    // before it, and puts them back at its end.
    HudSettings::Current() = HudSettings{};
    ui.pauseBtn->Click();
    editor.openBtn->Click();
    ASSERT_TRUE(editor.pageShown());

    // Tab picks reload, Right moves it one step, and the move is saved.
    tap(engine::KeyCode::Tab);
    EXPECT_EQ(editor.selected(), HudControl::Reload);
    // Placed turns a control's place in the layout into a position on a canvas of this size, so
    // both readings use the same canvas and scale.
    const engine::Vec2 canvas = ui.GetComponent<HudLayout>()->CanvasSize();
    const float before = HudSettings::Current().Layout.Placed(HudControl::Reload, 1.0f, canvas).x;
    // One press takes 8 units off x.
    tap(engine::KeyCode::LeftArrow);
    EXPECT_NEAR(HudSettings::Current().Layout.Placed(HudControl::Reload, 1.0f, canvas).x, before - 8.0f, 0.01f);
    // The stored text is parsed and compared as a layout, so the check does not hang on how the
    // JSON is written.
    EXPECT_EQ(TouchLayout::FromJson(engine::platform::Stores::Prefs().GetString(hudkeys::TouchLayout)),
              HudSettings::Current().Layout);
    // = grows the scale a step, 3 takes the left-handed preset, Backspace resets both.
    tap(engine::KeyCode::Equals);
    // One step is 5 per cent, from 100 to 105, and it is saved at once.
    EXPECT_EQ(HudSettings::Current().UiScale, 105);
    EXPECT_EQ(engine::platform::Stores::Prefs().GetInt(hudkeys::UiScale, 0), 105);
    tap(engine::KeyCode::Alpha3);
    EXPECT_EQ(HudSettings::Current().Layout, TouchLayout::Preset(LayoutPreset::LeftHanded));
    tap(engine::KeyCode::Backspace);
    EXPECT_EQ(HudSettings::Current().Layout, TouchLayout::Preset(LayoutPreset::Default));
    EXPECT_EQ(HudSettings::Current().UiScale, 100);

    // Goes in through InputState, the route the HUD's shortcuts read, and not through the injected
    // keys used above.
    framework::InputState::Get().SetKey(framework::InputKey::Escape, true);
    Frame();
    framework::InputState::Get().SetKey(framework::InputKey::Escape, false);
    Frame();
    EXPECT_FALSE(editor.pageShown());
    // One press leaves the layout page alone; the pause panel beneath it stays open.
    EXPECT_TRUE(Shown(ui.pauseUi));
    HudSettings::Current() = HudSettings{};
}

}  // namespace
}  // namespace battletest
