#pragma once
// A recorded run: how it started (seed, content, battle, wall clock, screen size) and every
// input the game received, tick by tick, with the state hash after each tick. Recorder writes
// one as the run goes, flushed after every tick so that a crash keeps what was recorded;
// the quick hash (the random generator, the game's state, the player's place) is kept for every
// tick and the full state hash (every object too) every kFullHashInterval ticks and at the end;
// ReadRecording loads one back for a replay, refusing files that are foreign, damaged or cut
// short.
//
// The file is text, one record per line, fields split by one space, numbers in decimal except
// hashes (16 hex digits); floats are written in their shortest exact form so they read back to
// the same bits:
//
//     orlo-recording 1                 first line: what the file is, and the format's version
//     seed 3                           the world's seed
//     content 9f2c0e4b7a1d3e55         hash of the content folder the run used
//     battle Dust2 LevelMode 13 1      map, mode, level, levels; or "battle home"
//     clock 1767410000000000 3600      wall clock at the start (µs since 1970, UTC) and UTC offset (s)
//     screen 1280 720                  the UI's screen size in pixels
//     begin                            the ticks follow
//     k 23 1                           key (engine::KeyCode) down (1) or up (0)
//     b 0 1 640 360                    mouse button, down, x, y
//     m 640 360 2.5 -1                 mouse move: x, y, dx, dy
//     w 0 1                            wheel: dx, dy
//     f 2 0 100 120                    touch: finger, engine::TouchPhase, x, y
//     p 0 1                            controller button (engine::GamepadButton), down
//     a 1 -0.5                         controller axis (engine::GamepadAxis), value
//     c 1                              controller connected (1) or gone (0)
//     u d 640 360                      the scripted UI pointer (the bot's taps): d(own), m(ove),
//                                      u(p) or c(ancel), x, y; played in the LateUpdate phase
//     h 1 0123456789abcdef             tick 1 ends: the events above it are tick 1's, then its
//                                      quick hash
//     s 60 0123456789abcdef            the full state hash after tick 60 (after its h line)
//     end 1200 0123456789abcdef        last line: ticks run and the final full state hash
//
// Positions are UI pixels (y up). Events of a tick are kept in the order the game applied them.

#include "engine/platform/Input.h"
#include "engine/ui/PointerInput.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// How a recorded run started.
struct RecordingHeader {
    uint64_t seed = 0;
    uint64_t contentHash = 0;
    std::string map;  ///< empty: the run started at home
    std::string mode;
    int level = 1;
    int levels = 1;
    int64_t clockMicros = 0;      ///< wall clock at the start, µs since 1970 (UTC)
    int64_t utcOffsetSeconds = 0;
    int screenWidth = 0;
    int screenHeight = 0;
};

/// One recorded input: an event of the input route, or a scripted UI pointer action.
struct RecordedInput {
    bool scripted = false;  ///< true: `action` at `event.position`; false: `event`
    ui::ScriptedPointerAction action = ui::ScriptedPointerAction::Down;
    InputEvent event;
};

/// Ticks between two full state hashes in a recording.
inline constexpr uint64_t kFullHashInterval = 60;

/// A recording read back.
struct Recording {
    RecordingHeader header;
    /// Inputs of tick t (1-based) are inputs[t - 1]; hashes[t - 1] is the quick hash after it.
    std::vector<std::vector<RecordedInput>> inputs;
    std::vector<uint64_t> hashes;
    /// Full state hashes: (tick, hash), in tick order.
    std::vector<std::pair<uint64_t, uint64_t>> fullHashes;
    uint64_t finalHash = 0;
    uint64_t ticks() const { return hashes.size(); }
};

/// Writes a recording as the run goes.
class Recorder {
public:
    /// Creates (or replaces) `file` and writes the header; null (logged) when it cannot.
    static std::unique_ptr<Recorder> Create(const std::filesystem::path& file, const RecordingHeader& header);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    /// An input of the tick under way.
    void Add(const RecordedInput& input);
    /// The tick under way ended with this quick hash and, at intervals, full state hash; the
    /// file is flushed.
    void EndTick(uint64_t tick, uint64_t quickHash, std::optional<uint64_t> fullHash);
    /// The run ended after `ticks` ticks with `hash`; the file is closed. Once only.
    void Finish(uint64_t ticks, uint64_t hash);
    /// False once a write failed (logged once); the rest is not written.
    bool ok() const { return ok_; }

private:
    Recorder() = default;
    void Write(const std::string& line);

    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
    bool ok_ = true;
};

/// Reads a recording. On failure returns nothing and sets `error` to a sentence for the user
/// (not a recording, a newer format, a damaged line, cut short).
std::optional<Recording> ReadRecording(const std::filesystem::path& file, std::string& error);

/// The recording line of one input, without its newline (see the format above).
std::string FormatRecordedInput(const RecordedInput& input);

}  // namespace engine
