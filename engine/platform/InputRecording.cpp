/*
 * Saves the input of a run as text, one event per line, and reads it back for a replay. A Recorder
 * is used in a fixed order: Create writes the header, Add writes the inputs of the running tick,
 * EndTick closes that tick with its state hash, and Finish writes the end line. ReadRecording
 * walks the same order as a small state machine and gives back a whole recording or an error,
 * never a part of one. The writing and parsing functions mirror each other field by field, so a
 * change to one needs the same change in the other.
 */
#include "engine/platform/InputRecording.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string_view>
#include <system_error>

namespace engine {

namespace {

constexpr std::string_view kMagic = "orlo-recording";
// ReadRecording takes just this number, so a change to the line format needs a new one; otherwise
// older files would be reported as damaged rather than as another format.
constexpr int kVersion = 1;
// A longer file is not a recording of a battle (an hour of play with a busy bot is a few MB).
constexpr uintmax_t kMaxFileBytes = uintmax_t{256} << 20;

// Without a precision, to_chars writes the shortest text that reads back as the very same float,
// whatever the locale: 0.1f becomes " 0.1". A replay therefore gets the recorded values bit for
// bit. The leading space separates the field from the one before.
void Append(std::string& out, float v) {
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    out += ' ';
    out.append(buffer, r.ptr);
}

// Meant for integers. A float picks the overload above, but a double would land here and be cut to
// six decimals by to_string.
template <typename T>
void Append(std::string& out, T v) {
    out += ' ';
    out += std::to_string(v);
}

// Padded to 16 digits, the length ParseHash insists on: 255 becomes 00000000000000ff. The 17th
// byte holds the terminator.
std::string Hex(uint64_t v) {
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(v));
    return buffer;
}

char ActionLetter(ui::ScriptedPointerAction a) {
    switch (a) {
        case ui::ScriptedPointerAction::Down: return 'd';
        case ui::ScriptedPointerAction::Move: return 'm';
        case ui::ScriptedPointerAction::Up: return 'u';
        case ui::ScriptedPointerAction::Cancel: return 'c';
    }
    // Reached only by a value outside the enum; it is written as a cancel.
    return 'c';
}

// The fields of one line.
std::vector<std::string_view> Split(std::string_view line) {
    // The fields are views into the caller's text, which must outlive them.
    std::vector<std::string_view> fields;
    size_t at = 0;
    // The `<=` lets an empty line or a trailing space yield an empty last field: "h 1 " gives "h",
    // "1" and "". So the result has at least one field, callers may read f[0] unchecked, and stray
    // spaces show up as a wrong field count or an empty field.
    while (at <= line.size()) {
        const size_t space = line.find(' ', at);
        const size_t end = space == std::string_view::npos ? line.size() : space;
        fields.push_back(line.substr(at, end - at));
        if (space == std::string_view::npos) break;
        at = space + 1;
    }
    return fields;
}

// Succeeds only if the whole text is one number in T's range: "12x", " 12" and "+12" all fail.
// `out` may already be changed on failure ("12x" leaves 12), so callers must go by the result.
// `base` counts for integers only.
template <typename T>
bool Parse(std::string_view text, T& out, int base = 10) {
    if (text.empty()) return false;
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<T>) {
        r = std::from_chars(text.data(), text.data() + text.size(), out);
        // from_chars also accepts "inf" and "nan", which must not reach positions or axis values.
        if (r.ec == std::errc() && !std::isfinite(out)) return false;
    } else {
        r = std::from_chars(text.data(), text.data() + text.size(), out, base);
    }
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool ParseHash(std::string_view text, uint64_t& out) { return text.size() == 16 && Parse(text, out, 16); }

bool InRange(int v, int count) { return v >= 0 && v < count; }

// Reads one input line (the fields after the tag were counted by the caller).
bool ParseInput(const std::vector<std::string_view>& f, RecordedInput& in) {
    using Kind = InputEvent::Kind;
    // Tag and field count are matched together, so the indexed reads in each branch stay within
    // the line. On failure `in` may be half filled, and the caller drops it.
    InputEvent& e = in.event;
    const std::string_view tag = f[0];
    const auto flag = [](std::string_view t, bool& out) {
        if (t != "0" && t != "1") return false;
        out = t == "1";
        return true;
    };
    const auto point = [&](size_t i, Vec2& out) { return Parse(f[i], out.x) && Parse(f[i + 1], out.y); };
    if (tag == "k" && f.size() == 3) {
        e.kind = Kind::Key;
        // Code 0 is KeyCode::None, which no real key event carries.
        return Parse(f[1], e.code) && InRange(e.code, static_cast<int>(KeyCode::Count)) && e.code != 0 && flag(f[2], e.down);
    }
    if (tag == "b" && f.size() == 5) {
        e.kind = Kind::MouseButton;
        return Parse(f[1], e.code) && InRange(e.code, 3) && flag(f[2], e.down) && point(3, e.position);
    }
    if (tag == "m" && f.size() == 5) {
        e.kind = Kind::MouseMove;
        return point(1, e.position) && point(3, e.delta);
    }
    if (tag == "w" && f.size() == 3) {
        e.kind = Kind::Scroll;
        return point(1, e.delta);
    }
    if (tag == "f" && f.size() == 5) {
        e.kind = Kind::Touch;
        // Canceled is the last phase, so one more than it is the count: codes 0 to 4 are in range,
        // and 2 (Stationary) is then refused because it describes a finger without an event.
        return Parse(f[1], e.finger) && Parse(f[2], e.code) && InRange(e.code, static_cast<int>(TouchPhase::Canceled) + 1) &&
               e.code != static_cast<int>(TouchPhase::Stationary) && point(3, e.position);
    }
    if (tag == "p" && f.size() == 3) {
        e.kind = Kind::PadButton;
        return Parse(f[1], e.code) && InRange(e.code, static_cast<int>(GamepadButton::Count)) && flag(f[2], e.down);
    }
    if (tag == "a" && f.size() == 3) {
        e.kind = Kind::PadAxis;
        return Parse(f[1], e.code) && InRange(e.code, static_cast<int>(GamepadAxis::Count)) && Parse(f[2], e.value);
    }
    if (tag == "c" && f.size() == 2) {
        e.kind = Kind::PadConnected;
        return flag(f[1], e.down);
    }
    if (tag == "u" && f.size() == 4 && f[1].size() == 1) {
        // A scripted pointer action uses only `action` and `event.position`; the event's kind
        // keeps its default and means nothing. "u u 10 20" is an Up at (10, 20): the first letter
        // is the tag, the second the action.
        in.scripted = true;
        switch (f[1][0]) {
            case 'd': in.action = ui::ScriptedPointerAction::Down; break;
            case 'm': in.action = ui::ScriptedPointerAction::Move; break;
            case 'u': in.action = ui::ScriptedPointerAction::Up; break;
            case 'c': in.action = ui::ScriptedPointerAction::Cancel; break;
            default: return false;
        }
        return point(2, e.position);
    }
    return false;
}

}  // namespace

