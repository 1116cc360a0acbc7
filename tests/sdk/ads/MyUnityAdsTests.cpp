// The second network's provider over the test ad network: it loads only what the first network
// hands over, and its show results decide completions and the next requests.

#include "sdk/SdkFixture.h"

#include "engine/core/Log.h"

namespace sdktest {
namespace {

// The first network fills nothing, so every format is handed over.
constexpr const char* kFirstEmpty = R"({ "firstNetwork": { "initSeconds": 0 }, "secondNetwork": { "initSeconds": 0 },
    "formats": { "banner": { "latencySeconds": 0 },
                 "interstitial": { "latencySeconds": 0, "fill": 0, "lengthSeconds": 5, "closeAfterSeconds": 0 },
                 "rewarded": { "latencySeconds": 0, "fill": 0, "lengthSeconds": 15 } },
    "units": { "video": { "fill": 1 }, "rewardedVideo": { "fill": 1 } } })";

// HandOver brings a test to the point where the second network holds both formats. Tests that need
// another network set-up or channel call Start themselves.
class MyUnityAdsTest : public SdkTest {
protected:
    // Formats have fill 0 and the two second-network units have fill 1, and the unit's entry wins
    // over its format. The rewarded ladder starts with initialization, but the interstitial one
    // must be asked for. On return both placements are loaded and the first network has given
    // rewarded videos up.
    void HandOver() {
        Start(kFirstEmpty);
        ads().InitServices();
        ads().RequestInterstitialAd();
        Run(2.5);  // three tiers a second apart, then the second network
    }
};

TEST_F(MyUnityAdsTest, AFormatHandedOverIsLoadedAndOffered) {
    HandOver();
    EXPECT_EQ(unity().gameId, "example-second-game-gp-0001");
    EXPECT_EQ(unity()._rewardedAdUnitId, "rewardedVideo");
    EXPECT_EQ(unity()._interstitialAdUnitId, "video");
    EXPECT_TRUE(unity().testMode) << "as set in the root's template";
    EXPECT_TRUE(network().second().testMode());
    EXPECT_TRUE(unity().hasRewardAdLoaded);
    EXPECT_TRUE(unity().hasInterstitialAdLoaded);
    // The first network holds no video, so the true answer from HasRewardAd just below can come
    // from the second network alone.
    EXPECT_FALSE(admob().HasRewardedAd());
    EXPECT_TRUE(ads().HasRewardAd());
}

// The two networks pay at different moments. Here the completion arrives with the close, so after
// 15.2 of 15 seconds the count is still 0 and becomes 1 once the button is pressed.
TEST_F(MyUnityAdsTest, ACompletedVideoPaysOnceAndAsksTheFirstNetworkForTheNext) {
    HandOver();
    int completions = 0;
    ads().OnRewardVideoCompletedEvent.Subscribe([&] { ++completions; });
    const int firstLoads = Loads(Network::First, GameIds::rewardedHigh);
    ads().ShowRewardAd();
    Run(15.2);
    EXPECT_EQ(completions, 0) << "the second network pays when the video is closed after its end";
    EXPECT_EQ(PressClose(), engine::ui::PressResult::Pressed);
    Run(0.1);
    EXPECT_EQ(completions, 1);
    // A completed video raises the rate from 120 to 180; the skipped one in a later test leaves it
    // at 120.
    EXPECT_EQ(ads().AdsRate(), 180);
    EXPECT_EQ(Loads(Network::First, GameIds::rewardedHigh), firstLoads) << "the first network gave rewarded up";
    EXPECT_EQ(admob().requestRewardAdTime, 4) << "its request counter moved on, no load was made";
    EXPECT_FALSE(unity().hasRewardAdLoaded) << "a shown placement is used up";
    EXPECT_FALSE(ads().HasRewardAd()) << "no video is offered that could not play";
}

// The loaded flag drops when a show really starts, and comes back with the next successful load. A
// show that is refused because another ad is in front does not use up its placement, so its flag
// must stay up.
TEST_F(MyUnityAdsTest, AShownPlacementCountsAsLoadedOnlyOnceItHasLoadedAgain) {
    HandOver();
    ads().ShowRewardAd();
    Run(0.1);
    EXPECT_FALSE(unity().hasRewardAdLoaded) << "the show started";
    EXPECT_FALSE(ads().HasRewardAd());
    unity().ShowInterstitialAd();  // refused: the video is in front
    Run(0.1);
    EXPECT_TRUE(unity().hasInterstitialAdLoaded) << "a placement refused for another ad on screen is still there";
    // Together with the two short runs before it this makes 15.2 seconds, past the 15-second
    // length, so the video can be closed as completed.
    Run(15.0);
    EXPECT_EQ(PressClose(), engine::ui::PressResult::Pressed);
    Run(0.1);
    ads().ShowRewardAd();  // nothing is loaded: no show is even tried
    Run(0.1);
    EXPECT_EQ(engine::GameObject::Find("AdOverlay"), nullptr);
    // The test loads the placement itself. After the close the request goes to the first network,
    // which has given rewarded videos up, and no second hand-over follows.
    unity().LoadRewardAd();
    Run(0.1);
    EXPECT_TRUE(ads().HasRewardAd());
    ads().ShowRewardAd();
    Run(0.1);
    EXPECT_NE(engine::GameObject::Find("AdOverlay"), nullptr) << "a video loaded again plays";
}

