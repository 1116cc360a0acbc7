// The first network's provider over the test ad network: price tiers, retries, the hand-over
// to the second network, the banner's rules, the initialization fallback and the inspector.

#include "sdk/SdkFixture.h"

#include "engine/core/Log.h"
#include "sdk/backends/AdBannerStrip.h"
#include "sdk/backends/AdInspectorOverlay.h"

namespace sdktest {
namespace {

// Builds the settings for the test ad network. Latencies and start-up times are zero unless a test
// passes its own first-network object, so the delays a test sees come from the provider's own
// timers. Both arguments are pasted into the JSON as they are: units is a list of members without
// outer braces and may be empty, giving "units": { }, while first must be a whole object.
std::string AdsWith(const std::string& units, const std::string& first = R"({ "initSeconds": 0 })") {
    return std::string(R"({ "firstNetwork": )") + first + R"(, "secondNetwork": { "initSeconds": 0 },
      "formats": { "banner": { "latencySeconds": 0 }, "interstitial": { "latencySeconds": 0 },
                   "rewarded": { "latencySeconds": 0, "lengthSeconds": 15 } },
      "units": { )" + units + R"( } })";
}

class MyAdmobAdsTest : public SdkTest {};

// High, Mid and All all fail here, so one request walks the full ladder. The attempts start at
// about 0, 1 and 2 seconds, and the runs below stop at 0.1, 0.9, 1.2 and 2.3 seconds to look on
// both sides of each step.
TEST_F(MyAdmobAdsTest, RewardedTiersWalkHighMidAllOneSecondApartThenHandOverForGood) {
    Start(AdsWith(R"("example-rewarded-high-0001": { "failLoad": true },
                     "example-rewarded-mid-0001": { "failLoad": true },
                     "example-rewarded-all-0001": { "failLoad": true })"));
    ads().InitServices();
    Run(0.1);
    EXPECT_TRUE(admob().hasInitAdmobAds);
    EXPECT_EQ(Loads(Network::First, GameIds::rewardedHigh), 1);
    EXPECT_EQ(Loads(Network::First, GameIds::rewardedMid), 0);
    Run(0.8);
    EXPECT_EQ(Loads(Network::First, GameIds::rewardedMid), 0) << "the retry waits 1 s";
    Run(0.3);
    EXPECT_EQ(Loads(Network::First, GameIds::rewardedMid), 1);
    EXPECT_EQ(Loads(Network::First, GameIds::rewardedAll), 0);
    Run(1.1);
    EXPECT_EQ(Loads(Network::First, GameIds::rewardedAll), 1);
    EXPECT_EQ(Loads(Network::Second, "rewardedVideo"), 1) << "after the third failure the second network loads";
    // Greater than 2 means that the counter has reached at least 3, one for each failed tier.
    // Leaving it there is how the give-up is remembered, in contrast to a successful load, which
    // puts it back to 0.
    EXPECT_GT(admob().requestRewardAdTime, 3 - 1);

    ads().RequestRewardAd();
    // Two seconds is longer than the one-second retry, so a ladder started again by this request
    // would show up as a second load of High.
    Run(2.0);
    EXPECT_EQ(Loads(Network::First, GameIds::rewardedHigh), 1) << "the first network has given rewarded videos up";
    EXPECT_EQ(Loads(Network::First, GameIds::rewardedAll), 1);
    EXPECT_TRUE(ads().HasRewardAd()) << "the second network's video is there";
}

// High fails at once and Mid loads about a second later, so 1.5 seconds is enough for the second
// step. The load sets the counter back to 0, and that is why the request made after the close
// begins at High and not at All.
TEST_F(MyAdmobAdsTest, AMidTierLoadResetsTheCounterAndTheNextCycleStartsAtHigh) {
    Start(AdsWith(R"("example-rewarded-high-0001": { "failLoad": true })"));
    ads().InitServices();
    Run(1.5);
    EXPECT_EQ(Loads(Network::First, GameIds::rewardedMid), 1);
    EXPECT_TRUE(admob().hasRewardAdLoaded);
    EXPECT_EQ(admob().requestRewardAdTime, 0);
    EXPECT_TRUE(ads().HasRewardAd());

    // The handlers write to these locals by reference, so the events must not be raised after the
    // test body has returned.
    int completions = 0, closes = 0;
    ads().OnRewardVideoCompletedEvent.Subscribe([&] { ++completions; });
    ads().OnRewardVideoClosedEvent.Subscribe([&] { ++closes; });
    ads().ShowRewardAd();
    Run(0.1);
    EXPECT_FALSE(admob().hasRewardAdLoaded) << "opening clears the flag";
    // With the 0.1 seconds before it this passes the 15-second length set in AdsWith. The first
    // network reports the completion while the video is still on screen, so completions is already
    // 1 before the close button is pressed.
    Run(15.0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(PressClose(), engine::ui::PressResult::Pressed);
    Run(0.1);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(Loads(Network::First, GameIds::rewardedHigh), 2) << "a close starts again at High";
}

// The provider's rewarded ad is replaced by a new request while the old one is being shown. The
// events of the old one must still reach the subscribers, or the player would watch to the end
// without being paid.
TEST_F(MyAdmobAdsTest, AVideoOnScreenStillPaysAndClosesWhenANewRequestReplacesIt) {
    Start(AdsWith(""));
    ads().InitServices();
    Run(0.2);
    ASSERT_TRUE(ads().HasRewardAd());
    int completions = 0, closes = 0;
    ads().OnRewardVideoCompletedEvent.Subscribe([&] { ++completions; });
    ads().OnRewardVideoClosedEvent.Subscribe([&] { ++closes; });
    ads().ShowRewardAd();
    Run(1.0);
    // Focus comes back after a long time away while the video plays: new ads are asked for.
    world.SendApplicationFocus(false);
    // The two hours pass on the clock between two focus messages, with no frame run, so the video
    // does not move on. It has played 1.0 seconds here, 1.2 after the next run and 15.2 after the
    // one that follows, just past its 15-second length.
    clock.Advance(std::chrono::hours(2));
    world.SendApplicationFocus(true);
    Run(0.2);
    EXPECT_EQ(Loads(Network::First, GameIds::rewardedHigh), 2) << "the new request went out";
    Run(14.0);
    EXPECT_EQ(completions, 1) << "the video on screen paid";
    EXPECT_EQ(PressClose(), engine::ui::PressResult::Pressed);
    Run(0.2);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(ads().HasRewardAd()) << "and the next video is there";
}

// With price tiers off there is one attempt per format: All fails, and the second network is asked
// at once, without the one-second waits. No give-up state is kept either, so the first network
// stays in use for later requests.
TEST_F(MyAdmobAdsTest, WithoutTiersTheAllUnitIsUsedAndAFailureGoesStraightToTheSecondNetwork) {
    Start(AdsWith(R"("example-rewarded-all-0001": { "failLoad": true },
                     "example-interstitial-all-0001": { "failLoad": true })"));
    // This has to be set before the first network is initialized, because initialization sends the
    // first rewarded request by itself and the choice of unit is made then. The interstitial has
    // to be asked for separately below.
    ads().usePriceLayer = false;
    // The networks only: remote configuration would put the tiers back on.
    admob().InitializeAds();
    unity().InitializeAds();
    ads().RequestInterstitialAd();
    Run(0.2);
    EXPECT_EQ(Loads(Network::First, GameIds::rewardedAll), 1);
    EXPECT_EQ(Loads(Network::First, GameIds::rewardedHigh), 0);
    EXPECT_EQ(Loads(Network::First, GameIds::interstitialAll), 1);
    EXPECT_EQ(Loads(Network::First, GameIds::interstitialHigh), 0);
    EXPECT_EQ(Loads(Network::Second, "rewardedVideo"), 1);
    EXPECT_EQ(Loads(Network::Second, "video"), 1);
    EXPECT_EQ(admob().requestRewardAdTime, 0) << "the counter is left alone without tiers";

    ads().RequestRewardAd();
    // The count of All goes from 1 to 2. With tiers, the same request after a hand-over would have
    // left it unchanged.
    Run(0.2);
    EXPECT_EQ(Loads(Network::First, GameIds::rewardedAll), 2) << "later requests go out normally";
}

// An empty id is handled differently by the two formats. An interstitial with an empty id is still
// requested and fails, which lets the ladder go on to the second network, while a rewarded ad with
// an empty id gets an object but no load.
TEST_F(MyAdmobAdsTest, InterstitialTiersWalkAndEmptyIdsFallThroughToTheSecondNetwork) {
    engine::platform::Stores::Prefs().SetInt("showPrivacy", 1);  // past the privacy gate
    Start(Options(AdsWith(""), "CNiOS"));
    ads().InitServices();
    ads().RequestInterstitialAd();
    // The three interstitial attempts begin at about 0, 1 and 2 seconds, so 2.5 seconds covers the
    // last failure and the hand-over. If the rewarded ad were loaded with its empty id as well,
    // the count of loads for "" would be above 3.
    Run(2.5);
    // No ids on this channel: all three tiers are empty ids and fail, then the second network.
    EXPECT_EQ(Loads(Network::First, ""), 3);
    EXPECT_EQ(Loads(Network::Second, "Interstitial_iOS"), 1);
    ASSERT_NE(admob().rewardedAd, nullptr) << "the rewarded object is made";
    EXPECT_FALSE(admob().hasRewardAdLoaded) << "no rewarded id: it is never loaded";
}

// bannerNeedShow is the shared wish that the provider consults when a load finishes. A load that
// arrives while it is false keeps the banner but hides it, so a later ShowBannerAd can bring it up
// without a new request.
TEST_F(MyAdmobAdsTest, ABannerLoadedWhileNotWantedIsHiddenAtOnce) {
    Start(AdsWith(""));
    ads().InitServices();
    Run(0.1);
    ads().bannerNeedShow = false;  // as a loading screen sets it
    admob().RequestBannerAd();
    Run(0.1);
    auto* strip = engine::GameObject::Find("AdBanner");
    ASSERT_EQ(strip, nullptr) << "a hidden banner's strip is not active";
    // Find does not return inactive objects, so a missing strip alone would also fit a banner that
    // was not created. The view shows that there is one, merely hidden.
    ASSERT_NE(admob().bannerView, nullptr);
    EXPECT_EQ(admob().requestBannerTime, 0);

    ads().ShowBannerAd();
    EXPECT_TRUE(ads().bannerNeedShow);
    // No frame is run between ShowBannerAd and this lookup: the loaded banner must become active
    // within the call. Hiding it at the end of the test is just as immediate.
    strip = engine::GameObject::Find("AdBanner");
    ASSERT_NE(strip, nullptr);
    const auto* bar = engine::ui::FindByPath("AdBanner/Strip");
    ASSERT_NE(bar, nullptr);
    const auto centre = engine::ui::ScreenCenter(*bar);
    ASSERT_TRUE(centre.has_value());
    EXPECT_LT(centre->y, 60.0f) << "the banner is a strip at the bottom";

    ads().HideBannerAd();
    EXPECT_EQ(engine::GameObject::Find("AdBanner"), nullptr);
}

// The banner ladder is one step shorter than the rewarded one: High, then Mid, then nothing. It
// has no hand-over after the second failure, so a later ShowBannerAd must cope with an object that
// holds no ad.
TEST_F(MyAdmobAdsTest, TwoFailedBannerLoadsMakeNoThirdRequest) {
    Start(AdsWith(R"("example-banner-high-0001": { "failLoad": true },
                     "example-banner-mid-0001": { "failLoad": true })"));
    ads().InitServices();
    Run(0.1);
    ads().ShowBannerAd();
    Run(1.0);
    EXPECT_EQ(Loads(Network::First, GameIds::bannerHigh), 1);
    EXPECT_EQ(Loads(Network::First, GameIds::bannerMid), 1);
    EXPECT_EQ(Loads(Network::First, GameIds::bannerAll), 0) << "the All banner is never requested";
    ads().ShowBannerAd();  // shows the last, unloaded banner object
    Run(1.0);
    // The two counts are added so that a new request at either tier would lift the sum above 2.
    EXPECT_EQ(Loads(Network::First, GameIds::bannerHigh) + Loads(Network::First, GameIds::bannerMid), 2);
}

// The first network needs 25 seconds to initialize, the fallback fires after 10. The runs stop at
// 9.9, 10.1, 10.2 and 25.2 seconds, on both sides of each limit.
TEST_F(MyAdmobAdsTest, WithoutInitializationTheSecondNetworkLoadsAfterTenSecondsAndTheFirstJoinsLater) {
    Start(AdsWith("", R"({ "initSeconds": 25 })"));
    ads().InitServices();
    Run(9.9);
    EXPECT_EQ(Loads(Network::Second, "video"), 0);
    EXPECT_EQ(Loads(Network::Second, "rewardedVideo"), 0);
    Run(0.2);
    EXPECT_EQ(Loads(Network::Second, "video"), 1);
    EXPECT_EQ(Loads(Network::Second, "rewardedVideo"), 1);
    EXPECT_FALSE(admob().hasInitAdmobAds);
    EXPECT_EQ(Loads(Network::First, GameIds::rewardedHigh), 0) << "rewarded requests wait for initialization";
    ads().RequestInterstitialAd();
    Run(0.1);
    EXPECT_EQ(Loads(Network::First, GameIds::interstitialHigh), 1) << "interstitial requests do not wait";

    // This brings the total to 25.2 seconds, past the 25 set above. Initialization then sends the
    // rewarded request that was held back, even though the second network has already loaded its
    // own video.
    Run(15.0);
    EXPECT_TRUE(admob().hasInitAdmobAds);
    EXPECT_EQ(Loads(Network::First, GameIds::rewardedHigh), 1) << "once initialized it requests its own video";
}

// The ten-second wait is counted in scaled time. Twenty seconds of frames at time scale 0 add
// nothing to it, so after the scale returns to 1 the full ten seconds still have to pass, hence
// 10.1.
TEST_F(MyAdmobAdsTest, TheInitializationFallbackWaitsInGameTime) {
    Start(AdsWith("", R"({ "initSeconds": -1 })"));
    ads().InitServices();
    engine::Time::SetTimeScale(0.0f);
    Run(20.0);
    EXPECT_EQ(Loads(Network::Second, "video"), 0);
    // The time scale is shared by the whole engine, so it must go back to 1 here for the timer to
    // run on.
    engine::Time::SetTimeScale(1.0f);
    Run(10.1);
    EXPECT_EQ(Loads(Network::Second, "video"), 1);
}

// No frame is run after InitServices, so the request configuration and the unit ids must be in
// place when that call returns. They have to be there before the first ad request is built from
// them.
TEST_F(MyAdmobAdsTest, TheSetUpAsksForTheAppPauseATestDeviceListAndAGameKeyword) {
    Start(AdsWith(""));
    ads().InitServices();
    const auto& client = network().first();
    EXPECT_TRUE(client.iosPauseOnBackground());
    ASSERT_EQ(client.requestConfiguration().testDeviceIds.size(), 3u);
    EXPECT_EQ(client.requestConfiguration().testDeviceIds[0], "SIMULATOR");
    EXPECT_EQ(client.requestConfiguration().tagForChildDirectedTreatment,
              OrloSDK::TagForChildDirectedTreatment::Unspecified);
    EXPECT_EQ(admob().CreateAdRequest().keywords, std::vector<std::string>{"game"});
    EXPECT_EQ(admob().rewardedAdId_Mid, GameIds::rewardedMid);
    EXPECT_EQ(admob().bannerAdId_All, GameIds::bannerAll);
}

// The inspector is an overlay object that exists as soon as OpenAdInspector returns. Closing it
// goes through its own button and takes a frame, after which both the object and the network's
// open flag must be gone.
TEST_F(MyAdmobAdsTest, TheInspectorListsEveryUnitAndReportsAFailureToOpen) {
    Start(AdsWith(""));
    ads().InitServices();
    ads().RequestInterstitialAd();
    Run(0.2);
    admob().OpenAdInspector();
    auto* inspector = engine::GameObject::Find("AdInspector");
    ASSERT_NE(inspector, nullptr);
    const auto& rows = inspector->GetComponent<OrloSDK::AdInspectorOverlay>()->rows();
    bool listsRewarded = false, listsInterstitial = false;
    for (const std::string& row : rows) {
        // The rewarded unit must show its id and its loaded state in the same row. For the
        // interstitial the id is enough, and the results are or-ed together because the order of
        // the rows does not matter.
        listsRewarded |= row.find(GameIds::rewardedHigh) != std::string::npos && row.find("loaded") != std::string::npos;
        listsInterstitial |= row.find(GameIds::interstitialHigh) != std::string::npos;
    }
    EXPECT_TRUE(listsRewarded);
    EXPECT_TRUE(listsInterstitial);
    EXPECT_EQ(engine::ui::Press("AdInspector/CloseBtn"), engine::ui::PressResult::Pressed);
    Run(0.1);
    EXPECT_EQ(engine::GameObject::Find("AdInspector"), nullptr);
    EXPECT_FALSE(network().first().inspectorOpen());
}

TEST_F(MyAdmobAdsTest, AnInspectorThatCannotOpenLogsTheError) {
    Start(AdsWith("", R"({ "initSeconds": 0, "inspectorError": "inspector disabled" })"));
    // The capture must exist before the inspector is opened, and the run below gives the network a
    // frame to report its error. The provider then passes the text from inspectorError on to the
    // log.
    engine::log::Capture log;
    admob().OpenAdInspector();
    Run(0.1);
    EXPECT_TRUE(log.Contains("Ad Inspector failed to open, error: inspector disabled"));
}

}  // namespace
}  // namespace sdktest
