/*
 * Runs coroutines and delayed calls on behalf of components. Start runs a sequence to its first
 * wait, and each later Tick resumes those whose innermost wait is over. User code run from here
 * may start or stop other sequences, so entries are reached by index, finished ones only lose
 * their root handle, and Compact removes them once no pass or coroutine is under way. Each owner's
 * sequenceCount_ follows Start and Finish and lets lookups for idle components return early.
 * Coroutine frames are recycled through per-thread free lists.
 */
#include "engine/core/SequenceScheduler.h"

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <array>
#include <exception>
#include <new>

namespace engine {

namespace detail {

namespace {
uint64_t g_passSerial = 1;

// Coroutine frames come from per-size free lists, so that starting sequences in a steady
// state allocates nothing.
constexpr size_t kFrameGranule = 64;
constexpr size_t kFrameClasses = 64;  // frames up to 4 KiB are recycled

// Lives in the first bytes of a freed frame, so the lists need no memory of their own.
struct FreeBlock {
    FreeBlock* next;
};

struct FramePool {
    std::array<FreeBlock*, kFrameClasses> heads{};
    ~FramePool() {
        for (FreeBlock*& head : heads) {
            while (head) {
                FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
        }
    }
};

thread_local FramePool g_framePool;
}  // namespace

uint64_t CurrentPassSerial() { return g_passSerial; }

void* SequencePromise::operator new(size_t size) {
    // Rounds up to whole granules: 100 bytes gives (100 + 63) / 64 = 2, so the frame uses
    // heads[1].
    const size_t cls = (size + kFrameGranule - 1) / kFrameGranule;
    if (cls == 0 || cls > kFrameClasses) return ::operator new(size);
    FreeBlock*& head = g_framePool.heads[cls - 1];
    if (head) {
        FreeBlock* block = head;
        head = block->next;
        return block;
    }
    // Allocates the full class size, not just size, because the block may later be reused for any
    // frame of its class.
    return ::operator new(cls * kFrameGranule);
}

void SequencePromise::operator delete(void* p, size_t size) {
    // Must compute the same class as operator new, or a block would land in a list whose frames
    // are larger than it.
    const size_t cls = (size + kFrameGranule - 1) / kFrameGranule;
    if (cls == 0 || cls > kFrameClasses) {
        ::operator delete(p);
        return;
    }
    auto* block = static_cast<FreeBlock*>(p);
    block->next = g_framePool.heads[cls - 1];
    g_framePool.heads[cls - 1] = block;
}

// Returning normally takes the coroutine to its final suspend, so it counts as done. A parent
// awaiting a failed child is therefore resumed as if the child had ended.
void SequencePromise::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log::Error("a timed sequence failed and was stopped: {}", e.what());
    } catch (...) {
        log::Error("a timed sequence failed and was stopped");
    }
}

}  // namespace detail

namespace {

bool IsReady(const detail::SequencePromise& p, bool endOfFrame) {
    using detail::WaitKind;
    // A wait begun during pass 8 carries serial 8 and can be met from pass 9 on. This stops an
    // EndOfFrame wait begun in the end-of-frame pass from being met again in that same pass.
    if (p.sincePass >= detail::CurrentPassSerial()) return false;
    switch (p.kind) {
        case WaitKind::EndOfFrame:
            return endOfFrame;
        case WaitKind::None:
            return false;
        default:
            break;
    }
    // Tested after EndOfFrame, which may be met in the frame it began in. The other waits need a
    // later frame: one begun in frame 10 is first looked at in frame 11, even if its time has
    // already passed.
    if (endOfFrame || Time::frameCount() <= p.sinceFrame) return false;
    switch (p.kind) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::GameTime:
            return Time::time() >= p.until;
        case WaitKind::RealTime:
            return Time::realtimeSinceStartup() >= p.until;
        case WaitKind::Until:
            return p.check && p.check(p.checkContext);
        default:
            return false;
    }
}

