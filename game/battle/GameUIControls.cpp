// The HUD's controls: wiring of every button and slider, pause, reload, next weapon, jump,
// crouch/stand, the sniper zoom, the in-level settings, the ammunition video and the keyboard's
// back key. Keys that the player's controls act on themselves (R, Space, C, Q, the right mouse
// button) reach the same activities; the HUD follows the activities, so its crouch face, jump
// button and scope view are right whichever way the player pressed.

#include "game/battle/GameUI.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "framework/player/EngineInputSource.h"
#include "framework/player/FPCamera.h"
#include "framework/player/MobileInput.h"
#include "framework/player/PauseUtility.h"
#include "framework/player/PlayerEventHub.h"
#include "framework/player/TouchLook.h"
#include "framework/weapons/Weapon.h"
#include "framework/weapons/WeaponHandler.h"
#include "game/frontend/LanguageSetting.h"
#include "game/presentation/MarkerPalette.h"
#include "game/battle/AimSettingsPanel.h"
#include "game/battle/KeyBindingsPanel.h"
#include "game/battle/LayoutEditor.h"
#include "game/state/AimSettings.h"
#include "game/state/ConstData.h"
#include "game/state/GameData.h"
#include "game/state/QX_Data.h"
#include "sdk/ads/Ads.h"

