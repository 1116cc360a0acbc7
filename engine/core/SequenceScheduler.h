#pragma once
// Runs the timed sequences and delayed invokes of every component.

#include "engine/core/Name.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

#include <functional>
#include <vector>

namespace engine {

class Component;

class SequenceScheduler {
public:
    SequenceScheduler();
    ~SequenceScheduler();

    /// Starts a sequence owned by `owner` and runs it up to its first wait. Returns its id.
    uint64_t Start(Component& owner, NameId name, Sequence sequence);
    /// Stops every sequence of `owner` started under `name`.
    void Stop(Component& owner, NameId name);
    /// Stops the sequence with this id (from Start).
    void Stop(uint64_t id);
    /// Stops every sequence of `owner`.
    void StopAll(Component& owner);
    /// True while a sequence of `owner` started under `name` runs.
    bool IsRunning(const Component& owner, NameId name) const;
    /// Number of sequences running.
    size_t RunningCount() const;

    /// Calls `fn` after `delay` seconds of game time unless cancelled or the owner is destroyed.
    void Invoke(Component& owner, NameId name, std::function<void()> fn, float delay);
    /// Cancels the owner's pending invokes under `name`, or all of them when name is empty.
    void CancelInvoke(Component& owner, NameId name);
    /// True while the owner has a pending invoke under `name` (any name when empty).
    bool IsInvoking(const Component& owner, NameId name) const;

    /// Resumes waiting sequences whose wait is over; `endOfFrame` selects the end-of-frame pass.
    void Tick(bool endOfFrame);
    /// Fires the invokes that are due; called by the frame loop before the sequence pass.
    void TickInvokes();
    /// Destroys every sequence and pending invoke.
    void Clear();

private:
    struct Running {
        uint64_t id = 0;
        Ref<Component> owner;
        NameId name;
        detail::SequenceHandle root;
        bool executing = false;
        bool stopRequested = false;
    };
    struct PendingInvoke {
        Ref<Component> owner;
        NameId name;
        double at = 0.0;
        uint64_t sinceFrame = 0;
        std::function<void()> fn;
        bool cancelled = false;
    };

    void Resume(size_t index, detail::SequenceHandle innermost);
    void Finish(Running& r);
    template <typename Match>
    void StopWhere(Match match);
    void Compact();

    std::vector<Running> running_;
    std::vector<PendingInvoke> invokes_;
    uint64_t nextId_ = 0;
    int ticking_ = 0;
    bool firingInvokes_ = false;
};

}  // namespace engine