// Follows the chain of awaited children to its deepest unfinished one. Only that one holds a real
// wait, since awaiting a child sets the parent's kind to None.
detail::SequenceHandle Innermost(detail::SequenceHandle h) {
    while (h.promise().child && !h.promise().child.done()) h = h.promise().child;
    return h;
}

}  // namespace

SequenceScheduler::SequenceScheduler() {
    running_.reserve(256);
    invokes_.reserve(64);
}

SequenceScheduler::~SequenceScheduler() { Clear(); }

uint64_t SequenceScheduler::Start(Component& owner, NameId name, Sequence sequence) {
    // On each early return the sequence parameter still owns its coroutine and destroys it; 0 is
    // never a valid id, as nextId_ is raised before use.
    if (sequence.Done()) return 0;
    if (!owner.gameObject().activeInHierarchy()) {
        log::Warn("sequence '{}' not started: object '{}' is inactive", NameText(name),
                  owner.gameObject().name());
        return 0;
    }
    Running r;
    r.id = ++nextId_;
    r.owner = &owner;
    r.name = name;
    r.root = sequence.Release();
    // The entry and the owner's count must be in place before the first resume, so that a Stop
    // called from inside the sequence can find it.
    running_.push_back(r);
    ++owner.sequenceCount_;
    const uint64_t id = r.id;
    Resume(running_.size() - 1, r.root);
    return id;
}

void SequenceScheduler::Resume(size_t index, detail::SequenceHandle innermost) {
    // running_ may grow while the coroutine runs, so the entry is found again by index.
    running_[index].executing = true;
    innermost.resume();
    // The index is still valid because Compact removes nothing while an entry is executing, but
    // the storage may have moved, so the reference is taken only now.
    Running& r = running_[index];
    r.executing = false;
    // When a child ends, its parent continues within the same resume, so the root may be done even
    // though a child was resumed.
    if (r.stopRequested || r.root.done()) Finish(r);
}

void SequenceScheduler::Finish(Running& r) {
    if (!r.root) return;
    // The handle is cleared before destroy() because destructors of the coroutine's locals may
    // call back into the scheduler. A nested Finish then sees an empty root, and r is not touched
    // afterwards, since running_ may have grown.
    auto root = r.root;
    r.root = {};
    if (Component* c = r.owner.Get()) --c->sequenceCount_;
    root.destroy();  // destroys awaited children with it
}

template <typename Match>
void SequenceScheduler::StopWhere(Match match) {
    for (size_t i = 0; i < running_.size(); ++i) {
        Running& r = running_[i];
        if (!r.root || !match(r)) continue;
        if (r.executing) {
            // A coroutine must not be destroyed while it is running, as when a sequence stops
            // itself; Resume finishes it once control returns.
            r.stopRequested = true;  // destroyed when it next suspends
        } else {
            Finish(r);
        }
    }
    Compact();
}

void SequenceScheduler::Stop(Component& owner, NameId name) {
    if (owner.sequenceCount_ == 0) return;
    const Handle h = owner.GetHandle();
    StopWhere([&](const Running& r) { return r.owner.GetHandle() == h && r.name == name; });
}

void SequenceScheduler::Stop(uint64_t id) {
    StopWhere([&](const Running& r) { return r.id == id; });
}

void SequenceScheduler::StopAll(Component& owner) {
    if (owner.sequenceCount_ == 0) return;
    const Handle h = owner.GetHandle();
    StopWhere([&](const Running& r) { return r.owner.GetHandle() == h; });
}

bool SequenceScheduler::IsRunning(const Component& owner, NameId name) const {
    if (owner.sequenceCount_ == 0) return false;
    for (const Running& r : running_) {
        if (r.root && !r.stopRequested && r.owner.GetHandle() == owner.GetHandle() &&
            r.name == name)
            return true;
    }
    return false;
}

