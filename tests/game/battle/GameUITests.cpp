// Level play: the quota by level and map, the coins per second by level, the start of a level,
// the countdown's readings and warnings, kills, headshots and the lifetime counters, progress,
// and the HUD's health and ammunition.

#include "BattleFixture.h"

#include "game/battle/UiAutoHide.h"
#include "sdk/social/GPGSIds.h"

namespace battletest {
namespace {

using game::GameMode;
using game::MapId;

// Checks the rules of level play at two depths. The first tests call static functions of GameUI
// with tables of inputs and need no scene. The LevelPlay tests start a real level, feed it kills,
// headshots and player values, run simulated seconds, and compare the HUD texts, sounds and saved
// counters. Most expected numbers follow from the 200 s clock, the enemy quota and the level's
// coins per second, so a change to one of these reaches several tests.
TEST(EnemyQuota, FollowsTheLevelBandsOfEachMap) {
    struct Case { int level; int dust2; int small; };
    // The bands are twelve levels wide and both edges of each are listed, so a limit that is off
    // by one fails: level 24 gives 6 and 4, level 25 gives 7 and 4. The small maps stay at 4 over
    // two bands. Levels below 1 use the first band, and those from 61 on use the last.
    const Case cases[] = {{-3, 5, 3}, {1, 5, 3},   {12, 5, 3},  {13, 6, 4},  {24, 6, 4},  {25, 7, 4},
                          {36, 7, 4}, {37, 8, 5},  {48, 8, 5},  {49, 9, 6},  {60, 9, 6},  {61, 10, 7},
                          {500, 10, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        EXPECT_EQ(GameUI::EnemyQuota(c.level, MapId::Dust2), c.dust2);
        EXPECT_EQ(GameUI::EnemyQuota(c.level, MapId::IceWorld), c.small);
        EXPECT_EQ(GameUI::EnemyQuota(c.level, MapId::Awp), c.small);
    }
    EXPECT_EQ(GameUI::EnemyQuota(1, static_cast<MapId>(3)), 0) << "a map outside the three has no quota";
}

TEST(RewardsPerSecond, RisesByOneEveryFiveLevelsUpToEleven) {
    // For levels from 1 up the pairs follow (level - 1) / 5 + 1 in whole numbers, capped at 11:
    // level 45 gives 9, level 46 gives 10, and level 99 would give 20 without the cap. Level 0
    // still earns 1.
    const std::pair<int, int> cases[] = {{0, 1},   {1, 1},   {5, 1},   {6, 2},   {10, 2},  {11, 3}, {25, 5},
                                         {26, 6},  {45, 9},  {46, 10}, {50, 10}, {51, 11}, {99, 11}};
    for (auto [level, coins] : cases) EXPECT_EQ(GameUI::RewardsPerSecond(level), coins) << "level " << level;
}

TEST(GameUIFormats, TheClockAndTheSettingLabels) {
    EXPECT_EQ(GameUI::FormatTime(200), "3:20");
    // 189 is 3 minutes and 9 seconds; the seconds are padded to two digits and the minutes are
    // not.
    EXPECT_EQ(GameUI::FormatTime(189), "3:09");
    EXPECT_EQ(GameUI::FormatTime(100), "1:40");
    EXPECT_EQ(GameUI::FormatTime(9), "0:09");
    EXPECT_EQ(GameUI::FormatTime(0), "0:00");
    // The cut goes towards zero, so -0.567 becomes -0.56 and 0.999 does not round up to 1. The
    // floats 0.13f and 0.29f lie slightly below their decimal values, so a plain cut of the exact
    // value would lose a hundredth and give 0.28 for 0.29.
    const std::pair<float, float> cuts[] = {{0.567f, 0.56f}, {-0.567f, -0.56f}, {0.13f, 0.13f}, {0.29f, 0.29f},
                                            {0.999f, 0.99f}, {1.0f, 1.0f},     {2.345f, 2.34f}, {0.0f, 0.0f}};
    for (auto [in, out] : cuts) EXPECT_FLOAT_EQ(GameUI::Truncate2(in), out) << in;
    EXPECT_EQ(GameUI::FormatSetting(0.567f), "0.56");
    // Trailing zeros are dropped along with a bare decimal point, hence "0.5" and "1" rather than
    // "0.50" and "1.00".
    EXPECT_EQ(GameUI::FormatSetting(0.5f), "0.5");
    EXPECT_EQ(GameUI::FormatSetting(1.0f), "1");
    EXPECT_EQ(GameUI::FormatSetting(0.0f), "0");
}

class LevelPlay : public BattleTest {};

TEST_F(LevelPlay, TheStartShowsTheModeCreatesTheQuotaAndStartsTheClock) {
    GameUI& ui = StartLevel(12, MapId::Dust2, GameMode::LevelMode);
    EXPECT_EQ(Enemies(), 5);
    EXPECT_TRUE(Shown(ui.levelMode));
    EXPECT_FALSE(Shown(ui.zombieMode));
    EXPECT_EQ(TextOf(ui.levelCount), "12");
    EXPECT_EQ(TextOf(ui.enemyCount), "5");
    EXPECT_EQ(TextOf(ui.timeCount), "3:20");
    // Level 12 is the last level of the first quota band and lies in the third step of five
    // levels, which gives 5 enemies and 3 coins.
    EXPECT_EQ(ui._rewardsPerSecond, 3);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    // A second start in the same test replaces the first scene, so only the new reference is used
    // from here, apart from comparing the addresses.
    GameUI& zombies = StartLevel(61, MapId::IceWorld, GameMode::ZombieMode);
    EXPECT_NE(&zombies, &ui) << "each load brings a new controller";
    EXPECT_EQ(Enemies(), 7);
    EXPECT_FALSE(Shown(zombies.levelMode));
    EXPECT_TRUE(Shown(zombies.zombieMode));
    EXPECT_EQ(zombies.enemyObj.Get(), zombieTemplate);
    EXPECT_EQ(zombies._rewardsPerSecond, 11);
}

TEST_F(LevelPlay, TheClockReadsMinutesAndPaddedSecondsAndWarnsFromTenSeconds) {
    GameUI& ui = StartLevel(1);
    Run(11.0);
    EXPECT_EQ(TextOf(ui.timeCount), "3:09");
    EXPECT_EQ(SoundsOf(alarm) + SoundsOf(tick), 0);

    // Brings the total to 189.5 s, with 10.5 left and 0:11 still shown. From here each check falls
    // half a second away from a clock step, so small frame-time errors cannot move a step across
    // it.
    Run(189.0 - 10.0 - 0.5);  // half a second before the 10 s mark
    EXPECT_EQ(TextOf(ui.timeCount), "0:11");
    Run(1.0);
    EXPECT_EQ(TextOf(ui.timeCount), "0:10");
    EXPECT_EQ(SoundsOf(alarm), 1);
    EXPECT_EQ(SoundsOf(tick), 0);
    Run(1.0);
    EXPECT_EQ(TextOf(ui.timeCount), "0:09");
    EXPECT_EQ(SoundsOf(tick), 1);
    Run(9.0);
    EXPECT_EQ(TextOf(ui.timeCount), "0:00");
    EXPECT_EQ(ui._leftTimeCount, 0);
    EXPECT_EQ(SoundsOf(alarm), 1) << "the time-out warning plays once";
    // The alarm belongs to the step to 10 alone and the tick to the steps from 9 down to 0, so the
    // two never sound on the same step.
    EXPECT_EQ(SoundsOf(tick), 10) << "the low-time sound plays at 9, 8, ... 0";
    EXPECT_EQ(TextOf(ui.gameOverText), "TIME  OUT!");
    Run(5.0);
    EXPECT_EQ(ui._leftTimeCount, 0) << "it stays at 0";
    EXPECT_EQ(SoundsOf(tick), 10);
}

TEST_F(LevelPlay, AMapOutsideTheThreeCreatesNoEnemiesAndTheClockStillRunsOut) {
    GameUI& ui = StartLevel(4, static_cast<MapId>(3));
    EXPECT_EQ(Enemies(), 0);
    EXPECT_EQ(TextOf(ui.enemyCount), "0");
    // The enemy count is 0 from the start, yet the level is not passed: passing takes a kill, so
    // only the clock can end this one.
    Run(201.0);
    EXPECT_EQ(TextOf(ui.gameOverText), "TIME  OUT!");
    Run(3.0);
    EXPECT_TRUE(Shown(ui.gameOverUi));
}

TEST_F(LevelPlay, PassingRaisesTheProgressOnlyWhenTheLevelPlayedIsTheSavedMaximum) {
    struct Case {
        MapId map; GameMode mode; int level; int savedLevelMode; int savedZombieMode;
        int expectLevelMode; int expectZombieMode;
    };
    // In the first row level 3 equals the zombie maximum, which rises to 4 while the other mode
    // keeps its 1. In the second row level 2 is below the maximum of 3 and nothing moves. The last
    // row has 7 in both modes, so raising the wrong mode's key would show.
    const Case cases[] = {
        {MapId::IceWorld, GameMode::ZombieMode, 3, 1, 3, 1, 4},
        {MapId::IceWorld, GameMode::ZombieMode, 2, 1, 3, 1, 3},
        {MapId::Dust2, GameMode::LevelMode, 5, 5, 1, 6, 1},
        {MapId::Awp, GameMode::LevelMode, 7, 9, 7, 9, 7},
        {MapId::Awp, GameMode::ZombieMode, 7, 7, 7, 7, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "map " << int(c.map) << " mode " << int(c.mode) << " level " << c.level);
        const auto& levelKey = game::ProgressKeyOf(c.map, GameMode::LevelMode);
        const auto& zombieKey = game::ProgressKeyOf(c.map, GameMode::ZombieMode);
        // Both modes are saved before the level starts, so each row is independent of what the row
        // before it left behind.
        GameData::Save(levelKey, c.savedLevelMode);
        GameData::Save(zombieKey, c.savedZombieMode);
        GameUI& ui = StartLevel(c.level, c.map, c.mode);
        KillAll(ui);
        EXPECT_TRUE(ui.levelPassed());
        EXPECT_EQ(GameData::Field(levelKey), c.expectLevelMode);
        EXPECT_EQ(GameData::Field(zombieKey), c.expectZombieMode);
        // The field in memory and the stored value are checked separately, because a raise that
        // was never saved would pass the first check alone.
        EXPECT_EQ(SavedInt(levelKey.name), c.expectLevelMode) << "written through";
        EXPECT_EQ(SavedInt(zombieKey.name), c.expectZombieMode);
    }
}

TEST_F(LevelPlay, KillsAndHeadshotsKeepTheLifetimeCountersAndReportAchievements) {
    // Starting from values other than 0 shows that the lifetime counters add to what was there: 40
    // and two kills make 42, 7 and one headshot make 8.
    GameData::KillRanking = 40;
    GameData::HeadshotRanking = 7;
    GameUI& ui = StartLevel(1);
    ui.OnHeadShot();
    ui.OnEnemyDie();
    ui.OnEnemyDie();
    EXPECT_EQ(ui._currentKillEnemyCount, 2);
    EXPECT_EQ(ui._currentHeadshotEnemyCount, 1);
    // Five enemies less two deaths. The headshot call does not lower the count by itself; the
    // death is reported separately.
    EXPECT_EQ(ui._currentEnemyCount, 3);
    EXPECT_EQ(TextOf(ui.enemyCount), "3");
    EXPECT_EQ(SavedInt("KillRanking"), 42);
    EXPECT_EQ(SavedInt("HeadshotRanking"), 8);

    // The cast is unchecked and holds only while the local implementation is the current service.
    auto& local = static_cast<OrloSDK::LocalGameServices&>(OrloSDK::GameServices::Current());
    namespace ids = OrloSDK::GPGSIds;
    EXPECT_EQ(local.Progress(ids::achievement_first_blood), 100.0);
    EXPECT_EQ(local.Progress(ids::achievement_im_not_a_newbie), 1.0);
    EXPECT_EQ(local.Progress(ids::achievement_pro_killer), 1.0);
    EXPECT_EQ(local.Progress(ids::achievement_first_headshot), 100.0);
    EXPECT_EQ(local.Progress(ids::achievement_king_of_headshot), 1.0);
}

TEST_F(LevelPlay, ALateKillIsCountedButNeitherPassesNorPaysTheLevelAgain) {
    GameData::Save(game::keys::DustPlayedMaxLevelMode, 1);
    GameUI& ui = StartLevel(1);
    KillAll(ui);
    Run(3.0);
    // Taken after the pass sequence has had time to pay, so any later change can only come from
    // the extra kill.
    const int paid = GameData::GetMoneyCount();
    EXPECT_GT(paid, 0);
    ui.OnEnemyDie();  // a soldier that fell to a rocket still in flight
    Run(3.0);
    EXPECT_EQ(ui._currentEnemyCount, 0);
    // Six kills against a quota of five: the kill counters go on, while the enemy count stops at 0
    // instead of going to -1.
    EXPECT_EQ(ui._currentKillEnemyCount, 6);
    EXPECT_EQ(GameData::GetMoneyCount(), paid);
    EXPECT_EQ(GameData::DustPlayedMaxLevelMode, 2);
    EXPECT_EQ(SavedInt("KillRanking"), 6);
}

TEST_F(LevelPlay, TheHudShowsHealthAndTheMinigunInBullets) {
    GameUI& ui = StartLevel(1);
    framework::PlayerEventHub& hub = Hub();
    hub.Health.Set(64.0f);
    hub.CurrentWeaponName.Set("5M134");
    hub.CurrentWeaponAmmoCount.Set(25);
    hub.CurrentWeaponClipCount.Set(10);
    Frame();
    // For this weapon both numbers are multiplied by four: 25 becomes 100 and 10 becomes 40.
    EXPECT_EQ(TextOf(ui.bulletCount), "100/40");
    EXPECT_FLOAT_EQ(ui.healthSlider->value(), 0.64f);

    hub.CurrentWeaponName.Set("2M16A2");
    hub.CurrentWeaponAmmoCount.Set(25);
    Frame();
    // The clip count of 10 is still the one set above, so the same values now appear without the
    // factor.
    EXPECT_EQ(TextOf(ui.bulletCount), "25/10");
}

// The banner as the player sees it: the opacity of its text in the HUD's draw list.
float BannerOpacity(const GameUI& ui) {
    // Matches the draw item by the object that owns its graphic. A banner that has no item in the
    // list and one drawn with zero alpha both read as 0, so callers need not know how it is
    // hidden.
    for (const engine::ui::DrawItem& item : engine::ui::BuildDrawList()) {
        if (&item.graphic->gameObject() == ui.headshotUi.Get()) return item.color.a;
    }
    return 0.0f;
}

TEST_F(LevelPlay, TheHeadshotBannerShowsAndIsHiddenAgainByItsOwnPresentation) {
    GameUI& ui = StartLevel(1);
    ASSERT_NE(ui.headshotUi.Get(), nullptr);
    auto* banner = ui.headshotUi->GetComponent<game::UiAutoHide>();
    ASSERT_NE(banner, nullptr);
    // Fixes the time so the steps below can be counted. The second headshot comes at 0.6 s and
    // moves the end from 1.0 to 1.6: the banner is still up at 1.2 and gone at 1.7.
    banner->visibleSeconds = 1.0f;
    // Compared again at the end, so a banner shown by changing the object tree instead of its
    // opacity fails.
    const uint64_t tree = ui.headshotUi->transform().treeVersion();
    EXPECT_FALSE(banner->shown());
    EXPECT_EQ(BannerOpacity(ui), 0.0f);

    ui.OnHeadShot();
    EXPECT_TRUE(banner->shown());
    Run(0.6);
    EXPECT_GT(BannerOpacity(ui), 0.0f);
    ui.OnHeadShot();  // a second headshot gives the banner its whole time again
    Run(0.6);
    EXPECT_TRUE(banner->shown());
    Run(0.5);
    EXPECT_FALSE(banner->shown());
    EXPECT_EQ(BannerOpacity(ui), 0.0f);
    EXPECT_EQ(ui.headshotUi->transform().treeVersion(), tree) << "the HUD kept its shape throughout";

    // A HUD hidden and shown again (pause and resume) brings back no banner.
    ui.ClickPauseBtn();
    ui.ClickPauseResumeBtn();
    Run(0.1);
    EXPECT_FALSE(banner->shown());
    EXPECT_EQ(BannerOpacity(ui), 0.0f);
}

TEST_F(LevelPlay, LowHealthShowsTheOverlayAtEachStepOfTheClockUntilHealed) {
    GameUI& ui = StartLevel(1);
    const auto beat = Clip("test_beat");
    ui.lowHealthSound = beat;
    // Exactly the threshold already counts as low; one point more, set further down, no longer
    // does.
    Hub().Health.Set(ui.lowHealthThreshold);
    Run(1.05);
    EXPECT_TRUE(Shown(ui.lowHealthUi));
    EXPECT_EQ(SoundsOf(beat), 1);
    Run(1.0);
    EXPECT_EQ(SoundsOf(beat), 2);
    Hub().Health.Set(ui.lowHealthThreshold + 1.0f);
    // Healing hides the overlay within one frame, without waiting for the next clock step, whereas
    // showing it and playing the beat happen on the steps.
    Frame();
    EXPECT_FALSE(Shown(ui.lowHealthUi));
    Run(1.0);
    EXPECT_EQ(SoundsOf(beat), 2);
}

}  // namespace
}  // namespace battletest