// The inverse of ParseInput, without the newline, which Add supplies. Pressing A gives "k 1 1":
// key code 1, down. Codes are written as enum numbers, so reordering KeyCode or the pad enums
// would change what existing files mean.
std::string FormatRecordedInput(const RecordedInput& in) {
    using Kind = InputEvent::Kind;
    const InputEvent& e = in.event;
    std::string line;
    // Tested before the kind, because a scripted input's kind may still be the default Key.
    if (in.scripted) {
        line = "u ";
        line += ActionLetter(in.action);
        Append(line, e.position.x);
        Append(line, e.position.y);
        return line;
    }
    switch (e.kind) {
        case Kind::Key: line = "k"; Append(line, e.code); Append(line, int(e.down)); break;
        case Kind::MouseButton:
            line = "b";
            Append(line, e.code);
            Append(line, int(e.down));
            Append(line, e.position.x);
            Append(line, e.position.y);
            break;
        case Kind::MouseMove:
            line = "m";
            Append(line, e.position.x);
            Append(line, e.position.y);
            Append(line, e.delta.x);
            Append(line, e.delta.y);
            break;
        case Kind::Scroll: line = "w"; Append(line, e.delta.x); Append(line, e.delta.y); break;
        case Kind::Touch:
            line = "f";
            Append(line, e.finger);
            Append(line, e.code);
            Append(line, e.position.x);
            Append(line, e.position.y);
            break;
        case Kind::PadButton: line = "p"; Append(line, e.code); Append(line, int(e.down)); break;
        case Kind::PadAxis: line = "a"; Append(line, e.code); Append(line, e.value); break;
        case Kind::PadConnected: line = "c"; Append(line, int(e.down)); break;
    }
    return line;
}

