// The game's analytics vocabulary as it reaches the analytics lines: names, parameters in
// order, and how values are written.

#include "sdk/SdkFixture.h"

#include "sdk/analytics/MyEvents.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace sdktest {
namespace {

using OrloSDK::MyEvents;

// Reads events back from the analytics object the services write to, so the tests check the final
// text of each value and not the arguments passed in.
class MyEventsTest : public SdkTest {
protected:
    void SetUp() override {
        Start();
        // Collection has to be on first; until then events are held back and don't appear in the
        // event list.
        analytics().SetAnalyticsCollectionEnabled(true);
    }
    /// The parameters of the last event of that name, as name=value pairs in order.
    std::vector<std::string> Last(std::string_view name) {
        const auto events = analytics().EventsNamed(name);
        std::vector<std::string> out;
        // An unknown name gives an empty list, so a comparison simply fails; calling back() on an
        // empty list would be undefined.
        if (events.empty()) return out;
        for (const auto& p : events.back().parameters) out.push_back(p.name + "=" + p.value);
        return out;
    }
};

TEST_F(MyEventsTest, EachOperationSendsItsEventWithItsParametersInOrder) {
    using V = std::vector<std::string>;
    // Each call is followed at once by its check, because Last looks only at the newest event of a
    // name. Values arrive as text: true becomes "True" and 20000 becomes "20000".
    MyEvents::LogLevelStartEvent("Dust2_LevelMode_3");
    EXPECT_EQ(Last("level_start"), (V{"my_level_name=Dust2_LevelMode_3"}));
    MyEvents::LogLevelEndEvent("Dust2_LevelMode_3", true);
    EXPECT_EQ(Last("level_end"), (V{"my_level_name=Dust2_LevelMode_3", "my_pass_level=True"}));
    MyEvents::LogEarnVirtualCurrencyEvent(MyEvents::CurrencyName::coin,
                                          MyEvents::Name(MyEvents::CurrencySource::pass_level_video_rewards), 500);
    EXPECT_EQ(Last("earn_virtual_currency"), (V{"my_currency_name=coin", "my_source=pass_level_video_rewards"}))
        << "the count is not sent";
    MyEvents::LogSpendVirtualCurrencyEvent(MyEvents::CurrencyName::diamond, "W05M134", 20000);
    EXPECT_EQ(Last("spend_virtual_currency"), (V{"my_currency_name=diamond", "my_use_for=W05M134", "my_count=20000"}));
    MyEvents::LogAdImpressionEvent(false, MyEvents::AdSource::unity);
    EXPECT_EQ(Last("my_ad_impression"), (V{"my_is_reward=False", "my_ad_source=unity"}));
    // The reward event takes no placement argument. It reads the host's current placement when it
    // is logged, so this must be set before the call.
    host.placement = "GameOverReborn";
    MyEvents::LogRewardVideoCompleteEvent(MyEvents::AdSource::admob);
    EXPECT_EQ(Last("my_ad_reward"), (V{"my_ad_source=admob", "my_ad_placement=GameOverReborn"}));
}

TEST_F(MyEventsTest, EnumerationsGoOutByTheirMembersNames) {
    EXPECT_EQ(MyEvents::Name(MyEvents::CurrencySource::time_rewards), "time_rewards");
    EXPECT_EQ(MyEvents::Name(MyEvents::CurrencySource::money_buy), "money_buy");
    EXPECT_EQ(MyEvents::Name(MyEvents::CurrencyName::diamond), "diamond");
    EXPECT_EQ(MyEvents::Name(MyEvents::AdSource::unity), "unity");
    // 7 lies outside the enumeration, and such a value must give empty text.
    EXPECT_EQ(MyEvents::Name(static_cast<MyEvents::AdSource>(7)), "");
}

TEST_F(MyEventsTest, AWatchedVideoLogsItsImpressionAndItsRewardWithThePlacementAndTheNetwork) {
    ads().InitServices();
    Run(0.1);
    // Set before the show, since the reward event picks up the placement that is current while the
    // video is being watched.
    host.placement = "MenuGetCoins";
    ads().ShowRewardAd();
    Run(15.5);
    EXPECT_EQ(PressClose(), engine::ui::PressResult::Pressed);
    Run(0.1);
    EXPECT_EQ(Last("my_ad_impression"), (std::vector<std::string>{"my_is_reward=True", "my_ad_source=admob"}));
    EXPECT_EQ(Last("my_ad_reward"), (std::vector<std::string>{"my_ad_source=admob", "my_ad_placement=MenuGetCoins"}));

    // The same line is in the data folder.
    std::ifstream in(analytics().file());
    std::string line, rewardLine;
    while (std::getline(in, line)) {
        // The quotes are part of the search, so only the complete name matches and not a longer
        // one that contains it. A later match replaces an earlier one, which leaves the last such
        // line, the same event Last returns.
        if (line.find("\"my_ad_reward\"") != std::string::npos) rewardLine = line;
    }
    // Parsing empty text would throw, so a line that was never written is reported here as a plain
    // test failure.
    ASSERT_FALSE(rewardLine.empty());
    const auto j = nlohmann::json::parse(rewardLine);
    EXPECT_EQ(j["params"]["my_ad_placement"], "MenuGetCoins");
    EXPECT_EQ(j["params"]["my_ad_source"], "admob");
}

}  // namespace
}  // namespace sdktest
