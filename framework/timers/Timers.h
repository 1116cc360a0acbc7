#pragma once
// Cancellable game-time timers. A timer runs its action once, `delay` seconds of game time after
// it was scheduled (on the next tick when the delay is 0 or less), unless its handle cancels it.

#include "engine/core/World.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace framework {

/// Names one scheduled timer; reads inactive once the timer fired or was cancelled.
struct TimerHandle {
    uint32_t index = 0;
    uint32_t generation = 0;

    /// True while the timer is waiting.
    bool IsActive() const;
    /// Stops the timer; its action never runs. Harmless when it already fired.
    void Cancel();
};

/// The timers of the live world (a per-world service ticked after Update).
class Timers : public engine::WorldService<Timers> {
    // Made only by the world (World::AddService, or T::Get()): it owns its subsystems.
    friend class engine::World;
    Timers();

public:
    ~Timers();

    /// Runs `action` after `delay` seconds of game time.
    static TimerHandle Schedule(float delay, std::function<void()> action);

    /// Number of waiting timers.
    size_t ActiveCount() const;

private:
    friend struct TimerHandle;
    struct Entry {
        uint32_t generation = 1;
        bool active = false;
        double due = 0.0;
        uint64_t sinceFrame = 0;
        std::function<void()> action;
    };

    TimerHandle Add(float delay, std::function<void()> action);
    void Tick();

    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    uint64_t hook_ = 0;
};

}  // namespace framework
