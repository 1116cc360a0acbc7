// The autoplay run in a real battle scene with the services SDK: at the player's death it
// declines the revival video and goes through the game-over panels to one level_end line; with
// watchAds it takes the revival video, watches it to its end, fights on, and after the second
// death takes the coins video. The player's deaths are dealt by the test (the damage a
// soldier's bullets would do), so that the panels' flow is what is checked.

#include "AutoplayFixture.h"

namespace {

using autoplaytest::AutoplayRun;
using game::GameData;
using game::bot::Autoplay;
using game::bot::LevelReport;

TEST_F(AutoplayRun, DeclinesTheRevivalVideoAtADeathAndEndsWithTheGameOverLine) {
    Start(1, false);
    RunUntil(5.0, [] { return false; });
    ASSERT_FALSE(Autoplay::Finished());
    ASSERT_TRUE(services->EnsureRoot()->ads()->HasRewardAd()) << "the revival is only offered with a video ready";
    KillPlayer();
    ASSERT_TRUE(RunUntil(30.0, [] { return Autoplay::Finished(); }));
    EXPECT_EQ(Autoplay::ExitStatus(), 0);
    EXPECT_EQ(adsShown, 0) << "no video was asked for";
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(Autoplay::Reports().size(), 1u);
    const LevelReport& r = Autoplay::Reports()[0];
    EXPECT_EQ(r.result, LevelReport::Result::GameOver);
    EXPECT_EQ(r.reason, LevelReport::Reason::Death);
    EXPECT_EQ(r.level, 1);
    EXPECT_EQ(r.coins, 0);
    EXPECT_EQ(r.balance, GameData::GetMoneyCount());
    EXPECT_GT(r.timeLeft, 0);
    EXPECT_EQ(lines[0], r.ToJson());
}

TEST_F(AutoplayRun, WithWatchAdsTakesTheRevivalVideoToItsEndFightsOnAndThenTakesTheCoinsVideo) {
    Start(1, true);
    RunUntil(5.0, [] { return false; });
    ASSERT_FALSE(Autoplay::Finished());
    KillPlayer();
    // The continue offer, the video watched to its end and closed, the player back on its feet.
    ASSERT_TRUE(RunUntil(20.0, [this] { return adsShown == 1 && !services->adNetwork().shownAd() && HudShown(); }));
    EXPECT_GE(lastAdSeconds, 2.0f - 0.05f) << "the video was closed only once it had run to its end";
    EXPECT_FLOAT_EQ(Health(), 100.0f);
    EXPECT_FALSE(Autoplay::Finished());
    EXPECT_TRUE(lines.empty());
    RunUntil(2.0, [] { return false; });

    // A second death is final; the game-over panel's coins video is watched too.
    KillPlayer();
    ASSERT_TRUE(RunUntil(40.0, [] { return Autoplay::Finished(); }));
    EXPECT_EQ(Autoplay::ExitStatus(), 0);
    EXPECT_EQ(adsShown, 2);
    EXPECT_GE(lastAdSeconds, 2.0f - 0.05f);
    ASSERT_EQ(Autoplay::Reports().size(), 1u);
    const LevelReport& r = Autoplay::Reports()[0];
    EXPECT_EQ(r.result, LevelReport::Result::GameOver);
    EXPECT_EQ(r.reason, LevelReport::Reason::Death);
    EXPECT_EQ(r.coins, game::GameUI::kGameOverVideoCoins);
    EXPECT_EQ(r.balance, GameData::GetMoneyCount());
}

}  // namespace
