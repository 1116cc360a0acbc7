#pragma once
// The controller of the level being played, one per battle scene. When the scene starts it
// reads the selection from GameData, shows the mode's banner, sizes the enemy quota from the
// level and the map, creates the enemies and starts a 200-second countdown. While the level
// runs it keeps the HUD (health, ammunition, enemies left, time) up to date, counts kills and
// headshots, keeps the lifetime counters and reports achievements. It then runs the endings
// (pass, time out, death with one revival by video), pays the coins, and handles the HUD
// buttons, pause and the in-level settings.
//
// The implementation is split by concern: GameUI.cpp (level play and HUD), GameUIEndings.cpp
// (endings, revival and rewards) and GameUIControls.cpp (buttons, zoom, pause and settings).
//
// Player references left empty in content are found on the object tagged "Player" (its event
// hub, damage handler, inventory bridge, touch look and mobile input) and its cameras (the one
// tagged "MainCamera" and the one beside the weapon handler), so that the battle UI template
// needs no wiring to the scene's player.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "game/state/GameEnums.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Camera;
namespace ui {
class Button;
class Image;
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace framework {
class MobileInput;
class PlayerDamageHandler;
class PlayerEventHub;
class TouchLook;
class WeaponHandler;
}  // namespace framework

namespace OrloSDK {
class Ads;
}

namespace game {

class Enemy;
class PlayerInventory;

class GameUI final : public engine::Component {
    ORLO_COMPONENT(GameUI)
public:
    /// The sender-and-empty-arguments events of the battle.
    using BattleEvent = engine::Event<engine::Object*>;

    // ---- Level play --------------------------------------------------------------------

    /// The soldier enemies currently enabled; each adds itself when it becomes active and
    /// removes itself when deactivated.
    std::vector<engine::Ref<Enemy>> Enemies;
    /// Invoked when the level is left; each active soldier listens with its recycle handler.
    engine::Event<> OnRecycleObjEvent;
    /// Raised (sender: the controller) when the player dies with no revival offer.
    BattleEvent GameOverEvent;
    /// Raised when the player is revived.
    BattleEvent PlayerRebornEvent;
    /// Open to listeners; no flow of the battle raises it.
    BattleEvent QuitLevelEvent;

    engine::Ref<framework::PlayerEventHub> playerEvent;           ///< Health, weapon name, ammunition.
    engine::Ref<framework::PlayerDamageHandler> playerDamageHandler;
    engine::Ref<PlayerInventory> playerInventory;                  ///< The inventory bridge.
    engine::TemplateRef soldierTemplate;                           ///< Enemy of LevelMode.
    engine::TemplateRef zombieTemplate;                            ///< Enemy of ZombieMode.
    engine::Ref<engine::GameObject> enemyObj;                      ///< The template chosen for this level.

    engine::Ref<engine::GameObject> levelMode;   ///< Banner of LevelMode.
    engine::Ref<engine::GameObject> zombieMode;  ///< Banner of ZombieMode.
    engine::Ref<engine::ui::Text> levelCount;    ///< Level number.
    engine::Ref<engine::ui::Text> enemyCount;    ///< Enemies still to kill.
    engine::Ref<engine::ui::Text> timeCount;     ///< Time left.
    engine::Ref<engine::ui::Text> bulletCount;   ///< "loaded/reserve" of the weapon in hand.
    engine::Ref<engine::ui::Slider> healthSlider;  ///< Health bar, 0 to 1.
    engine::Ref<engine::GameObject> headshotUi;    ///< Headshot banner (hides itself).

    int _currentLevelCount = 0;          ///< Level number being played.
    int _currentEnemyCount = 0;          ///< Enemies still to kill.
    int _currentKillEnemyCount = 0;      ///< Enemies killed in this level.
    int _currentHeadshotEnemyCount = 0;  ///< Headshots in this level.
    int _rewardsPerKill = 100;           ///< Coins per kill. [Limit: >= 0]
    int _rewardsPerHeTHINTHhot = 200;    ///< Coins per headshot. [Limit: >= 0]
    int _rewardsPerSecond = 1;           ///< Coins per second left; set from the level band at start.
    int _maxTimeCount = 200;             ///< Length of the countdown, seconds. [Limit: >= 0]
    int _leftTimeCount = 0;              ///< Seconds left.

