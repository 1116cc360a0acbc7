// The ad coordinator over both providers and the test ad network: when interstitials may be
// shown, how rewarded videos move the interval, the banner's rules, focus handling and the
// "no video" notice.

#include "sdk/SdkFixture.h"

#include "engine/platform/Stores.h"

#include <cstdint>
#include <limits>

namespace sdktest {
namespace {

// Drives the ad coordinator with stepped frames and a fake clock, then checks what it allows, what
// it saves and which loads the test network counted. A test that calls only Start has the services
// root that ads() needs, with the interval still under its built-in limits. StartServices goes on
// to InitServices, after which ads load and the remote maximum applies. Two waits shape most
// interstitial scenarios: the timed request goes out 90 s after initialization, and the first
// interval ends at 120 s. A wait in Run steps game time and wall time together, while
// clock.Advance moves the wall clock alone.
class AdsTest : public SdkTest {
protected:
    /// Starts the SDK and its services and lets the first frames pass.
    void StartServices(const std::string& adsJson = kInstantAds) {
        Start(adsJson);
        ads().InitServices();
        // Six frames, enough for ads without latency to answer. They count towards later waits, so
        // Run(95.0) after this helper ends at 95.1 s.
        Run(0.1);
    }
    // The fallback -1 lies outside the interval's limits, so it can only mean that nothing was
    // saved under the key.
    int SavedRate() { return engine::platform::Stores::Prefs().GetInt("adsRate", -1); }
};

// A completion adds 60 s up to 300, and a skip takes off 15 s down to 60.
TEST_F(AdsTest, CompletedVideosLengthenTheIntervalInStepsUpToItsMaximum) {
    Start();
    Run(0.1);
    EXPECT_EQ(ads().AdsRate(), 120);
    // 120 + 60 = 180, then 240 and 300; the last two steps would pass the maximum and stay at it.
    const int expected[] = {180, 240, 300, 300, 300};
    for (int step : expected) {
        ads().OnRewardVideoCompletedEvent.Raise();
        EXPECT_EQ(ads().AdsRate(), step);
        EXPECT_EQ(SavedRate(), step) << "the interval is written at once";
    }
    ads().OnRewardVideoSkipped();
    EXPECT_EQ(ads().AdsRate(), 285);
    // From 285, fifteen skips reach 60 exactly; the other five would go below it if the lower
    // limit did not hold.
    for (int i = 0; i < 20; ++i) ads().OnRewardVideoSkipped();
    EXPECT_EQ(ads().AdsRate(), 60) << "and no lower than the minimum";
}

TEST_F(AdsTest, OnceRemoteValuesAreInTheirMaximumBoundsTheInterval) {
    Start();
    Run(0.1);
    for (int i = 0; i < 5; ++i) ads().OnRewardVideoCompletedEvent.Raise();
    EXPECT_EQ(ads().AdsRate(), 300);
    // The remote values arrive only in the frames after this call, so the 300 reached above was
    // still allowed by the built-in maximum.
    ads().InitServices();
    Run(0.5);
    EXPECT_EQ(ads().adsRateMax, 240) << "the in-app default of the remote value";
    // Adding a step to an interval already above the new maximum brings it down: the result is cut
    // to 240.
    ads().OnRewardVideoCompletedEvent.Raise();
    EXPECT_EQ(ads().AdsRate(), 240);
}

// The bad value must be stored before the SDK starts. The fixture opens the stores in its
// constructor, so this can be done ahead of StartServices.
TEST_F(AdsTest, ASavedIntervalOutsideItsLimitsIsNotTrustedAndTheCapHolds) {
    // Left behind by a server that once sent a negative interval.
    engine::platform::Stores::Prefs().SetInt("adsRate", -100);
    StartServices();
    EXPECT_EQ(ads().AdsRate(), 120);
    Run(95.0);
    // With an ad known to be loaded, the refusal on the next line can come only from the interval
    // and not from a missing ad.
    ASSERT_TRUE(admob().HasInterstitialAd());
    EXPECT_FALSE(ads().CanShowInterstitialAd()) << "95 s after start";
    Run(25.0);
    EXPECT_TRUE(ads().CanShowInterstitialAd()) << "120 s after start";
}

TEST_F(AdsTest, TheIntervalNeverWrapsRoundNearTheIntegerLimit) {
    Start();
    Run(0.1);
    constexpr int kLargest = std::numeric_limits<int32_t>::max();
    ads().adsRateStart = kLargest;  // remote "adsRate" = 2147483647 is inside its limits
    ads().adsRateMax = kLargest;
    // A step of 60 on top of the largest 32-bit value would overflow; the sum has to stop at the
    // maximum instead.
    ads().OnRewardVideoCompletedEvent.Raise();
    EXPECT_EQ(ads().AdsRate(), kLargest);
    EXPECT_FALSE(ads().CanShowInterstitialAd());
    ads().adsRateMax = 240;
    ads().OnRewardVideoCompletedEvent.Raise();
    EXPECT_EQ(ads().AdsRate(), 240);
}

TEST_F(AdsTest, NoInterstitialInTheFirstIntervalNorInTheIntervalAfterOneWasShown) {
    StartServices();
    Run(95.0);  // the timed request went out 90 s after initialization
    EXPECT_TRUE(admob().HasInterstitialAd());
    EXPECT_FALSE(ads().CanShowInterstitialAd()) << "95 s after start";
    Run(25.0);
    EXPECT_TRUE(ads().CanShowInterstitialAd()) << "120 s after start";

    ads().ShowInterstitialAd();
    Run(0.1);
    ASSERT_NE(network().shownAd(), nullptr);
    // The ad's close button needs closeAfterSeconds, 5 s in kInstantAds, before a press on it
    // counts.
    Run(5.0);
    EXPECT_EQ(PressClose(), engine::ui::PressResult::Pressed);
    Run(100.0);  // the next timed request is 90 s after the close
    EXPECT_TRUE(admob().HasInterstitialAd());
    EXPECT_FALSE(ads().CanShowInterstitialAd()) << "105 s after the last one";
    // The interval runs from the showing, not from the close: 0.1 + 5 + 100 + 15.5 = 120.6 s,
    // whereas only 115.5 s have passed since the close.
    Run(15.5);
    EXPECT_TRUE(ads().CanShowInterstitialAd());
}

TEST_F(AdsTest, ACompletedVideoHoldsInterstitialsBackForThirtySecondsOfGameTime) {
    StartServices();
    ads().adsRateMax = 120;  // keeps the interval where it is, so only the hold-off matters
    Run(121.0);
    ASSERT_TRUE(ads().CanShowInterstitialAd());

    ads().OnRewardVideoCompletedEvent.Raise();
    EXPECT_FALSE(ads().CanShowInterstitialAd());
    // Frames and the wall clock still advance at time scale 0, so a hold-off measured by either
    // would wrongly run out here.
    engine::Time::SetTimeScale(0.0f);
    Run(60.0);
    EXPECT_FALSE(ads().CanShowInterstitialAd()) << "game time stood still";
    engine::Time::SetTimeScale(1.0f);
    Run(29.8);
    EXPECT_FALSE(ads().CanShowInterstitialAd());
    Run(0.3);
    EXPECT_TRUE(ads().CanShowInterstitialAd());
}

TEST_F(AdsTest, ASecondVideoInsideTheHoldOffStartsItsThirtySecondsAgain) {
    StartServices();
    ads().adsRateMax = 120;
    Run(121.0);
    ads().OnRewardVideoCompletedEvent.Raise();
    Run(20.0);
    ads().OnRewardVideoCompletedEvent.Raise();
    Run(20.0);
    // Had the first video's hold-off kept running, it would have set the flag 10 s ago.
    EXPECT_FALSE(ads().interstitialAdNeedShow) << "40 s after the first, 20 s after the second";
    Run(10.2);
    EXPECT_TRUE(ads().interstitialAdNeedShow);
}

TEST_F(AdsTest, AnEligibleBreakShowsTheSecondNetworksInterstitialWhenOnlyItHasOne) {
    // The interstitial format fails for every unit except "video", whose own setting overrides it,
    // so the first network's tiers all come back empty.
    StartServices(R"({ "firstNetwork": { "initSeconds": 0 }, "secondNetwork": { "initSeconds": 0 },
        "formats": { "interstitial": { "latencySeconds": 0, "failLoad": true, "lengthSeconds": 5, "closeAfterSeconds": 5 },
                     "rewarded": { "latencySeconds": 0 } },
        "units": { "video": { "failLoad": false } } })");
    Run(94.0);  // the timed request, then three failed tiers a second apart
    EXPECT_FALSE(admob().HasInterstitialAd());
    EXPECT_TRUE(unity().hasInterstitialAdLoaded);
    Run(30.0);
    ASSERT_TRUE(ads().CanShowInterstitialAd());
    ads().ShowInterstitialAd();
    Run(0.1);
    // Stops the test on null, since the next lines read through the pointer.
    ASSERT_NE(network().shownAd(), nullptr);
    EXPECT_EQ(network().shownAd()->settings().network, "second");
    EXPECT_EQ(network().shownAd()->settings().unitId, "video");
    EXPECT_FALSE(ads().CanShowInterstitialAd()) << "the interval starts again";
}

TEST_F(AdsTest, WhileAdsAreRemovedByVideoNothingShowsAndTheTimedRequestIsOwed) {
    StartServices();
    engine::platform::Stores::Secure().SetBool("VideoRemovedAds", true);
    Run(125.0);
    EXPECT_TRUE(ads().interstitialAdNeedRequest) << "the request fell due and is owed";
    EXPECT_EQ(Loads(Network::First, GameIds::interstitialHigh), 0);
    EXPECT_FALSE(ads().CanShowInterstitialAd());

    // Cleared by hand so that the check below can tell an ignored request from one that was noted
    // for later.
    ads().bannerNeedShow = false;
    ads().ShowBannerAd();
    EXPECT_FALSE(ads().bannerNeedShow) << "the banner request is ignored";
    EXPECT_EQ(admob().bannerView, nullptr);
}

TEST_F(AdsTest, AdsRemovedForGoodStopInterstitialsAndTheBanner) {
    StartServices();
    host.adsRemoved = true;
    // Long enough to pass both the 90 s request and the 120 s interval, so neither is what holds
    // the ads back.
    Run(125.0);
    EXPECT_EQ(Loads(Network::First, GameIds::interstitialHigh), 0);
    EXPECT_FALSE(ads().CanShowInterstitialAd());
    ads().ShowBannerAd();
    EXPECT_EQ(admob().bannerView, nullptr);
}

TEST_F(AdsTest, ShowingARewardedVideoWithNothingLoadedRaisesNothing) {
    StartServices(R"({ "firstNetwork": { "initSeconds": -1 }, "secondNetwork": { "initSeconds": 0 } })");
    int completions = 0;
    ads().OnRewardVideoCompletedEvent.Subscribe([&] { ++completions; });
    EXPECT_FALSE(ads().HasRewardAd());
    ads().ShowRewardAd();
    Run(20.0);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(network().shownAd(), nullptr);
    // Still the fallback value: no step was saved, and starting the services does not write the
    // interval either.
    EXPECT_EQ(SavedRate(), -1) << "the interval is not touched";
}

TEST_F(AdsTest, ReturningAfterAnHourAsksForNewAdsAndNotBefore) {
    StartServices();
    const int rewarded = Loads(Network::First, GameIds::rewardedHigh);
    const int interstitials = Loads(Network::First, GameIds::interstitialHigh);

    world.SendApplicationFocus(true);  // no focus loss saved yet: nothing
    Run(0.1);
    EXPECT_EQ(Loads(Network::First, GameIds::rewardedHigh), rewarded);

    world.SendApplicationFocus(false);
    // Only the wall clock moves. No frames run, so the 90 s game timer cannot add an interstitial
    // load of its own.
    clock.Advance(std::chrono::minutes(59));
    world.SendApplicationFocus(true);
    Run(0.1);
    EXPECT_EQ(Loads(Network::First, GameIds::rewardedHigh), rewarded) << "59 minutes";
    EXPECT_EQ(Loads(Network::First, GameIds::interstitialHigh), interstitials);

    world.SendApplicationFocus(false);
    // Exactly one hour, which already counts as long enough.
    clock.Advance(std::chrono::minutes(60));
    world.SendApplicationFocus(true);
    Run(0.1);
    EXPECT_EQ(Loads(Network::First, GameIds::rewardedHigh), rewarded + 1) << "60 minutes";
    EXPECT_EQ(Loads(Network::First, GameIds::interstitialHigh), interstitials + 1);
}

TEST_F(AdsTest, TheNoVideoNoticeShowsUnderTheRootForOneSecond) {
    StartServices();
    ads().ShowVideoNotReadyUI();
    // Searches the direct children afresh on each call, so no pointer to a notice is kept after it
    // is destroyed.
    auto childNamed = [&](const char* name) {
        for (engine::Transform* c : ads().transform().children()) {
            if (c->gameObject().name() == name) return true;
        }
        return false;
    };
    EXPECT_TRUE(childNamed("VideoNotReadyUI(Clone)"));
    Run(0.9);
    EXPECT_TRUE(childNamed("VideoNotReadyUI(Clone)"));
    Run(0.2);
    EXPECT_FALSE(childNamed("VideoNotReadyUI(Clone)"));
}

TEST_F(AdsTest, EveryListenerHearsACompletionAndReadsThePlacement) {
    StartServices();
    std::vector<std::string> heard;
    ads().OnRewardVideoCompletedEvent.Subscribe([&] {
        if (host.placement == "MenuGetCoins") heard.push_back("home menu");
    });
    ads().OnRewardVideoCompletedEvent.Subscribe([&] {
        if (host.placement == "home_remove_ads") heard.push_back("ad removal");
    });
    host.placement = "MenuGetCoins";
    ads().ShowRewardAd();
    Run(15.5);
    // Switched before the close on purpose: the first completion was raised when the 15 s video
    // ended, so it must have read the old placement.
    host.placement = "home_remove_ads";
    EXPECT_EQ(PressClose(), engine::ui::PressResult::Pressed);
    // Gives the next rewarded video time to load after the close; otherwise the second showing
    // would have nothing to play.
    Run(0.5);
    ads().ShowRewardAd();
    Run(15.5);
    EXPECT_EQ(heard, (std::vector<std::string>{"home menu", "ad removal"}));
}

TEST_F(AdsTest, ServicesStartOncePerProcess) {
    StartServices();
    ads().InitServices();
    Run(0.2);
    // A repeated start would request this unit again and make the count 2.
    EXPECT_EQ(Loads(Network::First, GameIds::rewardedHigh), 1);
    EXPECT_TRUE(ads().hasInitServices);
}

}  // namespace
}  // namespace sdktest
