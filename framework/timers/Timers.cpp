/*
 * Runs delayed actions from a table of reusable slots. Add fills a free slot or appends one, Tick
 * fires the due slots after Update, and a handle finds its slot by index. Firing or cancelling
 * raises the slot's generation, so handles from an earlier use no longer match.
 */
#include "framework/timers/Timers.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace framework {

Timers::Timers() {
    // Room for the timers of a busy battle (sounds, delayed returns to the pool).
    entries_.reserve(256);
    free_.reserve(256);
    entries_.emplace_back();  // index 0 is the null handle
    hook_ = engine::World::Current().AddHook(engine::FramePhase::AfterUpdate, [this] { Tick(); }, "timers");
}

Timers::~Timers() = default;  // the world and its hooks go with it


TimerHandle Timers::Schedule(float delay, std::function<void()> action) {
    return Get().Add(delay, std::move(action));
}

TimerHandle Timers::Add(float delay, std::function<void()> action) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[index];
    e.active = true;
    // The comparison sends negative delays and NaN to 0.
    e.due = engine::Time::time() + (delay > 0.0f ? delay : 0.0f);
    // Tick waits for a later frame than this one, so an action that schedules itself with no delay
    // runs once per frame instead of looping within one tick.
    e.sinceFrame = engine::Time::frameCount();
    e.action = std::move(action);
    return TimerHandle{index, e.generation};
}

void Timers::Tick() {
    const double now = engine::Time::time();
    const uint64_t frame = engine::Time::frameCount();
    // Index loop: actions may schedule more timers.
    for (uint32_t i = 1; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.active || frame <= e.sinceFrame || now < e.due) continue;
        // The slot is released before the action runs, because the action may schedule a timer
        // that takes this slot or makes entries_ reallocate, which would leave e dangling.
        auto action = std::move(entries_[i].action);
        entries_[i].active = false;
        ++entries_[i].generation;
        free_.push_back(i);
        if (action) action();
    }
}

size_t Timers::ActiveCount() const {
    size_t n = 0;
    for (const Entry& e : entries_) n += e.active ? 1 : 0;
    return n;
}

bool TimerHandle::IsActive() const {
    if (index == 0 || !engine::World::HasCurrent()) return false;
    const Timers& t = Timers::Get();
    return index < t.entries_.size() && t.entries_[index].generation == generation && t.entries_[index].active;
}

void TimerHandle::Cancel() {
    if (!IsActive()) return;
    Timers& t = Timers::Get();
    Timers::Entry& e = t.entries_[index];
    e.active = false;
    e.action = nullptr;
    ++e.generation;
    t.free_.push_back(index);
}

}  // namespace framework