    engine::AudioClipPtr lowTimeSound;       ///< Each countdown step from 9 s down to 0.
    engine::AudioClipPtr timeIsRunOutSound;  ///< The countdown step that reaches 10 s.

    /// Low health: the overlay shown and the sound played at each countdown step while the
    /// player is alive with at most lowHealthThreshold health.
    engine::Ref<engine::GameObject> lowHealthUi;
    engine::AudioClipPtr lowHealthSound;
    float lowHealthThreshold = 30.0f;  ///< Health points. [Limit: 0-100]

    // ---- Endings, revival and rewards --------------------------------------------------

    engine::Ref<engine::GameObject> gameUi;     ///< The in-level HUD, hidden at every ending.
    engine::Ref<engine::GameObject> miniMapUi;  ///< The minimap, hidden at every ending.

    engine::Ref<engine::GameObject> continueUi;  ///< Revival offer.
    engine::Ref<engine::ui::Button> continueVideoRebornBtn;
    engine::Ref<engine::ui::Button> continueNoBtn;

    engine::Ref<engine::GameObject> gameOverUi;
    engine::Ref<engine::ui::Text> gameOverText;  ///< Title: the content's text, "TIME  OUT!" after a time out.
    engine::Ref<engine::ui::Text> gameOverKillCount;
    engine::Ref<engine::ui::Text> gameOverHeadshotCount;
    engine::Ref<engine::ui::Text> gameOverTimeCount;
    engine::Ref<engine::ui::Text> gameOverRewardsCount;
    engine::Ref<engine::GameObject> gameOverGetCoinUI;  ///< Offer of 1000 coins for a video.
    engine::Ref<engine::ui::Button> gameOverVideoGetCoinBtn;
    engine::Ref<engine::ui::Button> gameOverNoThanksBtn;
    engine::Ref<engine::GameObject> gameOverBtns;
    engine::Ref<engine::ui::Button> gameOverReplayBtn;
    engine::Ref<engine::ui::Button> gameOverExitBtn;
    engine::Ref<engine::ui::Button> gameOverShareBtn;

    engine::Ref<engine::GameObject> passLevelUi;
    engine::Ref<engine::ui::Text> passLevelKillCount;
    engine::Ref<engine::ui::Text> passLevelKillRewards;      ///< "x " and the coins per kill.
    engine::Ref<engine::ui::Text> passLevelHeadshotCount;
    engine::Ref<engine::ui::Text> passLevelHeadshotRewards;  ///< "x " and the coins per headshot.
    engine::Ref<engine::ui::Text> passLevelTimeCount;
    engine::Ref<engine::ui::Text> passLevelTimeRewards;      ///< "x " and the coins per second left.
    engine::Ref<engine::ui::Text> passLevelRewardsCount;
    engine::Ref<engine::GameObject> passLevelDoubleRewardUI;  ///< Double-reward offer.
    engine::Ref<engine::ui::Text> passLevelMultiRewardText;
    engine::Ref<engine::ui::Button> passLevelVideoDoubleRewardsBtn;
    engine::Ref<engine::ui::Button> passLevelNoThanksBtn;
    engine::Ref<engine::GameObject> passLevelShareRateUI;     ///< Share-or-rate offer.
    engine::Ref<engine::ui::Button> passLevelShareBtn;
    engine::Ref<engine::ui::Button> passLevelRateBtn;
    engine::Ref<engine::ui::Button> passLevelCloseShareRateBtn;
    engine::Ref<engine::GameObject> passLevelBtns;
    engine::Ref<engine::ui::Button> passLevelExitBtn;
    engine::Ref<engine::ui::Button> passLevelNextBtn;

    engine::Ref<engine::GameObject> myIconAD;  ///< Where the house-ad icon shows at the end of a level.
    engine::AudioClipPtr buttonSound;          ///< Button sound, played at GameData::SoundVolume.

    int _currentGetCoinsCount = 0;  ///< Coins paid for the passed level.
    bool _isGameOver = false;       ///< Set at a final death, cleared on revival.
    bool hasReborn = false;         ///< The player was revived in this level.
    bool hasShowFullAd = false;     ///< An interstitial was shown in the pass-level sequence.

