// Level endings: the pass-level coins and their doubling, the time out and its coins video,
// death with one revival, interstitials at the end of a level, the end of trials at every
// ending, and the buttons that leave the level.

#include "BattleFixture.h"

#include "engine/platform/Localization.h"

#include "sdk/ads/MyAdmobAds.h"

namespace battletest {
namespace {

using game::AdPlacement;
using game::GameMode;
using game::MapId;
using game::Weapon;

// Each test drives a level to one of its endings and then reads what the player would see and what
// was saved. StartLevel gives the controller, then kills, damage, elapsed time or a button end the
// level, and a run of simulated seconds lets the panel sequence play out before the checks. Tests
// about videos or interstitials call StartAds first, because the offers depend on an ad being
// ready. Money, ownership, ad placement and the skip counter live in static GameData, so they
// carry over from one level to the next within a test.
class Endings : public BattleTest {
protected:
    /// Lets the pass-level sequence run to its buttons (1 + 0.5 + 0.5 s).
    void RunPassLevel() { Run(2.1); }
    /// Lets the game-over sequence run to its coins offer (1 + 0.5 + 1.5 s).
    void RunGameOver() { Run(3.1); }
    // Goes through the same "Damage" message the player handles in play; 1000 is far above the
    // full health of 100. The player must be in the scene, since the found object is dereferenced
    // at once.
    static void Die() { GameObject::FindWithTag("Player")->SendMessage("Damage", 1000.0f); }
    // Ownership has three states here: -1 is on trial, 0 is not owned and 1 is owned.
    static void PutOnTrial(Weapon w) { GameData::Ownership(w) = -1; }
};

TEST_F(Endings, APassedLevelPaysKillsHeadshotsAndSecondsLeft) {
    GameUI& ui = StartLevel(12);  // 5 soldiers, 3 coins a second
    // The clock starts at 200 s, so 100 s of play leaves 100, shown as 1:40.
    Run(100.0);                   // 1:40 left
    KillAll(ui, 2);
    RunPassLevel();
    EXPECT_TRUE(Shown(ui.passLevelUi));
    EXPECT_TRUE(Shown(ui.passLevelBtns));
    // 500 for the kills, 400 for the headshots and 300 for the time make 1200. A headshot adds its
    // 200 on top of the 100 for the same kill.
    EXPECT_EQ(ui._currentGetCoinsCount, 5 * 100 + 2 * 200 + 100 * 3);
    EXPECT_EQ(TextOf(ui.passLevelRewardsCount), "1200");
    EXPECT_EQ(TextOf(ui.passLevelKillCount), "5");
    EXPECT_EQ(TextOf(ui.passLevelHeadshotCount), "2");
    EXPECT_EQ(TextOf(ui.passLevelTimeCount), "1:40");
    EXPECT_EQ(GameData::GetMoneyCount(), 1200);
    EXPECT_EQ(SavedInt("PlayTimesRanking"), 1);
    EXPECT_FALSE(Shown(ui.gameUi));
    EXPECT_FALSE(Shown(ui.miniMapUi));
    EXPECT_FALSE(Shown(ui.passLevelDoubleRewardUI)) << "no video, no offer";
    EXPECT_EQ(calls.reviews, 1);
    EXPECT_EQ(calls.iconAds, 1);
    // A clock still running would read below 0:40 by now.
    Run(60.0);
    EXPECT_EQ(TextOf(ui.timeCount), "1:40") << "the clock stopped at the pass";
}

TEST_F(Endings, TheDoubleRewardVideoPaysTheLevelsCoinsOnceMore) {
    StartAds();
    GameUI& ui = StartLevel(12);
    Run(100.0);
    KillAll(ui, 2);
    RunPassLevel();
    // An ASSERT, because the rest of the test clicks a button that belongs to this offer.
    ASSERT_TRUE(Shown(ui.passLevelDoubleRewardUI));
    EXPECT_EQ(TextOf(ui.passLevelMultiRewardText), "X 2");
    EXPECT_EQ(GameData::GetMoneyCount(), 1200);

    // The placement is set by the click, before the video is watched, so that the reward can be
    // matched to the offer it came from.
    ui.passLevelVideoDoubleRewardsBtn->Click();
    EXPECT_EQ(GameData::RwdPlacement, AdPlacement::PassLevelDouble);
    EXPECT_FALSE(Shown(ui.passLevelDoubleRewardUI));
    EXPECT_TRUE(Shown(ui.passLevelBtns));
    WatchVideo();
    Run(1.0);  // the label's pop
    // The level's 1200 was already paid at the pass, so the video adds 1200 rather than replacing
    // the sum. The label keeps the old number and appends the factor's text, hence "1200X 2".
    EXPECT_EQ(GameData::GetMoneyCount(), 2400);
    EXPECT_EQ(TextOf(ui.passLevelRewardsCount), "1200X 2");
    EXPECT_FLOAT_EQ(ui.passLevelRewardsCount->transform().localScale().x, 1.0f) << "the label popped and came back";
    EXPECT_FALSE(ui.passLevelVideoDoubleRewardsBtn->gameObject().activeSelf());
}

TEST_F(Endings, DecliningTheDoubleRewardCountsASkipAndTheNextPassShowsAnInterstitial) {
    OrloSDK::Ads& ads = StartAds();
    GameUI& ui = StartLevel(1);
    KillAll(ui);
    RunPassLevel();
    ASSERT_TRUE(Shown(ui.passLevelDoubleRewardUI));
    ui.passLevelNoThanksBtn->Click();
    EXPECT_EQ(GameData::skipedClaimRewardsTime, 1);
    EXPECT_FALSE(Shown(ui.passLevelDoubleRewardUI));
    // Declining may lead to the share and rate panel instead of the buttons, and either is
    // accepted.
    EXPECT_TRUE(Shown(ui.passLevelBtns) || Shown(ui.passLevelShareRateUI));

    Run(125.0);  // the interstitial interval has passed and one is loaded
    ASSERT_TRUE(ads.CanShowInterstitialAd());
    ui.passLevelNextBtn->Click();
    // The old controller goes with its scene, so from here on only the returned one may be used.
    GameUI& next = NextLevelStarted();
    EXPECT_EQ(next._currentLevelCount, 2);
    KillAll(next);
    // The interstitial comes with the first step of the pass sequence, 1 s after the last kill;
    // 0.05 s is margin. Showing it also puts the skip counter back to 0.
    Run(1.05);
    EXPECT_TRUE(next.hasShowFullAd);
    EXPECT_EQ(GameData::skipedClaimRewardsTime, 0);
    EXPECT_EQ(CloseAd(), engine::ui::PressResult::Pressed);
    RunPassLevel();
    EXPECT_TRUE(Shown(next.passLevelBtns));
    EXPECT_FALSE(Shown(next.passLevelDoubleRewardUI)) << "an interstitial replaces the offer";
}

TEST_F(Endings, ATimeOutPaysNothingAndTheCoinsVideoPaysAThousand) {
    StartAds();
    GameUI& ui = StartLevel(3);
    // One kill before the time runs out shows that the panel counts it, while the coins stay at 0.
    ui.OnEnemyDie();
    Run(200.5);
    EXPECT_EQ(TextOf(ui.gameOverText), "TIME  OUT!");
    RunGameOver();
    ASSERT_TRUE(AdShown()) << "200 s after start an interstitial is due at the game over";
    // Without the ad the panel would be up well within these 3 s.
    Run(3.0);
    EXPECT_FALSE(Shown(ui.gameOverUi)) << "the game stands still behind the ad";
    EXPECT_EQ(CloseAd(), engine::ui::PressResult::Pressed);
    Run(2.1);  // the panel half a second after the ad, its offer 1.5 s later
    EXPECT_TRUE(Shown(ui.gameOverUi));
    EXPECT_TRUE(Shown(ui.gameOverGetCoinUI));
    EXPECT_FALSE(Shown(ui.gameOverBtns));
    EXPECT_EQ(TextOf(ui.gameOverRewardsCount), "0");
    EXPECT_EQ(TextOf(ui.gameOverKillCount), "1");
    EXPECT_EQ(TextOf(ui.gameOverTimeCount), "0:00");
    EXPECT_EQ(GameData::GetMoneyCount(), 0);
    EXPECT_EQ(SavedInt("PlayTimesRanking"), 1);
    EXPECT_EQ(calls.iconAds, 1);

    ui.gameOverVideoGetCoinBtn->Click();
    EXPECT_EQ(GameData::RwdPlacement, AdPlacement::GameOverGetCoins);
    WatchVideo();
    Run(1.0);
    EXPECT_EQ(GameData::GetMoneyCount(), 1000);
    EXPECT_EQ(TextOf(ui.gameOverRewardsCount), "+1000");
    EXPECT_TRUE(Shown(ui.gameOverGetCoinUI)) << "the offer stays up";

    ui.gameOverNoThanksBtn->Click();
    EXPECT_FALSE(Shown(ui.gameOverGetCoinUI));
    EXPECT_TRUE(Shown(ui.gameOverBtns));
    // Leaving the offer counts as a skip even though its video was watched just before.
    EXPECT_EQ(GameData::skipedClaimRewardsTime, 1);
}

TEST_F(Endings, RevivalIsOfferedOnceAndASecondDeathEndsTheLevel) {
    StartAds();
    GameUI& ui = StartLevel(1);
    int gameOvers = 0, reborns = 0;
    // Adding the comparison counts an event only when this controller is the sender; one raised
    // with another sender leaves the count at 0.
    ui.GameOverEvent.Subscribe([&](engine::Object* sender) { gameOvers += sender == &ui; });
    ui.PlayerRebornEvent.Subscribe([&](engine::Object* sender) { reborns += sender == &ui; });
    Run(10.0);
    Die();
    EXPECT_TRUE(game::QX_Data::isPlayerDie);
    EXPECT_FALSE(Shown(ui.gameUi));
    // The revival offer opens half a second after the death.
    Run(0.55);
    ASSERT_TRUE(Shown(ui.continueUi));
    EXPECT_EQ(SavedInt("DeathRanking"), 1);

    ui.continueVideoRebornBtn->Click();
    EXPECT_EQ(GameData::RwdPlacement, AdPlacement::GameOverReborn);
    WatchVideo();
    EXPECT_EQ(reborns, 1);
    EXPECT_TRUE(ui.hasReborn);
    EXPECT_FALSE(Shown(ui.continueUi));
    EXPECT_TRUE(Shown(ui.gameUi));
    EXPECT_FALSE(game::QX_Data::isPlayerDie);
    EXPECT_FALSE(Hub().Dead.Active());
    EXPECT_FLOAT_EQ(Hub().Health.Get(), 100.0f);
    // Read after the revival, so the five seconds that follow must leave the text exactly as it
    // is.
    const std::string shownTime = TextOf(ui.timeCount);
    Run(5.0);
    EXPECT_EQ(TextOf(ui.timeCount), shownTime) << "the clock stays stopped after a revival";
    Hub().Health.Set(20.0f);
    Run(1.1);
    EXPECT_TRUE(Shown(ui.lowHealthUi)) << "the low-health warning keeps its beat without the clock";

    Die();
    // Still 1 after two deaths: the first one led to the offer and raised no game over, while the
    // second raises it at once.
    EXPECT_EQ(gameOvers, 1);
    EXPECT_TRUE(ui._isGameOver);
    RunGameOver();
    EXPECT_FALSE(Shown(ui.continueUi));
    EXPECT_TRUE(Shown(ui.gameOverUi));
    EXPECT_EQ(SavedInt("DeathRanking"), 2);
    EXPECT_EQ(TextOf(ui.gameOverText), engine::Localization::Get("Game.GameOver")) << "the content's title after a death";
}

TEST_F(Endings, TheNextLevelStartsWithThePlayerAliveAfterADeathEnding) {
    GameUI& ui = StartLevel(1);
    Die();
    RunGameOver();
    // The flag is static and outlives the scene, so the next level has to clear it itself.
    ASSERT_TRUE(game::QX_Data::isPlayerDie);
    ui.gameOverNoThanksBtn->Click();
    ui.gameOverReplayBtn->Click();
    GameUI& again = NextLevelStarted();
    EXPECT_FALSE(game::QX_Data::isPlayerDie) << "soldiers would hold their fire for the whole level";
    Hub().Health.Set(20.0f);
    Run(1.1);
    EXPECT_TRUE(Shown(again.lowHealthUi)) << "the low-health warning works again";
    // The key is held for one frame and released for the next, so the pause sees a single press
    // and no held key is left in the shared input state.
    framework::InputState::Get().SetKey(framework::InputKey::Escape, true);
    Frame();
    framework::InputState::Get().SetKey(framework::InputKey::Escape, false);
    Frame();
    EXPECT_TRUE(Shown(again.pauseUi)) << "and so does the back key's pause";
}

TEST_F(Endings, WithoutAVideoTheFirstDeathEndsTheLevelAndDecliningTheOfferDoesToo) {
    GameUI& ui = StartLevel(1);
    int gameOvers = 0;
    ui.GameOverEvent.Subscribe([&](engine::Object*) { ++gameOvers; });
    Die();
    // With no video to offer, the event is raised within the damage call, before a single frame
    // has run.
    EXPECT_EQ(gameOvers, 1);
    RunGameOver();
    EXPECT_FALSE(Shown(ui.continueUi));
    EXPECT_TRUE(Shown(ui.gameOverUi));

    StartAds();
    // The ads are started only now, so the same death that ended the first level at once leads to
    // the revival offer in this one.
    GameUI& second = StartLevel(1);
    Die();
    Run(0.6);
    ASSERT_TRUE(Shown(second.continueUi));
    second.continueNoBtn->Click();
    EXPECT_FALSE(Shown(second.continueUi));
    RunGameOver();
    EXPECT_TRUE(Shown(second.gameOverUi));
}

TEST_F(Endings, TrialsEndAtEveryEnding) {
    struct Case {
        const char* ending;
        std::function<void(GameUI&)> end;
    };
    // The pause exit has to stay last, because the check after the loop reads the last scene
    // loaded. No ads are started, so a death ends the level without an offer in between.
    const Case cases[] = {
        {"pass", [this](GameUI& ui) { KillAll(ui); RunPassLevel(); }},
        {"time out", [this](GameUI&) { Run(201.0); RunGameOver(); }},
        {"death", [this](GameUI&) { Die(); RunGameOver(); }},
        {"pause exit", [](GameUI& ui) { ui.pauseBtn->Click(); ui.pauseExitBtn->Click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        // Set anew in each round, since the ending before has already turned both trials from -1
        // to 0. The owned rifle is the control: it must still be 1.
        GameData::Ownership(Weapon::W02M16A2) = 1;
        PutOnTrial(Weapon::W05M134);
        PutOnTrial(Weapon::W07Barrett);
        GameUI& ui = StartLevel(1);
        c.end(ui);
        Frame();
        EXPECT_EQ(GameData::Ownership(Weapon::W05M134), 0);
        EXPECT_EQ(GameData::Ownership(Weapon::W07Barrett), 0);
        EXPECT_EQ(GameData::Ownership(Weapon::W02M16A2), 1) << "owned weapons stay owned";
    }
    EXPECT_EQ(loader.loaded.back(), "Home") << "the pause exit goes home";
}

TEST_F(Endings, LeavingButtonsReloadTheBattleOrGoHome) {
    GameUI& ui = StartLevel(12, MapId::IceWorld, GameMode::ZombieMode);
    int recycles = 0;
    ui.OnRecycleObjEvent.Subscribe([&] { ++recycles; });
    KillAll(ui);
    RunPassLevel();
    ui.passLevelNextBtn->Click();
    EXPECT_EQ(recycles, 1) << "the enemies are recycled as the level is left";
    GameUI& next = NextLevelStarted();
    EXPECT_EQ(next._currentLevelCount, 13);
    // Map and mode are not passed to the next scene but stay in GameData, so leaving a level must
    // not reset them.
    EXPECT_EQ(GameData::CurrentMapId, MapId::IceWorld);
    EXPECT_EQ(GameData::CurrentGameMode, GameMode::ZombieMode);
    EXPECT_EQ(TextOf(next.levelCount), "13");

    Die();
    RunGameOver();
    next.gameOverNoThanksBtn->Click();
    next.gameOverReplayBtn->Click();
    GameUI& again = NextLevelStarted();
    EXPECT_EQ(again._currentLevelCount, 13) << "replay keeps the level";

    Die();
    RunGameOver();
    again.gameOverNoThanksBtn->Click();
    // The time scale is global and would slow the home scene too; a value other than 1 shows that
    // the exit button restores it.
    engine::Time::SetTimeScale(0.5f);
    again.gameOverExitBtn->Click();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // The click only asks for the load; these frames let the scene change happen and the
    // controller go.
    Frame();
    Frame();
    EXPECT_EQ(loader.loaded.back(), "Home");
    EXPECT_EQ(GameUI::Instance(), nullptr);
}

TEST_F(Endings, ShareSendsTheShareTextAndTheStorePage) {
    GameUI& ui = StartLevel(1);
    Die();
    RunGameOver();
    ui.gameOverShareBtn->Click();
    // The size is asserted first because the next line indexes the list.
    ASSERT_EQ(calls.shares.size(), 1u);
    EXPECT_EQ(calls.shares[0], OrloSDK::MyGameConfig::ShareText() + OrloSDK::MyGameConfig::StoreURL());
}

TEST_F(Endings, ADeathAfterTheLevelWasPassedChangesNothing) {
    // With a video ready a death would normally open the revival offer, so its absence below is
    // due to the pass and not to missing ads.
    StartAds();
    GameUI& ui = StartLevel(1);
    KillAll(ui);
    Die();
    RunPassLevel();
    EXPECT_TRUE(Shown(ui.passLevelUi));
    EXPECT_FALSE(Shown(ui.continueUi));
    EXPECT_FALSE(Shown(ui.gameOverUi));
}

}  // namespace
}  // namespace battletest
