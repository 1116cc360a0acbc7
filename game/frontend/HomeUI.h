#pragma once
// The one controller of the home scene. It owns every screen of the front end: the main screen
// (play, settings, exit, rate, share, remove-ads and reward buttons), the menu with its five top
// tabs (back, task, rank, map, shop), the map screen where the player picks a map, a mode and a
// level on pages of twelve, the weapon shop, the settings dialog with the sound slider, the exit
// dialog, the tips dialog used for every short message, and the panel shown while a battle
// scene loads.
//
// When the home scene is created it shows the start-up loading screen (first entry of a process
// only), reads the saved progress into GameData, wires every button and sets the time scale back
// to 1. The play button writes the chosen map, mode and level into GameData and loads the map's
// battle scene asynchronously.
//
// The implementation is split by concern: HomeUI.cpp (screens, tabs, map and level choice,
// play, settings) and HomeShop.cpp (the weapon shop and its rewarded videos).

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "game/state/GameEnums.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneLoadOperation;
class Transform;
namespace ui {
class Button;
class Image;
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace OrloSDK {
class Ads;
}

namespace game {

class HomeUI final : public engine::Component {
    ORLO_COMPONENT(HomeUI)
public:
    using ButtonRef = engine::Ref<engine::ui::Button>;
    using TextRef = engine::Ref<engine::ui::Text>;
    using ImageRef = engine::Ref<engine::ui::Image>;
    using SliderRef = engine::Ref<engine::ui::Slider>;
    using ObjectRef = engine::Ref<engine::GameObject>;

    /// Level slots on one page of the map screen.
    static constexpr int kLevelsPerPage = 12;

    // ---- Services ----------------------------------------------------------------------
    ObjectRef myIconAd;       ///< Slot of the house icon ad.
    ObjectRef myVideoAd;      ///< Slot of the house video ad.
    ObjectRef myTimeRewards;  ///< The timed-reward panel (carries MyTimeRewards).
    /// The attention animation of timeRewardedBtn is paused (it plays once every stage has ended).
    bool aniPaused = true;

    // ---- Screens and dialogs -----------------------------------------------------------
    ObjectRef loadingObj;  ///< The start-up loading screen (first entry of a process only).
    ObjectRef mainUi;      ///< The main screen's buttons; hidden while the menu covers it.
    ObjectRef settingUi;
    ObjectRef exitUi;
    ObjectRef menuUi;
    ObjectRef tipsUi;
    ObjectRef mapUi;
    ObjectRef shopUi;
    ObjectRef loadingUi;  ///< Shown while a battle scene loads.

    // ---- Tips dialog -------------------------------------------------------------------
    ButtonRef tipsUiOkBtn;
    TextRef tipsUiTipsName;  ///< Title.
    TextRef tipsUiTipsText;  ///< Body.

    // ---- Main screen -------------------------------------------------------------------
    ButtonRef removeAdsBtn;
    ButtonRef updateBtn;
    ButtonRef homePlayBtn;
    ButtonRef homeSettingBtn;
    ButtonRef homeExitBtn;
    ButtonRef homeRateBtn;
    ButtonRef homeShareBtn;
    ButtonRef timeRewardedBtn;
    TextRef timeRewardedTimeCountText;
    ButtonRef dailyRewardedBtn;  ///< Opened by the scene's own binding, not by HomeUI.

    // ---- Settings and exit dialogs -----------------------------------------------------
    ButtonRef closeSettingBtn;
    ButtonRef TermsBtn;
    ButtonRef PrivacyBtn;
    ButtonRef languageBtn;  ///< Opens languageUi, the language panel, when the scene has one.
    ObjectRef languageUi;
    SliderRef soundSlider;  ///< 0 to 1.
    TextRef soundValue;
    ButtonRef yesQuitBtn;
    ButtonRef noQuitBtn;

    // ---- Top tabs ----------------------------------------------------------------------
    ButtonRef backHomeBtn, taskBtn, rankBtn, mapBtn, shopBtn;
    TextRef backText, taskText, rankText, mapText, shopText;
    ImageRef backImage, taskImage, rankImage, mapImage, shopImage;
    ButtonRef menuPlayBtn;