size_t SequenceScheduler::RunningCount() const {
    size_t n = 0;
    for (const Running& r : running_) n += (r.root && !r.stopRequested) ? 1 : 0;
    return n;
}

void SequenceScheduler::Tick(bool endOfFrame) {
    // Raised before any check, so that waits begun in earlier passes become eligible and those
    // begun from here on do not.
    ++detail::g_passSerial;
    ++ticking_;
    // Sequences started during the pass lie beyond this count; Start has already run them to their
    // first wait.
    const size_t count = running_.size();
    for (size_t i = 0; i < count; ++i) {
        Running& r = running_[i];
        if (!r.root || r.executing) continue;
        if (!r.owner) {  // owner destroyed without telling us
            // The component is gone, so there is no count to lower and the coroutine is destroyed
            // directly.
            r.root.destroy();
            r.root = {};
            continue;
        }
        const auto inner = Innermost(r.root);
        if (IsReady(inner.promise(), endOfFrame)) Resume(i, inner);
    }
    --ticking_;
    Compact();
}

void SequenceScheduler::Compact() {
    // Erasing during a pass would shift entries under the loop in Tick, which compacts once itself
    // at the end.
    if (ticking_ > 0) return;
    for (const Running& r : running_) {
        if (r.executing) return;  // a sequence is on the stack; its slot must stay put
    }
    std::erase_if(running_, [](const Running& r) { return !r.root; });
}

void SequenceScheduler::Invoke(Component& owner, NameId name, std::function<void()> fn,
                               float delay) {
    PendingInvoke p;
    p.owner = &owner;
    p.name = name;
    // A negative delay counts as zero. Even then the call waits for a later frame: invoked in
    // frame 7, it fires in frame 8 at the earliest.
    p.at = Time::time() + (delay > 0.0f ? delay : 0.0f);
    p.sinceFrame = Time::frameCount();
    p.fn = std::move(fn);
    invokes_.push_back(std::move(p));
}

void SequenceScheduler::CancelInvoke(Component& owner, NameId name) {
    for (PendingInvoke& p : invokes_) {
        // A name value of 0 matches every invoke of the owner. Entries are only marked, since this
        // may be called from a function TickInvokes is running; the next sweep erases them.
        if (p.owner.GetHandle() == owner.GetHandle() && (name.value == 0 || p.name == name))
            p.cancelled = true;
    }
}

bool SequenceScheduler::IsInvoking(const Component& owner, NameId name) const {
    for (const PendingInvoke& p : invokes_) {
        if (!p.cancelled && p.owner.GetHandle() == owner.GetHandle() &&
            (name.value == 0 || p.name == name))
            return true;
    }
    return false;
}

void SequenceScheduler::TickInvokes() {
    if (invokes_.empty()) return;
    firingInvokes_ = true;
    // Calls added by a firing function lie beyond this count and wait for a later tick.
    const size_t count = invokes_.size();
    for (size_t i = 0; i < count; ++i) {
        if (invokes_[i].cancelled) continue;
        if (!invokes_[i].owner) {
            invokes_[i].cancelled = true;
            continue;
        }
        if (Time::frameCount() <= invokes_[i].sinceFrame || Time::time() < invokes_[i].at) continue;
        // Move the call out first: it may add invokes and grow the vector.
        auto fn = std::move(invokes_[i].fn);
        // Marked before the call, so that IsInvoking no longer counts this entry while fn runs and
        // a function that schedules itself again adds a separate one.
        invokes_[i].cancelled = true;
        if (fn) fn();
    }
    firingInvokes_ = false;
    std::erase_if(invokes_, [](const PendingInvoke& p) { return p.cancelled; });
}

void SequenceScheduler::Clear() {
    for (Running& r : running_) {
        if (r.root && !r.executing) Finish(r);
    }
    running_.clear();
    invokes_.clear();
}

}  // namespace engine
