// Ad removal by video: the three levels and the day fall-back, the start stamped and the time
// measured on network time (so the device clock neither stretches nor restarts a removal),
// the panel's two views and countdown, and the sealed state.

#include "sdk/removeads/MyRemoveAds.h"

#include "sdk/NetServicesFixture.h"

#include "engine/platform/Localization.h"
#include "sdk/removeads/RemoveAdsUI.h"

#include <cmath>
#include <variant>
#include <vector>

namespace sdktest {
namespace {

using OrloSDK::MyRemoveAds;
using OrloSDK::RemoveAdsUI;

// Plays runs of the app against a loopback time server and a device clock that are set apart from
// each other, and checks how long a video removal lasts and which level comes next. A test sets
// both clocks with Launch, pays out a video with Grant and reads the outcome through Open. One
// removal component serves the whole test, so a "new run" means that the network time is forgotten
// and fetched again while the sealed store keeps the start and the level. Opening the panel is
// also what ends a removal that has run out, so Open changes state as well as reading it.
class RemoveAdsTest : public NetServicesTest {
protected:
    // The server needs its time before Start, because the removal asks for network time as soon as
    // it is made. That first fetch is settled here so that it does not run into a test's own.
    void SetUp() override {
        server.SetTime(Base());
        Start();
        SettleRemovalFetch();
    }

    MyRemoveAds& removal() { return *OrloSDK::Orlo::Instance()->myRemoveAds(); }
    engine::platform::SecureStore& secure() { return engine::platform::Stores::Secure(); }
    // At counts in hours, so 3 minutes become At(0.05).
    TimePoint AtMinutes(double m) const { return At(m / 60.0); }

    /// A new run of the app: the server says `serverMinutes` (nothing: unreachable), the
    /// device clock `deviceMinutes`; the removal fetches network time as it does when made.
    void Launch(std::optional<double> serverMinutes, double deviceMinutes) {
        // Both clocks are in place before the fetch starts, since the fetch is what compares them.
        clock.Set(AtMinutes(deviceMinutes));
        SetTimeServerReachable(serverMinutes.has_value());
        if (serverMinutes) server.SetTime(AtMinutes(*serverMinutes));
        // Without this the server time of the previous run would still be known, and an
        // unreachable server would go unnoticed.
        OrloSDK::NetClock::Reset();
        // The component lives on from the previous run, so its retry count has to be put back by
        // hand.
        removal().connectrionRetries = 0;
        removal().StartSequence("IEStartGetNetDateTime", removal().IEStartGetNetDateTime());
        ASSERT_TRUE(RunUntil([this] { return !removal().IsSequenceRunning("IEStartGetNetDateTime"); }));
    }

    /// The removal video paid out.
    void Grant(const char* placement = "home_remove_ads") {
        // The payout event carries no placement. The removal learns from the host which video was
        // watched, so this is set before the event is raised.
        host.placement = placement;
        ads().OnRewardVideoCompletedEvent.Raise();
        ASSERT_TRUE(RunUntil([this] { return !removal().IsSequenceRunning("IEStartRemoveAds"); }));
    }