    // ---- Map screen --------------------------------------------------------------------
    ButtonRef dust2Btn, iceworldBtn, awpBtn, levelModeBtn, zombieModeBtn;
    ButtonRef nextLevelPageBtn, preLevelPageBtn;
    ObjectRef dust2SelectObj, iceworldSelectObj, awpSelectObj, levelModeSelectObj, zombieModeSelectObj;
    std::vector<ButtonRef> levelButtons;  ///< The 12 slots of a page; index 0 is slot 1.
    std::vector<TextRef> levelNums;       ///< Number texts of the slots.
    std::vector<ObjectRef> levelLocks;    ///< Lock markers of the slots.

    // ---- Colours -----------------------------------------------------------------------
    engine::Color buttonSelectColor{1.0f, 0.72f, 0.2f, 1.0f};
    engine::Color buttonDefaultColor{0.25f, 0.3f, 0.36f, 1.0f};
    engine::Color topButtonDefaultColor{0.18f, 0.21f, 0.26f, 1.0f};
    engine::Color textDefaultColor{0.7f, 0.74f, 0.8f, 1.0f};
    engine::Color textSelectColor{1.0f, 1.0f, 1.0f, 1.0f};  ///< Not read.

    // ---- Sounds ------------------------------------------------------------------------
    engine::AudioClipPtr buttonSound;
    engine::AudioClipPtr warningSound;
    engine::AudioClipPtr pickupSound;
    engine::AudioClipPtr getCoinSound;  ///< Not played by HomeUI.

    // ---- Level pages -------------------------------------------------------------------
    int currentShowLevelPage = 1;  ///< Page on screen.
    int currentSelectLevel = 1;    ///< Selected level number.
    int defaultStayLevelPage = 1;  ///< Page that holds the highest unlocked level.
    int playedMaxLevel = 1;        ///< Highest unlocked level of the current map and mode.
    int maxShowLevelPage = 2;      ///< Last page that may be shown.

    std::string loadName;                              ///< Scene the play button loads.
    std::shared_ptr<engine::SceneLoadOperation> async;  ///< That load, once started.

    // ---- Shop: per-weapon editor values ------------------------------------------------
    int w02M16A2Price = 2000, w03W066Price = 6000, w04RemingtonM870Price = 9000, w05M134Price = 20000,
        w06BazookaPrice = 30000, w07BarrettPrice = 45000;  ///< Coins. [Limit: >= 0]
    int w01Beretta92FsClipPrice = 100, w02M16A2ClipPrice = 300, w03W066ClipPrice = 400,
        w04RemingtonM870ClipPrice = 500, w05M134ClipPrice = 1500, w06BazookaClipPrice = 2000,
        w07BarrettClipPrice = 1200;  ///< Coins per clip. [Limit: >= 0]
    int w01Beretta92FsDamageValue = 25, w02M16A2DamageValue = 22, w03W066DamageValue = 16,
        w04RemingtonM870DamageValue = 96, w05M134DamageValue = 18, w06BazookaDamageValue = 100,
        w07BarrettDamageValue = 100;  ///< Damage bar target, 0-100.
    float w01Beretta92FsRateValue = 0.9f, w02M16A2RateValue = 2.7f, w03W066RateValue = 3.3f,
          w04RemingtonM870RateValue = 0.4f, w05M134RateValue = 3.3f, w06BazookaRateValue = 0.3f,
          w07BarrettRateValue = 0.3f;  ///< Fire-rate bar target, 0-3.3.
    float w01Beretta92FsReloadValue = 1.5f, w02M16A2ReloadValue = 2.0f, w03W066ReloadValue = 1.8f,
          w04RemingtonM870ReloadValue = 3.5f, w05M134ReloadValue = 4.5f, w06BazookaReloadValue = 3.0f,
          w07BarrettReloadValue = 3.2f;  ///< Reload bar target, seconds 0-5.
    int w01Beretta92FsBulletValue = 9, w02M16A2BulletValue = 30, w03W066BulletValue = 12,
        w04RemingtonM870BulletValue = 7, w05M134BulletValue = 100, w06BazookaBulletValue = 12,
        w07BarrettBulletValue = 10;  ///< Bullets per clip (and per clip bought). [Limit: >= 0]