// Returns null if the file can't be opened or the header can't be written. An existing file at
// this path is emptied. Binary mode keeps line ends as a single "\n" on every platform.
std::unique_ptr<Recorder> Recorder::Create(const std::filesystem::path& file, const RecordingHeader& h) {
    std::unique_ptr<Recorder> r(new Recorder());
    r->path_ = file;
    r->file_ = std::fopen(file.c_str(), "wb");
    if (!r->file_) {
        log::Error("recording: '{}' cannot be written: {}", file.string(), std::strerror(errno));
        return nullptr;
    }
    std::string text = std::string(kMagic) + " " + std::to_string(kVersion) + "\n";
    text += "seed " + std::to_string(h.seed) + "\n";
    text += "content " + Hex(h.contentHash) + "\n";
    // An empty map stands for the home battle. Map and mode must not contain spaces, since the
    // reader splits on them and expects exactly five fields.
    text += h.map.empty() ? std::string("battle home\n")
                          : "battle " + h.map + " " + h.mode + " " + std::to_string(h.level) + " " + std::to_string(h.levels) + "\n";
    text += "clock " + std::to_string(h.clockMicros) + " " + std::to_string(h.utcOffsetSeconds) + "\n";
    text += "screen " + std::to_string(h.screenWidth) + " " + std::to_string(h.screenHeight) + "\n";
    text += "begin\n";
    r->Write(text);
    // Puts the header on its way to disk before the first tick, so a run that dies early still
    // leaves a recognisable file.
    std::fflush(r->file_);
    if (!r->ok()) return nullptr;
    return r;
}

// Closes the file of a run that never reached Finish. It adds no end line, so ReadRecording
// reports such a file as truncated.
Recorder::~Recorder() {
    if (file_) std::fclose(file_);
}

// The first failure is logged and turns off all later writes, so a full disk gives one message
// rather than one per event.
void Recorder::Write(const std::string& text) {
    if (!ok_ || !file_) return;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
        log::Error("recording: writing '{}' failed: {}; the rest of the run is not recorded", path_.string(), std::strerror(errno));
        ok_ = false;
    }
}

void Recorder::Add(const RecordedInput& input) { Write(FormatRecordedInput(input) + "\n"); }

// Closes the tick that the preceding Add calls belong to. Ticks must be passed as 1, 2, 3 and so
// on without gaps, or the reader refuses the file. The optional full hash comes after the "h"
// line, since the reader checks it against the tick just closed.
void Recorder::EndTick(uint64_t tick, uint64_t quickHash, std::optional<uint64_t> fullHash) {
    Write("h " + std::to_string(tick) + " " + Hex(quickHash) + "\n");
    if (fullHash) Write("s " + std::to_string(tick) + " " + Hex(*fullHash) + "\n");
    // Flushing each tick means a crash of the game loses at most the tick in progress.
    if (ok_ && file_ && std::fflush(file_) != 0) {
        log::Error("recording: writing '{}' failed: {}", path_.string(), std::strerror(errno));
        ok_ = false;
    }
}

// `ticks` must equal the number of EndTick calls, and no Add may follow the last of them;
// ReadRecording checks both. Further calls do nothing.
void Recorder::Finish(uint64_t ticks, uint64_t hash) {
    if (!file_) return;
    Write("end " + std::to_string(ticks) + " " + Hex(hash) + "\n");
    // Closing writes out what is still buffered, so a full disk may show up only now. fclose gives
    // up the handle even when it fails, so file_ is cleared either way and the destructor doesn't
    // close it twice.
    if (std::fclose(file_) != 0 && ok_) {
        log::Error("recording: closing '{}' failed: {}", path_.string(), std::strerror(errno));
        ok_ = false;
    }
    file_ = nullptr;
}

