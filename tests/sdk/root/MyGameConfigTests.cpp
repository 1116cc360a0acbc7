// The per-app build configuration: the game's row by channel, apps not in the table, and a
// table file with bad members.

#include "sdk/LoopbackServer.h"
#include "sdk/SdkFixture.h"

#include "engine/core/Log.h"
#include "sdk/root/BuildConfig.h"
#include "sdk/root/MyAdIds.h"
#include "sdk/common/MyTools.h"
#include "sdk/root/MyGameConfig.h"
#include "sdk/root/Orlo.h"

namespace sdktest {
namespace {

using OrloSDK::BuildConfig;
using OrloSDK::Channel;
using OrloSDK::MyAdIds;
using OrloSDK::MyGameConfig;

// Installs a build configuration and checks what the static accessors for store pages, texts, ad
// ids and the connectivity probe make of it. The accessors take no configuration and read the
// installed one, so installing has to come before reading. App id and channel together select the
// values. The parsing test is the exception and looks directly at the returned object.
class MyGameConfigTest : public ::testing::Test {
protected:
    // Loads the table afresh, sets the app and channel, and replaces the whole installed
    // configuration. It does not check that the app has a row, which the test for unknown apps
    // relies on.
    static void Use(std::string appId, Channel channel) {
        BuildConfig c = BuildConfig::LoadFile(testsupport::ContentDir() / "config/orlo_apps.json");
        c.appId = std::move(appId);
        c.channel = channel;
        BuildConfig::Install(std::move(c));
    }
    // The installed configuration outlives the test object, so an empty one is put back to keep it
    // from reaching the next test.
    void TearDown() override { BuildConfig::Install({}); }
};

TEST_F(MyGameConfigTest, TheGamesRowFollowsTheChannel) {
    struct Case {
        Channel channel;
        bool storePage;
        const char* shareText;
        bool firstNetworkIds;
        const char* interstitialPlacement;
        const char* rewardedPlacement;
    };
    // Of the channels listed, only GooglePlay has first-network ids, and CNiOS has its own
    // placement names and share text. The last three have no store page, text or placements.
    const Case cases[] = {
        {Channel::GooglePlay, true, "Hi, Try this gun game, it's worth experiencing.", true, "video", "rewardedVideo"},
        {Channel::CNiOS, true, "Hi，推荐你一款好玩的射击游戏，你玩一下看。", false, "Interstitial_iOS", "Rewarded_iOS"},
        {Channel::WDiOS, true, "Hi, Try this gun game, it's worth experiencing.", false, "video", "rewardedVideo"},
        {Channel::a233, false, "", false, "", ""},
        {Channel::TapTap, false, "", false, "", ""},
        {Channel::MoMoYu, false, "", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(OrloSDK::ChannelName(c.channel)));
        Use(kAppId, c.channel);
        EXPECT_FALSE(MyGameConfig::ShowRank());
        EXPECT_TRUE(MyGameConfig::IsOrloGames());
        EXPECT_TRUE(MyGameConfig::IsHorizontalScreen());
        // Compares only whether an address is present, so the table may change the address itself
        // without breaking this check.
        EXPECT_EQ(!MyGameConfig::StoreURL().empty(), c.storePage);
        EXPECT_EQ(MyGameConfig::ShareText(), c.shareText);
        EXPECT_EQ(MyGameConfig::PrivacyURL(), BuildConfig::Current().orloPrivacyURL);
        EXPECT_EQ(MyGameConfig::TermsURL(), BuildConfig::Current().orloTermsURL);
        EXPECT_EQ(!MyAdIds::RewardAdId_High().empty(), c.firstNetworkIds);
        EXPECT_EQ(!MyAdIds::BannerAdId_All().empty(), c.firstNetworkIds);
        EXPECT_EQ(MyAdIds::UnityInterstitialAdId(), c.interstitialPlacement);
        EXPECT_EQ(MyAdIds::UnityRewardAdId(), c.rewardedPlacement);
        // The game id and the rewarded placement must be both present or both absent, because one
        // is of no use without the other.
        EXPECT_EQ(MyAdIds::UnityGameId().empty(), std::string(c.rewardedPlacement).empty());
    }
    Use(kAppId, Channel::GooglePlay);
    // Kept as a copy, since the next Use replaces the configuration it came from.
    const std::string google = MyAdIds::UnityGameId();
    Use(kAppId, Channel::CNiOS);
    EXPECT_NE(MyAdIds::UnityGameId(), google) << "the game id differs per channel";
    EXPECT_NE(MyGameConfig::StoreURL(), "");
}

TEST_F(MyGameConfigTest, AnAppThatIsNotInTheTableGetsNothingButSafeDefaults) {
    // With no matching row, texts and ids are empty and the rank is off, while the brand and
    // orientation questions still answer true.
    Use("com.example.unknown", Channel::GooglePlay);
    EXPECT_EQ(MyGameConfig::StoreURL(), "");
    EXPECT_EQ(MyGameConfig::ShareText(), "");
    EXPECT_FALSE(MyGameConfig::ShowRank());
    EXPECT_TRUE(MyGameConfig::IsOrloGames());
    EXPECT_TRUE(MyGameConfig::IsHorizontalScreen());
    EXPECT_EQ(MyAdIds::InterstitialAdId_Mid(), "");
    EXPECT_EQ(MyAdIds::UnityGameId(), "");
}

TEST_F(MyGameConfigTest, OtherAppsRowsGiveTheirOwnBrandAndPerChannelRanks) {
    const BuildConfig table = BuildConfig::LoadFile(testsupport::ContentDir() / "config/orlo_apps.json");
    EXPECT_EQ(table.apps.size(), 10u);
    Use("com.orlo.example.app4", Channel::GooglePlay);
    EXPECT_FALSE(MyGameConfig::IsOrloGames());
    EXPECT_EQ(MyGameConfig::PrivacyURL(), BuildConfig::Current().otherPrivacyURL);
    EXPECT_EQ(MyAdIds::UnityRewardAdId(), "rewardedVideo");
    // Only the channel changes for the same app, so the placement that was just present has to
    // disappear.
    Use("com.orlo.example.app4", Channel::WDiOS);
    EXPECT_EQ(MyAdIds::UnityRewardAdId(), "") << "other apps have second-network values on GooglePlay only";
    // The rank setting of this app depends on the channel: of the three tried here only WDiOS
    // turns it on.
    Use("com.orlo.example.app3", Channel::CNiOS);
    EXPECT_FALSE(MyGameConfig::ShowRank());
    Use("com.orlo.example.app3", Channel::WDiOS);
    EXPECT_TRUE(MyGameConfig::ShowRank());
    Use("com.orlo.example.app3", Channel::HYKB);
    EXPECT_FALSE(MyGameConfig::ShowRank());
}

TEST_F(MyGameConfigTest, BadMembersOfTheTableAreLoggedAndSkipped) {
    engine::log::Capture log;
    // A bad member costs only itself. The 7 and the entry without an appId are dropped, while "a"
    // stays and keeps its valid first store address. The number in second place becomes empty
    // text, and the timeout of 900 seconds falls back to 3000 milliseconds.
    const BuildConfig c = BuildConfig::Parse(R"({
        "connectivityProbe": { "address": 5, "timeoutSeconds": 900 },
        "apps": [ 7, { "showRank": true }, { "appId": "a", "storeURL": ["x", 3], "showRank": "yes",
                  "firstNetwork": { "Nowhere": {} } } ] })", "test table");
    // Stops the test on a wrong size, because the checks below index the first app.
    ASSERT_EQ(c.apps.size(), 1u);
    EXPECT_EQ(c.apps[0].storeURL[0], "x");
    EXPECT_EQ(c.apps[0].storeURL[1], "");
    EXPECT_EQ(c.probeAddress, "");
    EXPECT_EQ(c.probeTimeout, std::chrono::milliseconds(3000));
    // A lower bound, so an extra message about the same text does not break the test.
    EXPECT_GE(log.Count("test table"), 6);
    EXPECT_TRUE(BuildConfig::Parse("not json", "x").apps.empty());
}

TEST_F(MyGameConfigTest, TheConnectivityProbeOpensTheConfiguredAddressAndTurnsFailuresIntoFalse) {
    // Answers on the local machine, so the test needs no outside network. It has to stay alive
    // through both probes that expect success.
    OneBodyServer server("ok");
    BuildConfig c;
    c.probeAddress = server.Url();
    c.probeTimeout = std::chrono::milliseconds(2000);
    BuildConfig::Install(c);
    EXPECT_TRUE(OrloSDK::Orlo::IsInternetConnected());
    EXPECT_TRUE(OrloSDK::MyTools::CheckForInternetConnection());

    // Nothing listens at this address, so the connection fails. Malformed and empty addresses
    // follow, and each must give false and not an exception. Every change to c is installed again
    // before the next probe.
    c.probeAddress = ClosedLoopbackUrl();
    BuildConfig::Install(c);
    EXPECT_FALSE(OrloSDK::Orlo::IsInternetConnected());
    c.probeAddress = "not an address";
    BuildConfig::Install(c);
    EXPECT_FALSE(OrloSDK::MyTools::CheckForInternetConnection());
    c.probeAddress.clear();
    BuildConfig::Install(c);
    EXPECT_FALSE(OrloSDK::Orlo::IsInternetConnected());
}

TEST_F(MyGameConfigTest, ChannelsHaveTheirNames) {
    EXPECT_EQ(OrloSDK::ParseChannel("GooglePlay"), Channel::GooglePlay);
    EXPECT_EQ(OrloSDK::ParseChannel("MoMoYu"), Channel::MoMoYu);
    // Names are matched by exact case, and an unknown one gives no value instead of a default
    // channel.
    EXPECT_EQ(OrloSDK::ParseChannel("googleplay"), std::nullopt);
    // Pins the number itself, so reordering the channels or inserting one before TapTap fails
    // here.
    EXPECT_EQ(static_cast<int>(Channel::TapTap), 5);
}

}  // namespace
}  // namespace sdktest