    // ---- Shop: widgets -----------------------------------------------------------------
    TextRef hasCoinCount, currentWeaponPrice, currentWeaponClipPrice, currentWeaponClipBullet,
        currentWeaponVideoBullet, weaponName, damageValue, reloadValue, rateValue, bulletValue,
        packBulletCount, trialTime;
    SliderRef damageSlider, reloadSlider, rateSlider, bulletSlider, packBulletCountSlider;
    ObjectRef shopHasWeapon, shopNotHasWeapon, bulletTips;
    ButtonRef buyWeaponBtn, trialWeaponBtn, addCoinBtn, nextWeaponBtn, preWeaponBtn, buyBulletBtn,
        videoGetBulletBtn;
    ObjectRef shopW01Beretta92Fs, shopW02M16A2, shopW03W066, shopW04RemingtonM870, shopW05M134,
        shopW06Bazooka, shopW07Barrett;  ///< The weapon models of the carousel.
    ObjectRef shopStage;  ///< The plinth the models stand on in the backdrop; shown with the shop.

    // ---- Shop: the weapon on screen ----------------------------------------------------
    int _currentWeaponDamageValue = 0;
    float _currentWeaponRateValue = 0.0f;
    float _currentWeaponReloadValue = 0.0f;
    int _currentWeaponBulletValue = 0;
    int _currentPackWeaponBulletCount = 0;     ///< Its ammunition counter.
    int _currentPackCanTakeMaxBulletCount = 0;  ///< Bullets per clip x the bar span.
    bool _isClickMenuShopBtn = false;
    bool _needChangeDamageValue = true, _needChangeRateValue = true, _needChangeReloadValue = true,
         _needChangeBulletValue = true, _needChangePackBulletCount = true;

    /// Model slide of the carousel: local x the models leave to and enter from, and seconds.
    static constexpr float kSlideDistance = 600.0f;
    static constexpr float kSlideSeconds = 0.3f;
    /// Seconds between two steps of the stat animation.
    static constexpr float kStatStepSeconds = 0.01f;
    /// Coins of the shop's coins video.
    static constexpr int kVideoCoins = 500;

    // ---- Interface ---------------------------------------------------------------------
    /// The live controller of the home scene, or null.
    static HomeUI* Instance() { return instance_.Get(); }

    void ClickHomePlayBtn();
    void ClickHomeSettingBtn();
    void ClickSettingCloseBtn();
    void ClickHomeExitBtn();
    void ClickExitYesBtn();
    void ClickExitNoBtn();
    void ClickCloseMoreBtn();
    void ClickHomeRateBtn();
    void ClickUpdateBtn();
    void ClickHomeShareBtn();
    void ClickPrivacyBtn();
    void ClickTermsBtn();
    void ClickLanguageBtn();
    void ClickTipsUiOkBtn();
    void ClickRemoveAdsBtn();
    void OnClickTimeRewardedBtn();
    /// Mirrors the running countdown of the timed reward on its home button, every second.
    engine::Sequence CheckShowTimeRewardShow();
    void ClickMenuBackBtn();
    void ClickMenuTaskBtn();
    void ClickMenuRankBtn();
    void ClickMenuMapBtn();
    void ClickMenuShopBtn();
    void ClickDust2Btn();
    void ClickIceworldBtn();
    void ClickAwpBtn();
    void ClickLevelModeBtn();
    void ClickZombieModeBtn();
    void ClickNextLevelPageBtn();
    void ClickPreLevelPageBtn();
    /// Slot k (1-12) of the page on screen.
    void ClickLevelBtn(int k);
    void ClickMenuPlayBtn();
    /// Sound slider: truncates, shows, applies and saves the volume.
    void UpdateSoundSliderValue();

