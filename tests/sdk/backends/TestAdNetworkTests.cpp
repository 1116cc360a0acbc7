// The test ad network on its own: its settings file, fill by seed, latency in real time,
// full-screen overlays and their close button, and every callback on the main thread.

#include "sdk/SdkFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "sdk/common/MainThreadDispatcher.h"
#include "sdk/common/WorkerThread.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <thread>

namespace sdktest {
namespace {

using OrloSDK::TestAdFormat;
using OrloSDK::TestAdNetworkConfig;

// Settings come in layers: the built-in defaults, then the entry for the format, then the entry
// for the unit. For r1 the length of 30 comes from "rewarded", while the latency of 3 and failShow
// come from its own entry. A value that is refused leaves the layer below it in force, and parsing
// goes on with the rest.
TEST(TestAdNetworkConfigTest, UnitsOverrideTheirFormatAndBadValuesKeepTheDefaults) {
    engine::log::Capture log;
    const auto c = TestAdNetworkConfig::Parse(R"({
        "firstNetwork": { "initSeconds": -1, "inspectorError": "off" },
        "formats": { "rewarded": { "lengthSeconds": 30, "fill": 2 } },
        "units": { "r1": { "latencySeconds": 3, "failShow": true }, "p": { "format": "rewarded" },
                   "bad": { "fill": "lots", "closeAfterSeconds": 999 } } })", "ads test");
    EXPECT_EQ(c.firstNetwork.initSeconds, -1.0f);
    EXPECT_EQ(c.firstNetwork.inspectorError, "off");
    const auto r1 = c.For(TestAdFormat::Rewarded, "r1");
    EXPECT_EQ(r1.lengthSeconds, 30.0f);
    EXPECT_EQ(r1.latencySeconds, 3.0f);
    EXPECT_TRUE(r1.failShow);
    EXPECT_EQ(r1.fill, 1.0) << "a fill of 2 is out of range";
    // The unit's "lots" is no number, so it falls back to its format; the format's own 2 was
    // refused as well, which leaves the built-in 1.0.
    EXPECT_EQ(c.For(TestAdFormat::Rewarded, "bad").fill, 1.0);
    // "p" gets its format from its units entry. The two placements after it have no entry, so the
    // name has to decide: "Rewarded_iOS" gives rewarded and "video" gives interstitial.
    EXPECT_EQ(c.PlacementFormat("p"), TestAdFormat::Rewarded);
    EXPECT_EQ(c.PlacementFormat("Rewarded_iOS"), TestAdFormat::Rewarded);
    EXPECT_EQ(c.PlacementFormat("video"), TestAdFormat::Interstitial);
    // The three refused values are the format's fill of 2, and the fill "lots" and
    // closeAfterSeconds 999 of the unit "bad". An initSeconds of -1 is accepted as written, so it
    // adds no line to the log.
    EXPECT_EQ(log.Count("ads test"), 3);
    EXPECT_TRUE(log.Contains("ads test: formats.rewarded.fill = 2: out of range (0 .. 1); kept the default"));
    EXPECT_TRUE(log.Contains(R"(ads test: units.bad.fill = "lots": not a valid value; kept the default)"));
    // Text that is not JSON at all still yields a usable config holding the defaults, here
    // initSeconds 1.
    const auto defaults = TestAdNetworkConfig::Parse("{ nope", "broken");
    EXPECT_EQ(defaults.firstNetwork.initSeconds, 1.0f);
}

TEST(MainThreadDispatcherTest, WorkPostedFromAnotherThreadRunsOnlyWhenTheMainThreadDrains) {
    OrloSDK::MainThreadDispatcher dispatcher;
    OrloSDK::WorkerThread worker("test");
    std::vector<std::thread::id> ranOn;
    // The outer lambda runs on the worker and does nothing but queue the inner one. ranOn needs no
    // lock as long as the inner lambdas run in Drain on this thread, and the captured references
    // hold because both queues are emptied before the test returns.
    for (int i = 0; i < 20; ++i) worker.Post([&] { dispatcher.Post([&] { ranOn.push_back(std::this_thread::get_id()); }); });
    // Without this wait the worker could still be posting, and the pending count of 20 below would
    // depend on timing.
    worker.WaitIdle();
    EXPECT_TRUE(ranOn.empty()) << "nothing runs on the worker";
    EXPECT_EQ(dispatcher.PendingCount(), 20u);
    dispatcher.Post([&] { dispatcher.Post([&] { ranOn.push_back(std::this_thread::get_id()); }); });
    // Drain counts each item it runs: the 20 from the worker, the outer lambda posted above and
    // the inner one that it queues, so 22. The outer one records no thread id, which is why ranOn
    // holds 21.
    EXPECT_EQ(dispatcher.Drain(), 22u) << "work posted while draining runs in the same drain";
    ASSERT_EQ(ranOn.size(), 21u);
    for (const auto& id : ranOn) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_TRUE(dispatcher.IsMainThread());
}

class TestAdNetworkTest : public SdkTest {};

TEST_F(TestAdNetworkTest, EveryAdCallbackRunsOnTheMainThread) {
    Start();
    std::vector<std::thread::id> seen;
    // Notes the thread it is called on, whichever event fires. The loop at the end compares those
    // ids with the test's own thread, the one that steps the frames through Run.
    auto note = [&] { seen.push_back(std::this_thread::get_id()); };
    admob().OnAdLoadedEvent_RewardedAd.Subscribe(note);
    admob().OnAdOpeningEvent_RewardedAd.Subscribe(note);
    admob().OnUserEarnedRewardEvent.Subscribe(note);
    admob().OnAdClosedEvent_RewardedAd.Subscribe(note);
    admob().OnAdLoadedEvent_InterstitialAd.Subscribe(note);
    admob().OnAdLoadedEvent_Banner.Subscribe(note);
    ads().OnRewardVideoCompletedEvent.Subscribe(note);
    ads().InitServices();
    ads().RequestInterstitialAd();
    Run(0.1);
    ads().ShowBannerAd();
    unity().LoadRewardAd();
    ads().ShowRewardAd();
    // A rewarded video lasts 15 s by default, so 15.5 s plays it past its end and the reward
    // events fire before the close.
    Run(15.5);
    PressClose();
    Run(0.1);
    // The second viewing goes straight to unity(), past the choice that ads() makes, so that this
    // backend's callbacks are heard too.
    unity().ShowRewardAd();
    Run(15.5);
    PressClose();
    Run(0.1);
    // The lower bound keeps the loop below from passing on an empty or nearly empty list.
    EXPECT_GE(seen.size(), 9u);
    for (const auto& id : seen) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(TestAdNetworkTest, LoadsTakeTheirLatencyInRealTimeEvenWhileTheGameIsPaused) {
    Start(R"({ "firstNetwork": { "initSeconds": 0 }, "formats": { "interstitial": { "latencySeconds": 2 } } })");
    // A scale of 0 stops game time. A load timed by game time would never finish here, so reaching
    // Loaded proves that real time is counted.
    engine::Time::SetTimeScale(0.0f);
    admob().InitializeAds();
    admob().RequestInterstitialAd();
    // With no init delay the load is due at 2 s: 1.9 s falls just short of it and the further 0.2
    // s reaches 2.1 s.
    Run(1.9);
    EXPECT_FALSE(admob().HasInterstitialAd());
    ASSERT_NE(network().Unit(Network::First, GameIds::interstitialHigh), nullptr);
    EXPECT_EQ(network().Unit(Network::First, GameIds::interstitialHigh)->state, UnitState::Loading);
    Run(0.2);
    EXPECT_TRUE(admob().HasInterstitialAd());
    EXPECT_EQ(network().Unit(Network::First, GameIds::interstitialHigh)->state, UnitState::Loaded);
}

TEST_F(TestAdNetworkTest, FillFollowsTheSeedSoARunRepeats) {
    // Builds a whole new set of services with the given seed, makes 24 loads at a fill of 0.5 and
    // returns one character for each, '1' if an ad was there afterwards. Zero init time and
    // latency let a short run settle each load.
    auto fills = [&](uint64_t seed) {
        auto o = Options(R"({ "secondNetwork": { "initSeconds": 0 },
            "formats": { "rewarded": { "latencySeconds": 0, "fill": 0.5 } } })");
        o.seed = seed;
        services = std::make_unique<OrloSDK::Services>(o);
        services->EnsureRoot();
        unity().InitializeAds();
        Run(0.05);
        std::string pattern;
        for (int i = 0; i < 24; ++i) {
            unity().LoadRewardAd();
            Run(0.05);
            pattern += unity().hasRewardAdLoaded ? '1' : '0';
        }
        // The root object goes first and gets a frame to be torn down, and the services it belongs
        // to go after it. The next call can then build its own root and start its draws from the
        // seed again.
        engine::Destroy(&OrloSDK::Orlo::Instance()->gameObject());
        Frame();
        services.reset();
        return pattern;
    };
    const std::string a = fills(11);
    EXPECT_EQ(a, fills(11));
    // Both outcomes must occur: a pattern of nothing but fills, or nothing but misses, would
    // repeat under any seed and prove nothing.
    EXPECT_NE(a.find('1'), std::string::npos);
    EXPECT_NE(a.find('0'), std::string::npos);
}

TEST_F(TestAdNetworkTest, ARewardedVideoClosedBeforeItsEndEarnsNothing) {
    Start();
    ads().InitServices();
    Run(0.1);
    int earned = 0, closed = 0;
    ads().OnRewardVideoCompletedEvent.Subscribe([&] { ++earned; });
    ads().OnRewardVideoClosedEvent.Subscribe([&] { ++closed; });
    ads().ShowRewardAd();
    Run(0.1);
    OrloSDK::AdOverlay* ad = network().shownAd();
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(ad->settings().rewarded);
    // The seconds left are rounded up: about 14.9 s remain here and read as 15, and after 7 more
    // seconds about 7.9 s read as 8.
    EXPECT_EQ(ad->secondsLeft(), 15);
    Run(7.0);
    EXPECT_EQ(ad->secondsLeft(), 8);
    // The button already works with about 8 s to go, so closing early is allowed and simply costs
    // the reward: the closed event fires, the completed event does not.
    EXPECT_EQ(PressClose(), engine::ui::PressResult::Pressed);
    Run(0.1);
    EXPECT_EQ(earned, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(network().shownAd(), nullptr);
    EXPECT_TRUE(analytics().EventsNamed("my_ad_reward").empty());
}

TEST_F(TestAdNetworkTest, AnInterstitialCanOnlyBeClosedAfterItsCloseDelay) {
    Start(R"({ "firstNetwork": { "initSeconds": 0 },
        "formats": { "interstitial": { "latencySeconds": 0, "lengthSeconds": 6, "closeAfterSeconds": 3 } } })");
    admob().InitializeAds();
    admob().RequestInterstitialAd();
    Run(0.1);
    admob().ShowInterstitialAd();
    Run(0.1);
    ASSERT_NE(network().shownAd(), nullptr);
    // Only about 0.1 s of the 3 s close delay has passed, so the button is there but does not
    // react.
    EXPECT_EQ(PressClose(), engine::ui::PressResult::Inactive);
    Run(3.0);
    // At about 3.1 s the ad can be closed although its 6 s are not over; closable and finished are
    // separate states.
    EXPECT_TRUE(network().shownAd()->closable());
    EXPECT_FALSE(network().shownAd()->finished());
    EXPECT_EQ(PressClose(), engine::ui::PressResult::Pressed);
    Run(0.1);
    EXPECT_EQ(network().shownAd(), nullptr);
    EXPECT_EQ(network().Unit(Network::First, GameIds::interstitialHigh)->shows, 1);
    // The unit stays Shown after the close and does not go back to Loaded, so one load is good for
    // one showing.
    EXPECT_EQ(network().Unit(Network::First, GameIds::interstitialHigh)->state, UnitState::Shown);
}

TEST_F(TestAdNetworkTest, AFullScreenAdCoversTheGameAndAShownAdCannotBeShownAgain) {
    Start();
    admob().InitializeAds();
    admob().RequestInterstitialAd();
    Run(0.1);
    // The button gets a canvas, an image and a listener of its own, so it could be pressed if
    // nothing lay over it. Blocked then has to come from the ad.
    auto& behind = engine::ui::RectTransform::CreateObject("GameButton");
    behind.gameObject().AddComponent<engine::ui::Canvas>();
    behind.gameObject().AddComponent<engine::ui::Image>();
    int gamePresses = 0;
    behind.gameObject().AddComponent<engine::ui::Button>().onClick.Subscribe([&] { ++gamePresses; });
    admob().ShowInterstitialAd();
    // No frame runs between the show and this press: the ad has to cover the game as soon as the
    // show call returns.
    EXPECT_EQ(engine::ui::Press("GameButton"), engine::ui::PressResult::Blocked);
    EXPECT_EQ(gamePresses, 0);
    Run(5.1);
    PressClose();
    Run(0.1);
    admob().interstitialAd->Show();  // used up
    Run(0.1);
    // The null covers two things: the first ad went when it was closed, and the second Show put
    // nothing in its place.
    EXPECT_EQ(network().shownAd(), nullptr);
}

TEST_F(TestAdNetworkTest, AFullScreenAdPausesTheGameAndItGoesOnAsItWasAfterwards) {
    struct Case {
        const char* what;
        float scaleBefore;
        bool soundPausedBefore;
        float scaleSetByTheReward;  // < 0: the listener leaves the scale alone
        float scaleAfter;
    };
    const Case cases[] = {
        {"a running game", 1.0f, false, -1.0f, 1.0f},
        {"a game paused before", 0.0f, true, -1.0f, 0.0f},
        {"a game the reward resumes (a revival)", 0.0f, false, 1.0f, 1.0f},
    };
    Start();
    ads().InitServices();
    Run(0.1);
    // The one listener below reads this variable, and the loop sets it anew for each case; a
    // negative value makes the listener do nothing.
    float setByReward = -1.0f;
    ads().OnRewardVideoCompletedEvent.Subscribe([&] {
        if (setByReward >= 0.0f) engine::Time::SetTimeScale(setByReward);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Time::SetTimeScale(c.scaleBefore);
        engine::AudioListener::SetPause(c.soundPausedBefore);
        setByReward = c.scaleSetByTheReward;
        // The cases share one session, so each one needs a new ad to have loaded after the
        // previous one was closed.
        ASSERT_TRUE(ads().HasRewardAd());
        ads().ShowRewardAd();
        const double gameTime = engine::Time::time();
        Run(15.1);  // the video to its end: the reward is heard while it is still in front
        // In the revival case the listener has already set the scale to 1 by now, yet it still
        // reads 0 because the ad is in front. The 1 takes effect on closing, in place of the 0
        // from before the ad.
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_EQ(engine::Time::time(), gameTime) << "game time stood still";
        EXPECT_TRUE(engine::AudioListener::pause());
        EXPECT_EQ(PressClose(), engine::ui::PressResult::Pressed);
        Run(0.1);
        EXPECT_EQ(engine::Time::timeScale(), c.scaleAfter);
        EXPECT_EQ(engine::AudioListener::pause(), c.soundPausedBefore);
    }
    // The pause flag is static and would carry over into later tests.
    engine::AudioListener::SetPause(false);
}

TEST_F(TestAdNetworkTest, AnAdThatFailsToShowIsReportedAndRetried) {
    Start(R"({ "firstNetwork": { "initSeconds": 0 },
        "formats": { "rewarded": { "latencySeconds": 0, "failShow": true } } })");
    admob().InitializeAds();
    Run(0.1);
    // failShow does not touch loading: the ad arrives as usual, without an explicit request, and
    // fails when it is shown.
    ASSERT_TRUE(admob().hasRewardAdLoaded);
    int failures = 0;
    admob().OnAdFailedToShowEvent_Rewarded.Subscribe([&] { ++failures; });
    admob().ShowRewardedAd();
    Run(0.1);
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(admob().hasRewardAdLoaded);
    EXPECT_EQ(network().shownAd(), nullptr);
    // Together with the 0.1 s above this passes the 1 s retry wait. The count of 2 is the first
    // load plus one retry.
    Run(1.0);
    EXPECT_EQ(Loads(Network::First, GameIds::rewardedHigh), 2) << "retried after 1 s";
}

}  // namespace
}  // namespace sdktest
