/*
 * Obtains the time from a web server, keeps it running against the engine's real-time counter, and
 * converts times to and from text. RequestServerTime fetches the headers, has ParseServerDate read
 * the date and leaves the verdict in the reply; it does not touch the clock, so the caller must
 * hand the time to NetClock::Anchor before Now() follows it. The clock state is one anchor shared
 * by the whole process. The round-trip functions work independently of that anchor.
 */
#include "sdk/common/NetTime.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Clock.h"
#include "engine/platform/HttpDate.h"
#include "engine/platform/WebAddress.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace OrloSDK {

namespace {

using namespace std::chrono;

// 100-nanosecond ticks, the seven fraction digits of the round-trip form.
using Ticks = duration<int64_t, std::ratio<1, 10'000'000>>;

// A server time and the real-time counter read at the same moment; the two mean something only as
// a pair. The flag tells an absent anchor from a genuine time at the epoch.
struct Anchor {
    bool set = false;
    TimePoint server{};
    double realtime = 0.0;
};
Anchor g_anchor;

bool AllDigits(std::string_view s) {
    // Empty text is refused so that a missing field does not read as the number 0.
    if (s.empty()) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Expects digits only, checked beforehand with AllDigits, and does not guard against overflow; the
// callers pass two or four characters.
int Number(std::string_view s) {
    int v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

// "+0800", "-0530", "+08:00": the offset east of UTC.
std::optional<seconds> ReadZoneOffset(std::string_view zone) {
    if (zone.size() != 5 && zone.size() != 6) return std::nullopt;
    if (zone[0] != '+' && zone[0] != '-') return std::nullopt;
    const std::string_view hh = zone.substr(1, 2);
    // The minutes start at index 3 in "+0800" and at index 4 in "+08:00", after the colon.
    const std::string_view mm = zone.size() == 5 ? zone.substr(3, 2) : zone.substr(4, 2);
    if (zone.size() == 6 && zone[3] != ':') return std::nullopt;
    if (!AllDigits(hh) || !AllDigits(mm)) return std::nullopt;
    const int h = Number(hh), m = Number(mm);
    if (h > 14 || m > 59) return std::nullopt;
    const seconds offset = hours{h} + minutes{m};
    // The sign covers hours and minutes together: "-0530" gives -(5 h 30 min), which is -19800 s.
    return zone[0] == '-' ? -offset : offset;
}

}  // namespace

std::optional<TimePoint> ParseServerDate(std::string_view text) {
    if (auto t = engine::HttpDate::Parse(text)) return t;
    // Some servers write the zone as a number ("... 16:49:37 +0800"); the rest of the text
    // must then be an IMF-fixdate in every other respect.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // The zone is whatever follows the last space, which is why trailing blanks had to go first.
    const size_t space = text.rfind(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const auto offset = ReadZoneOffset(text.substr(space + 1));
    if (!offset) return std::nullopt;
    // The zone is swapped for GMT so the strict parser accepts the text, and the offset is then
    // taken off: 16:49:37 +0800 is read as 16:49:37 GMT and becomes 08:49:37 UTC.
    const auto local = engine::HttpDate::Parse(std::string(text.substr(0, space)) + " GMT");
    if (!local) return std::nullopt;
    return *local - *offset;
}

std::string FormatRoundTrip(TimePoint time) {
    const seconds offset = engine::platform::CurrentClock().UtcOffset();
    // Adding the offset makes the calendar arithmetic below yield local fields. Flooring drops
    // what is finer than a tick and, unlike truncation, also rounds down for times before 1970, so
    // the time since midnight stays non-negative.
    const auto local = floor<Ticks>(time) + offset;
    const auto day = floor<days>(local);
    const year_month_day date{day};
    const auto sinceMidnight = local - day;
    const hh_mm_ss<Ticks> clock{sinceMidnight};
    const int64_t fraction = (sinceMidnight - floor<seconds>(sinceMidnight)).count();
    // The sign is printed on its own, so the magnitude is split here: -19800 s gives 330 minutes,
    // written as -05:30. Formatting signed hours would lose the minus of an offset such as -00:30.
    const int64_t offMinutes = std::llabs(offset.count()) / 60;
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%07lld%c%02lld:%02lld",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count()),
                  static_cast<long long>(fraction), offset.count() < 0 ? '-' : '+',
                  static_cast<long long>(offMinutes / 60), static_cast<long long>(offMinutes % 60));
    return buffer;
}

std::optional<TimePoint> ParseRoundTrip(std::string_view text) {
    // yyyy-MM-ddTHH:mm:ss
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    // The length and separators were checked above, so these fixed positions lie inside the text.
    const std::string_view y = text.substr(0, 4), mo = text.substr(5, 2), d = text.substr(8, 2),
                           h = text.substr(11, 2), mi = text.substr(14, 2), s = text.substr(17, 2);
    for (std::string_view part : {y, mo, d, h, mi, s}) {
        if (!AllDigits(part)) return std::nullopt;
    }
    const year_month_day date{year{Number(y)}, month{static_cast<unsigned>(Number(mo))},
                              day{static_cast<unsigned>(Number(d))}};
    // The date check refuses days such as 30 February. A seconds value of 60 is refused too.
    if (!date.ok() || Number(h) > 23 || Number(mi) > 59 || Number(s) > 59) return std::nullopt;
    std::string_view rest = text.substr(19);
    Ticks fraction{0};
    if (!rest.empty() && rest.front() == '.') {
        size_t n = 1;
        while (n < rest.size() && rest[n] >= '0' && rest[n] <= '9') ++n;
        const std::string_view digits = rest.substr(1, n - 1);
        if (digits.empty() || digits.size() > 7) return std::nullopt;
        int64_t value = 0;
        for (char c : digits) value = value * 10 + (c - '0');
        // Pads to seven digits so that the value counts ticks: ".5" becomes 5000000, half a
        // second.
        for (size_t i = digits.size(); i < 7; ++i) value *= 10;
        fraction = Ticks{value};
        rest.remove_prefix(n);
    }
    seconds offset{0};
    // Text that ends after the seconds or the fraction is taken as UTC, just like "Z".
    if (rest == "Z" || rest.empty()) {
        // A zero offset leaves the fields as they were read.
        offset = seconds{0};
    } else if (const auto o = ReadZoneOffset(rest); o && rest.size() == 6) {
        offset = *o;
    } else {
        return std::nullopt;
    }
    const auto local = sys_days{date} + hours{Number(h)} + minutes{Number(mi)} + seconds{Number(s)};
    // Four-digit years fit in ticks; the clock counts nanoseconds and holds only 1678 to 2261.
    const auto instant = local - offset + fraction;
    constexpr auto kLimit = duration_cast<Ticks>(TimePoint::duration::max());
    // The range is tested while still in ticks, because the cast below would overflow for a valid
    // date such as one in the year 2300.
    if (instant.time_since_epoch() >= kLimit || instant.time_since_epoch() <= -kLimit) return std::nullopt;
    return time_point_cast<TimePoint::duration>(instant);
}

TimePoint::duration Distance(TimePoint a, TimePoint b) {
    using Rep = TimePoint::rep;
    using Limits = std::numeric_limits<Rep>;
    const Rep x = a.time_since_epoch().count(), y = b.time_since_epoch().count();
    // Sorting first leaves only one way to overflow. In an 8-bit count with maximum 127, lo = -100
    // leaves room up to hi = 27: hi = 20 gives 120, while hi = 50 would need 150 and gives the
    // maximum instead.
    const Rep hi = std::max(x, y), lo = std::min(x, y);
    // hi - lo is not negative; it overflows exactly when lo lies further below 0 than hi leaves room for.
    if (lo < 0 && hi > Limits::max() + lo) return TimePoint::duration::max();
    return TimePoint::duration{hi - lo};
}

// The counter is read during this call, so call it as soon as the reply arrives; time spent before
// it makes Now() lag by as much. A later call replaces the earlier anchor.
void NetClock::Anchor(TimePoint serverTime) {
    g_anchor.set = true;
    g_anchor.server = serverTime;
    g_anchor.realtime = engine::Time::realtimeSinceStartup();
}

bool NetClock::HasServerTime() { return g_anchor.set; }

TimePoint NetClock::Now() {
    if (!g_anchor.set) return engine::platform::CurrentClock().Now();
    const double elapsed = engine::Time::realtimeSinceStartup() - g_anchor.realtime;
    // An anchor of 12:00:00 taken at counter 30.0 reads 12:01:05.5 at counter 95.5. A negative
    // difference counts as zero, so the result does not fall before the anchor.
    return g_anchor.server + duration_cast<TimePoint::duration>(duration<double>(elapsed > 0.0 ? elapsed : 0.0));
}

void NetClock::Reset() { g_anchor = {}; }

engine::WebRequestSettings TimeRequestSettings() {
    engine::WebRequestSettings s;
    s.connectTimeout = milliseconds(5'000);
    s.totalTimeout = milliseconds(10'000);
    // 256 shifted left by 10 is 262144 bytes.
    s.maxBodyBytes = size_t{256} << 10;
    s.maxRedirects = 3;
    return s;
}

// The reply is held by reference across the wait, so it must outlive the sequence; the address and
// settings are the coroutine's own copies.
engine::Sequence RequestServerTime(std::string url, ServerTimeReply& reply, engine::WebRequestSettings settings) {
    reply = ServerTimeReply{};
    if (url.empty()) {
        reply.outcome = ServerTimeReply::Outcome::Failed;
        reply.error = "no time server is configured";
        co_return;
    }
    // Read before the settings are moved into the request on the next line, because the size test
    // after the answer needs it.
    const size_t bodyCap = settings.maxBodyBytes;
    auto request = engine::WebRequest::Get(std::move(url), std::move(settings));
    co_await request->Send();
    // A body over the cap still came with its headers, which are all a time request reads; it
    // then holds exactly the capped bytes. Headers over their cap end the exchange before any
    // body, and what came of them is not a whole answer.
    const engine::WebResult result = request->result();
    const bool headersWhole = result == engine::WebResult::Success ||
                              (result == engine::WebResult::TooLarge && request->text().size() == bodyCap);
    if (!headersWhole) {
        reply.outcome = ServerTimeReply::Outcome::Failed;
        // The request's own error text is preferred; when it is empty, the name of the result
        // stands in so that a failure still says something.
        reply.error = request->error().empty() ? engine::ToString(result) : request->error();
        co_return;
    }
    const std::vector<std::string_view> dates = request->responseHeaders().FindAll("DATE");
    if (dates.empty()) {
        reply.outcome = ServerTimeReply::Outcome::NoDate;
        co_return;
    }
    // Only the copy kept for the reply is cut to 128 characters; the parser below gets the full
    // value.
    reply.header = std::string(dates.front().substr(0, 128));
    // Set in advance so that each early exit below reports a bad date; only a value that passes
    // all the checks replaces it.
    reply.outcome = ServerTimeReply::Outcome::BadDate;
    // Values are compared as text: the same header sent twice passes, while two spellings of one
    // moment count as different.
    if (std::any_of(dates.begin(), dates.end(), [&](std::string_view d) { return d != dates.front(); })) {
        engine::log::Warn("network time: the server sent {} different Date headers; none is used", dates.size());
        co_return;
    }
    const auto t = ParseServerDate(dates.front());
    if (!t) co_return;
    // The year is taken in UTC and both bounds are inclusive: 2020 and 2119 pass, 2019 and 2120 do
    // not.
    const year y = year_month_day{floor<days>(*t)}.year();
    if (y < kEarliestServerYear || y > kLatestServerYear) {
        engine::log::Warn("network time: the server's Date '{}' lies outside {} to {}; not used", reply.header,
                          static_cast<int>(kEarliestServerYear), static_cast<int>(kLatestServerYear));
        co_return;
    }
    reply.outcome = ServerTimeReply::Outcome::Time;
    reply.time = *t;
}

}  // namespace OrloSDK
