// Network time: the Date header forms, the round-trip form the claim and removal times are
// saved in, and a network clock that no device-clock change moves.

#include "sdk/common/NetTime.h"

#include "sdk/HostileServer.h"
#include "sdk/SdkFixture.h"

#include "engine/core/ComponentType.h"
#include "engine/platform/HttpDate.h"

#include <map>

namespace sdktest {
namespace {

using namespace std::chrono;

TEST(NetTime, TheRoundTripFormWritesLocalTimeWithItsOffsetAndReadsBackTheSameInstant) {
    // The fake clock fixes the local zone at +08:00, so the expected text does not depend on the
    // machine: 12:15:07 UTC is written as 20:15:07. The fraction has seven digits, in steps of 100
    // ns, so 250 µs becomes .0002500.
    engine::platform::FakeClock zone(system_clock::time_point{}, hours(8));
    engine::platform::ScopedClock scoped(zone);
    const auto t = sys_days{2024y / March / 1} + hours(12) + minutes(15) + seconds(7) + microseconds(250);
    const std::string text = OrloSDK::FormatRoundTrip(t);
    EXPECT_EQ(text, "2024-03-01T20:15:07.0002500+08:00");
    EXPECT_EQ(OrloSDK::ParseRoundTrip(text), t);
    EXPECT_EQ(OrloSDK::ParseRoundTrip("2024-03-01T12:15:07Z"), t - microseconds(250));
    // An offset other than the local one is honoured: 07:15:07 at -05:00 is 12:15:07 UTC.
    EXPECT_EQ(OrloSDK::ParseRoundTrip("2024-03-01T07:15:07.0002500-05:00"), t);
    // Refused are missing parts, a day or hour that does not exist, a short offset, an eighth
    // fraction digit, and years that a 64-bit count of nanoseconds cannot hold. An empty result
    // lets the caller tell a spoiled saved time from a real one.
    for (const char* bad : {"", "2024-03-01", "2024-02-30T00:00:00Z", "2024-03-01T20:15:07+8", "yesterday",
                            "2024-03-01T20:15:07.12345678Z", "2024-03-01T24:00:00Z", "9999-12-31T23:59:59Z",
                            "0001-01-01T00:00:00+14:00"}) {
        EXPECT_FALSE(OrloSDK::ParseRoundTrip(bad)) << bad;
    }
}

TEST(NetTime, ServerDatesInEveryHttpFormAndWithANumericZone) {
    const auto t = sys_days{1994y / November / 6} + hours(8) + minutes(49) + seconds(37);
    EXPECT_EQ(OrloSDK::ParseServerDate("Sun, 06 Nov 1994 08:49:37 GMT"), t);
    EXPECT_EQ(OrloSDK::ParseServerDate("Sun Nov  6 08:49:37 1994"), t);
    // A numeric zone is taken off to reach UTC, with or without a colon: 16:49:37 less 8 h and
    // 03:49:37 plus 5 h both give 08:49:37.
    EXPECT_EQ(OrloSDK::ParseServerDate("Sun, 06 Nov 1994 16:49:37 +0800"), t);
    EXPECT_EQ(OrloSDK::ParseServerDate("Sun, 06 Nov 1994 03:49:37 -05:00"), t);
    // A zone does not rescue the rest: its hours must be in range, its minutes present, and a
    // whole date with its weekday must stand before it.
    for (const char* bad : {"", "GMT", "Sun, 06 Nov 1994 08:49:37 +9900", "Sun, 06 Nov 1994 08:49:37 +08",
                            "06 Nov 1994 08:49:37 +0000", "+0000"}) {
        EXPECT_FALSE(OrloSDK::ParseServerDate(bad)) << bad;
    }
}

TEST(NetTime, DistancesAreExactAndTimesCenturiesApartAreAsFarAsTheClockCounts) {
    const auto t = sys_days{2026y / May / 17} + hours(9) + nanoseconds(7);
    // The order of the arguments does not matter, and nothing is rounded: one nanosecond short of
    // 20 hours stays short of it, so a comparison with a limit is exact.
    EXPECT_EQ(OrloSDK::Distance(t, t + hours(20) - nanoseconds(1)), hours(20) - nanoseconds(1));
    EXPECT_EQ(OrloSDK::Distance(t + hours(20), t), hours(20));
    // A stored time of 1700 against today: 326 years, more than 64 bits of nanoseconds hold.
    const auto old = OrloSDK::ParseRoundTrip("1700-01-01T00:00:00Z");
    ASSERT_TRUE(old);
    // The distance stops at the largest value. A plain subtraction would overflow and could come
    // out negative, which would make a very old time look recent.
    EXPECT_EQ(OrloSDK::Distance(t, *old), OrloSDK::TimePoint::duration::max());
    EXPECT_EQ(OrloSDK::Distance(*old, t), OrloSDK::TimePoint::duration::max());
}

class NetClockTest : public SdkTest {};

TEST_F(NetClockTest, FollowsTheServerAndRealTimeNotTheDeviceClock) {
    Start();
    EXPECT_FALSE(OrloSDK::NetClock::HasServerTime());
    EXPECT_EQ(OrloSDK::NetClock::Now(), clock.Now()) << "the device clock until a server spoke";
    const auto server = clock.Now() + hours(3);
    OrloSDK::NetClock::Anchor(server);
    // The device clock goes back two days after the anchor was set. Network time must still read
    // the server's time plus the 10 s that are run next.
    clock.Advance(-hours(48));
    Run(10);
    EXPECT_LE(abs(OrloSDK::NetClock::Now() - (server + seconds(10))), milliseconds(50));
}

// Asks a server for the time inside a sequence, as the calendar and the ad removal do.
class TimeAsker final : public engine::Component {
    ORLO_COMPONENT(TimeAsker)
public:
    // The request writes its result here while the sequence is suspended, so it has to live in the
    // component and not in the caller's scope.
    OrloSDK::ServerTimeReply reply;
    bool done = false;
    // The arguments are taken by value because a coroutine keeps its parameters in its own frame;
    // references to the caller's locals would dangle after the first suspension.
    engine::Sequence Ask(std::string url, engine::WebRequestSettings settings) {
        co_await OrloSDK::RequestServerTime(std::move(url), reply, std::move(settings));
        // Set once the request is over, whatever its outcome, so a waiting loop ends on failures
        // too.
        done = true;
    }
};
ORLO_DEFINE_COMPONENT(TimeAsker)

class NetTimeHostileTest : public SdkTest {
protected:
    // Each request gets an object of its own, so no reply carries over from an earlier one. The
    // settings are the SDK's own apart from the two timeouts, which are cut to the test's limit.
    TimeAsker& Ask(const std::string& url) {
        auto& asker = engine::GameObject::Create("asker").AddComponent<TimeAsker>();
        auto settings = OrloSDK::TimeRequestSettings();
        settings.totalTimeout = limit;
        settings.connectTimeout = limit;
        asker.StartSequence("ask", asker.Ask(url, settings));
        return asker;
    }
    void RunUntilDone(const TimeAsker& asker) {
        const auto start = std::chrono::steady_clock::now();
        // The 10 s cap keeps a request that never ends from hanging the test; done then stays
        // false and the caller's check fails. The short sleep gives the network real time between
        // frames.
        while (!asker.done && std::chrono::steady_clock::now() - start < 10s) {
            std::this_thread::sleep_for(1ms);
            Frame();
        }
    }

