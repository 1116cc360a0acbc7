// The timed reward: four countdowns back to back from the start, a claim per press in stage
// order, the labels, and a fresh start with every home scene.

#include "game/frontend/MyTimeRewards.h"

#include "sdk/SdkFixture.h"

#include "engine/platform/Localization.h"
#include "game/state/GameData.h"

namespace {

using game::MyTimeRewards;

// Checks the timed-reward panel by running the clock forward and pressing its one button. Each
// fixture test starts the SDK, makes a copy of the TimeRewards template and steps a frame before
// it reads the component's public fields. Earning and claiming are separate: time sets a canGet
// flag, while coins move on a press. timed() looks the component up through made_ on every call,
// so it follows a panel that a test replaces.
class TimeRewardsTest : public sdktest::SdkTest {
protected:
    void SetUp() override {
        Start();
        made_ = engine::Instantiate(*engine::Templates::Get("TimeRewards"));
        Frame();
    }
    MyTimeRewards& timed() { return *made_->GetComponent<MyTimeRewards>(); }
    engine::ui::PressResult PressClaim() { return engine::ui::Press("TimeRewards(Clone)/TimeRewardedUI/Panel/ClaimBtn"); }
    int Coins() { return game::GameData::GetMoneyCount(); }
    std::string Label() { return timed().claimTimeRewardsText->text(); }

    engine::Ref<engine::GameObject> made_;
};

TEST(TimeRewardsFormat, MinutesAndSecondsAlwaysTwoDigitsBelowTenMinutes) {
    EXPECT_EQ(MyTimeRewards::FormatCountdown(119), "01:59");
    EXPECT_EQ(MyTimeRewards::FormatCountdown(65), "01:05");
    EXPECT_EQ(MyTimeRewards::FormatCountdown(600), "10:00");
    EXPECT_EQ(MyTimeRewards::FormatCountdown(605), "10:05");
    EXPECT_EQ(MyTimeRewards::FormatCountdown(0), "00:00");
}

TEST_F(TimeRewardsTest, BeforeTwoMinutesNothingIsClaimableAndThePressCloses) {
    Run(100);
    EXPECT_EQ(timed().time1Text->text(), "00:20");
    timed().ShowTimeRewardedUI();
    EXPECT_EQ(Label(), engine::Localization::Get("Home.Close"));
    for (int k = 1; k <= 4; ++k) EXPECT_FALSE(timed().GetTimeNow(k)->activeSelf());
    const int before = Coins();
    // The button reports a normal press even with nothing to claim; the coins stay put and the
    // panel closes instead.
    EXPECT_EQ(PressClaim(), engine::ui::PressResult::Pressed);
    EXPECT_EQ(Coins(), before);
    EXPECT_FALSE(timed().timeRewardedUI->activeSelf());
}

TEST_F(TimeRewardsTest, StagesEndAtTwoSixTwelveAndTwentyTwoMinutesAndEachPressClaimsOne) {
    // Stages last 2, 4, 6 and 10 minutes, so they end at 120, 360, 720 and 1320 seconds. The extra
    // half second puts the clock at 360.5, just inside stage 3.
    Run(6 * 60 + 0.5);
    EXPECT_TRUE(timed().canGetTime1Reward);
    EXPECT_TRUE(timed().canGetTime2Reward);
    EXPECT_FALSE(timed().canGetTime3Reward);
    EXPECT_EQ(timed().currentTimeRewardedNum, 3);
    timed().ShowTimeRewardedUI();
    EXPECT_TRUE(timed().getTime1Now->activeSelf());
    EXPECT_EQ(Label(), engine::Localization::Get("Home.Claim"));

    const int before = Coins();
    PressClaim();
    EXPECT_EQ(Coins() - before, 199);
    EXPECT_TRUE(timed().hasGetTime1->activeSelf());
    EXPECT_TRUE(timed().getTime2Now->activeSelf());
    PressClaim();
    EXPECT_EQ(Coins() - before, 199 + 299);
    EXPECT_EQ(Label(), engine::Localization::Get("Home.Close"));

    // 960 more seconds bring the total to 1320.5, past the last end. The stage number then rests
    // at 5 with the counter at 0 and doesn't wrap to stage 1.
    Run(16 * 60);
    EXPECT_EQ(timed().currentTimeRewardedNum, 5);
    EXPECT_EQ(timed().timeCounterSeconds, 0);
    EXPECT_TRUE(timed().canGetTime3Reward && timed().canGetTime4Reward);
    PressClaim();
    PressClaim();
    // Stages 3 and 4 pay 898 between them: 1396 less the 498 already claimed.
    EXPECT_EQ(Coins() - before, 1396) << "all four stages";
    EXPECT_EQ(Label(), engine::Localization::Get("Home.Close"));
    PressClaim();
    EXPECT_EQ(Coins() - before, 1396);
    EXPECT_FALSE(timed().timeRewardedUI->activeSelf());
}

TEST_F(TimeRewardsTest, ANewHomeSceneStartsStageOneAgain) {
    Run(3 * 60);
    EXPECT_TRUE(timed().canGetTime1Reward);
    engine::Destroy(made_.Get());
    Frame();
    made_ = engine::Instantiate(*engine::Templates::Get("TimeRewards"));
    Frame();
    EXPECT_EQ(timed().currentTimeRewardedNum, 1);
    EXPECT_FALSE(timed().canGetTime1Reward);
    EXPECT_EQ(timed().timeCounterSeconds, 120);
}

}  // namespace