    /// Lays out the page on screen: numbers, locks, and the selection back at playedMaxLevel.
    void UpdateLevelsShow();
    /// Stores currentSelectLevel into GameData and colours the level slots.
    void UpdateSelectLevelColor();
    /// True when the lock marker of slot k (1-12) shows.
    bool LevelLocked(int k) const;
    /// Shows a message in the tips dialog.
    void ShowTips(std::string_view title, std::string_view body);
    /// The battle scene of a map ("" for a value outside MapId).
    static std::string_view SceneOf(MapId map);

    // Shop (HomeShop.cpp).
    /// Fills the shop screen for GameData::CurrentWeaponView and restarts the stat animation.
    void SetShopWeaponShow();
    void ClickNextWeaponBtn();
    void ClickPreWeaponBtn();
    void ClickBuyWeaponBtn();
    void ClickTrialWeaponBtn();
    void ClickBuyBulletBtn();
    void ClickVideoGetBulletBtn();
    void ClickAddCoinBtn();
    /// Grants the shop's rewarded videos, by GameData::RwdPlacement.
    void OnRewardVideoCompleted();
    /// Switches a carousel model off and puts it back at local (0, 0, 0).
    void SetShopWeaponActiveFalse(WeaponView view);
    /// True when any of the five change flags is set.
    bool needChangeValue() const;
    void SetNeedChangeValueTrue();

    /// One weapon's editor values, as the shop reads them.
    struct WeaponValues {
        int price;  ///< 0 for the Beretta, which has none.
        int clipPrice;
        int damage;
        float rate;
        float reload;
        int bullets;
    };
    WeaponValues ValuesOf(WeaponView view) const;
    /// The fixed shop rules of a weapon.
    struct ShopRules {
        int videoBullets;   ///< Bullets of the ammunition video.
        int buyClipLimit;   ///< Clips may be bought while fewer than this are held.
        int videoClipLimit; ///< Video ammunition while fewer than this are held.
        int barSpan;        ///< Clips the ammunition bar spans.
    };
    static const ShopRules& RulesOf(WeaponView view);
    /// Clips held of a weapon: its ammunition counter over its bullets per clip (0 for 0 bullets per clip).
    int ClipsHeld(WeaponView view) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BtnListen();
    void Wire(const ButtonRef& button, void (HomeUI::*handler)());
    void PlaySound(const engine::AudioClipPtr& clip) const;
    void ShowVideoAds(bool shown);
    void ShowIconAd();
    void SelectTab(int tab);
    void SelectMap(MapId map);
    void SelectMode(GameMode mode);
    void TakePlayedMaxLevel();
    engine::Sequence LoadScene();
    bool BackOutOfDialog();
    OrloSDK::Ads* ads() const;
    void Listen(bool on);

    // Shop.
    engine::Sequence UpdateWeaponValues();
    void ShowAmmo(int bullets);
    void RefreshCoins();
    void SlideModels(int step);
    void ReportPurchase(WeaponView view);
    engine::GameObject* ModelOf(WeaponView view) const;

    engine::Ref<OrloSDK::Ads> listenedAds_;
    engine::Subscription adsSubscription_;