    const milliseconds limit{1000};
    // A whole second, because HTTP dates carry no fraction and the time read back is compared
    // exactly.
    const OrloSDK::TimePoint good = sys_days{2026y / May / 17} + hours(9) + minutes(30);
};

TEST_F(NetTimeHostileTest, OnlyAWholeAnswerWithOnePlausibleDateGivesTheTimeAndNoAnswerOutlivesTheLimit) {
    using Outcome = OrloSDK::ServerTimeReply::Outcome;
    const std::string date = "Date: " + engine::HttpDate::Format(good) + "\r\n";
    // Every answer carries a good Date: only the way it is spoiled decides.
    HostileServer server;
    HostileServer::Answer answer;
    // The oversized answers are measured against the cap the SDK really uses, so they stay
    // oversized if that cap changes.
    answer.maxBytes = OrloSDK::TimeRequestSettings().maxBodyBytes;
    answer.gzipBomb = HostileServer::ReadFile(ORLO_SOURCE_DIR "/tests/sdk/fixtures/zeros-16mib.json.gz");
    answer.headers = date;
    auto behaviours = HostileServer::All(answer);
    // Builds a complete, well-formed answer with a two-byte body, so that the headers passed in
    // are all that differs between the date cases.
    const auto ok = [](const std::string& headers) {
        return HostileServer::Reply("HTTP/1.1 200 OK\r\n" + headers + "Content-Length: 2\r\nConnection: close\r\n\r\nok");
    };
    const auto dated = [&](const std::string& value) { return ok("Date: " + value + "\r\n"); };
    // Two Date headers pass if they agree and are refused if they are three days apart. A Date on
    // the redirect does not count: the final answer at /no-date has none, so the outcome is NoDate
    // and not Time.
    const std::vector<HostileServer::Behaviour> dates = {
        {"/date-garbage", dated("soon, probably")},
        {"/date-epoch", dated("Thu, 01 Jan 1970 00:00:00 GMT")},
        {"/date-far-past", dated("Wed, 01 Jan 1800 00:00:00 GMT")},
        {"/date-far-future", dated("Sat, 01 Jan 2201 00:00:00 GMT")},
        {"/date-unrepresentable", dated("Fri, 31 Dec 9999 23:59:59 GMT")},
        {"/date-huge", dated(std::string(60000, '7'))},
        {"/date-conflicting", ok(date + "Date: " + engine::HttpDate::Format(good + days(3)) + "\r\n")},
        {"/date-repeated-same", ok(date + date)},
        {"/date-only-on-the-redirect", HostileServer::Reply("HTTP/1.1 302 Found\r\n" + date +
                                                            "Location: /no-date\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")},
        {"/no-date", ok("")},
    };
    behaviours.insert(behaviours.end(), dates.begin(), dates.end());
    server.Play(behaviours);
    // Answers whose headers came whole: a body that is junk or over the cap does not matter to
    // a request that reads only the headers.
    const std::map<std::string, Outcome> expected = {
        {"/oversize-with-length", Outcome::Time}, {"/oversize-without-length", Outcome::Time},
        {"/invalid-json", Outcome::Time},         {"/wrong-shaped-json", Outcome::Time},
        {"/deep-json", Outcome::Time},            {"/gzip-bomb", Outcome::Time},
        {"/endless-chunked", Outcome::Time},      {"/date-repeated-same", Outcome::Time},
        {"/date-garbage", Outcome::BadDate},      {"/date-epoch", Outcome::BadDate},
        {"/date-far-past", Outcome::BadDate},     {"/date-far-future", Outcome::BadDate},
        {"/date-unrepresentable", Outcome::BadDate}, {"/date-huge", Outcome::BadDate},
        {"/date-conflicting", Outcome::BadDate},  {"/date-only-on-the-redirect", Outcome::NoDate},
        {"/no-date", Outcome::NoDate},
    };
    Start();
    milliseconds longest{0};
    for (const auto& behaviour : behaviours) {
        SCOPED_TRACE(behaviour.path);
        TimeAsker& asker = Ask(server.Url(behaviour.path));
        const auto start = std::chrono::steady_clock::now();
        RunUntilDone(asker);
        const auto took = duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
        longest = std::max(longest, took);
        EXPECT_TRUE(asker.done);
        EXPECT_LT(took, limit + kGiveUpSlack) << "the request outlived its time limit";
        const auto want = expected.find(behaviour.path);
        // A path missing from the table must end as Failed. A new behaviour whose headers arrive
        // whole therefore needs an entry there, or this check fails for it.
        EXPECT_EQ(asker.reply.outcome, want == expected.end() ? Outcome::Failed : want->second);
        if (asker.reply.outcome == Outcome::Time) {
            EXPECT_EQ(asker.reply.time, good);
        }
        // The asker goes before the next round, so finished requests do not pile up in the world.
        engine::Destroy(&asker.gameObject());
    }
    EXPECT_FALSE(OrloSDK::NetClock::HasServerTime()) << "asking alone never sets the clock";

    // A request still waiting when its owner goes, as at exit, ends at once.
    TimeAsker& waiting = Ask(server.Url("/never-answers"));
    // Long enough for the request to get under way, yet far below its 1000 ms limit, so that what
    // ends it is the destruction of its owner and not the timeout.
    Run(0.2);
    const auto start = std::chrono::steady_clock::now();
    engine::Destroy(&waiting.gameObject());
    Frame();
    const auto exit = duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
    // 500 ms is less than what is left of the request's limit, so a teardown that waited for the
    // timeout would fail here.
    EXPECT_LT(exit, 500ms);
    std::printf("hostile time server: %zu behaviours, longest request %lld ms, ended at exit in %lld ms\n",
                behaviours.size(), static_cast<long long>(longest.count()), static_cast<long long>(exit.count()));
}

}  // namespace
}  // namespace sdktest
