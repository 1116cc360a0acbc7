/*
 * An Activity is a lasting state: TryStart and TryStop ask its conditions, Start and Stop skip
 * them, and the events fire only when the state changes. An Attempt is a single action put to its
 * handlers, which both carry it out and report success.
 */
#include "framework/player/PlayerEventHub.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace framework {

ORLO_DEFINE_COMPONENT(PlayerEventHub)

bool Activity::AllHold(bool forStart) const {
    for (const Condition& c : conditions_) {
        // Only conditions of the asked kind count, and an empty function never refuses; with no
        // conditions the change is allowed.
        if (c.forStart == forStart && c.check && !c.check()) return false;
    }
    return true;
}

bool Activity::TryStart() {
    if (active_ || !AllHold(true)) return false;
    Start();
    return true;
}

bool Activity::TryStop() {
    if (!active_ || !AllHold(false)) return false;
    Stop();
    return true;
}

void Activity::Start() {
    if (active_) return;
    // Set before the event, so subscribers already see the new state and a Start from one of them
    // returns at once.
    active_ = true;
    startedAt_ = engine::Time::time();
    onStart.Raise();
}

void Activity::Stop() {
    if (!active_) return;
    active_ = false;
    onStop.Raise();
}

int Activity::AddStartCondition(std::function<bool()> condition) {
    conditions_.push_back({++nextId_, true, std::move(condition)});
    return nextId_;
}

int Activity::AddStopCondition(std::function<bool()> condition) {
    conditions_.push_back({++nextId_, false, std::move(condition)});
    return nextId_;
}

void Activity::RemoveCondition(int id) {
    std::erase_if(conditions_, [id](const Condition& c) { return c.id == id; });
}

float Activity::ActiveTime() const {
    return active_ ? static_cast<float>(engine::Time::time() - startedAt_) : 0.0f;
}

// A refusal doesn't stop the loop: later handlers still run, and the result is false. It is also
// false when no handler is left to ask.
bool Attempt::Try() {
    bool any = false, ok = true;
    // Counts nested calls. While it is above 0, RemoveHandler only marks entries, so the indices
    // here stay valid; the outermost call erases them.
    ++trying_;
    // Fixed beforehand, so a handler added during the call waits for the next one.
    const size_t count = handlers_.size();
    for (size_t i = 0; i < count; ++i) {
        if (handlers_[i].removed || !handlers_[i].fn) continue;
        any = true;
        if (!handlers_[i].fn()) ok = false;
    }
    if (--trying_ == 0) std::erase_if(handlers_, [](const Handler& h) { return h.removed; });
    return any && ok;
}

int Attempt::AddHandler(std::function<bool()> handler) {
    handlers_.push_back(Handler{++nextId_, std::move(handler), false});
    return nextId_;
}

void Attempt::RemoveHandler(int id) {
    for (Handler& h : handlers_) {
        if (h.id == id) h.removed = true;
    }
    if (trying_ == 0) std::erase_if(handlers_, [](const Handler& h) { return h.removed; });
}

PlayerEventHub* PlayerEventHub::Of(engine::GameObject& object) {
    return object.GetComponentInParent<PlayerEventHub>();
}

}  // namespace framework