    static inline engine::Ref<HomeUI> instance_;

public:
    static constexpr auto Fields = engine::FieldList{
        engine::Field{"myIconAd", &HomeUI::myIconAd},
        engine::Field{"myVideoAd", &HomeUI::myVideoAd},
        engine::Field{"myTimeRewards", &HomeUI::myTimeRewards},
        engine::Field{"loadingObj", &HomeUI::loadingObj},
        engine::Field{"mainUi", &HomeUI::mainUi},
        engine::Field{"settingUi", &HomeUI::settingUi},
        engine::Field{"exitUi", &HomeUI::exitUi},
        engine::Field{"menuUi", &HomeUI::menuUi},
        engine::Field{"tipsUi", &HomeUI::tipsUi},
        engine::Field{"mapUi", &HomeUI::mapUi},
        engine::Field{"shopUi", &HomeUI::shopUi},
        engine::Field{"loadingUi", &HomeUI::loadingUi},
        engine::Field{"tipsUiOkBtn", &HomeUI::tipsUiOkBtn},
        engine::Field{"tipsUiTipsName", &HomeUI::tipsUiTipsName},
        engine::Field{"tipsUiTipsText", &HomeUI::tipsUiTipsText},
        engine::Field{"removeAdsBtn", &HomeUI::removeAdsBtn},
        engine::Field{"updateBtn", &HomeUI::updateBtn},
        engine::Field{"homePlayBtn", &HomeUI::homePlayBtn},
        engine::Field{"homeSettingBtn", &HomeUI::homeSettingBtn},
        engine::Field{"homeExitBtn", &HomeUI::homeExitBtn},
        engine::Field{"homeRateBtn", &HomeUI::homeRateBtn},
        engine::Field{"homeShareBtn", &HomeUI::homeShareBtn},
        engine::Field{"timeRewardedBtn", &HomeUI::timeRewardedBtn},
        engine::Field{"timeRewardedTimeCountText", &HomeUI::timeRewardedTimeCountText},
        engine::Field{"dailyRewardedBtn", &HomeUI::dailyRewardedBtn},
        engine::Field{"closeSettingBtn", &HomeUI::closeSettingBtn},
        engine::Field{"TermsBtn", &HomeUI::TermsBtn},
        engine::Field{"PrivacyBtn", &HomeUI::PrivacyBtn},
        engine::Field{"languageBtn", &HomeUI::languageBtn},
        engine::Field{"languageUi", &HomeUI::languageUi},
        engine::Field{"soundSlider", &HomeUI::soundSlider},
        engine::Field{"soundValue", &HomeUI::soundValue},
        engine::Field{"yesQuitBtn", &HomeUI::yesQuitBtn},
        engine::Field{"noQuitBtn", &HomeUI::noQuitBtn},
        engine::Field{"backHomeBtn", &HomeUI::backHomeBtn},
        engine::Field{"taskBtn", &HomeUI::taskBtn},
        engine::Field{"rankBtn", &HomeUI::rankBtn},
        engine::Field{"mapBtn", &HomeUI::mapBtn},
        engine::Field{"shopBtn", &HomeUI::shopBtn},
        engine::Field{"backText", &HomeUI::backText},
        engine::Field{"taskText", &HomeUI::taskText},
        engine::Field{"rankText", &HomeUI::rankText},
        engine::Field{"mapText", &HomeUI::mapText},
        engine::Field{"shopText", &HomeUI::shopText},
        engine::Field{"backImage", &HomeUI::backImage},
        engine::Field{"taskImage", &HomeUI::taskImage},
        engine::Field{"rankImage", &HomeUI::rankImage},
        engine::Field{"mapImage", &HomeUI::mapImage},
        engine::Field{"shopImage", &HomeUI::shopImage},
        engine::Field{"menuPlayBtn", &HomeUI::menuPlayBtn},
        engine::Field{"dust2Btn", &HomeUI::dust2Btn},
        engine::Field{"iceworldBtn", &HomeUI::iceworldBtn},
        engine::Field{"awpBtn", &HomeUI::awpBtn},
        engine::Field{"levelModeBtn", &HomeUI::levelModeBtn},
        engine::Field{"zombieModeBtn", &HomeUI::zombieModeBtn},
        engine::Field{"nextLevelPageBtn", &HomeUI::nextLevelPageBtn},
        engine::Field{"preLevelPageBtn", &HomeUI::preLevelPageBtn},
        engine::Field{"dust2SelectObj", &HomeUI::dust2SelectObj},
        engine::Field{"iceworldSelectObj", &HomeUI::iceworldSelectObj},
        engine::Field{"awpSelectObj", &HomeUI::awpSelectObj},
        engine::Field{"levelModeSelectObj", &HomeUI::levelModeSelectObj},
        engine::Field{"zombieModeSelectObj", &HomeUI::zombieModeSelectObj},
        engine::Field{"levelButtons", &HomeUI::levelButtons},
        engine::Field{"levelNums", &HomeUI::levelNums},
        engine::Field{"levelLocks", &HomeUI::levelLocks},
        engine::Field{"buttonSelectColor", &HomeUI::buttonSelectColor},
        engine::Field{"buttonDefaultColor", &HomeUI::buttonDefaultColor},
        engine::Field{"topButtonDefaultColor", &HomeUI::topButtonDefaultColor},
        engine::Field{"textDefaultColor", &HomeUI::textDefaultColor},
        engine::Field{"textSelectColor", &HomeUI::textSelectColor},
        engine::Field{"buttonSound", &HomeUI::buttonSound},
        engine::Field{"warningSound", &HomeUI::warningSound},
        engine::Field{"pickupSound", &HomeUI::pickupSound},
        engine::Field{"getCoinSound", &HomeUI::getCoinSound},
        engine::Field{"w02M16A2Price", &HomeUI::w02M16A2Price, engine::Min{0}},
        engine::Field{"w03W066Price", &HomeUI::w03W066Price, engine::Min{0}},
        engine::Field{"w04RemingtonM870Price", &HomeUI::w04RemingtonM870Price, engine::Min{0}},
        engine::Field{"w05M134Price", &HomeUI::w05M134Price, engine::Min{0}},
        engine::Field{"w06BazookaPrice", &HomeUI::w06BazookaPrice, engine::Min{0}},
        engine::Field{"w07BarrettPrice", &HomeUI::w07BarrettPrice, engine::Min{0}},
        engine::Field{"w01Beretta92FsClipPrice", &HomeUI::w01Beretta92FsClipPrice, engine::Min{0}},
        engine::Field{"w02M16A2ClipPrice", &HomeUI::w02M16A2ClipPrice, engine::Min{0}},
        engine::Field{"w03W066ClipPrice", &HomeUI::w03W066ClipPrice, engine::Min{0}},
        engine::Field{"w04RemingtonM870ClipPrice", &HomeUI::w04RemingtonM870ClipPrice, engine::Min{0}},
        engine::Field{"w05M134ClipPrice", &HomeUI::w05M134ClipPrice, engine::Min{0}},
        engine::Field{"w06BazookaClipPrice", &HomeUI::w06BazookaClipPrice, engine::Min{0}},
        engine::Field{"w07BarrettClipPrice", &HomeUI::w07BarrettClipPrice, engine::Min{0}},
        engine::Field{"w01Beretta92FsDamageValue", &HomeUI::w01Beretta92FsDamageValue},
        engine::Field{"w02M16A2DamageValue", &HomeUI::w02M16A2DamageValue},
        engine::Field{"w03W066DamageValue", &HomeUI::w03W066DamageValue},
        engine::Field{"w04RemingtonM870DamageValue", &HomeUI::w04RemingtonM870DamageValue},
        engine::Field{"w05M134DamageValue", &HomeUI::w05M134DamageValue},
        engine::Field{"w06BazookaDamageValue", &HomeUI::w06BazookaDamageValue},
        engine::Field{"w07BarrettDamageValue", &HomeUI::w07BarrettDamageValue},
        engine::Field{"w01Beretta92FsRateValue", &HomeUI::w01Beretta92FsRateValue},
        engine::Field{"w02M16A2RateValue", &HomeUI::w02M16A2RateValue},
        engine::Field{"w03W066RateValue", &HomeUI::w03W066RateValue},
        engine::Field{"w04RemingtonM870RateValue", &HomeUI::w04RemingtonM870RateValue},
        engine::Field{"w05M134RateValue", &HomeUI::w05M134RateValue},
        engine::Field{"w06BazookaRateValue", &HomeUI::w06BazookaRateValue},
        engine::Field{"w07BarrettRateValue", &HomeUI::w07BarrettRateValue},
        engine::Field{"w01Beretta92FsReloadValue", &HomeUI::w01Beretta92FsReloadValue},
        engine::Field{"w02M16A2ReloadValue", &HomeUI::w02M16A2ReloadValue},
        engine::Field{"w03W066ReloadValue", &HomeUI::w03W066ReloadValue},
        engine::Field{"w04RemingtonM870ReloadValue", &HomeUI::w04RemingtonM870ReloadValue},
        engine::Field{"w05M134ReloadValue", &HomeUI::w05M134ReloadValue},
        engine::Field{"w06BazookaReloadValue", &HomeUI::w06BazookaReloadValue},
        engine::Field{"w07BarrettReloadValue", &HomeUI::w07BarrettReloadValue},
        engine::Field{"w01Beretta92FsBulletValue", &HomeUI::w01Beretta92FsBulletValue, engine::Min{0}},
        engine::Field{"w02M16A2BulletValue", &HomeUI::w02M16A2BulletValue, engine::Min{0}},
        engine::Field{"w03W066BulletValue", &HomeUI::w03W066BulletValue, engine::Min{0}},
        engine::Field{"w04RemingtonM870BulletValue", &HomeUI::w04RemingtonM870BulletValue, engine::Min{0}},
        engine::Field{"w05M134BulletValue", &HomeUI::w05M134BulletValue, engine::Min{0}},
        engine::Field{"w06BazookaBulletValue", &HomeUI::w06BazookaBulletValue, engine::Min{0}},
        engine::Field{"w07BarrettBulletValue", &HomeUI::w07BarrettBulletValue, engine::Min{0}},
        engine::Field{"hasCoinCount", &HomeUI::hasCoinCount},
        engine::Field{"currentWeaponPrice", &HomeUI::currentWeaponPrice},
        engine::Field{"currentWeaponClipPrice", &HomeUI::currentWeaponClipPrice},
        engine::Field{"currentWeaponClipBullet", &HomeUI::currentWeaponClipBullet},
        engine::Field{"currentWeaponVideoBullet", &HomeUI::currentWeaponVideoBullet},
        engine::Field{"weaponName", &HomeUI::weaponName},
        engine::Field{"damageValue", &HomeUI::damageValue},
        engine::Field{"reloadValue", &HomeUI::reloadValue},
        engine::Field{"rateValue", &HomeUI::rateValue},
        engine::Field{"bulletValue", &HomeUI::bulletValue},
        engine::Field{"packBulletCount", &HomeUI::packBulletCount},
        engine::Field{"trialTime", &HomeUI::trialTime},
        engine::Field{"damageSlider", &HomeUI::damageSlider},
        engine::Field{"reloadSlider", &HomeUI::reloadSlider},
        engine::Field{"rateSlider", &HomeUI::rateSlider},
        engine::Field{"bulletSlider", &HomeUI::bulletSlider},
        engine::Field{"packBulletCountSlider", &HomeUI::packBulletCountSlider},
        engine::Field{"shopHasWeapon", &HomeUI::shopHasWeapon},
        engine::Field{"shopNotHasWeapon", &HomeUI::shopNotHasWeapon},
        engine::Field{"bulletTips", &HomeUI::bulletTips},
        engine::Field{"buyWeaponBtn", &HomeUI::buyWeaponBtn},
        engine::Field{"trialWeaponBtn", &HomeUI::trialWeaponBtn},
        engine::Field{"addCoinBtn", &HomeUI::addCoinBtn},
        engine::Field{"nextWeaponBtn", &HomeUI::nextWeaponBtn},
        engine::Field{"preWeaponBtn", &HomeUI::preWeaponBtn},
        engine::Field{"buyBulletBtn", &HomeUI::buyBulletBtn},
        engine::Field{"videoGetBulletBtn", &HomeUI::videoGetBulletBtn},
        engine::Field{"shopW01Beretta92Fs", &HomeUI::shopW01Beretta92Fs},
        engine::Field{"shopW02M16A2", &HomeUI::shopW02M16A2},
        engine::Field{"shopW03W066", &HomeUI::shopW03W066},
        engine::Field{"shopW04RemingtonM870", &HomeUI::shopW04RemingtonM870},
        engine::Field{"shopW05M134", &HomeUI::shopW05M134},
        engine::Field{"shopW06Bazooka", &HomeUI::shopW06Bazooka},
        engine::Field{"shopW07Barrett", &HomeUI::shopW07Barrett},
        engine::Field{"shopStage", &HomeUI::shopStage},
    };
};

}  // namespace game
