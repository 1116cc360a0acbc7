// The start-up of analytics and remote configuration, and when the server's values reach the
// coordinator: a value fetched in one launch is copied in the next.

#include "sdk/LoopbackServer.h"
#include "sdk/SdkFixture.h"

#include "engine/core/Log.h"
#include "sdk/houseads/MyAds.h"

namespace sdktest {
namespace {

// Plays one or more launches of the app inside a test and checks which remote values end up in the
// ads coordinator and the house ads. Launch writes the server's JSON to a file, starts a new root
// on it and runs half a second, long enough for the fetch to end. A launch copies the values that
// were active before its own fetch, so a test that needs a server value launches twice and reads
// after the second. What an earlier launch fetched, and how many fetches were made, carries over
// between the launches of one test.
class MyFirebaseTest : public SdkTest {
protected:
    /// One launch of the app against the given server values; returns its log.
    void Launch(const std::string& serverValues, const std::string& dataFolder = {}) {
        // Destroy only takes effect at the end of a frame, so a frame is run here. With the old
        // root still alive, the new one would count as a second root and be dropped.
        if (OrloSDK::Orlo::Instance()) {
            engine::Destroy(&OrloSDK::Orlo::Instance()->gameObject());
            Frame();
        }
        services.reset();
        auto o = Options();
        o.remoteConfig = WriteFile("server.json", serverValues);
        if (!dataFolder.empty()) o.dataFolder = dataFolder;
        Start(o);
        ads().InitServices();
        Run(0.5);
    }
    OrloSDK::MyAds& houseAds() { return *OrloSDK::Orlo::Instance()->myAds(); }
};

// An empty answer still counts as a successful fetch, so the in-app defaults are copied.
TEST_F(MyFirebaseTest, AFirstLaunchWithNothingOnTheServerUsesTheInAppDefaults) {
    engine::log::Capture log;
    Launch("{}");
    EXPECT_TRUE(log.Contains("RemoteConfig configured and ready!"));
    EXPECT_TRUE(log.Contains("Fetching data..."));
    EXPECT_TRUE(log.Contains("Fetch completed successfully!"));
    EXPECT_TRUE(log.Contains("Remote data loaded and ready (last fetch time "));
    // 240 is the in-app default. A coordinator that copied nothing would still hold its
    // construction value of 300, as the offline test expects.
    EXPECT_EQ(ads().adsRateMax, 240);
    EXPECT_EQ(ads().adsRateStart, 120);
    EXPECT_EQ(ads().adsRateMin, 60);
    EXPECT_EQ(ads().rwdMulti, 2);
    EXPECT_TRUE(ads().usePriceLayer);
    EXPECT_FALSE(houseAds().showIconAd);
    EXPECT_FALSE(houseAds().showVideoAd);
    EXPECT_TRUE(analytics().collectionEnabled());
    EXPECT_EQ(analytics().UserProperty("sign_up_method"), "Google");
    EXPECT_EQ(analytics().sessionTimeout(), std::chrono::minutes(30));
    EXPECT_EQ(ads().myFirebase()->dependencyStatus, OrloSDK::DependencyStatus::Available);
}

TEST_F(MyFirebaseTest, AServerValueReachesTheCoordinatorOnTheLaunchAfterTheOneThatFetchedIt) {
    Launch(R"({"adsRate": 90, "rwdMulti": 3})");
    EXPECT_EQ(ads().adsRateStart, 120) << "this launch copied the values active before its fetch";
    EXPECT_EQ(ads().rwdMulti, 2);
    // The second launch copies what the first one fetched. Its own fetch comes too late to matter
    // here.
    Launch(R"({"adsRate": 90, "rwdMulti": 3})");
    EXPECT_EQ(ads().adsRateStart, 90);
    EXPECT_EQ(ads().rwdMulti, 3);
    EXPECT_EQ(ads().AdsRate(), 90) << "no interval saved yet, so the remote start value counts";
    engine::platform::Stores::Prefs().SetInt("adsRate", 180);
    EXPECT_EQ(ads().AdsRate(), 180) << "once saved, the remote start value no longer matters";
}

// Each launch shows the effect of the one before: the second copies the "showIconAD" answer, the
// third copies the "showIconAd" one.
TEST_F(MyFirebaseTest, OnlyTheReadSpellingOfAHouseAdKeyHasAnEffect) {
    Launch(R"({"showIconAD": true})");
    const std::string icons = ClosedLoopbackUrl() + "icons.txt";
    Launch(R"({"showIconAd": true, "iconAdConfigURL": ")" + icons + R"("})");
    EXPECT_FALSE(houseAds().showIconAd) << "\"showIconAD\" is not read";
    // Started after the second launch, so the download message can only come from the third.
    engine::log::Capture log;
    Launch("{}");
    EXPECT_TRUE(houseAds().showIconAd);
    EXPECT_EQ(houseAds().iconAdConfigURL, icons);
    EXPECT_TRUE(log.Contains("house icon configuration not downloaded")) << "it was asked for (nothing listens)";
}

TEST_F(MyFirebaseTest, AnOfflineLaunchCopiesNothing) {
    engine::log::Capture log;
    // Launch is not used here because it would write the server file. This path names a file that
    // is never made, so the fetch fails.
    auto o = Options();
    o.remoteConfig = (dataDir.Path() / "unreachable.json").string();
    Start(o);
    ads().InitServices();
    Run(0.5);
    EXPECT_TRUE(log.Contains("Fetch encountered an error."));
    EXPECT_TRUE(log.Contains("Fetch failed for unknown reason"));
    EXPECT_EQ(ads().adsRateStart, 120);
    EXPECT_EQ(ads().adsRateMax, 300) << "the construction value stays";
    EXPECT_EQ(ads().adsRateMin, 60);
}

TEST_F(MyFirebaseTest, TooManyFetchesInAnHourAreThrottled) {
    // Five fetches in a row are accepted and the sixth is refused. The refused launch copies
    // nothing, so adsRateMax reads 300 and not 240.
    for (int i = 0; i < 5; ++i) Launch("{}");
    engine::log::Capture log;
    Launch("{}");
    EXPECT_TRUE(log.Contains("Fetch encountered an error."));
    EXPECT_TRUE(log.Contains("Fetch throttled until "));
    EXPECT_EQ(ads().adsRateMax, 300);
}

TEST_F(MyFirebaseTest, WithoutItsDependenciesNothingIsSetUp) {
    engine::log::Capture log;
    // A plain file stands where the data folder should be, so the dependency check ends in
    // UnavailablePermission and the set-up stops there.
    const std::string blocked = WriteFile("not-a-folder", "x");
    Launch("{}", blocked);
    EXPECT_TRUE(log.Contains("Could not resolve all analytics dependencies: UnavailablePermission"));
    EXPECT_FALSE(log.Contains("RemoteConfig configured and ready!"));
    EXPECT_FALSE(analytics().collectionEnabled());
    EXPECT_EQ(ads().adsRateMax, 300);
    EXPECT_EQ(ads().myFirebase()->dependencyStatus, OrloSDK::DependencyStatus::UnavailablePermission);
}

TEST_F(MyFirebaseTest, AValueThatDoesNotFitIsRejectedAndTheOthersAreCopied) {
    // 99999999999 is above the 32-bit maximum of 2147483647 and "abc" is no number, which gives
    // the two integer messages; "maybe" gives the one boolean message.
    Launch(R"({"adsRate": 99999999999, "adsRateMin": "abc", "usePriceLayer": "maybe", "rwdMulti": 3})");
    // Values are checked when they are copied, so the messages belong to the second launch.
    engine::log::Capture log;
    Launch("{}");
    EXPECT_EQ(ads().adsRateStart, 120);
    EXPECT_EQ(ads().adsRateMin, 60);
    EXPECT_TRUE(ads().usePriceLayer);
    EXPECT_EQ(ads().rwdMulti, 3);
    EXPECT_EQ(log.Count("not a 32-bit integer"), 2);
    EXPECT_EQ(log.Count("not a boolean"), 1);
}

TEST_F(MyFirebaseTest, RemoteIntegersOutsideTheirFieldsLimitsKeepTheConstructionValues) {
    // Seven values lie outside their limits and noAdsTimeB alone lies inside, hence the seven "out
    // of range" messages below.
    Launch(R"({"adsRate": -5, "adsRateMax": -1, "adsRateMin": -60, "skipRwdAdValue": -15,
               "completeRwdAdValue": -60, "noAdsTimeA": -1, "rwdMulti": -7, "noAdsTimeB": 20})");
    engine::log::Capture log;
    Launch("{}");
    struct Case { const char* key; int value; };
    const Case cases[] = {{"adsRateStart", ads().adsRateStart}, {"adsRateMax", ads().adsRateMax},
                          {"adsRateMin", ads().adsRateMin}, {"skipRwdAdValue", ads().skipRwdAdValue},
                          {"completeRwdAdValue", ads().completeRwdAdValue}, {"noAdsTimeA", ads().noAdsTimeA},
                          {"rwdMulti", ads().rwdMulti}};
    // Same order as cases. The 300 for adsRateMax shows that a rejected value falls back to the
    // construction value, not to the in-app default of 240.
    const int expected[] = {120, 300, 60, 15, 60, 5, 2};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].key);
        EXPECT_EQ(cases[i].value, expected[i]);
    }
    EXPECT_EQ(ads().noAdsTimeB, 20) << "a value inside its limits is taken";
    EXPECT_EQ(log.Count("out of range"), 7);
    EXPECT_TRUE(log.Contains(R"(remote config: rwdMulti = "-7": out of range (>= 1); kept 2)"));
    EXPECT_EQ(ads().AdsRate(), 120) << "the interval keeps its cap";
}

}  // namespace
}  // namespace sdktest
