// Level play: set-up, quota, countdown, kills and headshots, lifetime counters, HUD.

#include "game/battle/GameUI.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/damage/PlayerDamageHandler.h"
#include "framework/player/MobileInput.h"
#include "framework/player/PlayerEventHub.h"
#include "framework/player/TouchLook.h"
#include "framework/weapons/WeaponHandler.h"
#include "framework/weapons/WeaponShooter.h"
#include "game/battle/UiAutoHide.h"
#include "game/combat/CombatSetup.h"
#include "game/combat/PlayerInventory.h"
#include "game/common/QX_Utility.h"
#include "game/frontend/SoundManager.h"
#include "game/state/GameData.h"
#include "game/state/QX_Data.h"
#include "sdk/ads/Ads.h"
#include "sdk/root/Orlo.h"
#include "sdk/social/GPGSIds.h"
#include "sdk/social/GameServices.h"

#include <cmath>
#include <cstdio>

namespace game {

ORLO_DEFINE_COMPONENT(GameUI)

namespace {
// Compared with the weapon name the event hub reports, so it must match that name exactly.
constexpr std::string_view kM134 = "5M134";
// Used for the HUD reading alone: 50 units are shown as 200, while the inventory's own count is
// untouched.
constexpr int kM134BulletsPerUnit = 4;
// Quota bands: levels up to 12, 24, 36, 48, 60, then 61 and beyond.
constexpr int kBandTop[] = {12, 24, 36, 48, 60};
// Indexed by the band found in EnemyQuota, so both quota tables need six entries: one for each top
// in kBandTop and one for the levels beyond the last.
constexpr int kDust2Quota[] = {5, 6, 7, 8, 9, 10};
constexpr int kSmallMapQuota[] = {3, 4, 4, 5, 6, 7};
// The achievements a fight reports, as the strings the services take (made once, not per kill).
const std::string kAchievement_first_blood = OrloSDK::GPGSIds::achievement_first_blood;
const std::string kAchievement_im_not_a_newbie = OrloSDK::GPGSIds::achievement_im_not_a_newbie;
const std::string kAchievement_pro_killer = OrloSDK::GPGSIds::achievement_pro_killer;
const std::string kAchievement_first_headshot = OrloSDK::GPGSIds::achievement_first_headshot;
const std::string kAchievement_king_of_headshot = OrloSDK::GPGSIds::achievement_king_of_headshot;
}  // namespace

// ---- Pure rules -------------------------------------------------------------------------

int GameUI::EnemyQuota(int level, MapId map) {
    // Counts the band tops that lie below the level. Level 30 passes 12 and 24 but not 36, so it
    // lands in band 2: 7 enemies on Dust2, 4 on the small maps. Testing band < 5 first keeps the
    // index inside kBandTop, and levels past 60 stop at band 5.
    int band = 0;
    while (band < 5 && level > kBandTop[band]) ++band;
    switch (map) {
        case MapId::Dust2: return kDust2Quota[band];
        case MapId::IceWorld:
        case MapId::Awp: return kSmallMapQuota[band];
    }
    // A map outside the three cases has no quota, so LoadLevel creates nobody there.
    return 0;
}

// Goes up by one every five levels: level 6 gives 5 / 5 + 1 = 2 and level 50 gives 49 / 5 + 1 =
// 10. From 51 on it stays at 11, and levels below 1 also earn 1.
int GameUI::RewardsPerSecond(int level) {
    if (level <= 5) return 1;
    if (level >= 51) return 11;
    return (level - 1) / 5 + 1;
}

// Pads the seconds to two digits: 125 gives "2:05". Expects a value that is not negative.
std::string GameUI::FormatTime(int seconds) {
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    return std::to_string(minutes) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

// Cuts toward zero without rounding: 1.239 becomes 1.23 and -1.239 becomes -1.23. The whole part
// is split off first, so the cut works on the fraction alone.
float GameUI::Truncate2(float x) {
    // The tolerance keeps values that are two-decimal numbers in float (0.13, 0.29) from
    // losing their last hundredth to representation error; it is far below 0.01.
    constexpr double kTolerance = 1e-4;
    const double whole = std::trunc(static_cast<double>(x));
    const double hundredths = (static_cast<double>(x) - whole) * 100.0;
    const double cut = std::trunc(hundredths + (hundredths >= 0.0 ? kTolerance : -kTolerance));
    return static_cast<float>(whole + cut / 100.0);
}

std::string GameUI::FormatSetting(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(Truncate2(v)));
    std::string text = buffer;
    // Trailing zeros may go only after a decimal point, or a plain "100" would shrink to "1". Here
    // "1.50" becomes "1.5", and "2.00" loses its zeros and then the point.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    // A tiny negative such as -0.001 is cut to negative zero, which prints as "-0.00" and is
    // stripped to "-0".
    if (text == "-0") text = "0";
    return text;
}

// The added 0.03 keeps the look turning when the setting is 0. A setting of 2.5 gives 0.53.
float GameUI::TouchLookSensitivity() { return Truncate2(GameData::LookSensitivity / 5.0f + 0.03f); }

// ---- Life cycle -------------------------------------------------------------------------

void GameUI::Awake() {
    // The first controller to wake stays the instance. A second one does not replace it, and
    // OnDestroy clears the pointer only for the controller that holds it.
    if (!instance_) instance_ = this;
    ResolvePlayer();
    WireButtons();
    SetSettingsControls();
    if (engine::GameObject* map = miniMapUi.Get(); map && engine::TweenManager::Find()) {
        // A From tween runs from the given value back to the current one. Any running tween is
        // stopped and the scale put back to 1 first, so the map grows from 0 to full size and not
        // to some half-way scale.
        engine::KillTweens(*map);
        map->transform().SetLocalScale(engine::Vec3(1.0f));
        engine::TweenScale(map->transform(), 0.0f, 0.35f).From().SetEase(engine::Ease::OutQuad);
    }
    SetShown(gameUi, true);
    SetShown(miniMapUi, true);
    // The time scale is global, so a value left from before this scene would otherwise carry into
    // the battle and change the pace of its countdown.
    engine::Time::SetTimeScale(1.0f);
}

void GameUI::OnEnable() { Listen(true); }

void GameUI::OnDisable() { Listen(false); }

void GameUI::OnDestroy() {
    if (instance_.Get() == this) instance_ = nullptr;
}

// The order matters: the mode picks the enemy template and the selected level is read before
// LoadLevel uses both, and the clock starts once the level is set up.
void GameUI::Start() {
    // Second attempt after Awake, for a player that was not there yet; references already found
    // are kept.
    ResolvePlayer();
    Listen(true);
    // A fresh level starts with the player alive, whatever ended the last one: soldiers hold
    // their fire, and the back key and the low-health warning stay off, while the flag is up.
    QX_Data::isPlayerDie = false;

    if (GameData::CurrentGameMode == GameMode::LevelMode) {
        SetShown(levelMode, true);
        SetShown(zombieMode, false);
        enemyObj = soldierTemplate.Get();
    } else if (GameData::CurrentGameMode == GameMode::ZombieMode) {
        SetShown(levelMode, false);
        SetShown(zombieMode, true);
        enemyObj = zombieTemplate.Get();
    }
    if (!enemyObj) engine::log::Warn("GameUI: no enemy template for this mode; no enemies are created");

    _currentLevelCount = GameData::CurrentSelectLevelCount;
    SetText(levelCount, std::to_string(_currentLevelCount));
    LoadLevel();
    // Everything a hit shows is read and made now, not at the first shot; the game services
    // the kills report to are looked up now, not at the first kill.
    CombatSetup::PrepareBattle();
    OrloSDK::GameServices::Current();
    // The headshot banner joins the HUD now, hidden: the first headshot changes no tree.
    if (engine::GameObject* banner = headshotUi.Get()) {
        if (UiAutoHide* presentation = banner->GetComponent<UiAutoHide>()) presentation->PrepareHidden();
    }
    _rewardsPerSecond = RewardsPerSecond(_currentLevelCount);

    _leftTimeCount = _maxTimeCount;
    // The first reading has no leading zero on the seconds (200 shows 3:20).
    SetText(timeCount, std::to_string(_leftTimeCount / 60) + ":" + std::to_string(_leftTimeCount % 60));
    // StopCountDown ends the sequence by this same name, so the two strings must stay equal.
    StartSequence("CountDown", CountDown());
    if (OrloSDK::Ads* a = ads()) a->HideBannerAd();
}

void GameUI::Update() {
    // The services root may come up after the battle scene (a run that starts in a battle).
    if (!listenedAds_ || !listenedDamage_ || !listenedHub_) Listen(true);
    RefreshHud();
    UpdateLowHealth();
    UpdateZoomButton();
    ReadShortcuts();
}

// Fills in only the references that are still empty, so ones assigned beforehand win and repeated
// calls are harmless. Returns at once when nothing is missing, or when no object carries the
// "Player" tag.
void GameUI::ResolvePlayer() {
    if (playerEvent && playerDamageHandler && playerInventory && lookSensitivityControl && playerTouchSmooth &&
        mainCamera && weaponCamera)
        return;
    engine::GameObject* player = engine::GameObject::FindWithTag("Player");
    if (!player) return;
    if (!playerEvent) playerEvent = framework::PlayerEventHub::Of(*player);
    if (!playerDamageHandler) playerDamageHandler = player->GetComponentInChildren<framework::PlayerDamageHandler>(true);
    if (!playerInventory) playerInventory = player->GetComponentInChildren<PlayerInventory>(true);
    if (!lookSensitivityControl) lookSensitivityControl = player->GetComponentInChildren<framework::TouchLook>(true);
    if (!playerTouchSmooth) playerTouchSmooth = player->GetComponentInChildren<framework::MobileInput>(true);
    if (!mainCamera || !weaponCamera) {
        std::vector<engine::Camera*> cameras;
        player->GetComponentsInChildren<engine::Camera>(cameras, true);
        for (engine::Camera* c : cameras) {
            // The weapon camera is known by the WeaponHandler on its own object, the main camera
            // by its tag. The first match of each kind is kept.
            const bool holdsWeapons = c->GetComponent<framework::WeaponHandler>() != nullptr;
            if (!mainCamera && c->gameObject().CompareTag("MainCamera")) mainCamera = c;
            if (!weaponCamera && holdsWeapons) weaponCamera = c;
        }
    }
}

// Can be called again and again: each source is remembered once subscribed, so a repeat adds no
// second subscription. Update relies on this to keep retrying until the ads, the damage handler
// and the hub have turned up.
void GameUI::Listen(bool on) {
    if (!on) {
        // Unsubscribes from the remembered source and not from whatever ads() returns now, because
        // the subscription belongs to that object. A source that is already gone is skipped.
        if (OrloSDK::Ads* a = listenedAds_.Get()) a->OnRewardVideoCompletedEvent.Unsubscribe(adsSubscription_);
        if (framework::PlayerDamageHandler* d = listenedDamage_.Get()) d->playerDied.Unsubscribe(deathSubscription_);
        listenedAds_ = nullptr;
        listenedDamage_ = nullptr;
        adsSubscription_ = deathSubscription_ = {};
        ListenToActivities(false);
        return;
    }
    // Start and Update also call this. Subscribing while disabled would leave handlers behind that
    // OnDisable has already had its turn to remove.
    if (!isActiveAndEnabled()) return;
    const engine::Ref<GameUI> self(this);
    if (!listenedAds_) {
        if (OrloSDK::Ads* a = ads()) {
            adsSubscription_ = a->OnRewardVideoCompletedEvent.Subscribe([self] {
                if (GameUI* ui = self.Get()) ui->OnRewardVideoCompleted();
            });
            listenedAds_ = a;
        }
    }
    if (!listenedDamage_) {
        if (framework::PlayerDamageHandler* d = playerDamageHandler.Get()) {
            // The captured d is the object that raises the event, so it exists whenever the
            // handler runs; the controller may not, hence the Ref.
            deathSubscription_ = d->playerDied.Subscribe([self, d] {
                if (GameUI* ui = self.Get()) ui->PlayerDieEvent(d);
            });
            listenedDamage_ = d;
        }
    }
    ListenToActivities(true);
}

OrloSDK::Ads* GameUI::ads() const {
    OrloSDK::Orlo* root = OrloSDK::Orlo::Instance();
    return root ? root->ads() : nullptr;
}

// ---- Quota and enemies ------------------------------------------------------------------

void GameUI::LoadLevel() {
    // The quota is also the number of kills needed to pass, since OnEnemyDie counts this same
    // field down to 0.
    _currentEnemyCount = EnemyQuota(_currentLevelCount, GameData::CurrentMapId);
    CreateEnemy(_currentEnemyCount);
    SetText(enemyCount, std::to_string(_currentEnemyCount));
}

void GameUI::CreateEnemy(int count) {
    engine::GameObject* prefab = enemyObj.Get();
    if (!prefab) return;
    for (int i = 0; i < count; ++i) QX_Utility::Instantiate(prefab);
}

// ---- Countdown --------------------------------------------------------------------------

engine::Sequence GameUI::CountDown() {
    // Waits before it counts, so the first change shows one second after the start. One sound
    // plays at 10 and the other on each second from 9 down to 0. The low-health warning shares
    // this beat.
    while (_leftTimeCount > 0) {
        co_await engine::Wait(1.0f);
        --_leftTimeCount;
        ShowTimeLeft();
        if (_leftTimeCount == 10) {
            PlayWarning(timeIsRunOutSound);
        } else if (_leftTimeCount <= 9) {
            PlayWarning(lowTimeSound);
        }
        LowHealthStep();
    }
    _leftTimeCount = 0;
    // The level may have been decided during the last second; the time-out must not then put a
    // game over on top of that result.
    if (levelEnded_ || levelPassed_) co_return;
    StartGameOver();
    SaveAmmo();
    SetText(gameOverText, "TIME  OUT!");
}

void GameUI::StopCountDown() { StopSequence("CountDown"); }

void GameUI::ShowTimeLeft() { SetText(timeCount, FormatTime(_leftTimeCount)); }

// ---- Kills and headshots ----------------------------------------------------------------

void GameUI::OnEnemyDie() {
    // Late kills can take the count below zero, so it is put back to 0 in the branch below before
    // it is shown.
    --_currentEnemyCount;
    ++_currentKillEnemyCount;
    if (_currentEnemyCount <= 0) {
        _currentEnemyCount = 0;
        SetText(enemyCount, "0");
        // A kill that lands after the level ended (a rocket still in flight, a respawned
        // soldier) is counted, but it neither raises the progress nor pays the level again.
        if (!levelEnded_ && !levelPassed_) {
            // The clock stops first, so that it cannot run out on a level that has just been
            // passed. Progress is stored before PassLevel takes over.
            StopCountDown();
            RaiseProgress();
            PassLevel();
        }
    } else {
        SetText(enemyCount, std::to_string(_currentEnemyCount));
    }
    // Outside the branches on purpose: the lifetime count and the achievements also take in kills
    // made after the level has ended.
    GameData::Save(keys::KillRanking, GameData::KillRanking + 1);
    ReportAchievement(kAchievement_first_blood, 100.0);
    ReportAchievement(kAchievement_im_not_a_newbie, 1.0);
    ReportAchievement(kAchievement_pro_killer, 1.0);
}

// Moves the stored progress on only when the level just played is the one it points at. With 7
// stored, passing level 7 stores 8, while replaying level 3 changes nothing. The map and mode are
// checked first because a key is asked for just these pairs.
void GameUI::RaiseProgress() {
    const MapId map = GameData::CurrentMapId;
    const GameMode mode = GameData::CurrentGameMode;
    if (map != MapId::Dust2 && map != MapId::IceWorld && map != MapId::Awp) return;
    if (mode != GameMode::LevelMode && mode != GameMode::ZombieMode) return;
    const GameDataKey<int>& key = ProgressKeyOf(map, mode);
    if (_currentLevelCount == GameData::Field(key)) GameData::Save(key, _currentLevelCount + 1);
}

void GameUI::OnHeadShot() {
    ++_currentHeadshotEnemyCount;
    if (engine::GameObject* banner = headshotUi.Get()) {
        if (UiAutoHide* presentation = banner->GetComponent<UiAutoHide>()) {
            presentation->Show();  // a second headshot starts the presentation again
        } else {
            // Switching an active banner on has no effect, so it is switched off first to make it
            // appear afresh.
            banner->SetActive(false);
            banner->SetActive(true);
        }
    }
    GameData::Save(keys::HeadshotRanking, GameData::HeadshotRanking + 1);
    ReportAchievement(kAchievement_first_headshot, 100.0);
    ReportAchievement(kAchievement_king_of_headshot, 1.0);
}

void GameUI::ReportAchievement(const std::string& id, double progress) {
    // The outcome is ignored, so a failed report has no effect on the fight.
    OrloSDK::GameServices::Current().ReportProgress(id, progress, [](bool) {});
}

// ---- HUD --------------------------------------------------------------------------------

void GameUI::RefreshHud() {
    framework::PlayerEventHub* hub = playerEvent.Get();
    if (!hub) return;
    const float health = hub->Health.Get();
    // The last shown values are remembered, so the slider and labels are touched only when a
    // reading changes, although this runs every frame. A health of 75 sets the slider to 0.75.
    if (health != shownHealth_) {
        shownHealth_ = health;
        if (engine::ui::Slider* s = healthSlider.Get()) s->SetValue(health / 100.0f);
    }
    const std::string name = hub->CurrentWeaponName.Get();
    int loaded = hub->CurrentWeaponAmmoCount.Get();
    int reserve = hub->CurrentWeaponClipCount.Get();
    // Converted before the comparison below, because shownLoaded_ and shownReserve_ hold the
    // numbers as displayed.
    if (name == kM134) {
        loaded *= kM134BulletsPerUnit;
        reserve *= kM134BulletsPerUnit;
    }
    if (loaded != shownLoaded_ || reserve != shownReserve_) {
        shownLoaded_ = loaded;
        shownReserve_ = reserve;
        SetText(bulletCount, std::to_string(loaded) + "/" + std::to_string(reserve));
    }
    // The first weapon reported is not a change of weapon, which is why an empty previous name
    // leaves the panel alone.
    if (name != lastWeaponName_) {
        // The ammunition offer is about the weapon that was in hand.
        if (!lastWeaponName_.empty()) SetShown(videoAddBulletPanel, false);
        lastWeaponName_ = name;
    }
}

// Decides each frame whether the warning applies and hides it at once when it no longer does.
// Showing it is left to LowHealthStep, so that it appears on the one-second beat together with its
// sound.
void GameUI::UpdateLowHealth() {
    const framework::PlayerEventHub* hub = playerEvent.Get();
    const float health = hub ? hub->Health.Get() : 0.0f;
    // The threshold itself counts as low, while 0 does not, since the player is then dead. Without
    // a hub the health reads 0 and the flag stays off.
    lowHealth_ = hub && !levelEnded_ && !QX_Data::isPlayerDie && health > 0.0f && health <= lowHealthThreshold;
    if (!lowHealth_ && Shown(lowHealthUi)) SetShown(lowHealthUi, false);
}

void GameUI::LowHealthStep() {
    if (!lowHealth_) return;
    SetShown(lowHealthUi, true);
    PlayWarning(lowHealthSound);
}

// Stands in for the step CountDown makes each second. Running both together would play the warning
// twice per second.
engine::Sequence GameUI::LowHealthBeat() {
    // After a revival the clock stays stopped; the warning keeps its one-second beat.
    while (!levelEnded_) {
        co_await engine::Wait(1.0f);
        LowHealthStep();
    }
}

// ---- Small helpers ----------------------------------------------------------------------

void GameUI::PlayButtonSound(const engine::AudioClipPtr& clip) const {
    if (!clip) return;
    if (SoundManager* player = SoundManager::Instance()) player->Play2DSound(clip, GameData::SoundVolume, 0.0f);
}

// Takes its volume from SoundManager, whereas PlayButtonSound takes it from GameData. Both stay
// silent without a clip or a SoundManager.
void GameUI::PlayWarning(const engine::AudioClipPtr& clip) const {
    if (!clip) return;
    if (SoundManager* player = SoundManager::Instance()) player->Play2DSound(clip, SoundManager::soundVolume, 0.0f);
}

// Acts only on a real change, so per-frame callers do not switch the object again and again. An
// unset reference is ignored.
void GameUI::SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get(); go && go->activeSelf() != shown) go->SetActive(shown);
}

// An unset or destroyed object counts as hidden.
bool GameUI::Shown(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* go = object.Get();
    return go && go->activeSelf();
}

void GameUI::SetText(const engine::Ref<engine::ui::Text>& label, std::string_view text) {
    if (engine::ui::Text* t = label.Get()) t->SetText(text);
}

}  // namespace game