namespace game {

namespace {
// ClickCrouchBtn reads the button's face as its state: this face means the next tap crouches, the
// other that it stands. With any other sprite name a tap only makes its sound.
constexpr std::string_view kCrouchFace = "CrouchTex";
constexpr std::string_view kStandFace = "StandTex";
// The scope's sequence names, interned when the game loads rather than at the first zoom.
[[maybe_unused]] const engine::NameId kSequenceNames[] = {engine::InternName("Zoom"), engine::InternName("ZoomFire")};
}  // namespace

// ---- Wiring -----------------------------------------------------------------------------

void GameUI::Wire(const engine::Ref<engine::ui::Button>& button, void (GameUI::*handler)()) {
    engine::ui::Button* b = button.Get();
    if (!b) return;
    // The callback holds a Ref and looks the HUD up on each click, so a click that finds no HUD
    // does nothing.
    const engine::Ref<GameUI> self(this);
    b->onClick.Subscribe([self, handler] {
        if (GameUI* ui = self.Get()) (ui->*handler)();
    });
}

// The slider's new value is dropped and the handler reads the slider itself. That lets LeaveZoom
// and ShowZoomOverlay call the same handlers when no slider has moved.
void GameUI::Wire(const engine::Ref<engine::ui::Slider>& slider, void (GameUI::*handler)()) {
    engine::ui::Slider* s = slider.Get();
    if (!s) return;
    const engine::Ref<GameUI> self(this);
    s->onValueChanged.Subscribe([self, handler](float) {
        if (GameUI* ui = self.Get()) (ui->*handler)();
    });
}

void GameUI::WireButtons() {
    Wire(pauseBtn, &GameUI::ClickPauseBtn);
    Wire(zoomBtn, &GameUI::ClickZoomBtn);
    Wire(crouchBtn, &GameUI::ClickCrouchBtn);
    Wire(reloadBtn, &GameUI::ClickReloadBtn);
    Wire(nextWeaponBtn, &GameUI::ClickNextWeaponBtn);
    Wire(jumpBtn, &GameUI::ClickJumpBtn);
    Wire(videoAddBulletBtn, &GameUI::ClickVideoAddBulletBtn);
    Wire(settingShakeBtn, &GameUI::ClickSettingShakeBtn);
    Wire(reduceEffectsBtn, &GameUI::ClickReduceEffectsBtn);
    Wire(colorSafeBtn, &GameUI::ClickColorSafeBtn);
    Wire(pauseExitBtn, &GameUI::ClickPauseExitBtn);
    Wire(pauseResumeBtn, &GameUI::ClickPauseResumeBtn);
    Wire(zoomFireBtn, &GameUI::ClickZoomFireBtn);
    Wire(zoomQuitBtn, &GameUI::ClickZoomQuitBtn);

    Wire(continueNoBtn, &GameUI::ClickContinueNotContinueBtn);
    Wire(continueVideoRebornBtn, &GameUI::ClickContinueVideoRebornBtn);
    Wire(passLevelExitBtn, &GameUI::ClickPassLevelExitBtn);
    Wire(passLevelNextBtn, &GameUI::ClickPassLevelNextBtn);
    Wire(passLevelShareBtn, &GameUI::ClickPassLevelShareBtn);
    Wire(passLevelRateBtn, &GameUI::ClickPassLevelRateBtn);
    Wire(passLevelCloseShareRateBtn, &GameUI::ClickPassLevelCloseShareRateBtn);
    Wire(passLevelVideoDoubleRewardsBtn, &GameUI::ClickPassLevelVideoDoubleRewardsBtn);
    Wire(passLevelNoThanksBtn, &GameUI::ClickPassLevelNoThanksBtn);
    Wire(gameOverExitBtn, &GameUI::ClickGameOverExitBtn);
    Wire(gameOverReplayBtn, &GameUI::ClickGameOverReplayBtn);
    Wire(gameOverShareBtn, &GameUI::ClickGameOverShareBtn);
    Wire(gameOverVideoGetCoinBtn, &GameUI::ClickGameOverVideoGetCoinBtn);
    Wire(gameOverNoThanksBtn, &GameUI::ClickGameOverNoThanksBtn);

    Wire(lookSlider, &GameUI::UpdateLookSensitivity);
    Wire(smoothSlider, &GameUI::UpdateSmoothSensitivity);
    Wire(soundSlider, &GameUI::UpdateSoundVolume);
    Wire(zoomSlider, &GameUI::UpdateZoomView);
}

void GameUI::SetSettingsControls() {
    // The sliders take the saved values without saving them again; the labels and the look
    // smoothing follow at once, the look sensitivity when the touch look starts.
    if (engine::ui::Slider* s = lookSlider.Get()) {
        s->SetValueWithoutNotify(GameData::LookSensitivity);
        SetText(lookValue, FormatSetting(s->value()));
    }
    if (engine::ui::Slider* s = smoothSlider.Get()) {
        s->SetValueWithoutNotify(GameData::SmoothSensitivity);
        SetText(smoothValue, FormatSetting(s->value()));
    }
    if (engine::ui::Slider* s = soundSlider.Get()) {
        s->SetValueWithoutNotify(GameData::SoundVolume);
        SetText(soundValue, FormatSetting(s->value()));
    }
    if (framework::MobileInput* input = playerTouchSmooth.Get())
        input->MouseLookSmoothWeight = Truncate2(GameData::SmoothSensitivity);
    SetShown(shakeOnObj, GameData::ShouldShake != 0);
    ApplyReduceEffects();
    SetShown(colorSafeOnObj, GameData::ColorSafePalette != 0);
    ApplyAimSettings();
}

// Safe to repeat: with the same hub nothing changes, with a different one the old subscriptions
// are dropped before new ones are made, and with on == false they are only dropped. If there is no
// hub yet, a later call has to connect.
void GameUI::ListenToActivities(bool on) {
    framework::PlayerEventHub* listened = listenedHub_.Get();
    if (!on || (listened && listened != playerEvent.Get())) {
        if (listened) {
            listened->QXCrouch.onStart.Unsubscribe(crouchStartSub_);
            listened->QXCrouch.onStop.Unsubscribe(crouchStopSub_);
            listened->Zoom.onStart.Unsubscribe(zoomStartSub_);
            listened->Zoom.onStop.Unsubscribe(zoomStopSub_);
            listened->Jump.onStart.Unsubscribe(jumpStartSub_);
        }
        listenedHub_ = nullptr;
        // The handles belong to the hub just left, so they are cleared together with it and cannot
        // be used on the next one.
        crouchStartSub_ = crouchStopSub_ = zoomStartSub_ = zoomStopSub_ = jumpStartSub_ = {};
        if (!on) return;
    }
    framework::PlayerEventHub* hub = playerEvent.Get();
    // Subscribing again to a hub already listened to would run each callback twice, doubling the
    // sounds.
    if (!hub || listenedHub_) return;
    const engine::Ref<GameUI> self(this);
    // A jump or crouch by key (or controller) sounds and shows as the HUD button's would.
    crouchStartSub_ = hub->QXCrouch.onStart.Subscribe([self] {
        GameUI* ui = self.Get();
        if (!ui) return;
        // byControl_ is up while a HUD button drives the activity. That button has already made
        // its sound, so only the face is updated then.
        if (!ui->byControl_) ui->PlayButtonSound(ui->crouchSound);
        ui->SyncCrouchFace(true);
    });
    crouchStopSub_ = hub->QXCrouch.onStop.Subscribe([self] {
        GameUI* ui = self.Get();
        if (!ui) return;
        if (!ui->byControl_) ui->PlayButtonSound(ui->crouchSound);
        ui->SyncCrouchFace(false);
    });
    jumpStartSub_ = hub->Jump.onStart.Subscribe([self] {
        GameUI* ui = self.Get();
        if (ui && !ui->byControl_) ui->PlayButtonSound(ui->jumpSound);
    });
    // Zoom started or ended by a key: the scope view follows, with the zoom's own sound.
    zoomStartSub_ = hub->Zoom.onStart.Subscribe([self] {
        GameUI* ui = self.Get();
        // A zoom in progress shows in one of two ways: zoomSequence_ during the short wait before
        // the scope appears, zoomUi after it. Either one blocks a second start.
        if (!ui || ui->byControl_ || ui->zoomSequence_ || Shown(ui->zoomUi)) return;
        ui->PlayButtonSound(ui->zoomButtonSound);
        // The activity is already running when this callback fires, so EnterZoom is told not to
        // start it again.
        ui->StartSequence("Zoom", ui->EnterZoom(false));
    });
    zoomStopSub_ = hub->Zoom.onStop.Subscribe([self] {
        GameUI* ui = self.Get();
        // The reverse of the start check: there must be something to leave. A key let go during
        // the wait still counts, and LeaveZoom then cancels the scope before it appears.
        if (!ui || ui->byControl_ || (!ui->zoomSequence_ && !Shown(ui->zoomUi))) return;
        ui->PlayButtonSound(ui->zoomButtonSound);
        ui->LeaveZoom(false);
    });
    listenedHub_ = hub;
}

// ---- Keyboard and per-frame HUD controls ------------------------------------------------

void GameUI::ReadShortcuts() {
    const framework::InputSource& in =
        playerTouchSmooth ? playerTouchSmooth->source() : static_cast<framework::InputSource&>(framework::EngineInputSource::Main());
    if (!in.GetKeyDown(framework::InputKey::Escape) || LanguageSetting::HoldsBackKey() ||
        KeyBindingsPanel::TakingKeys()) {
        return;
    }
    // The back key steps back one level: out of a settings page, out of the pause panel, out
    // of the scope, else into pause.
    auto* aimPage = GetComponent<AimSettingsPanel>();
    auto* keysPage = GetComponent<KeyBindingsPanel>();
    auto* layoutPage = GetComponent<LayoutEditor>();
    if (Shown(pauseUi) && aimPage && aimPage->pageShown()) {
        aimPage->ShowPage(false);
    } else if (Shown(pauseUi) && layoutPage && layoutPage->pageShown()) {
        layoutPage->ShowPage(false);
    } else if (Shown(pauseUi) && keysPage && keysPage->pageShown()) {
        keysPage->ShowPage(false);
    } else if (Shown(pauseUi)) {
        ClickPauseResumeBtn();
    } else if (Shown(zoomUi)) {
        ClickZoomQuitBtn();
    } else if (Shown(gameUi) && !levelEnded_ && !QX_Data::isPlayerDie) {
        ClickPauseBtn();
    }
}

// Finds the weapon handler under the player's hub on first use and keeps it. The search is
// repeated when the kept reference is gone; the result is null without a hub or a handler.
framework::WeaponHandler* GameUI::Weapons() {
    if (framework::WeaponHandler* w = weapons_.Get()) return w;
    if (framework::PlayerEventHub* hub = playerEvent.Get())
        weapons_ = hub->gameObject().GetComponentInChildren<framework::WeaponHandler>(true);
    return weapons_.Get();
}

void GameUI::UpdateZoomButton() {
    engine::ui::Button* button = zoomBtn.Get();
    if (!button) return;
    framework::WeaponHandler* handler = Weapons();
    const framework::Weapon* weapon = handler ? handler->CurrentWeapon() : nullptr;
    const bool scoped = weapon && weapon->hasScope;
    // The zoom button shows only while the current weapon has a scope, and having no weapon hides
    // it. SetActive is called only when the state really changes.
    if (button->gameObject().activeSelf() != scoped) button->gameObject().SetActive(scoped);
}

// ---- Pause ------------------------------------------------------------------------------

void GameUI::ClickPauseBtn() {
    PlayButtonSound(buttonSound);
    framework::PauseUtility::Pause(true);
    // Pausing has two parts, PauseUtility and the time scale. Every way out of the pause panel
    // must undo both, as resume and exit do.
    engine::Time::SetTimeScale(0.0f);
    SetShown(gameUi, false);
    SetShown(miniMapUi, false);
    if (OrloSDK::Ads* a = ads()) {
        a->ShowInterstitialAd();
        a->ShowBannerAd();
    }
    SetShown(pauseUi, true);
}

void GameUI::ClickPauseResumeBtn() {
    PlayButtonSound(buttonSound);
    SetShown(pauseUi, false);
    SetShown(gameUi, true);
    SetShown(miniMapUi, true);
    framework::PauseUtility::Pause(false);
    engine::Time::SetTimeScale(1.0f);
    if (OrloSDK::Ads* a = ads()) a->HideBannerAd();
}

void GameUI::ClickPauseExitBtn() {
    PlayButtonSound(buttonSound);
    ResetTrialWeapon();
    RecycleEnemies();
    framework::PauseUtility::Pause(false);
    // Time is set running again before leaving, or the time scale would still be 0 after the
    // pause.
    engine::Time::SetTimeScale(1.0f);
    LeaveTo(ConstData::Home);
}

// ---- Player actions ---------------------------------------------------------------------

void GameUI::ClickReloadBtn() {
    PlayButtonSound(buttonSound);
    if (framework::PlayerEventHub* hub = playerEvent.Get()) hub->Reload.TryStart();
}

void GameUI::ClickNextWeaponBtn() {
    PlayButtonSound(buttonSound);
    if (framework::PlayerEventHub* hub = playerEvent.Get()) hub->SetNextWeapon.Try();
    // The ammunition offer belonged to the weapon being put away, so it is hidden whether or not
    // the switch succeeds.
    SetShown(videoAddBulletPanel, false);
}

void GameUI::ClickJumpBtn() {
    PlayButtonSound(jumpSound);
    if (framework::PlayerEventHub* hub = playerEvent.Get()) {
        // The flag is raised for this one call only, so the Jump callback does not play the jump
        // sound a second time.
        byControl_ = true;
        hub->Jump.TryStart();
        byControl_ = false;
    }
}

// The face decides whether the tap crouches or stands, and the activity then has the last word.
// For example, a tap on the crouch face shows the stand face and hides the jump button; if
// TryStart is refused, Active() is false and the final sync brings both back.
void GameUI::ClickCrouchBtn() {
    PlayButtonSound(crouchSound);
    engine::ui::Image* face = crouchStandBtnImage.Get();
    if (!face) return;
    framework::PlayerEventHub* hub = playerEvent.Get();
    byControl_ = true;
    if (face->sprite == kCrouchFace) {
        SyncCrouchFace(true);
        if (hub) hub->QXCrouch.TryStart();
    } else if (face->sprite == kStandFace) {
        SyncCrouchFace(false);
        if (hub) hub->QXCrouch.TryStop();
    } else {
        // This early exit must lower the flag too, or later key presses would be taken for button
        // presses and stay silent.
        byControl_ = false;
        return;
    }
    byControl_ = false;
    // A crouch the body refused, or a stand under a low ceiling, keeps the face it had.
    if (hub) SyncCrouchFace(hub->QXCrouch.Active());
}

// Takes the body's state and shows the opposite action: a crouched player sees the stand face. The
// jump button is hidden while crouched.
void GameUI::SyncCrouchFace(bool crouched) {
    if (engine::ui::Image* face = crouchStandBtnImage.Get()) {
        face->sprite = crouched ? standBtnSprite : crouchBtnSprite;
        // The image is resized only if the sprite has a known size; otherwise it keeps its present
        // one.
        if (engine::ui::Sprites::Size(face->sprite)) face->SetNativeSize();
    }
    // The button is wrong exactly when its active state equals crouched: visible while crouched,
    // or hidden while standing. Otherwise it is left alone.
    if (engine::ui::Button* jump = jumpBtn.Get(); jump && jump->gameObject().activeSelf() == crouched)
        jump->gameObject().SetActive(!crouched);
}

// ---- Zoom -------------------------------------------------------------------------------

void GameUI::ClickZoomBtn() {
    PlayButtonSound(zoomButtonSound);
    if (zoomSequence_ || Shown(zoomUi)) return;  // a second tap while the scope comes up
    StartSequence("Zoom", EnterZoom(true));
}

// Brings the scope up in two stages: the flag, the weapon camera and, for a button press, the
// activity first; the overlay after 0.2 seconds. LeaveZoom may stop it in between.
engine::Sequence GameUI::EnterZoom(bool startActivity) {
    zoomSequence_ = true;
    if (engine::Camera* cam = weaponCamera.Get()) cam->SetEnabled(true);
    if (startActivity) {
        if (framework::PlayerEventHub* hub = playerEvent.Get()) {
            byControl_ = true;
            hub->Zoom.TryStart();
            // Lowered before the wait. If it stayed up across it, jumps, crouches and zoom stops
            // by key in that time would be treated as button presses.
            byControl_ = false;
        }
    }
    co_await engine::Wait(0.2f);
    // From here zoomUi takes over as the sign of an active zoom. There is no wait between the two
    // lines, so no gap opens between them.
    zoomSequence_ = false;
    ShowZoomOverlay();
}

void GameUI::ShowZoomOverlay() {
    SetShown(gameUi, false);
    SetShown(miniMapUi, false);
    if (engine::Camera* cam = weaponCamera.Get()) cam->SetEnabled(false);
    SetShown(zoomUi, true);
    // Applies the slider's present position at once, so the scope opens at the zoom it was last
    // set to.
    UpdateZoomView();
}

void GameUI::UpdateZoomView() {
    const engine::ui::Slider* s = zoomSlider.Get();
    const float z = s ? s->value() : 0.0f;
    const AimSettings& aim = AimSettings::Current();
    SetFieldOfView(AimSettings::ZoomedFieldOfView(Truncate2(z), aim.FieldOfView));
    // In memory only: leaving zoom restores the saved one.
    GameData::LookSensitivity = AimSettings::ZoomedLookSetting(z, aim.ZoomLookScale);
    UpdateTouchLook();
}

void GameUI::ClickZoomQuitBtn() {
    PlayButtonSound(zoomButtonSound);
    LeaveZoom(true);
}

void GameUI::LeaveZoom(bool stopActivity) {
    StopSequence("Zoom");
    StopSequence("ZoomFire");
    zoomSequence_ = false;
    SetShown(zoomUi, false);
    SetShown(gameUi, true);
    SetShown(miniMapUi, true);
    SetFieldOfView(AimSettings::Current().FieldOfView);
    if (engine::Camera* cam = weaponCamera.Get()) cam->SetEnabled(true);
    UpdateLookSensitivity();
    if (stopActivity) {
        if (framework::PlayerEventHub* hub = playerEvent.Get()) {
            byControl_ = true;
            hub->Zoom.TryStop();
            byControl_ = false;
        }
    }
}

void GameUI::ClickZoomFireBtn() {
    if (framework::PlayerEventHub* hub = playerEvent.Get()) hub->Fire.Try();
    StartSequence("ZoomFire", ZoomFire());
}

// Leaves the scope by itself after a shot: 0.6 seconds later if ammunition is left, 0.5 if not.
engine::Sequence GameUI::ZoomFire() {
    co_await engine::Wait(0.5f);
    const framework::PlayerEventHub* hub = playerEvent.Get();
    // Read after the first wait, so the counts include the shot's effect. Both must be zero: 0 in
    // one and 5 in the other is not empty. A missing hub counts as empty.
    const bool empty = !hub || (hub->CurrentWeaponAmmoCount.Get() <= 0 && hub->CurrentWeaponClipCount.Get() <= 0);
    if (!empty) co_await engine::Wait(0.1f);
    ClickZoomQuitBtn();
}

void GameUI::ApplyAimSettings() {
    if (framework::TouchLook* look = lookSensitivityControl.Get())
        look->invertVertical = AimSettings::Current().InvertLook != 0;
    const engine::GameObject* zoom = zoomUi.Get();
    if (zoom && zoom->activeSelf()) {
        UpdateZoomView();
    } else {
        SetFieldOfView(AimSettings::Current().FieldOfView);
    }
}

void GameUI::SetFieldOfView(float degrees) {
    engine::Camera* cam = mainCamera.Get();
    if (!cam) return;
    // When the camera has an FPCamera, the change goes through it; only a plain camera is set
    // directly.
    if (framework::FPCamera* fp = cam->GetComponent<framework::FPCamera>()) {
        fp->SetFieldOfView(degrees);
    } else {
        cam->fieldOfView = degrees;
    }
}

// ---- Settings ---------------------------------------------------------------------------

void GameUI::UpdateTouchLook() {
    if (framework::TouchLook* look = lookSensitivityControl.Get()) {
        const float s = TouchLookSensitivity();
        look->UpdateSensitivity(engine::Vec2(s, s));
    }
}

void GameUI::UpdateLookSensitivity() {
    const engine::ui::Slider* s = lookSlider.Get();
    // With no slider, the current setting is used and saved again.
    const float v = Truncate2(s ? s->value() : GameData::LookSensitivity);
    SetText(lookValue, FormatSetting(v));
    GameData::Save(keys::LookSensitivity, v);
    UpdateTouchLook();
}

void GameUI::UpdateSmoothSensitivity() {
    const engine::ui::Slider* s = smoothSlider.Get();
    const float v = Truncate2(s ? s->value() : GameData::SmoothSensitivity);
    SetText(smoothValue, FormatSetting(v));
    GameData::Save(keys::SmoothSensitivity, v);
    if (framework::MobileInput* input = playerTouchSmooth.Get()) input->MouseLookSmoothWeight = v;
}

void GameUI::UpdateSoundVolume() {
    const engine::ui::Slider* s = soundSlider.Get();
    const float v = Truncate2(s ? s->value() : GameData::SoundVolume);
    SetText(soundValue, FormatSetting(v));
    // The volume's key is named SoundSensitivity, unlike the SoundVolume field it belongs to.
    GameData::Save(keys::SoundSensitivity, v);
}

void GameUI::ClickSettingShakeBtn() {
    PlayButtonSound(buttonSound);
    engine::GameObject* mark = shakeOnObj.Get();
    // The mark on screen is what gets flipped; the saved setting decides only when there is no
    // mark.
    const bool on = mark ? !mark->activeSelf() : GameData::ShouldShake == 0;
    if (mark) mark->SetActive(on);
    GameData::Save(keys::ShouldShake, on ? 1 : 0);
}

void GameUI::ClickReduceEffectsBtn() {
    PlayButtonSound(buttonSound);
    GameData::Save(keys::ReduceEffects, GameData::ReduceEffects == 0 ? 1 : 0);
    ApplyReduceEffects();
}

void GameUI::ApplyReduceEffects() {
    const bool reduced = GameData::ReduceEffects != 0;
    SetShown(reduceEffectsOnObj, reduced);
    // The muzzle flashes and the bomb shake read the setting when they happen; the overlay's
    // tint is set here.
    engine::GameObject* overlay = lowHealthUi.Get();
    engine::ui::Image* image = overlay ? overlay->GetComponent<engine::ui::Image>() : nullptr;
    if (!image) return;
    if (lowHealthAlpha_ < 0.0f) lowHealthAlpha_ = image->color.a;
    image->color.a = lowHealthAlpha_ * (reduced ? kReducedOverlay : 1.0f);
}

void GameUI::ClickColorSafeBtn() {
    PlayButtonSound(buttonSound);
    const bool on = GameData::ColorSafePalette == 0;
    GameData::Save(keys::ColorSafePalette, on ? 1 : 0);
    SetShown(colorSafeOnObj, on);
    MarkerPalette::Changed().Raise();  // every PaletteColor recolours its object at once
}

// ---- Ammunition by video ----------------------------------------------------------------

void GameUI::TryShowAddBulletBtn() {
    OrloSDK::Ads* a = ads();
    if (a && a->HasRewardAd()) SetShown(videoAddBulletPanel, true);
}

void GameUI::ClickVideoAddBulletBtn() {
    PlayButtonSound(buttonSound);
    GameData::RwdPlacement = AdPlacement::AddBullet;
    OrloSDK::Ads* a = ads();
    // Checked again at the tap, since the ad may have gone since the panel appeared. In that case
    // the panel stays up.
    if (!a || !a->HasRewardAd()) return;
    SetShown(videoAddBulletPanel, false);
    a->ShowRewardAd();
}

engine::Sequence GameUI::ShowTips() {
    SetShown(tipsUi, true);
    co_await engine::Wait(kTipsSeconds);
    // Hiding is the last step, so stopping the sequence during the wait leaves the tips on screen.
    SetShown(tipsUi, false);
}

}  // namespace game