    // ---- Controls and settings ---------------------------------------------------------

    engine::Ref<engine::ui::Button> pauseBtn;
    engine::Ref<engine::ui::Button> reloadBtn;
    engine::Ref<engine::ui::Button> nextWeaponBtn;
    engine::Ref<engine::ui::Button> jumpBtn;
    engine::Ref<engine::ui::Button> crouchBtn;
    engine::Ref<engine::ui::Button> zoomBtn;  ///< Shown while the weapon in hand has a scope.
    engine::Ref<engine::ui::Button> videoAddBulletBtn;

    engine::Ref<engine::GameObject> pauseUi;
    engine::Ref<engine::ui::Button> pauseExitBtn;
    engine::Ref<engine::ui::Button> pauseResumeBtn;

    engine::Ref<engine::ui::Slider> lookSlider;    ///< 0 to 1.
    engine::Ref<engine::ui::Slider> smoothSlider;  ///< 0 to 1.
    engine::Ref<engine::ui::Slider> soundSlider;   ///< 0 to 1.
    engine::Ref<engine::ui::Text> lookValue;
    engine::Ref<engine::ui::Text> smoothValue;
    engine::Ref<engine::ui::Text> soundValue;
    engine::Ref<engine::ui::Button> settingShakeBtn;
    engine::Ref<engine::GameObject> shakeOnObj;  ///< On-mark of the shake toggle.
    engine::Ref<engine::ui::Button> reduceEffectsBtn;
    engine::Ref<engine::GameObject> reduceEffectsOnObj;  ///< On-mark of the fewer-effects toggle.
    engine::Ref<engine::ui::Button> colorSafeBtn;
    engine::Ref<engine::GameObject> colorSafeOnObj;  ///< On-mark of the colour-safe palette toggle.

    engine::Ref<framework::TouchLook> lookSensitivityControl;
    engine::Ref<framework::MobileInput> playerTouchSmooth;

    engine::Ref<engine::ui::Image> crouchStandBtnImage;  ///< Face of the crouch/stand button.
    std::string standBtnSprite = "StandTex";             ///< Face shown while crouched.
    std::string crouchBtnSprite = "CrouchTex";           ///< Face shown while standing.

    engine::Ref<engine::GameObject> zoomUi;  ///< Sniper zoom overlay.
    engine::Ref<engine::ui::Slider> zoomSlider;  ///< 0 to 1.
    engine::Ref<engine::ui::Button> zoomFireBtn;
    engine::Ref<engine::ui::Button> zoomQuitBtn;
    engine::Ref<engine::Camera> weaponCamera;  ///< Draws the weapon model.
    engine::Ref<engine::Camera> mainCamera;    ///< The world camera.

    engine::Ref<engine::GameObject> videoAddBulletPanel;  ///< Ammunition-by-video offer.
    engine::Ref<engine::GameObject> tipsUi;
    engine::Ref<engine::ui::Text> tipsText;

    engine::AudioClipPtr jumpSound;
    engine::AudioClipPtr crouchSound;
    engine::AudioClipPtr zoomButtonSound;

    /// Seconds the tips message stays up.
    static constexpr float kTipsSeconds = 2.0f;
    /// Chance that declining the double reward offers share-or-rate. [Limit: 0-1]
    static constexpr float kShareRateChance = 0.2f;
    /// Coins of the game-over video.
    static constexpr int kGameOverVideoCoins = 1000;

    // ---- Interface -----------------------------------------------------------------------

    /// The live controller of the battle, or null.
    static GameUI* Instance() { return instance_.Get(); }

    /// Called once for every enemy death, soldier or zombie.
    void OnEnemyDie();
    /// Called once for every kill by a headshot, before the matching OnEnemyDie.
    void OnHeadShot();
    /// Creates `count` copies of enemyObj at the origin, each placing itself.
    void CreateEnemy(int count);
    /// Sets the quota from the level and map and creates the enemies.
    void LoadLevel();

