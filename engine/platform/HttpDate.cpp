#include "engine/platform/HttpDate.h"

#include "engine/platform/Clock.h"

#include <array>
#include <cctype>
#include <cstdio>

namespace engine {

namespace {

using namespace std::chrono;

constexpr std::array<std::string_view, 7> kShortDays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr std::array<std::string_view, 7> kLongDays = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                       "Friday", "Saturday", "Sunday"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// A forward-only reader over the text; every step either consumes exactly what it expects or
// reports failure.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ == text_.size(); }

    bool Literal(std::string_view expected) {
        if (text_.substr(pos_, expected.size()) != expected) return false;
        pos_ += expected.size();
        return true;
    }

    // The word, without regard to case.
    bool Word(std::string_view expected) {
        if (!SameLetters(text_.substr(pos_, expected.size()), expected)) return false;
        pos_ += expected.size();
        return true;
    }

    // Exactly `count` decimal digits.
    bool Digits(int count, int& out) {
        if (pos_ + static_cast<size_t>(count) > text_.size()) return false;
        int value = 0;
        for (int i = 0; i < count; ++i) {
            const char c = text_[pos_ + static_cast<size_t>(i)];
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        pos_ += static_cast<size_t>(count);
        out = value;
        return true;
    }

    // One of the names, compared without regard to case; `out` is its index.
    template <size_t N>
    bool Name(const std::array<std::string_view, N>& names, int& out) {
        for (size_t i = 0; i < N; ++i) {
            const std::string_view candidate = text_.substr(pos_, names[i].size());
            // A long name must not match its own prefix ("Mon" inside "Monday").
            const size_t end = pos_ + names[i].size();
            const bool wordEnds = end >= text_.size() || !std::isalpha(static_cast<unsigned char>(text_[end]));
            if (wordEnds && SameLetters(candidate, names[i])) {
                pos_ = end;
                out = static_cast<int>(i);
                return true;
            }
        }
        return false;
    }

    // "HH:MM:SS".
    bool TimeOfDay(int& hour, int& minute, int& second) {
        return Digits(2, hour) && Literal(":") && Digits(2, minute) && Literal(":") && Digits(2, second);
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

struct Fields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// "Sun, 06 Nov 1994 08:49:37 GMT"
bool ReadImfFixdate(std::string_view text, Fields& f) {
    Reader r(text);
    int weekday = 0;
    return r.Name(kShortDays, weekday) && r.Literal(", ") && r.Digits(2, f.day) && r.Literal(" ") &&
           r.Name(kMonths, f.month) && r.Literal(" ") && r.Digits(4, f.year) && r.Literal(" ") &&
           r.TimeOfDay(f.hour, f.minute, f.second) && r.Literal(" ") && r.Word("GMT") && r.AtEnd();
}

// "Sunday, 06-Nov-94 08:49:37 GMT"
bool ReadRfc850(std::string_view text, Fields& f) {
    Reader r(text);
    int weekday = 0;
    int twoDigitYear = 0;
    if (!(r.Name(kLongDays, weekday) && r.Literal(", ") && r.Digits(2, f.day) && r.Literal("-") &&
          r.Name(kMonths, f.month) && r.Literal("-") && r.Digits(2, twoDigitYear) && r.Literal(" ") &&
          r.TimeOfDay(f.hour, f.minute, f.second) && r.Literal(" ") && r.Word("GMT") && r.AtEnd())) {
        return false;
    }
    // A two-digit year names the year with those digits within 50 years of now; one that
    // would lie more than 50 years ahead is the latest past year with those digits.
    const auto today = year_month_day{floor<days>(platform::CurrentClock().Now())};
    const int thisYear = static_cast<int>(today.year());
    int year = thisYear - thisYear % 100 + twoDigitYear;
    if (year > thisYear + 50) {
        year -= 100;
    } else if (year <= thisYear - 50) {
        year += 100;
    }
    f.year = year;
    return true;
}

// "Sun Nov  6 08:49:37 1994" (a one-digit day is padded with a space)
bool ReadAsctime(std::string_view text, Fields& f) {
    Reader r(text);
    int weekday = 0;
    if (!(r.Name(kShortDays, weekday) && r.Literal(" ") && r.Name(kMonths, f.month) && r.Literal(" "))) {
        return false;
    }
    if (r.Literal(" ")) {
        if (!r.Digits(1, f.day)) return false;
    } else if (!r.Digits(2, f.day)) {
        return false;
    }
    return r.Literal(" ") && r.TimeOfDay(f.hour, f.minute, f.second) && r.Literal(" ") && r.Digits(4, f.year) &&
           r.AtEnd();
}

std::string_view TrimSpace(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<HttpDate::TimePoint> HttpDate::Parse(std::string_view text) {
    text = TrimSpace(text);
    Fields f;
    if (!ReadImfFixdate(text, f) && !ReadRfc850(text, f) && !ReadAsctime(text, f)) return std::nullopt;

    // Month names were read as indexes 0..11.
    const year_month_day date{year{f.year}, month{static_cast<unsigned>(f.month + 1)},
                              day{static_cast<unsigned>(f.day)}};
    // A leap second (":60") is allowed by the grammar; it lands on the next minute's start.
    if (!date.ok() || f.hour > 23 || f.minute > 59 || f.second > 60) return std::nullopt;

    const sys_seconds when = sys_days{date} + hours{f.hour} + minutes{f.minute} + seconds{f.second};
    // The clock counts nanoseconds in 64 bits: years far outside 1678..2261 do not fit.
    constexpr auto kLimit = duration_cast<seconds>(TimePoint::duration::max()) - seconds{1};
    if (when.time_since_epoch() > kLimit || when.time_since_epoch() < -kLimit) return std::nullopt;
    return TimePoint{duration_cast<TimePoint::duration>(when.time_since_epoch())};
}

std::string HttpDate::Format(TimePoint time) {
    const auto secs = floor<seconds>(time);
    const auto dayStart = floor<days>(secs);
    const year_month_day date{dayStart};
    const hh_mm_ss clock{secs - dayStart};
    // weekday: 0 is Sunday; the table starts at Monday.
    const unsigned weekdayIndex = (weekday{dayStart}.c_encoding() + 6) % 7;
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.3s, %02u %.3s %04d %02d:%02d:%02d GMT", kShortDays[weekdayIndex].data(),
                  static_cast<unsigned>(date.day()), kMonths[static_cast<unsigned>(date.month()) - 1].data(),
                  static_cast<int>(date.year()), static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count()));
    return buffer;
}

}  // namespace engine
