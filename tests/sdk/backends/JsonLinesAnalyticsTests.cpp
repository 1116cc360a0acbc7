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

// Returns a last line even when it has no newline at its end, so a torn tail would show up as a
// line of its own.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(JsonLinesAnalyticsTest, EventsWaitForCollectionThenGoOutAsOneLineEach) {
    testsupport::TempDir dir;
    // A fixed clock makes the written time exact: 1766436351123 milliseconds after the epoch is
    // 20:45:51.123 UTC on 22 December 2025. It is installed before the analytics object is made.
    engine::platform::FakeClock clock(std::chrono::system_clock::time_point(std::chrono::milliseconds(1766436351123)));
    engine::platform::ScopedClock scoped(clock);
    JsonLinesAnalytics analytics(dir.Path());
    // Logged while collection is off, so it is neither listed nor written, but it isn't lost: it
    // goes out after first_open and session_start once collection is on.
    analytics.LogEvent("early", {{"a", "1"}});
    EXPECT_TRUE(analytics.Events().empty());
    EXPECT_FALSE(std::filesystem::exists(analytics.file()));

    analytics.SetUserProperty("sign_up_method", "Google");
    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.LogEvent("my_ad_impression", {{"my_is_reward", "False"}, {"my_ad_source", "unity"}});
    std::vector<std::string> names;
    for (const auto& e : analytics.Events()) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"first_open", "session_start", "early", "my_ad_impression"}));

    const auto lines = Lines(analytics.file());
    ASSERT_EQ(lines.size(), 4u);
    // The ordered parser is needed because the plain one sorts keys, which would put my_ad_source
    // before my_is_reward and hide the written order.
    const auto j = nlohmann::ordered_json::parse(lines[3]);
    EXPECT_EQ(j["event"], "my_ad_impression");
    EXPECT_EQ(j["time"], "2025-12-22T20:45:51.123Z");
    EXPECT_EQ(j["params"].dump(), R"({"my_is_reward":"False","my_ad_source":"unity"})") << "parameters keep their order";
    EXPECT_EQ(j["user"]["sign_up_method"], "Google");

    // A quiet spell longer than the session timeout starts a new session.
    analytics.SetSessionTimeoutDuration(std::chrono::minutes(30));
    // 31 minutes exceeds the 30-minute timeout, so the next event brings a session_start with it:
    // 4 events become 6.
    clock.Advance(std::chrono::minutes(31));
    analytics.LogEvent("later", {});
    ASSERT_EQ(analytics.Events().size(), 6u);
    EXPECT_EQ(analytics.Events()[4].name, "session_start");
    EXPECT_EQ(analytics.Events()[5].name, "later");
}

TEST(JsonLinesAnalyticsTest, ATornLastLineIsClosedAndEarlierLinesStay) {
    testsupport::TempDir dir;
    {
        // The temporary stream is closed at the end of the statement, so both the whole line and
        // the torn one are on disk before the analytics object opens the file.
        std::ofstream(dir.Path() / JsonLinesAnalytics::kFileName) << R"({"event":"old"})" << "\n" << R"({"event":"to)";
    }
    JsonLinesAnalytics analytics(dir.Path());
    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.LogEvent("next", {});
    const auto lines = Lines(analytics.file());
    // The four lines are the old event, the torn text now ended by a newline, session_start and
    // the new event. The torn line stays as it was, so it isn't parsed here.
    ASSERT_EQ(lines.size(), 4u) << "not a first open: the file was there";
    EXPECT_EQ(lines[0], R"({"event":"old"})");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["event"], "session_start");
    EXPECT_EQ(nlohmann::json::parse(lines[3])["event"], "next");
}

TEST(JsonLinesAnalyticsTest, WithoutAFolderEventsStayInMemoryAndOddTextIsStillWritten) {
    // An empty path means no file is written, yet events can still be read back from memory.
    JsonLinesAnalytics memoryOnly({});
    memoryOnly.SetAnalyticsCollectionEnabled(true);
    // The value is longer than the limit, so it is stored cut to kMaxValueBytes.
    memoryOnly.LogEvent("e", {{"p", std::string(5000, 'x')}});
    ASSERT_EQ(memoryOnly.EventsNamed("e").size(), 1u);
    EXPECT_EQ(memoryOnly.EventsNamed("e")[0].Param("p").size(), JsonLinesAnalytics::kMaxValueBytes);

    testsupport::TempDir dir;
    JsonLinesAnalytics analytics(dir.Path());
    analytics.SetAnalyticsCollectionEnabled(true);
    // Neither text is valid UTF-8: \xff can't occur in it, and \xc3 needs a byte after it. The
    // event must still be written as a line of valid JSON.
    analytics.LogEvent("bad\xff", {{"p", "\xc3"}});
    const auto lines = Lines(analytics.file());
    ASSERT_EQ(lines.size(), 3u);
    // With exceptions turned off, parse returns a discarded value for bad input, so a broken line
    // fails the check without throwing.
    EXPECT_FALSE(nlohmann::json::parse(lines[2], nullptr, false).is_discarded());
}

}  // namespace