    // What the removal reported while the panel was open. left is in seconds.
    struct Shown {
        bool running = false;
        int level = 0;
        int left = 0;
    };
    /// Opens the panel as the remove-ads button does and closes it again.
    Shown Open() {
        removal().StartShowRemoveAdsUI();
        // Read after the panel has opened, because opening may end the removal and move the level
        // on.
        Shown s{removal().HasVideoRemovedAds(), removal().curRemoveAdsLevel, removal().removeAdsLeftTimeSeconds};
        if (RemoveAdsUI* ui = removal()._removeAdsUI.Get()) {
            EXPECT_EQ(ui->removedAdsPanel->activeSelf(), s.running);
            EXPECT_EQ(ui->removeAdsPanel->activeSelf(), !s.running);
            // The panel goes at the end of the frame run below, so the next Open starts without
            // one.
            engine::Destroy(&ui->gameObject());
        } else {
            ADD_FAILURE() << "no panel";
        }
        Frame();
        return s;
    }
};

TEST_F(RemoveAdsTest, NoRemovalIsStretchedOrRestartedByTheDeviceClock) {
    constexpr auto kOff = std::nullopt;
    struct AppRun {
        std::optional<double> server;
        double device;
    };
    // Carries no data: holding this type in the variant is the whole instruction to pay out a
    // video.
    struct Watch {};
    struct Expect {
        bool running;
        int level;
        int left = 0;  // seconds, when running
    };
    using Step = std::variant<AppRun, Watch, Expect>;
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // Times are minutes from Base. Levels A, B and C last 5, 10 and 15 minutes: a level-A start at
    // 0 seen at 3 leaves 300 - 180 = 120 s, and a level-B start at 6 seen at 9 leaves 600 - 180 =
    // 420 s. With the server at 2 and the device at 62, the server counts and 180 s are left. An
    // Expect between two videos is needed and not just a check, as it opens the panel that ends
    // the old level before the next Watch.
    const Case cases[] = {
        {"first opening offers level A", {AppRun{0, 0}, Expect{false, 1}}},
        {"level A 3 min in", {AppRun{0, 0}, Watch{}, AppRun{3, 3}, Expect{true, 1, 120}}},
        {"7 min after a level-A start offers B", {AppRun{0, 0}, Watch{}, AppRun{7, 7}, Expect{false, 2}}},
        {"3 min into level B", {AppRun{0, 0}, Watch{}, AppRun{6, 6}, Expect{false, 2}, Watch{}, AppRun{9, 9}, Expect{true, 2, 420}}},
        {"level C over offers A",
         {AppRun{0, 0}, Watch{}, AppRun{6, 6}, Expect{false, 2}, Watch{}, AppRun{17, 17}, Expect{false, 3}, Watch{},
          AppRun{33, 33}, Expect{false, 1}}},
        {"25 h after a level-B start offers A",
         {AppRun{0, 0}, Watch{}, AppRun{6, 6}, Expect{false, 2}, Watch{}, AppRun{6 + 25 * 60, 6 + 25 * 60}, Expect{false, 1}}},
        {"device clock an hour ahead", {AppRun{0, 0}, Watch{}, AppRun{2, 62}, Expect{true, 1, 180}}},
        {"device clock an hour behind", {AppRun{0, 0}, Watch{}, AppRun{2, -58}, Expect{true, 1, 180}}},
        {"device clock frozen, server time goes on", {AppRun{0, 0}, Watch{}, AppRun{6, 0}, Expect{false, 2}}},
        {"device clock a day behind at the start", {AppRun{0, -24 * 60}, Watch{}, AppRun{4, -24 * 60 + 4}, Expect{true, 1, 60}}},
        {"server unreachable, device clock right", {AppRun{0, 0}, Watch{}, AppRun{kOff, 3}, Expect{true, 1, 120}}},
        {"server unreachable, device clock moved back: not stretched",
         {AppRun{0, 0}, Watch{}, AppRun{kOff, -57}, Expect{false, 2}}},
        {"server unreachable then back", {AppRun{0, 0}, Watch{}, AppRun{kOff, 1}, AppRun{4, 4}, Expect{true, 1, 60}}},
        {"server jumps two days ahead", {AppRun{0, 0}, Watch{}, AppRun{2 * 24 * 60, 2}, Expect{false, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one app, so each begins by deleting the sealed state. The level is also
        // held in memory and is reset separately on the next line.
        for (const char* key : {"VideoRemovedAds", "RemoveAdsStartTime", "RemoveAdsLevel"}) secure().DeleteKey(key);
        removal().curRemoveAdsLevel = 1;
        int i = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(testing::Message() << "step " << i++);
            if (const auto* l = std::get_if<AppRun>(&step)) {
                Launch(l->server, l->device);
            } else if (std::holds_alternative<Watch>(step)) {
                Grant();
            } else {
                const auto& e = std::get<Expect>(step);
                const Shown shown = Open();
                EXPECT_EQ(shown.running, e.running);
                EXPECT_EQ(shown.level, e.level);
                if (e.running) {
                    // The expected values are whole minutes, so a few seconds may pass while the
                    // sequences run.
                    EXPECT_NEAR(shown.left, e.left, 3);
                }
            }
        }
    }
}

TEST_F(RemoveAdsTest, ADateThatCannotBeTheTimeMovesNoClockAndLeavesNoFirstLoginSaved) {
    auto& save = engine::platform::Stores::Save();
    // One date too early, one too late and one that is no date at all.
    for (const char* header : {"Thu, 01 Jan 1970 00:00:00 GMT", "Sat, 01 Jan 2201 00:00:00 GMT", "tomorrow"}) {
        SCOPED_TRACE(header);
        // The fetch in SetUp had a valid date. Clearing its traces makes the checks below speak
        // for this fetch alone.
        save.DeleteKey("FirstLogin");
        save.DeleteKey("DateTimeOffset");
        server.SetDateHeader(header);
        OrloSDK::NetClock::Reset();
        removal().StartSequence("IEStartGetNetDateTime", removal().IEStartGetNetDateTime());
        ASSERT_TRUE(RunUntil([this] { return !removal().IsSequenceRunning("IEStartGetNetDateTime"); }));
        EXPECT_FALSE(OrloSDK::NetClock::HasServerTime());
        EXPECT_FALSE(save.KeyExists("FirstLogin"));
        EXPECT_FALSE(save.KeyExists("DateTimeOffset"));
    }
}

TEST_F(RemoveAdsTest, TheFirstOpeningHighlightsLevelAAndStoresItSealed) {
    removal().StartShowRemoveAdsUI();
    RemoveAdsUI& ui = *removal()._removeAdsUI;
    EXPECT_EQ(ui.pointA->color, engine::Color(0, 1, 0, 1));
    EXPECT_EQ(ui.pointB->color, engine::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(ui.removeAdsTimeCText->text(), "15");
    // The default of 0, like the true in the next line, differs from the expected value, so a key
    // that was never stored fails the test.
    EXPECT_EQ(secure().GetInt("RemoveAdsLevel", 0), 1);
    EXPECT_FALSE(secure().GetBool("VideoRemovedAds", true));
    EXPECT_TRUE(engine::platform::Stores::Save().LoadBool("hasShowRemoveAdsUI"));
    ads().noAdsTimeA = 7;
    // The first panel must be gone, or the check below would find it instead of a new one.
    // AutoShowRemoveAdsUI then stays quiet because hasShowRemoveAdsUI is saved.
    engine::Destroy(&ui.gameObject());
    Frame();
    removal().AutoShowRemoveAdsUI();
    EXPECT_FALSE(removal()._removeAdsUI) << "offered once only";
}

TEST_F(RemoveAdsTest, WatchingWithThePanelOpenCountsDownAndTheEndMakesTheOwedRequest) {
    removal().StartShowRemoveAdsUI();
    RemoveAdsUI& ui = *removal()._removeAdsUI;
    host.placement = "home_remove_ads";
    // Raised directly and not through Grant, which would run past the first frame and the half
    // second that are checked here.
    ads().OnRewardVideoCompletedEvent.Raise();
    EXPECT_TRUE(removal().HasVideoRemovedAds());
    Frame();
    EXPECT_EQ(ui.removedAdsLeftTimeText->text(), engine::Localization::Get("Orlo.TimeLeft") + "05:00");
    EXPECT_FALSE(ui.removedAdsPanel->activeSelf()) << "the running view comes half a second later";
    RunFor(0.6);
    EXPECT_TRUE(ui.removedAdsPanel->activeSelf());
    ASSERT_TRUE(RunUntil([this] { return !removal().IsSequenceRunning("IEStartRemoveAds"); }));
    const auto stamped = OrloSDK::ParseRoundTrip(secure().GetString("RemoveAdsStartTime"));
    ASSERT_TRUE(stamped);
    EXPECT_LE(std::chrono::abs(*stamped - Base()), std::chrono::seconds(2)) << "stamped when the video paid";
    EXPECT_FALSE(ads().bannerNeedShow);
    EXPECT_FALSE(ads().CanShowInterstitialAd());

    ads().interstitialAdNeedRequest = true;
    // About 298 of level A's 300 seconds have gone after this run, so the removal still holds; the
    // 3 seconds below carry it past the end.
    Run(298);
    EXPECT_TRUE(removal().HasVideoRemovedAds());
    Run(3);
    EXPECT_FALSE(removal().HasVideoRemovedAds());
    EXPECT_EQ(ui.removedAdsLeftTimeText->text(), engine::Localization::Get("Orlo.TimeLeft") + "00:00");
    EXPECT_FALSE(ads().interstitialAdNeedRequest) << "the owed interstitial request is made";
}

// The same event is raised as for a removal video; only the placement differs.
TEST_F(RemoveAdsTest, AVideoForAnotherPlacementRemovesNothing) {
    Grant("MenuGetCoins");
    EXPECT_FALSE(removal().HasVideoRemovedAds());
    EXPECT_EQ(secure().GetString("RemoveAdsStartTime", ""), "");
}

TEST_F(RemoveAdsTest, ARemovalThatRanOutWhileThePanelWasClosedStaysUntilItOpens) {
    Grant();
    // Level A ended at minute 5, yet at minute 20 the removal still reports itself as running.
    // Open makes the check that ends it and moves on to level 2.
    Launch(20, 20);
    EXPECT_TRUE(removal().HasVideoRemovedAds());
    EXPECT_EQ(Open().level, 2);
    EXPECT_FALSE(removal().HasVideoRemovedAds());
}

TEST_F(RemoveAdsTest, TheCountdownWritesMinutesAndSecondsWithLeadingZeros) {
    // 299 is 4 * 60 + 59. The cases cover a padded minute, a padded second, a full minute and less
    // than a minute.
    EXPECT_EQ(RemoveAdsUI::FormatLeftTime(299), "04:59");
    EXPECT_EQ(RemoveAdsUI::FormatLeftTime(605), "10:05");
    EXPECT_EQ(RemoveAdsUI::FormatLeftTime(600), "10:00");
    EXPECT_EQ(RemoveAdsUI::FormatLeftTime(9), "00:09");
}

}  // namespace
}  // namespace sdktest
