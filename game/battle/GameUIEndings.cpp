// Level endings: death and the one revival by video, the game-over and pass-level panels, the
// coins of a passed level and their doubling, the game-over coins, interstitials, sharing and
// rating, leaving the level, and the end of weapon trials.

#include "game/battle/GameUI.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/damage/PlayerDamageHandler.h"
#include "framework/inventory/Inventory.h"
#include "framework/player/PlayerEventHub.h"
#include "framework/timers/Timers.h"
#include "game/battle/BattleServices.h"
#include "game/combat/PlayerInventory.h"
#include "game/state/ConstData.h"
#include "game/state/GameData.h"
#include "game/state/QX_Data.h"
#include "sdk/ads/Ads.h"
#include "sdk/root/MyGameConfig.h"

namespace game {

namespace {
// The end panels take the pointer: a cursor held for mouse look is let go.
void FreeCursor() { engine::Input::SetCursorLocked(false); }

// Refers to the name held by the active scene, so it is good only while that scene is loaded.
const std::string& ActiveSceneName() { return engine::World::Current().scenes().activeScene().name(); }

// The end panels' sequence names, interned when the game loads rather than at a battle's end.
[[maybe_unused]] const engine::NameId kSequenceNames[] = {
    engine::InternName("ShowContinueUi"), engine::InternName("LowHealthBeat"), engine::InternName("ShowGameOverUi"),
    engine::InternName("ShowPassLevelUi"), engine::InternName("ShowTips")};
}  // namespace

// ---- Death and revival ------------------------------------------------------------------

void GameUI::PlayerDieEvent(engine::Object*) {
    SetShown(lowHealthUi, false);
    GameData::Save(keys::DeathRanking, GameData::DeathRanking + 1);
    // A death after the level was passed or lost (a shot still in flight) ends nothing more.
    if (levelEnded_ || levelPassed_) return;
    if (Shown(zoomUi) || zoomSequence_) LeaveZoom(true);  // a death ends the scope view

    OrloSDK::Ads* a = ads();
    if (hasReborn || !a || !a->HasRewardAd()) {
        GameOverEvent.Raise(this);
        _isGameOver = true;
        QX_Data::isPlayerDie = true;
        StopCountDown();
        StartGameOver();
    } else {
        QX_Data::isPlayerDie = true;
        StartSequence("ShowContinueUi", ShowContinueUi());
    }
}

// The sequence runs under its own name so that Revive and PassLevel can cancel it during the half
// second before the panel opens. Otherwise the offer could appear over a resumed fight or a won
// level.
engine::Sequence GameUI::ShowContinueUi() {
    StopCountDown();
    SetShown(gameUi, false);
    co_await engine::Wait(0.5f);
    SetShown(continueUi, true);
    FreeCursor();
}

// Pays nothing itself: it notes what the video is for and asks for it. OnRewardVideoCompleted
// later reads RwdPlacement to choose the reward, which is why the placement is set before the
// video is shown.
void GameUI::ClickContinueVideoRebornBtn() {
    GameData::RwdPlacement = AdPlacement::GameOverReborn;
    if (OrloSDK::Ads* a = ads()) a->ShowRewardAd();
}

void GameUI::ClickContinueNotContinueBtn() {
    PlayButtonSound(buttonSound);
    SetShown(continueUi, false);
    StartGameOver();
}

void GameUI::Revive() {
    // Only a player waiting on the revival offer comes back.
    if (!QX_Data::isPlayerDie || levelEnded_ || levelPassed_) return;
    // If the offer is still in its half-second wait, this keeps the panel from opening after the
    // player is back.
    StopSequence("ShowContinueUi");
    // Spends the one revival: the next death finds this set and goes to game over without an
    // offer.
    hasReborn = true;
    PlayerRebornEvent.Raise(this);
    framework::PlayerEventHub* hub = playerEvent.Get();
    // Health is restored through the event hub when there is one; the damage handler is written
    // directly only for a player without a hub.
    if (hub) {
        hub->Health.Set(hub->MaxHealth.Get());
    } else if (framework::PlayerDamageHandler* d = playerDamageHandler.Get()) {
        d->SetCurrentHealth(d->MaxHealth);
    }
    SetShown(continueUi, false);
    SetShown(lowHealthUi, false);
    SetShown(gameUi, true);
    if (hub) hub->Dead.Stop();
    if (PlayerInventory* bridge = playerInventory.Get()) {
        if (framework::Inventory* inventory = bridge->inventory()) inventory->SetEnabled(true);
    }
    if (hub) hub->SetNextWeapon.Try();
    _isGameOver = false;
    // Input comes back last, once health, inventory and weapon have been dealt with, so the player
    // cannot act while half restored.
    if (hub) hub->SetAllowGameplayInput(true);
    // With the flag down, a further call to Revive stops at the check at its top.
    QX_Data::isPlayerDie = false;
    // The clock stays stopped: from here the level ends by the quota or a second death.
    StartSequence("LowHealthBeat", LowHealthBeat());
}

// ---- Game over --------------------------------------------------------------------------

void GameUI::StartGameOver() {
    if (levelEnded_) return;
    levelEnded_ = true;
    // Every ending leaves the scope view (a time out too), so that the panel is seen at the
    // normal field of view and the slider's look sensitivity is back in force.
    if (Shown(zoomUi) || zoomSequence_) LeaveZoom(true);
    StopSequence("LowHealthBeat");
    StartSequence("ShowGameOverUi", ShowGameOverUi());
}

// Counted from the start, the panel opens after 1.0 + 0.5 = 1.5 s and the coin offer after another
// 1.5 s, at 3.0 s. The buttons stay hidden until the offer is refused, in
// ClickGameOverNoThanksBtn.
engine::Sequence GameUI::ShowGameOverUi() {
    StopCountDown();
    SetShown(gameOverGetCoinUI, false);
    SetShown(gameOverBtns, false);
    SetShown(gameUi, false);
    SetShown(miniMapUi, false);
    co_await engine::Wait(1.0f);

    if (OrloSDK::Ads* a = ads()) {
        a->ShowInterstitialAd();
        a->ShowBannerAd();
    }
    // Trial weapons, the play count and the ammo are settled before the panel opens, so no press
    // on it can leave the level ahead of them.
    ResetTrialWeapon();
    GameData::Save(keys::PlayTimesRanking, GameData::PlayTimesRanking + 1);
    SetText(gameOverKillCount, std::to_string(_currentKillEnemyCount));
    SetText(gameOverHeadshotCount, std::to_string(_currentHeadshotEnemyCount));
    // The clock was stopped at the top of this sequence, so the time shown here no longer runs.
    SetText(gameOverTimeCount, FormatTime(_leftTimeCount));
    ShowIconAd();
    SaveAmmo();
    co_await engine::Wait(0.5f);

    // The label starts at zero because a lost level pays nothing by itself; OnRewardVideoCompleted
    // pops the video's coins into it.
    SetText(gameOverRewardsCount, "0");
    SetShown(gameOverUi, true);
    FreeCursor();
    co_await engine::Wait(1.5f);

    SetShown(gameOverGetCoinUI, true);
    // Clears the field behind the panel if the player lingers; the replay and exit buttons do the
    // same at once.
    ScheduleRecycle(2.0f);
}

void GameUI::ClickGameOverVideoGetCoinBtn() {
    PlayButtonSound(buttonSound);
    GameData::RwdPlacement = AdPlacement::GameOverGetCoins;
    OrloSDK::Ads* a = ads();
    if (!a) return;
    // The offer stays up whatever the network has; with nothing loaded the player is told so.
    if (!a->HasRewardAd()) {
        a->ShowVideoNotReadyUI();
        return;
    }
    a->ShowRewardAd();
}

void GameUI::ClickGameOverNoThanksBtn() {
    PlayButtonSound(buttonSound);
    SetShown(gameOverGetCoinUI, false);
    // ShowPassLevelUi reads this count: when it is odd, the next passed level may show an
    // interstitial in place of the doubling offer.
    ++GameData::skipedClaimRewardsTime;
    SetShown(gameOverBtns, true);
}

void GameUI::ClickGameOverReplayBtn() {
    PlayButtonSound(buttonSound);
    // Raised before leaving, while the scene and its listeners are still there: LeaveTo loads at
    // the end of this frame at the earliest.
    RecycleEnemies();
    LeaveTo(ActiveSceneName());
}

void GameUI::ClickGameOverExitBtn() {
    PlayButtonSound(buttonSound);
    RecycleEnemies();
    // The time scale is global and outlives the scene, so without this the home scene would run at
    // whatever speed the battle left.
    engine::Time::SetTimeScale(1.0f);
    LeaveTo(ConstData::Home);
}

void GameUI::ClickGameOverShareBtn() {
    PlayButtonSound(buttonSound);
    ShareGame();
}

// ---- Level passed -----------------------------------------------------------------------

void GameUI::PassLevel() {
    // Both flags are needed: levelEnded_ keeps StartGameOver from running, while levelPassed_
    // tells a win from a loss when a video's reward is paid.
    levelPassed_ = true;
    levelEnded_ = true;
    // The last soldier can fall to a shot fired just before the player died: the level is won.
    StopSequence("ShowContinueUi");
    StopSequence("LowHealthBeat");
    SetShown(continueUi, false);
    if (Shown(zoomUi) || zoomSequence_) LeaveZoom(true);
    StartSequence("ShowPassLevelUi", ShowPassLevelUi());
}

engine::Sequence GameUI::ShowPassLevelUi() {
    StopCountDown();
    SetShown(passLevelDoubleRewardUI, false);
    SetShown(passLevelShareRateUI, false);
    SetShown(passLevelBtns, false);
    SetShown(gameUi, false);
    SetShown(miniMapUi, false);
    co_await engine::Wait(1.0f);

    OrloSDK::Ads* a = ads();
    const bool videoReady = a && a->HasRewardAd();
    if ((GameData::skipedClaimRewardsTime % 2 == 1 || !videoReady) && a && a->CanShowInterstitialAd()) {
        a->ShowInterstitialAd();
        --GameData::skipedClaimRewardsTime;
        hasShowFullAd = true;
    } else {
        hasShowFullAd = false;
    }
    if (a) a->ShowBannerAd();
    BattleServices::Review().ShowReviewsUI();
    ResetTrialWeapon();
    GameData::Save(keys::PlayTimesRanking, GameData::PlayTimesRanking + 1);
    SetText(passLevelKillCount, std::to_string(_currentKillEnemyCount));
    SetText(passLevelHeadshotCount, std::to_string(_currentHeadshotEnemyCount));
    SetText(passLevelTimeCount, FormatTime(_leftTimeCount));
    // Each count shows what it paid apiece; the coins per second left depend on the level.
    SetText(passLevelKillRewards, "x " + std::to_string(_rewardsPerKill));
    SetText(passLevelHeadshotRewards, "x " + std::to_string(_rewardsPerHeTHINTHhot));
    SetText(passLevelTimeRewards, "x " + std::to_string(_rewardsPerSecond));
    SaveAmmo();

    _currentGetCoinsCount = _currentKillEnemyCount * _rewardsPerKill +
                            _currentHeadshotEnemyCount * _rewardsPerHeTHINTHhot +
                            _leftTimeCount * _rewardsPerSecond;
    SetText(passLevelRewardsCount, std::to_string(_currentGetCoinsCount));
    GameData::AddMoney(_currentGetCoinsCount);
    ShowIconAd();
    co_await engine::Wait(0.5f);

    SetShown(passLevelUi, true);
    FreeCursor();
    co_await engine::Wait(0.5f);

    SetShown(passLevelBtns, true);
    a = ads();
    if (!a || !a->HasRewardAd() || hasShowFullAd) {
        SetShown(passLevelDoubleRewardUI, false);
    } else {
        SetShown(passLevelDoubleRewardUI, true);
        SetText(passLevelMultiRewardText, "X " + std::to_string(a->rwdMulti));
    }
    ScheduleRecycle(2.0f);
}

void GameUI::ClickPassLevelVideoDoubleRewardsBtn() {
    PlayButtonSound(buttonSound);
    OrloSDK::Ads* a = ads();
    // A video was ready when the offer opened but may be gone by the press. Then nothing changes,
    // the placement included, and the offer stays up.
    if (!a || !a->HasRewardAd()) return;
    GameData::RwdPlacement = AdPlacement::PassLevelDouble;
    a->ShowRewardAd();
    SetShown(passLevelDoubleRewardUI, false);
    SetShown(passLevelShareRateUI, false);
    SetShown(passLevelBtns, true);
}

void GameUI::ClickPassLevelNoThanksBtn() {
    PlayButtonSound(buttonSound);
    SetShown(passLevelDoubleRewardUI, false);
    ++GameData::skipedClaimRewardsTime;
    // A higher kShareRateChance sends more of the refusals to the share and rate panel, whose
    // close button leads on to the panel's buttons.
    if (engine::Random::value() < kShareRateChance) {
        SetShown(passLevelShareRateUI, true);
    } else {
        SetShown(passLevelBtns, true);
    }
}

void GameUI::ClickPassLevelShareBtn() {
    PlayButtonSound(buttonSound);
    ShareGame();
}

void GameUI::ClickPassLevelRateBtn() {
    PlayButtonSound(buttonSound);
    const std::string url = OrloSDK::MyGameConfig::StoreURL();
    if (url.empty()) {
        engine::log::Info("rate: this build has no store page");
        return;
    }
    engine::Browser::OpenURL(url);
}

void GameUI::ClickPassLevelCloseShareRateBtn() {
    PlayButtonSound(buttonSound);
    SetShown(passLevelShareRateUI, false);
    SetShown(passLevelBtns, true);
}

void GameUI::ClickPassLevelNextBtn() {
    PlayButtonSound(buttonSound);
    RecycleEnemies();
    // The next level is the same scene loaded again, so only this number tells it from a replay,
    // and it must change before the load.
    ++GameData::CurrentSelectLevelCount;
    LeaveTo(ActiveSceneName());
}

void GameUI::ClickPassLevelExitBtn() {
    PlayButtonSound(buttonSound);
    RecycleEnemies();
    engine::Time::SetTimeScale(1.0f);
    LeaveTo(ConstData::Home);
}

// ---- Rewarded videos --------------------------------------------------------------------

namespace {
// Ties a weapon's name to the inventory call that adds its ammo and to the tip shown for it.
struct AmmoReward {
    std::string_view weapon;
    void (PlayerInventory::*add)();
    std::string_view message;
};
// The names are compared whole with the hub's CurrentWeaponName, leading digit included. A weapon
// without a row gets neither ammo nor tip.
constexpr AmmoReward kAmmoRewards[] = {
    {"1Beretta92Fs", &PlayerInventory::AddBeretta92FsBullet, "Add Beretta92Fs Bullet !"},
    {"2M16A2", &PlayerInventory::AddM16A2Bullet, "Add M16A2 Bullet !"},
    {"3W066", &PlayerInventory::AddW066Bullet, "Add W066 Bullet !"},
    {"4RemingtonM870", &PlayerInventory::AddRemingtonM870Bullet, "Add RemingtonM870 Bullet !"},
    {"5M134", &PlayerInventory::AddM134Bullet, "Add M134 Bullet !"},
    {"6Bazooka", &PlayerInventory::AddBazookaBullet, "Add Bazooka Bullet !"},
    {"7Barrett", &PlayerInventory::AddBarrettBullet, "Add Barrett Bullet !"},
};
}  // namespace

// Pays out by the placement the button stored before the video. The level may have moved on while
// the video ran, so each reward is given only if the state it belongs to still holds.
void GameUI::OnRewardVideoCompleted() {
    // Done ahead of the switch, so time runs at normal speed again even when no reward is paid.
    engine::Time::SetTimeScale(1.0f);
    switch (GameData::RwdPlacement) {
        case AdPlacement::GameOverReborn:
            Revive();
            break;
        case AdPlacement::GameOverGetCoins:
            // A won level also has levelEnded_ set, so both flags are checked to pay these coins
            // for a lost level alone.
            if (!levelEnded_ || levelPassed_) break;
            GameData::AddMoney(kGameOverVideoCoins);
            PopLabel(gameOverRewardsCount, "+" + std::to_string(kGameOverVideoCoins));
            break;
        case AdPlacement::PassLevelDouble:
            if (!levelPassed_) break;
            PopLabel(passLevelRewardsCount, std::to_string(_currentGetCoinsCount) + "X 2");
            // The first payment was made in ShowPassLevelUi, so adding the same sum again doubles
            // it: 100 coins become 200.
            GameData::AddMoney(_currentGetCoinsCount);
            // The button goes away with the payment, so the same panel cannot ask for the doubling
            // again.
            if (engine::ui::Button* b = passLevelVideoDoubleRewardsBtn.Get()) b->gameObject().SetActive(false);
            break;
        case AdPlacement::AddBullet: {
            const framework::PlayerEventHub* hub = playerEvent.Get();
            PlayerInventory* bridge = playerInventory.Get();
            if (!hub || !bridge) break;
            // Read when the video ends, so the ammo goes to the weapon held now, even if another
            // was in hand when the video was asked for.
            const std::string name = hub->CurrentWeaponName.Get();
            for (const AmmoReward& reward : kAmmoRewards) {
                if (reward.weapon != name) continue;
                (bridge->*reward.add)();
                SetText(tipsText, reward.message);
                StopSequence("ShowTips");  // a second message gets its full two seconds
                StartSequence("ShowTips", ShowTips());
                break;
            }
            break;
        }
        default:
            break;
    }
}

// ---- Shared steps -----------------------------------------------------------------------

void GameUI::ResetTrialWeapon() {
    for (Weapon w : {Weapon::W02M16A2, Weapon::W03W066, Weapon::W04RemingtonM870, Weapon::W05M134,
                     Weapon::W06Bazooka, Weapon::W07Barrett}) {
        int& ownership = GameData::Ownership(w);
        // Ownership -1 marks a weapon on trial, which goes back to 0; other values are left alone.
        // The reference writes straight into GameData.
        if (ownership == -1) ownership = 0;
    }
}

void GameUI::RecycleEnemies() {
    // With no enemy left the event is not raised, so a button pressed after the scheduled pass
    // does not raise it for an empty field.
    if (engine::GameObject::FindWithTag("Enemy")) OnRecycleObjEvent.Raise();
}

void GameUI::ScheduleRecycle(float seconds) {
    // The timer can fire after the level was left; the reference then gives null and nothing is
    // raised.
    const engine::Ref<GameUI> self(this);
    framework::Timers::Schedule(seconds, [self] {
        if (GameUI* ui = self.Get()) ui->RecycleEnemies();
    });
}

void GameUI::LeaveTo(std::string_view scene) {
    std::string name(scene);  // the active scene's name goes with the scene
    engine::World& world = engine::World::Current();
    if (world.InsideFrame()) {
        world.scenes().LoadScene(name);  // switches at the end of this frame
        return;
    }
    // A press outside the frame loop (a script, a test) must not pull the scene, and this
    // controller, out from under the button being pressed: the load waits for the next frame.
    Invoke("LeaveLevel", [name = std::move(name)] { engine::World::Current().scenes().LoadScene(name); }, 0.0f);
}

void GameUI::ShareGame() const {
    // StoreURL can be empty, as the rate button allows for; the share text then goes out alone.
    BattleServices::Share().ShareText(OrloSDK::MyGameConfig::ShareText() + OrloSDK::MyGameConfig::StoreURL());
}

void GameUI::ShowIconAd() { BattleServices::IconAd().ShowMyIconAd(myIconAD.Get()); }

void GameUI::SaveAmmo() {
    if (PlayerInventory* bridge = playerInventory.Get()) bridge->UpdateAmmo();
}

void GameUI::PopLabel(const engine::Ref<engine::ui::Text>& label, std::string text) {
    engine::ui::Text* t = label.Get();
    if (!t) return;
    if (!engine::TweenManager::Find()) {
        t->SetText(text);
        return;
    }
    engine::Transform& target = t->transform();
    engine::KillTweens(target);
    const engine::Ref<engine::ui::Text> ref(t);
    engine::TweenScale(target, 2.0f, 0.5f).OnComplete([ref, text = std::move(text)] {
        engine::ui::Text* shown = ref.Get();
        if (!shown) return;
        shown->SetText(text);
        engine::TweenScale(shown->transform(), 1.0f, 0.3f);
    });
}

}  // namespace game
