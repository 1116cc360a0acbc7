#pragma once
// A run being recorded or replayed, on top of InputRecording's file: RecordSession listens to
// the input route (every event engine::Input applies, and the scripted UI pointer the bot taps
// with) and writes each tick's inputs and state hash; ReplaySession shuts the live input off and
// feeds a recording's inputs back at the same points of the same ticks, checking the state hash
// after each one.
//
//     engine::ReplaySession replay(world, recording, hashNow);
//     for (uint64_t tick = 1; tick <= recording.ticks(); ++tick) {
//         replay.BeforeTick(tick);
//         world.Step(engine::FixedStep::kTickSeconds);
//         replay.AfterTick(tick);
//     }
//
// The hashes come from the caller (the engine's part and the game's, see StateHash): a quick one
// after every tick, and the full one every kFullHashInterval ticks and at the end.

#include "engine/platform/InputRecording.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace engine {

class World;

class RecordSession {
public:
    /// Starts listening; `hashNow(full)` gives the quick or the full state hash after a tick.
    RecordSession(std::unique_ptr<Recorder> recorder, std::function<uint64_t(bool full)> hashNow);
    ~RecordSession();
    RecordSession(const RecordSession&) = delete;
    RecordSession& operator=(const RecordSession&) = delete;

    /// Tick `tick` (1-based) ran: writes its hashes. Returns the full one, or 0 between intervals.
    uint64_t AfterTick(uint64_t tick);
    /// The run ended after `ticks` ticks: writes the end line. Returns the final hash.
    uint64_t Finish(uint64_t ticks);
    bool ok() const { return recorder_->ok(); }

private:
    std::unique_ptr<Recorder> recorder_;
    std::function<uint64_t(bool)> hashNow_;
    bool finished_ = false;
};

class ReplaySession {
public:
    /// Shuts live input off and adds the LateUpdate hook that plays the scripted pointer; add
    /// it where the recorded run started its bot, so the hook runs at the same place.
    ReplaySession(World& world, const Recording& recording, std::function<uint64_t(bool full)> hashNow);
    ~ReplaySession();
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;

    /// Queues tick `tick`'s input events (1-based, up to recording.ticks()).
    void BeforeTick(uint64_t tick);
    /// Tick `tick` ran: compares its hashes with the recorded ones. Returns the full hash where
    /// the recording has one, else 0.
    uint64_t AfterTick(uint64_t tick);
    /// The first tick whose hash differed from the recording, if any.
    std::optional<uint64_t> firstDifference() const { return firstDifference_; }
    /// The replay's hash at that first differing tick, and the recording's.
    uint64_t differingHash() const { return differingHash_; }
    uint64_t recordedDifferingHash() const { return recordedDifferingHash_; }

private:
    void PlayScripted();

    World& world_;
    const Recording& recording_;
    std::function<uint64_t(bool)> hashNow_;
    size_t nextFull_ = 0;  // the next of recording_.fullHashes
    uint64_t hook_ = 0;
    uint64_t worldSerial_ = 0;
    uint64_t tick_ = 0;  // the tick under way
    std::optional<uint64_t> firstDifference_;
    uint64_t differingHash_ = 0;
    uint64_t recordedDifferingHash_ = 0;
};

}  // namespace engine
