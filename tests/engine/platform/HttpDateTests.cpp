#include "engine/platform/HttpDate.h"

#include "engine/platform/FakeClock.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

const HttpDate::TimePoint kNov6th1994{784111777s};  // 08:49:37 UTC

HttpDate::TimePoint At(int y, unsigned m, unsigned d, int h = 0, int min = 0, int s = 0) {
    return HttpDate::TimePoint{sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min} + seconds{s}};
}

TEST(HttpDate, AllThreeFormsOfHttpDatesGiveTheSameInstant) {
    const char* forms[] = {
        "Sun, 06 Nov 1994 08:49:37 GMT",   // IMF-fixdate
        "Sunday, 06-Nov-94 08:49:37 GMT",  // RFC 850
        "Sun Nov  6 08:49:37 1994",        // asctime
        "  Sun, 06 Nov 1994 08:49:37 GMT\t",
        "sun, 06 NOV 1994 08:49:37 gmt",
    };
    for (const char* text : forms) {
        SCOPED_TRACE(text);
        EXPECT_EQ(HttpDate::Parse(text), kNov6th1994);
    }
    EXPECT_EQ(HttpDate::Parse("Thu Feb 29 23:59:59 2024"), At(2024, 2, 29, 23, 59, 59));
    EXPECT_EQ(HttpDate::Parse("Fri, 12 Dec 2031 10:00:00 GMT"), At(2031, 12, 12, 10));
    // A leap second lands on the start of the next minute.
    EXPECT_EQ(HttpDate::Parse("Sat, 31 Dec 2016 23:59:60 GMT"), At(2017, 1, 1));
}

TEST(HttpDate, TwoDigitYearsMoreThanFiftyYearsAheadMeanThePastCentury) {
    platform::FakeClock clock{At(2025, 6, 1)};
    platform::ScopedClock useClock{clock};
    EXPECT_EQ(HttpDate::Parse("Wednesday, 01-Jan-75 00:00:00 GMT"), At(2075, 1, 1));
    EXPECT_EQ(HttpDate::Parse("Thursday, 01-Jan-76 00:00:00 GMT"), At(1976, 1, 1));
    EXPECT_EQ(HttpDate::Parse("Monday, 01-Jan-01 00:00:00 GMT"), At(2001, 1, 1));
    clock.Set(At(2099, 1, 1));
    EXPECT_EQ(HttpDate::Parse("Monday, 01-Jan-01 00:00:00 GMT"), At(2101, 1, 1));
}

TEST(HttpDate, AnythingElseIsNoDate) {
    const char* bad[] = {
        "",
        "yesterday",
        "1994-11-06T08:49:37Z",
        "Sun, 06 Nov 1994 08:49:37",            // no zone
        "Sun, 06 Nov 1994 08:49:37 UTC",        // HTTP dates say GMT
        "Sun, 06 Nov 1994 08:49:37 +0000",
        "Sun, 06 Nov 1994 08:49:37 GMT extra",
        "Sun, 6 Nov 1994 08:49:37 GMT",         // two-digit day required
        "Sun, 06 Nov 94 08:49:37 GMT",          // four-digit year required
        "Sunday, 06 Nov 1994 08:49:37 GMT",     // long day name in the short form
        "Sun, 06-Nov-94 08:49:37 GMT",          // short day name in the RFC 850 form
        "Sun Nov 6 08:49:37 1994",              // asctime pads a one-digit day with a space
        "Sun Nov 06 08:49:37 1994 GMT",
        "Xyz, 06 Nov 1994 08:49:37 GMT",
        "Sun, 06 Nox 1994 08:49:37 GMT",
        "Sun, 31 Nov 1994 08:49:37 GMT",        // November has 30 days
        "Wed, 29 Feb 2023 00:00:00 GMT",        // not a leap year
        "Sun, 00 Nov 1994 08:49:37 GMT",
        "Sun, 06 Nov 1994 24:00:00 GMT",
        "Sun, 06 Nov 1994 08:60:00 GMT",
        "Sun, 06 Nov 1994 08:49:61 GMT",
        "Sun, 06 Nov 1994 8:49:37 GMT",
        "Sun, 06 Nov 1994 08:49:3x GMT",
        "Sun, 06 Nov 9999 08:49:37 GMT",        // past what the clock can hold
        "Sun, 06 Nov 1994 08:49:37 GMT\r\nX: y",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(HttpDate::Parse(text).has_value());
    }
}

TEST(HttpDate, FormatWritesTheImfFixdateThatParseReadsBack) {
    EXPECT_EQ(HttpDate::Format(kNov6th1994), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(HttpDate::Format(HttpDate::TimePoint{}), "Thu, 01 Jan 1970 00:00:00 GMT");
    const HttpDate::TimePoint times[] = {At(2000, 2, 29, 12, 0, 1), At(2038, 1, 19, 3, 14, 8), At(1969, 12, 31, 23)};
    for (const auto& t : times) {
        SCOPED_TRACE(HttpDate::Format(t));
        EXPECT_EQ(HttpDate::Parse(HttpDate::Format(t)), t);
    }
    // Fractions of a second are dropped, not rounded.
    EXPECT_EQ(HttpDate::Format(kNov6th1994 + 999ms), "Sun, 06 Nov 1994 08:49:37 GMT");
}

}  // namespace
}  // namespace engine