std::optional<Recording> ReadRecording(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "'" + file.string() + "' cannot be read: " + ec.message();
        return std::nullopt;
    }
    // Checked before reading, because the whole file is loaded into memory below.
    if (size > kMaxFileBytes) {
        error = "'" + file.string() + "' is too large for a recording (" + std::to_string(size) + " bytes)";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        error = "'" + file.string() + "' cannot be read";
        return std::nullopt;
    }
    const std::string name = "'" + file.string() + "'";
    const auto lineAt = [](size_t n) { return "line " + std::to_string(n) + ": "; };

    Recording rec;
    RecordingHeader& h = rec.header;
    std::vector<RecordedInput> pending;
    enum class Part { Magic, Header, Ticks, Ended } part = Part::Magic;
    bool seenSeed = false, seenContent = false, seenBattle = false;
    size_t at = 0, number = 0;
    while (at < text.size()) {
        const size_t newline = text.find('\n', at);
        // Each line the Recorder writes ends in a newline, so a last line without one was cut off
        // while being written.
        if (newline == std::string::npos) {
            error = name + " is cut short (its last line is incomplete): the recording is truncated";
            return std::nullopt;
        }
        const std::string_view line(text.data() + at, newline - at);
        at = newline + 1;
        ++number;
        const std::vector<std::string_view> f = Split(line);
        if (part == Part::Magic) {
            int version = 0;
            if (f.size() != 2 || f[0] != kMagic || !Parse(f[1], version)) {
                error = name + " is not a recording of this game";
                return std::nullopt;
            }
            if (version != kVersion) {
                error = name + " is a recording of format " + std::to_string(version) + "; this build reads format " +
                        std::to_string(kVersion);
                return std::nullopt;
            }
            part = Part::Header;
            continue;
        }
        if (part == Part::Ended) {
            error = name + " has lines after its end (" + lineAt(number) + "'" + std::string(line) + "')";
            return std::nullopt;
        }
        // Stays false for an unknown tag or a wrong field count, so anything not recognised below
        // ends in the "damaged" error.
        bool good = false;
        if (part == Part::Header) {
            if (f[0] == "seed" && f.size() == 2) good = seenSeed = Parse(f[1], h.seed);
            else if (f[0] == "content" && f.size() == 2) good = seenContent = ParseHash(f[1], h.contentHash);
            else if (f[0] == "battle" && f.size() == 2 && f[1] == "home") good = seenBattle = true;
            else if (f[0] == "battle" && f.size() == 5) {
                h.map = f[1];
                h.mode = f[2];
                good = seenBattle = Parse(f[3], h.level) && Parse(f[4], h.levels) && h.level >= 1 && h.levels >= 1;
            } else if (f[0] == "clock" && f.size() == 3) good = Parse(f[1], h.clockMicros) && Parse(f[2], h.utcOffsetSeconds);
            else if (f[0] == "screen" && f.size() == 3)
                good = Parse(f[1], h.screenWidth) && Parse(f[2], h.screenHeight) && h.screenWidth > 0 && h.screenHeight > 0;
            else if (f[0] == "begin" && f.size() == 1) {
                // Seed, content and battle are required; clock and screen may be absent and then
                // keep the header's defaults.
                good = seenSeed && seenContent && seenBattle;
                part = Part::Ticks;
            }
        } else if (f[0] == "h" && f.size() == 3) {
            uint64_t tick = 0, hash = 0;
            // Ticks count from 1 without gaps: with two hashes stored, the next line must say 3. A
            // lost or doubled tick is caught here.
            good = Parse(f[1], tick) && tick == rec.hashes.size() + 1 && ParseHash(f[2], hash);
            if (good) {
                rec.hashes.push_back(hash);
                // The inputs read since the last "h" line belong to this tick, so inputs[i] and
                // hashes[i] both describe tick i + 1. The clear makes the moved-from vector surely
                // empty for the next tick.
                rec.inputs.push_back(std::move(pending));
                pending.clear();
            }
        } else if (f[0] == "s" && f.size() == 3) {
            uint64_t tick = 0, hash = 0;
            // A full hash must directly follow its own tick's "h" line: same tick number, no
            // inputs in between, and at most one per tick.
            good = Parse(f[1], tick) && tick == rec.hashes.size() && tick > 0 && pending.empty() &&
                   (rec.fullHashes.empty() || rec.fullHashes.back().first < tick) && ParseHash(f[2], hash);
            if (good) rec.fullHashes.emplace_back(tick, hash);
        } else if (f[0] == "end" && f.size() == 3) {
            uint64_t ticks = 0;
            // Inputs still pending here belong to no closed tick, so the file is refused.
            good = Parse(f[1], ticks) && ticks == rec.hashes.size() && pending.empty() && ParseHash(f[2], rec.finalHash);
            part = Part::Ended;
        } else {
            RecordedInput input;
            good = ParseInput(f, input);
            if (good) pending.push_back(input);
        }
        if (!good) {
            error = name + " is damaged at " + lineAt(number) + "'" + std::string(line.substr(0, 80)) + "'";
            return std::nullopt;
        }
    }
    // Any complete first line either moves on to the header or returns an error, so only a file
    // with no bytes gets here in this state.
    if (part == Part::Magic) {
        error = name + " is empty: not a recording";
        return std::nullopt;
    }
    if (part != Part::Ended) {
        error = name + " is truncated: it has no end line (the recorded run stopped after tick " +
                std::to_string(rec.hashes.size()) + ")";
        return std::nullopt;
    }
    return rec;
}

}  // namespace engine
