// The daily calendar on network time: one reward per 20-hour period of server time, the
// streak of seven days, the reset after 40 hours, the offline label and indicator, bounded
// retries, and every form of Date header.

#include "game/frontend/MyDailyRewards.h"

#include "sdk/NetServicesFixture.h"

#include "engine/platform/HttpDate.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/state/GameData.h"

#include <cmath>
#include <vector>

namespace {

using game::MyDailyRewards;
using sdktest::NetServicesTest;

class DailyRewardsTest : public NetServicesTest {
protected:
    void SetUp() override {
        // The server's clock is set before the services start, so no request made during the start
        // can see another time.
        server.SetTime(At(0));
        Start();
        SettleRemovalFetch();
    }

    /// Makes the calendar as the home scene does and waits for its time request to end.
    MyDailyRewards& Open() {
        // The old calendar is destroyed and a frame passes before the new one is made, so two
        // never answer at once. What carries over from visit to visit is the saved preferences, as
        // after a restart of the game.
        if (calendar_) engine::Destroy(calendar_.Get());
        Frame();
        calendar_ = engine::Instantiate(*engine::Templates::Get("DailyRewards"));
        MyDailyRewards* daily = calendar_->GetComponent<MyDailyRewards>();
        // The request ends on success and on failure alike; isInitialized tells afterwards whether
        // a time was obtained.
        EXPECT_TRUE(RunUntil([daily] { return !daily->IsSequenceRunning("IServerTime"); }));
        return *daily;
    }

    /// One visit of the home scene: the server says `serverHours` (nothing: unreachable), the
    /// device clock says `deviceHours`; the player presses claim `presses` times. The coins paid.
    int Visit(std::optional<double> serverHours, double deviceHours, int presses = 1) {
        // Both clocks and the server's reachability are set before Open, because Open sends the
        // time request.
        clock.Set(At(deviceHours));
        SetTimeServerReachable(serverHours.has_value());
        if (serverHours) server.SetTime(At(*serverHours));
        MyDailyRewards& daily = Open();
        // Read after the calendar is open and compared after the presses, so the result is what
        // the claims alone paid, whatever the player owned before.
        const int before = game::GameData::GetMoneyCount();
        for (int i = 0; i < presses; ++i) daily.OnClickClaimDailyReward();
        return game::GameData::GetMoneyCount() - before;
    }

    // Gives -1 when no day has been saved, which cannot be mistaken for a day of the streak.
    int SavedDay() { return engine::platform::Stores::Prefs().GetInt("LastRewardDay", -1); }

