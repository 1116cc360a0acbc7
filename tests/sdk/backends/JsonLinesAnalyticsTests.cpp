// The analytics lines: one JSON object per event in the data folder, nothing before collection
// is switched on, and a torn last line from a crash closed before the next one.

#include "engine/platform/FakeClock.h"
#include "sdk/backends/JsonLinesAnalytics.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace {

using OrloSDK::JsonLinesAnalytics;

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(JsonLinesAnalyticsTest, EventsWaitForCollectionThenGoOutAsOneLineEach) {
    testsupport::TempDir dir;
    engine::platform::FakeClock clock(std::chrono::system_clock::time_point(std::chrono::milliseconds(1766436351123)));
    engine::platform::ScopedClock scoped(clock);
    JsonLinesAnalytics analytics(dir.Path());
    analytics.LogEvent("early", {{"a", "1"}});
    EXPECT_TRUE(analytics.Events().empty());
    EXPECT_FALSE(std::filesystem::exists(analytics.file()));

    analytics.SetUserProperty("sign_up_method", "Google");
    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.LogEvent("my_ad_impression", {{"my_is_reward", "False"}, {"my_ad_source", "unity"}});
    ASSERT_EQ(analytics.Events().size(), 2u);
    EXPECT_EQ(analytics.Events()[0].name, "early");

    const auto lines = Lines(analytics.file());
    ASSERT_EQ(lines.size(), 2u);
    const auto j = nlohmann::ordered_json::parse(lines[1]);
    EXPECT_EQ(j["event"], "my_ad_impression");
    EXPECT_EQ(j["time"], "2025-12-22T20:45:51.123Z");
    EXPECT_EQ(j["params"].dump(), R"({"my_is_reward":"False","my_ad_source":"unity"})") << "parameters keep their order";
    EXPECT_EQ(j["user"]["sign_up_method"], "Google");
}

TEST(JsonLinesAnalyticsTest, ATornLastLineIsClosedAndEarlierLinesStay) {
    testsupport::TempDir dir;
    {
        std::ofstream(dir.Path() / JsonLinesAnalytics::kFileName) << R"({"event":"old"})" << "\n" << R"({"event":"to)";
    }
    JsonLinesAnalytics analytics(dir.Path());
    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.LogEvent("next", {});
    const auto lines = Lines(analytics.file());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], R"({"event":"old"})");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["event"], "next");
}

TEST(JsonLinesAnalyticsTest, WithoutAFolderEventsStayInMemoryAndOddTextIsStillWritten) {
    JsonLinesAnalytics memoryOnly({});
    memoryOnly.SetAnalyticsCollectionEnabled(true);
    memoryOnly.LogEvent("e", {{"p", std::string(5000, 'x')}});
    ASSERT_EQ(memoryOnly.Events().size(), 1u);
    EXPECT_EQ(memoryOnly.Events()[0].Param("p").size(), JsonLinesAnalytics::kMaxValueBytes);

    testsupport::TempDir dir;
    JsonLinesAnalytics analytics(dir.Path());
    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.LogEvent("bad\xff", {{"p", "\xc3"}});
    const auto lines = Lines(analytics.file());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(nlohmann::json::parse(lines[0], nullptr, false).is_discarded());
}

}  // namespace
