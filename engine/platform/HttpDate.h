#pragma once
// HTTP dates: the preferred IMF-fixdate ("Sun, 06 Nov 1994 08:49:37 GMT") and the two older
// forms servers may still send, RFC 850 ("Sunday, 06-Nov-94 08:49:37 GMT") and asctime
// ("Sun Nov  6 08:49:37 1994"). All three are UTC.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class HttpDate {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    /// Reads a date in any of the three HTTP forms; nullopt for anything else (a clear miss,
    /// never a guess). Two-digit years of the RFC 850 form resolve against the current clock.
    static std::optional<TimePoint> Parse(std::string_view text);

    /// Writes a time as an IMF-fixdate, whole seconds, e.g. "Sun, 06 Nov 1994 08:49:37 GMT".
    static std::string Format(TimePoint time);
};

}  // namespace engine