    engine::Ref<engine::GameObject> calendar_;
};

TEST_F(DailyRewardsTest, AtMostOneRewardPerTwentyHoursOfServerTimeWhateverTheDeviceClockDoes) {
    constexpr auto kOff = std::nullopt;
    struct Step {
        std::optional<double> server;  // hours after the start; nothing: server unreachable
        double device;
        int paid;
    };
    // The steps of a case are visits in sequence that share the saved claim, so each expected
    // payment depends on the steps before it.
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // Day n pays 499 + 1000 * (n - 1): 499 on day 1, 1499 on day 2 and 6499 on day 7. A gap of 20
    // h since the last claim moves on a day, and one of 40 h starts again at day 1. In the third
    // case after the first start, the claim at 20 h is followed by one at 60 h, a gap of 40 h, so
    // 499 is paid again.
    const Case cases[] = {
        {"first start pays day 1", {{0, 0, 499}}},
        {"19 h 59 min later nothing", {{0, 0, 499}, {19 + 59 / 60.0, 19 + 59 / 60.0, 0}}},
        {"20 h later day 2", {{0, 0, 499}, {20, 20, 1499}}},
        {"40 h later the streak starts over", {{0, 0, 499}, {20, 20, 1499}, {60, 60, 499}}},
        {"device clock forward a day, server the same day", {{0, 0, 499}, {1, 25, 0}, {2, 49, 0}}},
        {"device clock back two days", {{0, 0, 499}, {20.5, -48, 1499}}},
        {"device clock frozen, server days go by", {{0, 0, 499}, {20, 0, 1499}, {40, 0, 2499}}},
        {"server time 20 h before the saved claim counts one period", {{0, 0, 499}, {-20, 0, 1499}}},
        {"server jumps a year ahead", {{0, 0, 499}, {24 * 365, 0, 499}}},
        {"server unreachable pays nothing, back again pays", {{0, 0, 499}, {kOff, 25, 0}, {25.5, 25.5, 1499}}},
        {"unreachable on the first start", {{kOff, 0, 0}, {1, 1, 499}}},
        {"unreachable with the device clock moved a day on", {{0, 0, 499}, {kOff, 24, 0}, {5, 24, 0}}},
        {"day 7 then day 1",
         {{0, 0, 499}, {20, 20, 1499}, {40, 40, 2499}, {60, 60, 3499}, {80, 80, 4499}, {100, 100, 5499},
          {120, 120, 6499}, {140, 140, 499}, {160, 160, 1499}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without these two keys the calendar is as on a first start. The coins need no reset,
        // since Visit returns a difference.
        engine::platform::Stores::Prefs().DeleteKey("LastRewardTime");
        engine::platform::Stores::Prefs().DeleteKey("LastRewardDay");
        int i = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE(testing::Message() << "visit " << i++);
            EXPECT_EQ(Visit(s.server, s.device), s.paid);
        }
    }
}

TEST_F(DailyRewardsTest, OnePressPaysOnceAndTheSavedDayFollowsTheStreak) {
    // Three presses in one visit pay day 1 once.
    EXPECT_EQ(Visit(0, 0, 3), 499);
    EXPECT_EQ(SavedDay(), 1);
    const auto saved = OrloSDK::ParseRoundTrip(engine::platform::Stores::Prefs().GetString("LastRewardTime"));
    // Stops here if the saved text could not be parsed, since the value is dereferenced next.
    ASSERT_TRUE(saved);
    // The saved time may lie up to a minute from the claim, because the seconds are cut off.
    EXPECT_LE(std::chrono::abs(*saved - At(0)), std::chrono::minutes(1)) << "claimed at server time, minute start";
    EXPECT_EQ(Visit(20, 20), 1499);
    EXPECT_EQ(SavedDay(), 2);
    EXPECT_EQ(Visit(39, 39), 0) << "19 h after day 2: still the same period";
    // The last paid claim was at 20 h, so 60 h have gone by. That is past the 40 h limit and the
    // streak is back at day 1.
    EXPECT_EQ(Visit(80, 80), 499);
    EXPECT_EQ(SavedDay(), 1);
}

TEST_F(DailyRewardsTest, EveryFormOfDateHeaderGivesTheSameDayAndGarbageOrAnImplausibleDateGivesNone) {
    struct Case {
        const char* name;
        std::string header;
        int paid;
    };
    // The claim was at 2026-12-22 08:00 UTC; each header says 20 h 30 min later.
    const std::vector<Case> cases = {
        {"IMF-fixdate", "Wed, 23 Dec 2026 04:30:00 GMT", 1499},
        {"RFC 850", "Wednesday, 23-Dec-26 04:30:00 GMT", 1499},
        {"asctime", "Wed Dec 23 04:30:00 2026", 1499},
        {"numeric zone", "Wed, 23 Dec 2026 12:30:00 +0800", 1499},
        {"garbage", "the day after tomorrow", 0},
        {"empty", "", 0},
        {"the start of the epoch", "Thu, 01 Jan 1970 00:00:00 GMT", 0},
        {"two centuries ahead", "Sat, 01 Jan 2201 00:00:00 GMT", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes the earlier claim straight into the preferences, so that each header is judged
        // against the same saved state.
        engine::platform::Stores::Prefs().SetString("LastRewardTime", "2026-12-22T08:00:00.0000000+00:00");
        engine::platform::Stores::Prefs().SetInt("LastRewardDay", 1);
        // The raw header replaces the server's own date, and must be in place before Open asks for
        // the time.
        server.SetDateHeader(c.header);
        MyDailyRewards& daily = Open();
        // A header that gives no usable time leaves the calendar uninitialized, and the press
        // below then pays nothing.
        EXPECT_EQ(daily.isInitialized, c.paid != 0);
        const int before = game::GameData::GetMoneyCount();
        daily.OnClickClaimDailyReward();
        EXPECT_EQ(game::GameData::GetMoneyCount() - before, c.paid);
        if (c.paid == 0) {
            EXPECT_EQ(SavedDay(), 1) << "an unknown time keeps the streak as it was";
        }
    }
}

TEST_F(DailyRewardsTest, ThreeRetriesThenASingleAttemptPerLaterRequest) {
    server.SetStatus(503);
    // The server may have been asked before this test began, so the requests are counted from
    // here.
    const int before = server.Requests("/");
    MyDailyRewards& daily = Open();
    EXPECT_EQ(server.Requests("/") - before, 4) << "one request and three retries";
    // The counter stays at 3 once the retries are used up, which is why the later request below
    // makes a single attempt.
    EXPECT_EQ(daily.connectrionRetries, 3);
    EXPECT_FALSE(daily.isInitialized);

    daily.StartSequence("TryShowDailyUI", daily.TryShowDailyUI());
    // Longer than the 5 s after which the wait for a time is given up.
    RunFor(6.0);
    EXPECT_EQ(server.Requests("/") - before, 5) << "a later request makes one attempt";
    EXPECT_FALSE(daily.dailyUI->activeSelf()) << "no time, no panel: it gives up after 5 s";

    // Used-up retries do not block the calendar: as soon as the server answers, one attempt is
    // enough to show the panel.
    server.SetStatus(200);
    daily.StartSequence("TryShowDailyUI", daily.TryShowDailyUI());
    ASSERT_TRUE(RunUntil([&] { return daily.dailyUI->activeSelf(); }));
    // Nothing has been claimed yet, so day 1 is on offer and its marker is shown while that of day
    // 2 is not.
    EXPECT_EQ(daily.availableRewardDay, 1);
    EXPECT_TRUE(daily.get1Now->activeSelf());
    EXPECT_FALSE(daily.get2Now->activeSelf());
    EXPECT_EQ(daily.claimBtnText->text(), engine::Localization::Get("Home.Claim"));
}

TEST_F(DailyRewardsTest, OfflineTheLabelAsksForTheInternetAndTheFirstIndicatorBlinks) {
    server.SetTime(At(0));
    MyDailyRewards& daily = Open();
    // The calendar begins with a valid time, so what follows is the loss of a connection and not a
    // failed first start.
    ASSERT_TRUE(daily.isInitialized);
    daily.ShowDailyRewardUI();
    EXPECT_EQ(daily.tipsImages[0]->color, engine::Color(0, 1, 0, 1));

    SetTimeServerReachable(false);
    // The lost network is noticed through a new request, so the panel is refreshed only after that
    // request has ended.
    daily.GetServerTime();
    ASSERT_TRUE(RunUntil([&] { return !daily.IsSequenceRunning("IServerTime"); }));
    daily.ShowDailyRewardUI();
    EXPECT_EQ(daily.claimBtnText->text(), "Internet Required");
    for (const auto& image : daily.tipsImages) EXPECT_EQ(image->color, engine::Color(1, 0, 0, 1));
    engine::GameObject& first = daily.tipsImages[0]->gameObject();
    std::vector<bool> shown;
    for (int i = 0; i < 4; ++i) {
        // Samples the indicator once per half-second phase; four samples cover two full blinks.
        Run(0.5);
        shown.push_back(first.activeSelf());
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true})) << "hidden and shown every half second";

    const int before = game::GameData::GetMoneyCount();
    // Offline the same button merely closes the panel.
    daily.OnClickClaimDailyReward();
    EXPECT_EQ(game::GameData::GetMoneyCount(), before) << "no claim without the network";
    EXPECT_FALSE(daily.dailyUI->activeSelf());

    SetTimeServerReachable(true);
    daily.GetServerTime();
    // The blinking has to end by itself once a time has arrived again, without the panel being
    // reopened.
    ASSERT_TRUE(RunUntil([&] { return !daily.IsSequenceRunning("ShowRedPointAni"); }, 200));
    EXPECT_EQ(daily.tipsImages[1]->color, engine::Color(0, 1, 0, 1)) << "green again once the network is back";
    // The blinking may stop during a hidden phase, so the first indicator has to be left visible.
    EXPECT_TRUE(first.activeSelf());
}

TEST_F(DailyRewardsTest, AClaimMarksTheDayAndClosesThePanelHalfASecondLater) {
    // A claim of day 2 exactly 20 h before the server's time: the period is over and the streak
    // still holds, so day 3 is due.
    engine::platform::Stores::Prefs().SetString("LastRewardTime", OrloSDK::FormatRoundTrip(At(-20)));
    engine::platform::Stores::Prefs().SetInt("LastRewardDay", 2);
    server.SetTime(At(0));
    MyDailyRewards& daily = Open();
    int raised = 0;
    // The handler refers to the local counter, so it is unsubscribed at the end, before the
    // counter goes out of scope.
    const auto sub = daily.OnClaimDailyRewards.Subscribe([&] { ++raised; });
    daily.ShowDailyRewardUI();
    EXPECT_TRUE(daily.hasGet1->activeSelf());
    EXPECT_TRUE(daily.hasGet2->activeSelf());
    EXPECT_FALSE(daily.hasGet3->activeSelf());
    EXPECT_TRUE(daily.get3Now->activeSelf());
    EXPECT_FALSE(ads().bannerNeedShow) << "the panel hides the banner";

    // Goes through the real button, which also tests the wiring from the template to the claim.
    EXPECT_EQ(engine::ui::Press("DailyRewards(Clone)/DailyUI/Panel/ClaimBtn"), engine::ui::PressResult::Pressed);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(daily.hasGet3->activeSelf());
    // The button disappears with the claim, while the panel stays up for a moment to show the
    // marked day.
    EXPECT_FALSE(daily.claimDailyRewardBtn->gameObject().activeSelf());
    // The two waits enclose the half second: at 0.4 s the panel is still open, at 0.6 s it is
    // closed and the banner is wanted again.
    Run(0.4);
    EXPECT_TRUE(daily.dailyUI->activeSelf());
    Run(0.2);
    EXPECT_FALSE(daily.dailyUI->activeSelf());
    EXPECT_TRUE(ads().bannerNeedShow);
    EXPECT_EQ(daily.claimBtnText->text(), engine::Localization::Get("Home.Close"));
    daily.OnClaimDailyRewards.Unsubscribe(sub);
}

}  // namespace
