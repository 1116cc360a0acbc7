// The home scene's screens: creation, the main screen and its dialogs, the five top tabs, the
// map and mode choice, the level pages with their locks, the play button and the sound slider.

#include "game/frontend/HomeUI.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Input.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleServices.h"
#include "game/battle/GameUI.h"
#include "game/frontend/MyTimeRewards.h"
#include "game/frontend/LanguageSetting.h"
#include "game/frontend/SoundManager.h"
#include "game/state/GameData.h"
#include "sdk/ads/Ads.h"
#include "sdk/audio/MySound.h"
#include "sdk/houseads/MyVideoAD.h"
#include "sdk/removeads/MyRemoveAds.h"
#include "sdk/privacy/MyPrivacy.h"
#include "sdk/root/MyGameConfig.h"
#include "sdk/root/Orlo.h"


namespace game {

ORLO_DEFINE_COMPONENT(HomeUI)

namespace {

// The values index the arrays in SelectTab, so both must keep the same order.
enum Tab { kBack, kTask, kRank, kMap, kShop };

constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

void SetText(const engine::Ref<engine::ui::Text>& label, std::string_view text) {
    if (engine::ui::Text* t = label.Get()) t->SetText(text);
}

// The button's own background: the image on the button's object.
engine::ui::Image* Background(const engine::Ref<engine::ui::Button>& button) {
    engine::ui::Button* b = button.Get();
    return b ? b->gameObject().GetComponent<engine::ui::Image>() : nullptr;
}

void Paint(engine::ui::Graphic* g, const engine::Color& c) {
    if (g) g->color = c;
}

}  // namespace

// ---- Lifecycle --------------------------------------------------------------------------

void HomeUI::Awake() {
    instance_ = engine::Ref<HomeUI>(this);
    // The loading cover appears only while the flag is unset, so a return to the home scene in the
    // same run skips it.
    if (!GameData::HasShowLoadingUI) {
        SetShown(loadingObj, true);
        GameData::HasShowLoadingUI = true;
    }
    const bool rank = OrloSDK::MyGameConfig::ShowRank();
    if (engine::ui::Button* b = rankBtn.Get()) b->gameObject().SetActive(rank);
    if (engine::ui::Button* b = taskBtn.Get()) b->gameObject().SetActive(rank);
    // The stored data must be read before the lines below show the volume and the coins. The
    // slider is filled without notifying, so that showing the value does not count as a change by
    // the player.
    GameData::ReadGameData();
    if (engine::ui::Slider* s = soundSlider.Get()) s->SetValueWithoutNotify(GameData::SoundVolume);
    SetText(soundValue, GameUI::FormatSetting(GameUI::Truncate2(GameData::SoundVolume)));
    RefreshCoins();
    BtnListen();
    // Game time runs at normal speed from here, whatever scale was set before.
    engine::Time::SetTimeScale(1.0f);
}

void HomeUI::OnEnable() {
    // The ad subscription lasts from enable to disable, and the countdown sequence starts anew on
    // each enable.
    Listen(true);
    StartSequence("CheckShowTimeRewardShow", CheckShowTimeRewardShow());
}

void HomeUI::OnDisable() { Listen(false); }

void HomeUI::OnDestroy() {
    Listen(false);
    // Another HomeUI may have registered itself by now, so only the registered one clears the
    // reference.
    if (instance_.Get() == this) instance_ = {};
}

// Drops any earlier subscription before making a new one, so repeated calls leave a single
// listener and one video is not rewarded twice. listenedAds_ remembers the object subscribed to,
// because ads() may return a different one, or null, when it is time to unsubscribe.
void HomeUI::Listen(bool on) {
    if (OrloSDK::Ads* listened = listenedAds_.Get()) {
        listened->OnRewardVideoCompletedEvent.Unsubscribe(adsSubscription_);
        listenedAds_ = {};
    }
    if (!on) return;
    if (OrloSDK::Ads* a = ads()) {
        const engine::Ref<HomeUI> self(this);
        adsSubscription_ = a->OnRewardVideoCompletedEvent.Subscribe([self] {
            if (HomeUI* ui = self.Get()) ui->OnRewardVideoCompleted();
        });
        listenedAds_ = engine::Ref<OrloSDK::Ads>(a);
    }
}

OrloSDK::Ads* HomeUI::ads() const {
    OrloSDK::Orlo* root = OrloSDK::Orlo::Instance();
    return root ? root->ads() : nullptr;
}

void HomeUI::Update() {
    // The back key leaves whatever covers the screen, one layer per press.
    // The language panel over a dialog takes the back key itself.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && !LanguageSetting::HoldsBackKey()) BackOutOfDialog();
}

// Closes only the front layer, tested in the order tips, language panel, settings, exit question,
// menu. Apart from the language panel it calls the same handlers as the buttons, so sounds and ads
// behave alike. While a loading cover is up the key does nothing and the result is false.
bool HomeUI::BackOutOfDialog() {
    const auto shown = [](const ObjectRef& o) { return o.Get() && o.Get()->activeSelf(); };
    if (shown(loadingUi) || shown(loadingObj)) return false;
    if (shown(tipsUi)) {
        ClickTipsUiOkBtn();
    } else if (shown(languageUi)) {
        SetShown(languageUi, false);
    } else if (shown(settingUi)) {
        ClickSettingCloseBtn();
    } else if (shown(exitUi)) {
        ClickExitNoBtn();
    } else if (shown(menuUi)) {
        ClickMenuBackBtn();
    } else {
        ClickHomeExitBtn();  // on the main screen the back key asks whether to quit
    }
    return true;
}

// ---- Wiring -----------------------------------------------------------------------------

void HomeUI::Wire(const ButtonRef& button, void (HomeUI::*handler)()) {
    // Skips a button that is not set. The callback keeps a Ref instead of the bare pointer, so a
    // click after the component is gone is ignored.
    engine::ui::Button* b = button.Get();
    if (!b) return;
    const engine::Ref<HomeUI> self(this);
    b->onClick.Subscribe([self, handler] {
        if (HomeUI* ui = self.Get()) (ui->*handler)();
    });
}

// Called once, from Awake. Each call subscribes again, so a second one would make every click act
// twice.
void HomeUI::BtnListen() {
    Wire(homePlayBtn, &HomeUI::ClickHomePlayBtn);
    Wire(homeSettingBtn, &HomeUI::ClickHomeSettingBtn);
    Wire(closeSettingBtn, &HomeUI::ClickSettingCloseBtn);
    Wire(homeExitBtn, &HomeUI::ClickHomeExitBtn);
    Wire(yesQuitBtn, &HomeUI::ClickExitYesBtn);
    Wire(noQuitBtn, &HomeUI::ClickExitNoBtn);
    Wire(homeRateBtn, &HomeUI::ClickHomeRateBtn);
    Wire(updateBtn, &HomeUI::ClickUpdateBtn);
    Wire(homeShareBtn, &HomeUI::ClickHomeShareBtn);
    Wire(PrivacyBtn, &HomeUI::ClickPrivacyBtn);
    Wire(TermsBtn, &HomeUI::ClickTermsBtn);
    Wire(languageBtn, &HomeUI::ClickLanguageBtn);
    Wire(tipsUiOkBtn, &HomeUI::ClickTipsUiOkBtn);
    Wire(removeAdsBtn, &HomeUI::ClickRemoveAdsBtn);
    Wire(timeRewardedBtn, &HomeUI::OnClickTimeRewardedBtn);
    Wire(backHomeBtn, &HomeUI::ClickMenuBackBtn);
    Wire(taskBtn, &HomeUI::ClickMenuTaskBtn);
    Wire(rankBtn, &HomeUI::ClickMenuRankBtn);
    Wire(mapBtn, &HomeUI::ClickMenuMapBtn);
    Wire(shopBtn, &HomeUI::ClickMenuShopBtn);
    Wire(dust2Btn, &HomeUI::ClickDust2Btn);
    Wire(iceworldBtn, &HomeUI::ClickIceworldBtn);
    Wire(awpBtn, &HomeUI::ClickAwpBtn);
    Wire(levelModeBtn, &HomeUI::ClickLevelModeBtn);
    Wire(zombieModeBtn, &HomeUI::ClickZombieModeBtn);
    Wire(nextLevelPageBtn, &HomeUI::ClickNextLevelPageBtn);
    Wire(preLevelPageBtn, &HomeUI::ClickPreLevelPageBtn);
    Wire(menuPlayBtn, &HomeUI::ClickMenuPlayBtn);
    Wire(buyWeaponBtn, &HomeUI::ClickBuyWeaponBtn);
    Wire(trialWeaponBtn, &HomeUI::ClickTrialWeaponBtn);
    Wire(addCoinBtn, &HomeUI::ClickAddCoinBtn);
    Wire(nextWeaponBtn, &HomeUI::ClickNextWeaponBtn);
    Wire(preWeaponBtn, &HomeUI::ClickPreWeaponBtn);
    Wire(buyBulletBtn, &HomeUI::ClickBuyBulletBtn);
    Wire(videoGetBulletBtn, &HomeUI::ClickVideoGetBulletBtn);
    const engine::Ref<HomeUI> self(this);
    // Level buttons are numbered from 1 by their place on the page: levelButtons[0] passes k = 1,
    // and ClickLevelBtn turns that into a level number.
    for (size_t i = 0; i < levelButtons.size(); ++i) {
        if (engine::ui::Button* b = levelButtons[i].Get()) {
            const int k = static_cast<int>(i) + 1;
            b->onClick.Subscribe([self, k] {
                if (HomeUI* ui = self.Get()) ui->ClickLevelBtn(k);
            });
        }
    }
    if (engine::ui::Slider* s = soundSlider.Get()) {
        s->onValueChanged.Subscribe([self](float) {
            if (HomeUI* ui = self.Get()) ui->UpdateSoundSliderValue();
        });
    }
}

void HomeUI::PlaySound(const engine::AudioClipPtr& clip) const {
    if (SoundManager* sm = SoundManager::Instance()) sm->Play2DSound(clip, GameData::SoundVolume, 0.0f);
}

// The house video ad sits in its slot: showing it chooses the next video, hiding it closes both layouts.
void HomeUI::ShowVideoAds(bool shown) {
    // On showing, the slot is activated before its component chooses a video. On hiding, the
    // component does the work, and the slot itself is switched off only when it has no such
    // component.
    OrloSDK::MyVideoAD* video = myVideoAd ? myVideoAd->GetComponent<OrloSDK::MyVideoAD>() : nullptr;
    if (shown) {
        SetShown(myVideoAd, true);
        if (video) video->ShowMyVideoAd();
    } else if (video) {
        video->HideMyVideoAd();
    } else {
        SetShown(myVideoAd, false);
    }
}

void HomeUI::ShowIconAd() { BattleServices::IconAd().ShowMyIconAd(myIconAd.Get()); }

// ---- Main screen and dialogs ------------------------------------------------------------

void HomeUI::ClickHomePlayBtn() {
    SetShown(menuUi, true);
    SetShown(mainUi, false);
    // Plays the click sound, so this handler has none of its own, and fills the menu with a map, a
    // mode and a level.
    ClickMenuMapBtn();
    ShowVideoAds(false);
}

void HomeUI::ClickHomeSettingBtn() {
    PlaySound(buttonSound);
    SetShown(settingUi, true);
    ShowVideoAds(false);
}

void HomeUI::ClickSettingCloseBtn() {
    PlaySound(buttonSound);
    SetShown(settingUi, false);
    ShowIconAd();
    ShowVideoAds(true);
}

void HomeUI::ClickHomeExitBtn() {
    PlaySound(buttonSound);
    SetShown(exitUi, true);
    ShowVideoAds(false);
    // Requested after the question is on screen, so the dialog works the same when there is no ads
    // object.
    if (OrloSDK::Ads* a = ads()) a->ShowInterstitialAd();
}

void HomeUI::ClickExitYesBtn() {
    PlaySound(buttonSound);
    engine::Application::Quit();
}

void HomeUI::ClickExitNoBtn() {
    PlaySound(buttonSound);
    SetShown(exitUi, false);
    ShowVideoAds(true);
    ShowIconAd();
}

void HomeUI::ClickCloseMoreBtn() {
    PlaySound(buttonSound);
    SetShown(exitUi, false);
}

void HomeUI::ClickHomeRateBtn() {
    PlaySound(buttonSound);
    engine::Browser::OpenURL(OrloSDK::MyGameConfig::StoreURL());
}

void HomeUI::ClickUpdateBtn() {
    PlaySound(buttonSound);
    engine::Browser::OpenURL(OrloSDK::MyGameConfig::StoreURL());
    if (engine::ui::Button* b = updateBtn.Get()) b->gameObject().SetActive(false);
}

void HomeUI::ClickHomeShareBtn() {
    PlaySound(buttonSound);
    BattleServices::Share().ShareText(OrloSDK::MyGameConfig::ShareText() + OrloSDK::MyGameConfig::StoreURL());
}

void HomeUI::ClickPrivacyBtn() {
    PlaySound(buttonSound);
    OrloSDK::Orlo* root = OrloSDK::Orlo::Instance();
    // A missing root and a missing privacy object both end in a skipped call.
    if (OrloSDK::MyPrivacy* p = root ? root->myPrivacy() : nullptr) p->ShowPrivacyUI();
}

void HomeUI::ClickTermsBtn() {
    PlaySound(buttonSound);
    OrloSDK::Orlo* root = OrloSDK::Orlo::Instance();
    if (OrloSDK::MyPrivacy* p = root ? root->myPrivacy() : nullptr) p->ShowTermsUI();
}

void HomeUI::ClickLanguageBtn() {
    PlaySound(buttonSound);
    // A panel of the scene's own if it has one, else the language panel template on top.
    if (languageUi.Get()) {
        SetShown(languageUi, true);
    } else {
        LanguageSetting::Show();
    }
}

void HomeUI::ClickTipsUiOkBtn() {
    PlaySound(buttonSound);
    SetShown(tipsUi, false);
}

void HomeUI::ClickRemoveAdsBtn() {
    OrloSDK::MySound::PlayBtnSound();
    OrloSDK::Orlo* root = OrloSDK::Orlo::Instance();
    if (OrloSDK::MyRemoveAds* removal = root ? root->myRemoveAds() : nullptr) removal->StartShowRemoveAdsUI();
}

void HomeUI::OnClickTimeRewardedBtn() {
    PlaySound(buttonSound);
    SetShown(myTimeRewards, true);
    if (MyTimeRewards* timed = myTimeRewards ? myTimeRewards->GetComponent<MyTimeRewards>() : nullptr) timed->ShowTimeRewardedUI();
}

// Once a second copies the countdown text of the current reward stage onto the home button, and
// lets the button's animation play only when the countdown stands at 0. It ends when the timer
// object is gone or its counter reaches 0 or less.
engine::Sequence HomeUI::CheckShowTimeRewardShow() {
    MyTimeRewards* timed = myTimeRewards ? myTimeRewards->GetComponent<MyTimeRewards>() : nullptr;
    if (!timed) co_return;
    // The timer may be destroyed during a wait, so it is held as a Ref and fetched again after
    // each one.
    const engine::Ref<MyTimeRewards> ref(timed);
    // Stages run from 1 to 4; a higher number means none is left, and the button is hidden.
    if (timed->currentTimeRewardedNum > 4) {
        if (timeRewardedBtn) timeRewardedBtn->gameObject().SetActive(false);
        co_return;
    }
    while (ref && ref->timeCounterSeconds >= 0) {
        co_await engine::Wait(1.0f);
        MyTimeRewards* t = ref.Get();
        if (!t) co_return;
        const int n = t->currentTimeRewardedNum;
        if (n >= 1 && n <= 4) {
            if (engine::ui::Text* source = t->TimeText(n)) SetText(timeRewardedTimeCountText, source->text());
        }
        const bool paused = t->timeCounterSeconds != 0;
        // Acts only on a change, so Pause and Play are not repeated every second. With 90 seconds
        // left, paused is true; at 0 it turns false and Play is called before the sequence ends.
        if (paused != aniPaused) {
            aniPaused = paused;
            engine::TweenAnimation* attention =
                timeRewardedBtn ? timeRewardedBtn->gameObject().GetComponent<engine::TweenAnimation>() : nullptr;
            if (attention) {
                if (paused) {
                    attention->Pause();
                } else {
                    attention->Play();
                }
            }
        }
        if (t->timeCounterSeconds == 0) co_return;  // every stage has ended: the button keeps calling
    }
}

void HomeUI::ShowTips(std::string_view title, std::string_view body) {
    SetText(tipsUiTipsName, title);
    SetText(tipsUiTipsText, body);
    SetShown(tipsUi, true);
}

// ---- Top tabs ---------------------------------------------------------------------------

void HomeUI::SelectTab(int tab) {
    // All five tabs are repainted on each call, so the earlier selection need not be remembered.
    // ClickMenuShopBtn relies on the background colour set here.
    const std::array<ButtonRef*, 5> buttons = {&backHomeBtn, &taskBtn, &rankBtn, &mapBtn, &shopBtn};
    const std::array<ImageRef*, 5> images = {&backImage, &taskImage, &rankImage, &mapImage, &shopImage};
    const std::array<TextRef*, 5> labels = {&backText, &taskText, &rankText, &mapText, &shopText};
    for (int i = 0; i < 5; ++i) {
        const bool pressed = i == tab;
        Paint(Background(*buttons[i]), pressed ? buttonSelectColor : topButtonDefaultColor);
        Paint(images[i]->Get(), pressed ? kWhite : textDefaultColor);
        Paint(labels[i]->Get(), pressed ? kWhite : textDefaultColor);
    }
    if (tab != kBack) {
        // The back tab stands out in white beside an open tab; its icon keeps its colour.
        Paint(Background(backHomeBtn), kWhite);
        Paint(backText.Get(), textDefaultColor);
    }
}

void HomeUI::ClickMenuBackBtn() {
    PlaySound(buttonSound);
    SelectTab(kBack);
    SetShown(menuUi, false);
    SetShown(mainUi, true);
    SetShown(shopStage, false);
    ShowIconAd();
    ShowVideoAds(true);
}

void HomeUI::ClickMenuTaskBtn() {
    PlaySound(buttonSound);
    SelectTab(kTask);
}

void HomeUI::ClickMenuRankBtn() {
    PlaySound(buttonSound);
    SelectTab(kRank);
}

void HomeUI::ClickMenuMapBtn() {
    PlaySound(buttonSound);
    SelectTab(kMap);
    SetShown(shopUi, false);
    SetShown(shopStage, false);
    SetShown(mapUi, true);
    // Opening the tab resets the choice to Dust2 and level mode. The first call still looks up
    // progress with the old mode; the second repeats it with both new values, and that result
    // stands.
    ClickDust2Btn();
    ClickLevelModeBtn();
}

void HomeUI::ClickMenuShopBtn() {
    PlaySound(buttonSound);
    if (const engine::ui::Image* bg = Background(shopBtn)) {
        // An open shop is recognised by its tab's colour: a squared distance below 1e-10, which is
        // a distance below 0.00001, counts as equal. Without this test a second press would jump
        // to another random weapon. It works only while SelectTab paints the chosen tab in
        // buttonSelectColor.
        const engine::Color d = bg->color - buttonSelectColor;
        if (d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f) return;  // the shop is open already
    }
    // Must be set before SetShopWeaponShow, which then puts the models back in place and shows
    // only the chosen one.
    _isClickMenuShopBtn = true;
    SelectTab(kShop);
    SetShown(mapUi, false);
    SetShown(shopUi, true);
    SetShown(shopStage, true);
    // The shop opens on a random weapon; subtracting 1 turns a pick counted from 1 into a view
    // counted from 0.
    GameData::CurrentWeaponView = static_cast<WeaponView>(engine::Random::Range(1, 8) - 1);
    SetShopWeaponShow();
}

// ---- Map, mode and level pages ----------------------------------------------------------

void HomeUI::SelectMap(MapId map) {
    SetShown(dust2SelectObj, map == MapId::Dust2);
    SetShown(iceworldSelectObj, map == MapId::IceWorld);
    SetShown(awpSelectObj, map == MapId::Awp);
    GameData::CurrentMapId = map;
    // Progress is kept per map and mode, so a change of either looks it up again. The new map must
    // be stored first, as the lookup reads it from GameData.
    TakePlayedMaxLevel();
}

void HomeUI::SelectMode(GameMode mode) {
    SetShown(levelModeSelectObj, mode == GameMode::LevelMode);
    SetShown(zombieModeSelectObj, mode == GameMode::ZombieMode);
    GameData::CurrentGameMode = mode;
    TakePlayedMaxLevel();
}

void HomeUI::TakePlayedMaxLevel() {
    playedMaxLevel = GameData::PlayedMaxLevel(GameData::CurrentMapId, GameData::CurrentGameMode);
    // The page holding the highest unlocked level, counted from 1. Subtracting 1 first keeps a
    // page's last level on that page: with 10 levels a page, level 10 gives 9 / 10 + 1 = 1 and
    // level 11 gives 2.
    defaultStayLevelPage = (playedMaxLevel - 1) / kLevelsPerPage + 1;
    currentShowLevelPage = defaultStayLevelPage;
    UpdateLevelsShow();
}

void HomeUI::ClickDust2Btn() {
    PlaySound(buttonSound);
    SelectMap(MapId::Dust2);
}

void HomeUI::ClickIceworldBtn() {
    PlaySound(buttonSound);
    SelectMap(MapId::IceWorld);
}

void HomeUI::ClickAwpBtn() {
    PlaySound(buttonSound);
    SelectMap(MapId::Awp);
}

void HomeUI::ClickLevelModeBtn() {
    PlaySound(buttonSound);
    SelectMode(GameMode::LevelMode);
}

void HomeUI::ClickZombieModeBtn() {
    PlaySound(buttonSound);
    SelectMode(GameMode::ZombieMode);
}

// Renumbers the buttons of the shown page and sets their locks. With 10 levels a page and a
// highest level of 13, page 1 is open; on page 2, 13 % 10 = 3 leaves slots 0 to 2, levels 11 to
// 13, open and locks the rest; page 3 is locked. The highest level is expected to be at least 1.
void HomeUI::UpdateLevelsShow() {
    const int page = currentShowLevelPage;
    const int max = playedMaxLevel;
    defaultStayLevelPage = (max - 1) / kLevelsPerPage + 1;
    // The player can turn one page past the progress, where every level is locked.
    maxShowLevelPage = defaultStayLevelPage + 1;
    const int unlockedOnPage = max % kLevelsPerPage;
    for (size_t j = 0; j < levelNums.size(); ++j) {
        const int slot = static_cast<int>(j);
        SetText(levelNums[j], std::to_string((page - 1) * kLevelsPerPage + slot + 1));
        bool locked = false;
        if (page == defaultStayLevelPage) {
            // A remainder of 0 means the page is complete, not empty: with a highest level of 20,
            // page 2 has no locks.
            locked = unlockedOnPage != 0 && slot >= unlockedOnPage;
        } else if (page > defaultStayLevelPage) {
            locked = true;
        }
        if (j < levelLocks.size()) SetShown(levelLocks[j], locked);
    }
    // Every redraw, page turns included, moves the selection back to the highest unlocked level.
    currentSelectLevel = max;
    UpdateSelectLevelColor();
}

// Stores the selection in GameData and repaints the buttons. Levels are compared by number, so no
// button is highlighted while the selected level lies on another page.
void HomeUI::UpdateSelectLevelColor() {
    GameData::CurrentSelectLevelCount = currentSelectLevel;
    for (size_t i = 0; i < levelButtons.size(); ++i) {
        const int number = (currentShowLevelPage - 1) * kLevelsPerPage + static_cast<int>(i) + 1;
        Paint(Background(levelButtons[i]), number == currentSelectLevel ? buttonSelectColor : buttonDefaultColor);
    }
}

// Reads the state from the lock objects themselves, so UpdateLevelsShow must have run for the
// shown page. A slot out of range counts as locked, a slot whose lock object is missing as open.
bool HomeUI::LevelLocked(int k) const {
    if (k < 1 || k > static_cast<int>(levelLocks.size())) return true;
    const engine::GameObject* lock = levelLocks[static_cast<size_t>(k - 1)].Get();
    return lock && lock->activeSelf();
}

void HomeUI::ClickNextLevelPageBtn() {
    PlaySound(buttonSound);
    if (currentShowLevelPage < maxShowLevelPage) {
        ++currentShowLevelPage;
        UpdateLevelsShow();
    }
}

void HomeUI::ClickPreLevelPageBtn() {
    PlaySound(buttonSound);
    if (currentShowLevelPage > 1) {
        --currentShowLevelPage;
        UpdateLevelsShow();
    }
}

void HomeUI::ClickLevelBtn(int k) {
    const bool locked = LevelLocked(k);
    PlaySound(locked && k == 1 ? warningSound : buttonSound);
    if (locked) return;
    // With 10 levels a page, button 3 on page 2 gives 2 * 10 - 10 + 3 = 13.
    currentSelectLevel = currentShowLevelPage * kLevelsPerPage - kLevelsPerPage + k;
    UpdateSelectLevelColor();
}

// ---- Play -------------------------------------------------------------------------------

std::string_view HomeUI::SceneOf(MapId map) {
    switch (map) {
        case MapId::Dust2: return "Dust2";
        case MapId::IceWorld: return "IceWorld";
        case MapId::Awp: return "Awp";
    }
    return "";
}

void HomeUI::ClickMenuPlayBtn() {
    PlaySound(buttonSound);
    if (async) return;  // a battle is loading already
    SetShown(loadingUi, true);
    // A map id without a scene leaves loadName as it was.
    if (const std::string_view scene = SceneOf(GameData::CurrentMapId); !scene.empty()) loadName = scene;
    StartSequence("LoadScene", LoadScene());
}

engine::Sequence HomeUI::LoadScene() {
    async = engine::World::Current().scenes().LoadSceneAsync(loadName);
    // On failure the handle stays null and the cover is taken away, so the player is back in the
    // menu and can press play again.
    if (!async) {
        engine::log::Error("home: the battle scene '{}' could not be loaded", loadName);
        SetShown(loadingUi, false);
        co_return;
    }
    async->allowSceneActivation = true;
    // The handle stays with the component: the sequence dies with it when the battle replaces
    // the home scene.
    co_await engine::WaitUntil([this] { return async->isDone(); });
}

// ---- Settings ---------------------------------------------------------------------------

void HomeUI::UpdateSoundSliderValue() {
    const engine::ui::Slider* s = soundSlider.Get();
    if (!s) return;
    // Runs on every slider change, so the setting is saved while the player drags, not when the
    // dialog closes. The label and the saved setting come from the same truncated value and
    // therefore agree.
    const float volume = GameUI::Truncate2(s->value());
    SetText(soundValue, GameUI::FormatSetting(volume));
    GameData::Save(keys::SoundSensitivity, volume);
}

}  // namespace game