    /// Enemies made (and to kill) for a level on a map: 0 for a map outside the three.
    static int EnemyQuota(int level, MapId map);
    /// Coins per second left on the clock for a level.
    static int RewardsPerSecond(int level);
    /// The clock as the countdown shows it: minutes, then seconds with a leading zero ("3:09").
    static std::string FormatTime(int seconds);
    /// Values cut toward zero to two decimals (0.567 gives 0.56, -0.567 gives -0.56).
    static float Truncate2(float x);
    /// A value of a settings label: two decimals at most, no trailing zeros ("0.56", "0.5", "1").
    static std::string FormatSetting(float v);

    /// Listener of the player's death.
    void PlayerDieEvent(engine::Object* sender);
    /// Listener of a completed rewarded video: acts on the battle's own placements.
    void OnRewardVideoCompleted();
    /// The revival offer, after half a second.
    engine::Sequence ShowContinueUi();
    /// The game-over panel and its coins offer.
    engine::Sequence ShowGameOverUi();
    /// The level-passed panel: coins paid, interstitial or double-reward offer.
    engine::Sequence ShowPassLevelUi();
    /// Ends every weapon trial (ownership -1 becomes 0).
    static void ResetTrialWeapon();

    /// Revival offer: asks for the revival video.
    void ClickContinueVideoRebornBtn();
    /// Revival offer declined: on to the game-over panel.
    void ClickContinueNotContinueBtn();
    /// Game-over offer: asks for the video that pays 1000 coins.
    void ClickGameOverVideoGetCoinBtn();
    /// Game-over offer declined: counts the skip and shows the panel's buttons.
    void ClickGameOverNoThanksBtn();
    /// Plays the same level again.
    void ClickGameOverReplayBtn();
    /// Leaves the game-over panel for the home scene.
    void ClickGameOverExitBtn();
    /// Shares the game from the game-over panel.
    void ClickGameOverShareBtn();
    /// Double-reward offer: asks for the video that pays the level's coins again.
    void ClickPassLevelVideoDoubleRewardsBtn();
    /// Double-reward offer declined: counts the skip; sometimes offers share-or-rate.
    void ClickPassLevelNoThanksBtn();
    /// Shares the game from the level-passed panel.
    void ClickPassLevelShareBtn();
    /// Opens the store page to rate the game.
    void ClickPassLevelRateBtn();
    /// Closes the share-or-rate offer.
    void ClickPassLevelCloseShareRateBtn();
    /// Starts the next level on the same map and mode.
    void ClickPassLevelNextBtn();
    /// Leaves the level-passed panel for the home scene.
    void ClickPassLevelExitBtn();

    /// Pauses: game time stops, the HUD gives way to the pause panel.
    void ClickPauseBtn();
    /// Resumes from the pause panel.
    void ClickPauseResumeBtn();
    /// Leaves the level from the pause panel (trials end) for the home scene.
    void ClickPauseExitBtn();
    /// Starts a reload.
    void ClickReloadBtn();
    /// Switches to the next weapon and drops the ammunition offer.
    void ClickNextWeaponBtn();
    /// Starts a jump.
    void ClickJumpBtn();
    /// Crouches or stands, by the face the button shows.
    void ClickCrouchBtn();
    /// Brings up the sniper scope.
    void ClickZoomBtn();
    /// Fires through the scope; the view returns to normal after the shot.
    void ClickZoomFireBtn();
    /// Leaves the scope.
    void ClickZoomQuitBtn();
    /// Flips the shake setting and saves it.
    void ClickSettingShakeBtn();
    /// Flips the fewer-effects setting, saves it and tints the low-health overlay to match.
    void ClickReduceEffectsBtn();
    /// Flips the colour-safe palette, saves it and recolours the markers, minimap and overlay.
    void ClickColorSafeBtn();
    /// Share of the low-health overlay's opacity kept with fewer effects. [Limit: 0-1]
    static constexpr float kReducedOverlay = 0.4f;
    /// Ammunition offer: asks for the video that adds a clip to the weapon in hand.
    void ClickVideoAddBulletBtn();
    /// Shows the ammunition offer when a video is ready (the weapon in hand is empty).
    void TryShowAddBulletBtn();
    /// Look slider: shows, saves and applies the look sensitivity.
    void UpdateLookSensitivity();
    /// Smoothing slider: shows, saves and applies the look smoothing.
    void UpdateSmoothSensitivity();
    /// Sound slider: shows and saves the effects volume.
    void UpdateSoundVolume();
    /// Zoom slider: narrows the view and slows the look (not saved).
    void UpdateZoomView();
    /// Applies the saved aim settings at once: field of view (or the zoomed view while
    /// zoomed), vertical inversion.
    void ApplyAimSettings();
    /// The touch-look sensitivity for the current look setting: r(LookSensitivity / 5 + 0.03).
    static float TouchLookSensitivity();

