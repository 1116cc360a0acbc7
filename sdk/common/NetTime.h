#pragma once
// Network time: the current time as a web server's Date response header tells it, so that a
// device clock moved by the player neither unlocks daily rewards nor stretches an ad removal.
//
// NetClock keeps the last server time this process heard together with the engine's real-time
// counter at that moment; its Now() is that server time plus the real time elapsed since, which
// no change of the device clock can move. Without a server time it is the device clock.

#include "engine/core/Sequence.h"
#include "engine/platform/WebRequest.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace OrloSDK {

using TimePoint = std::chrono::system_clock::time_point;

/// Reads a Date header value: the three HTTP forms ("Sun, 06 Nov 1994 08:49:37 GMT", RFC 850,
/// asctime) and the numeric-zone form "Sun, 06 Nov 1994 16:49:37 +0800". Nothing for anything
/// else, never a guess.
std::optional<TimePoint> ParseServerDate(std::string_view text);

/// Writes a time in the round-trip form "2024-03-01T20:15:07.0000000+08:00": the device's local
/// time with seven fraction digits and its offset from UTC.
std::string FormatRoundTrip(TimePoint time);
/// Reads the round-trip form (offset "+hh:mm", "-hh:mm" or "Z"); nothing for anything else.
std::optional<TimePoint> ParseRoundTrip(std::string_view text);

/// How far apart two times are. A stored time can be centuries from now, more than the clock's
/// nanoseconds can count as a difference: such times are as far apart as it can count.
TimePoint::duration Distance(TimePoint a, TimePoint b);

/// The network time of this process.
class NetClock {
public:
    /// Records a time a server just told.
    static void Anchor(TimePoint serverTime);
    /// True once a server time was recorded in this run.
    static bool HasServerTime();
    /// The last server time plus the real time elapsed since; the device clock without one.
    static TimePoint Now();
    /// Forgets the server time (a new run of the services).
    static void Reset();
};

/// What one time request brought back.
struct ServerTimeReply {
    enum class Outcome {
        Pending,  ///< Still running.
        Time,     ///< A usable Date header: `time` holds it.
        NoDate,   ///< The server answered without a Date header.
        BadDate,  ///< A Date header that is no date (`header` holds it).
        Failed,   ///< No answer or an HTTP error (`error` says which).
    };
    Outcome outcome = Outcome::Pending;
    TimePoint time{};
    std::string header;
    std::string error;
};

/// Limits of a time request: it only needs the response headers, so the body is capped small
/// (a bigger body still brings its headers) and the wait is short.
engine::WebRequestSettings TimeRequestSettings();

/// Server times outside these years are a broken or hostile server, never the time: they are
/// refused like a Date that is no date, so that every difference between two times the game
/// keeps stays far inside what its clock type can count.
inline constexpr std::chrono::year kEarliestServerYear{2020};
inline constexpr std::chrono::year kLatestServerYear{2119};

/// One GET of `url`, filling `reply` when it ends. Awaited inside the caller's sequence.
/// A time is taken only from a response whose headers came whole, with one Date value (sent
/// once, or repeated the same) within the years above.
engine::Sequence RequestServerTime(std::string url, ServerTimeReply& reply,
                                   engine::WebRequestSettings settings = TimeRequestSettings());

}  // namespace OrloSDK