// Closing after 5 of 15 seconds gives a skipped result. The reward, the rate, the request counter
// and the analytics event all hang on the completed result, so each of them must stay as it was.
TEST_F(MyUnityAdsTest, ASkippedVideoPaysNothingAndAsksForNothing) {
    HandOver();
    int completions = 0;
    ads().OnRewardVideoCompletedEvent.Subscribe([&] { ++completions; });
    const int counter = admob().requestRewardAdTime;
    ads().ShowRewardAd();
    Run(5.0);
    EXPECT_EQ(PressClose(), engine::ui::PressResult::Pressed);
    Run(0.1);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(ads().AdsRate(), 120);
    EXPECT_EQ(admob().requestRewardAdTime, counter);
    EXPECT_TRUE(analytics().EventsNamed("my_ad_reward").empty());
}

// closeAfterSeconds is 0, so the close button works from the start and the moment of the press
// decides the result: 1.0 of 5 seconds is a skip, 5.1 is a completion.
TEST_F(MyUnityAdsTest, OnlyACompletedInterstitialStartsTheTimedRequest) {
    HandOver();
    unity().ShowInterstitialAd();
    Run(1.0);
    EXPECT_EQ(PressClose(), engine::ui::PressResult::Pressed);  // skipped
    Run(20.0);
    EXPECT_FALSE(unity().IsSequenceRunning("WaitRequestInterstitialAd"));

    // The skipped show has used the placement up, so it must be loaded again before it can be
    // shown a second time.
    unity().LoadInterstitialAd();
    Run(0.1);
    unity().ShowInterstitialAd();
    Run(5.1);
    EXPECT_EQ(PressClose(), engine::ui::PressResult::Pressed);  // completed
    Run(0.1);
    EXPECT_TRUE(unity().IsSequenceRunning("WaitRequestInterstitialAd"));
}

// The reports are handed straight to the provider. It compares the placement's name with its own
// two ids, and a name that matches neither must not raise a flag.
TEST_F(MyUnityAdsTest, ALoadReportForAnotherPlacementChangesNothing) {
    Start();
    unity().InitializeAds();
    unity().OnPlacementLoaded("someOtherPlacement");
    EXPECT_FALSE(unity().hasRewardAdLoaded);
    EXPECT_FALSE(unity().hasInterstitialAdLoaded);
    unity().OnPlacementFailedToLoad("someOtherPlacement", OrloSDK::PlacementLoadError::NoFill, "none");
    EXPECT_FALSE(unity().hasRewardAdLoaded);
}

TEST_F(MyUnityAdsTest, AFailedShowTurnsTheRequestBackToTheFirstNetwork) {
    Start(R"({ "firstNetwork": { "initSeconds": 0 }, "secondNetwork": { "initSeconds": 0 },
        "formats": { "rewarded": { "latencySeconds": 0 }, "interstitial": { "latencySeconds": 0 } },
        "units": { "video": { "failShow": true } } })");
    ads().InitServices();
    Run(0.1);
    // Both networks can fill here, so nothing is handed over and the second network has to be told
    // to load. Just its show is set to fail, not its load.
    unity().LoadInterstitialAd();
    Run(0.1);
    ASSERT_TRUE(unity().hasInterstitialAdLoaded);
    engine::log::Capture log;
    const int before = Loads(Network::First, GameIds::interstitialHigh);
    unity().ShowInterstitialAd();
    Run(0.1);
    EXPECT_TRUE(log.Contains("=====Error showing Ad Unit video: VIDEO_PLAYER_ERROR - "));
    // The failed show leads to one new interstitial request at the first network's High tier,
    // counted against the number taken just before the show.
    EXPECT_EQ(Loads(Network::First, GameIds::interstitialHigh), before + 1);
    EXPECT_FALSE(unity().hasInterstitialAdLoaded) << "a placement that failed to show is not offered again";
}

// On this channel the game id is empty. Initialization reports an error, and later loads must
// still be answered with a failure, so that no flag stays up for an ad that cannot be shown.
TEST_F(MyUnityAdsTest, WithoutAGameIdInitializationFailsAndLoadsFailWithTheFlagsDown) {
    engine::platform::Stores::Prefs().SetInt("showPrivacy", 1);
    // Made before Start so that the initialization error is caught along with the later load
    // errors.
    engine::log::Capture log;
    Start(Options(kInstantAds, "TapTap"));
    ads().InitServices();
    Run(0.1);
    EXPECT_TRUE(log.Contains("INVALID_ARGUMENT - the game id is empty"));
    unity().LoadRewardAd();
    unity().LoadInterstitialAd();
    Run(0.1);
    // The gap between "Unit" and the colon is the placement's name, which is empty on this channel
    // too.
    EXPECT_TRUE(log.Contains("=====Error loading Ad Unit : INITIALIZE_FAILED - "));
    EXPECT_FALSE(unity().hasRewardAdLoaded);
    EXPECT_FALSE(unity().hasInterstitialAdLoaded);
}

}  // namespace
}  // namespace sdktest
