#pragma once
// The simulation's clock in a window: the world always advances in ticks of kTickSeconds, as it
// does headless, and the wall clock only decides how many ticks are due before the next frame is
// drawn (several after a slow frame, none when the display runs ahead). The same seed and the same
// inputs then give the same run whether it is drawn or not, at any frame rate.
//
//     engine::FixedStep steps;
//     const int ticks = steps.Advance(pacer.Wait());
//     for (int i = 0; i < ticks; ++i) world.Step(engine::FixedStep::kTickSeconds, i + 1 == ticks);
//
// After a stall (a dragged window, a debugger) at most kMaxTicksPerFrame ticks are run and the
// rest of the backlog is dropped: the game slows down for that frame instead of spiralling into
// ever longer frames.

#include <cstdint>

namespace engine {

class FixedStep {
public:
    /// One tick of the simulation, seconds.
    static constexpr float kTickSeconds = 1.0f / 60.0f;
    /// Most ticks run before one frame is drawn; a longer backlog is dropped. [Limit: 1..60]
    static constexpr int kMaxTicksPerFrame = 8;

    /// Adds `seconds` of wall-clock time (negative counts as none) and returns the ticks now due.
    int Advance(double seconds);
    /// Time carried over to the next frame: less than one tick, in seconds.
    double carried() const { return carried_; }
    /// Backlog dropped after stalls so far, in ticks.
    uint64_t droppedTicks() const { return dropped_; }

private:
    double carried_ = 0.0;
    uint64_t dropped_ = 0;
};

}  // namespace engine