    /// True once the pass-level or game-over sequence started (the level is over).
    bool levelEnded() const { return levelEnded_; }
    /// True while the level-passed flow runs.
    bool levelPassed() const { return levelPassed_; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Level play (GameUI.cpp).
    engine::Sequence CountDown();
    void StopCountDown();
    void ShowTimeLeft();
    void RefreshHud();
    void RaiseProgress();
    void ApplyReduceEffects();
    void UpdateLowHealth();
    void LowHealthStep();
    engine::Sequence LowHealthBeat();
    void ResolvePlayer();
    void Listen(bool on);
    void ReportAchievement(const std::string& id, double progress);
    void PlayButtonSound(const engine::AudioClipPtr& clip) const;
    void PlayWarning(const engine::AudioClipPtr& clip) const;
    OrloSDK::Ads* ads() const;

    // Endings (GameUIEndings.cpp).
    void Revive();
    void StartGameOver();
    void PassLevel();
    void RecycleEnemies();
    void ScheduleRecycle(float seconds);
    void LeaveTo(std::string_view scene);
    void ShareGame() const;
    void ShowIconAd();
    void SaveAmmo();
    void PopLabel(const engine::Ref<engine::ui::Text>& label, std::string text);
    static void SetShown(const engine::Ref<engine::GameObject>& object, bool shown);
    static bool Shown(const engine::Ref<engine::GameObject>& object);
    static void SetText(const engine::Ref<engine::ui::Text>& label, std::string_view text);

    // Controls (GameUIControls.cpp).
    void WireButtons();
    void Wire(const engine::Ref<engine::ui::Button>& button, void (GameUI::*handler)());
    void Wire(const engine::Ref<engine::ui::Slider>& slider, void (GameUI::*handler)());
    void SetSettingsControls();
    void ListenToActivities(bool on);
    void ReadShortcuts();
    void UpdateZoomButton();
    void SyncCrouchFace(bool crouched);
    engine::Sequence EnterZoom(bool startActivity);
    engine::Sequence ZoomFire();
    engine::Sequence ShowTips();
    void ShowZoomOverlay();
    void LeaveZoom(bool stopActivity);
    void SetFieldOfView(float degrees);
    void UpdateTouchLook();
    framework::WeaponHandler* Weapons();

    // Subscriptions held while the controller is active.
    engine::Ref<OrloSDK::Ads> listenedAds_;
    engine::Subscription adsSubscription_;
    engine::Ref<framework::PlayerDamageHandler> listenedDamage_;
    engine::Subscription deathSubscription_;
    engine::Ref<framework::PlayerEventHub> listenedHub_;
    engine::Subscription crouchStartSub_, crouchStopSub_, zoomStartSub_, zoomStopSub_, jumpStartSub_;
    engine::Ref<framework::WeaponHandler> weapons_;

    bool levelEnded_ = false;      // the pass-level or game-over sequence started
    bool levelPassed_ = false;     // the quota was met
    bool lowHealth_ = false;       // the low-health flag
    float lowHealthAlpha_ = -1.0f; // the overlay's own opacity, read once
    bool byControl_ = false;       // a HUD control itself is starting or stopping an activity
    bool zoomSequence_ = false;    // the zoom entry waits out its 0.2 s
    std::string lastWeaponName_;   // of the previous frame, to notice weapon changes
    int shownLoaded_ = -1, shownReserve_ = -1;  // what bulletCount shows
    float shownHealth_ = -1.0f;

    static inline engine::Ref<GameUI> instance_;

public:
    static constexpr auto Fields = engine::FieldList{
        engine::Field{"playerEvent", &GameUI::playerEvent},
        engine::Field{"playerDamageHandler", &GameUI::playerDamageHandler},
        engine::Field{"playerInventory", &GameUI::playerInventory},
        engine::Field{"soldierTemplate", &GameUI::soldierTemplate},
        engine::Field{"zombieTemplate", &GameUI::zombieTemplate},
        engine::Field{"levelMode", &GameUI::levelMode},
        engine::Field{"zombieMode", &GameUI::zombieMode},
        engine::Field{"levelCount", &GameUI::levelCount},
        engine::Field{"enemyCount", &GameUI::enemyCount},
        engine::Field{"timeCount", &GameUI::timeCount},
        engine::Field{"bulletCount", &GameUI::bulletCount},
        engine::Field{"healthSlider", &GameUI::healthSlider},
        engine::Field{"headshotUi", &GameUI::headshotUi},
        engine::Field{"_rewardsPerKill", &GameUI::_rewardsPerKill, engine::Min{0}},
        engine::Field{"_rewardsPerHeTHINTHhot", &GameUI::_rewardsPerHeTHINTHhot, engine::Min{0}},
        engine::Field{"_maxTimeCount", &GameUI::_maxTimeCount, engine::Min{0}},
        engine::Field{"lowTimeSound", &GameUI::lowTimeSound},
        engine::Field{"timeIsRunOutSound", &GameUI::timeIsRunOutSound},
        engine::Field{"lowHealthUi", &GameUI::lowHealthUi},
        engine::Field{"lowHealthSound", &GameUI::lowHealthSound},
        engine::Field{"lowHealthThreshold", &GameUI::lowHealthThreshold, engine::Min{0.0f}, engine::Max{100.0f}},
        engine::Field{"gameUi", &GameUI::gameUi},
        engine::Field{"miniMapUi", &GameUI::miniMapUi},
        engine::Field{"continueUi", &GameUI::continueUi},
        engine::Field{"continueVideoRebornBtn", &GameUI::continueVideoRebornBtn},
        engine::Field{"continueNoBtn", &GameUI::continueNoBtn},
        engine::Field{"gameOverUi", &GameUI::gameOverUi},
        engine::Field{"gameOverText", &GameUI::gameOverText},
        engine::Field{"gameOverKillCount", &GameUI::gameOverKillCount},
        engine::Field{"gameOverHeadshotCount", &GameUI::gameOverHeadshotCount},
        engine::Field{"gameOverTimeCount", &GameUI::gameOverTimeCount},
        engine::Field{"gameOverRewardsCount", &GameUI::gameOverRewardsCount},
        engine::Field{"gameOverGetCoinUI", &GameUI::gameOverGetCoinUI},
        engine::Field{"gameOverVideoGetCoinBtn", &GameUI::gameOverVideoGetCoinBtn},
        engine::Field{"gameOverNoThanksBtn", &GameUI::gameOverNoThanksBtn},
        engine::Field{"gameOverBtns", &GameUI::gameOverBtns},
        engine::Field{"gameOverReplayBtn", &GameUI::gameOverReplayBtn},
        engine::Field{"gameOverExitBtn", &GameUI::gameOverExitBtn},
        engine::Field{"gameOverShareBtn", &GameUI::gameOverShareBtn},
        engine::Field{"passLevelUi", &GameUI::passLevelUi},
        engine::Field{"passLevelKillCount", &GameUI::passLevelKillCount},
        engine::Field{"passLevelKillRewards", &GameUI::passLevelKillRewards},
        engine::Field{"passLevelHeadshotCount", &GameUI::passLevelHeadshotCount},
        engine::Field{"passLevelHeadshotRewards", &GameUI::passLevelHeadshotRewards},
        engine::Field{"passLevelTimeCount", &GameUI::passLevelTimeCount},
        engine::Field{"passLevelTimeRewards", &GameUI::passLevelTimeRewards},
        engine::Field{"passLevelRewardsCount", &GameUI::passLevelRewardsCount},
        engine::Field{"passLevelDoubleRewardUI", &GameUI::passLevelDoubleRewardUI},
        engine::Field{"passLevelMultiRewardText", &GameUI::passLevelMultiRewardText},
        engine::Field{"passLevelVideoDoubleRewardsBtn", &GameUI::passLevelVideoDoubleRewardsBtn},
        engine::Field{"passLevelNoThanksBtn", &GameUI::passLevelNoThanksBtn},
        engine::Field{"passLevelShareRateUI", &GameUI::passLevelShareRateUI},
        engine::Field{"passLevelShareBtn", &GameUI::passLevelShareBtn},
        engine::Field{"passLevelRateBtn", &GameUI::passLevelRateBtn},
        engine::Field{"passLevelCloseShareRateBtn", &GameUI::passLevelCloseShareRateBtn},
        engine::Field{"passLevelBtns", &GameUI::passLevelBtns},
        engine::Field{"passLevelExitBtn", &GameUI::passLevelExitBtn},
        engine::Field{"passLevelNextBtn", &GameUI::passLevelNextBtn},
        engine::Field{"myIconAD", &GameUI::myIconAD},
        engine::Field{"buttonSound", &GameUI::buttonSound},
        engine::Field{"pauseBtn", &GameUI::pauseBtn},
        engine::Field{"reloadBtn", &GameUI::reloadBtn},
        engine::Field{"nextWeaponBtn", &GameUI::nextWeaponBtn},
        engine::Field{"jumpBtn", &GameUI::jumpBtn},
        engine::Field{"crouchBtn", &GameUI::crouchBtn},
        engine::Field{"zoomBtn", &GameUI::zoomBtn},
        engine::Field{"videoAddBulletBtn", &GameUI::videoAddBulletBtn},
        engine::Field{"pauseUi", &GameUI::pauseUi},
        engine::Field{"pauseExitBtn", &GameUI::pauseExitBtn},
        engine::Field{"pauseResumeBtn", &GameUI::pauseResumeBtn},
        engine::Field{"lookSlider", &GameUI::lookSlider},
        engine::Field{"smoothSlider", &GameUI::smoothSlider},
        engine::Field{"soundSlider", &GameUI::soundSlider},
        engine::Field{"lookValue", &GameUI::lookValue},
        engine::Field{"smoothValue", &GameUI::smoothValue},
        engine::Field{"soundValue", &GameUI::soundValue},
        engine::Field{"settingShakeBtn", &GameUI::settingShakeBtn},
        engine::Field{"shakeOnObj", &GameUI::shakeOnObj},
        engine::Field{"reduceEffectsBtn", &GameUI::reduceEffectsBtn},
        engine::Field{"reduceEffectsOnObj", &GameUI::reduceEffectsOnObj},
        engine::Field{"colorSafeBtn", &GameUI::colorSafeBtn},
        engine::Field{"colorSafeOnObj", &GameUI::colorSafeOnObj},
        engine::Field{"lookSensitivityControl", &GameUI::lookSensitivityControl},
        engine::Field{"playerTouchSmooth", &GameUI::playerTouchSmooth},
        engine::Field{"crouchStandBtnImage", &GameUI::crouchStandBtnImage},
        engine::Field{"standBtnSprite", &GameUI::standBtnSprite},
        engine::Field{"crouchBtnSprite", &GameUI::crouchBtnSprite},
        engine::Field{"zoomUi", &GameUI::zoomUi},
        engine::Field{"zoomSlider", &GameUI::zoomSlider},
        engine::Field{"zoomFireBtn", &GameUI::zoomFireBtn},
        engine::Field{"zoomQuitBtn", &GameUI::zoomQuitBtn},
        engine::Field{"weaponCamera", &GameUI::weaponCamera},
        engine::Field{"mainCamera", &GameUI::mainCamera},
        engine::Field{"videoAddBulletPanel", &GameUI::videoAddBulletPanel},
        engine::Field{"tipsUi", &GameUI::tipsUi},
        engine::Field{"tipsText", &GameUI::tipsText},
        engine::Field{"jumpSound", &GameUI::jumpSound},
        engine::Field{"crouchSound", &GameUI::crouchSound},
        engine::Field{"zoomButtonSound", &GameUI::zoomButtonSound},
    };
};

}  // namespace game
