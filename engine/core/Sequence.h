#pragma once
// Timed sequences: C++20 coroutines driven by the frame loop. A member function returns a
// Sequence and a component starts it by name:
//
//     engine::Sequence ShowPanel() {
//         co_await engine::Wait(1.5f);          // game time: stands still while paused
//         co_await engine::WaitRealtime(0.2f);  // real time: runs on while paused
//         panel->SetActive(true);
//     }
//     StartSequence("ShowPanel", ShowPanel());
//
// A started sequence runs at once up to its first wait. It is resumed after Update (or at the
// end of the frame for EndOfFrame), never in the frame it began waiting. It dies with its
// component's object: deactivation or destruction stops it, destroying its locals.

#include "engine/core/Time.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace engine {

class Sequence;

namespace detail {

enum class WaitKind : uint8_t { None, NextFrame, GameTime, RealTime, EndOfFrame, Until };

struct SequencePromise;
using SequenceHandle = std::coroutine_handle<SequencePromise>;

/// Serial of the scheduler pass under way; a wait is never satisfied by the pass it began in.
uint64_t CurrentPassSerial();

struct SequencePromise {
    WaitKind kind = WaitKind::None;
    uint64_t sinceFrame = 0;
    uint64_t sincePass = 0;
    double until = 0.0;
    bool (*check)(void*) = nullptr;
    void* checkContext = nullptr;
    SequenceHandle child;                 ///< Sequence this one is awaiting, if any.
    std::coroutine_handle<> continuation; ///< Parent sequence to resume when this one ends.

    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size);

    Sequence get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
        struct Final {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(SequenceHandle h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        return Final{};
    }
    void return_void() {}
    void unhandled_exception();

    void BeginWait(WaitKind k) {
        kind = k;
        sinceFrame = Time::frameCount();
        sincePass = CurrentPassSerial();
    }
};

}  // namespace detail

/// A timed sequence. Move-only; owns its coroutine until a scheduler or a parent takes it.
class [[nodiscard]] Sequence {
public:
    using promise_type = detail::SequencePromise;

    Sequence() = default;
    explicit Sequence(detail::SequenceHandle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Sequence() { Reset(); }

    /// True when there is no coroutine or it has finished.
    bool Done() const { return !handle_ || handle_.done(); }
    /// Hands the coroutine over to a new owner.
    detail::SequenceHandle Release() { return std::exchange(handle_, {}); }

    /// Awaiting a sequence runs it as part of the awaiting one and continues when it ends.
    auto operator co_await() && noexcept {
        struct ChildAwaiter {
            detail::SequenceHandle child;
            detail::SequenceHandle parent{};
            bool await_ready() const noexcept { return !child || child.done(); }
            std::coroutine_handle<> await_suspend(detail::SequenceHandle p) noexcept {
                parent = p;
                p.promise().child = child;
                p.promise().kind = detail::WaitKind::None;
                child.promise().continuation = p;
                return child;
            }
            void await_resume() noexcept {
                if (parent) parent.promise().child = {};
            }
        };
        return ChildAwaiter{handle_};
    }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    detail::SequenceHandle handle_;
};

inline Sequence detail::SequencePromise::get_return_object() {
    return Sequence(SequenceHandle::from_promise(*this));
}

namespace detail {
struct KindAwaiter {
    WaitKind kind;
    double until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(SequenceHandle h) const noexcept {
        h.promise().BeginWait(kind);
        h.promise().until = until;
    }
    void await_resume() const noexcept {}
};

template <typename Pred>
struct UntilAwaiter {
    Pred pred;
    bool negate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(SequenceHandle h) noexcept {
        auto& p = h.promise();
        p.BeginWait(WaitKind::Until);
        p.check = [](void* self) {
            auto* a = static_cast<UntilAwaiter*>(self);
            return static_cast<bool>(a->pred()) != a->negate;
        };
        p.checkContext = this;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits `seconds` of game time (frozen while the time scale is 0); at least one frame.
inline auto Wait(float seconds) {
    return detail::KindAwaiter{detail::WaitKind::GameTime, Time::time() + seconds};
}
/// Waits `seconds` of real time, whatever the time scale; at least one frame.
inline auto WaitRealtime(float seconds) {
    return detail::KindAwaiter{detail::WaitKind::RealTime, Time::realtimeSinceStartup() + seconds};
}
/// Waits for the next frame's sequence pass.
inline auto NextFrame() { return detail::KindAwaiter{detail::WaitKind::NextFrame, 0.0}; }
/// Waits for the end of the current frame, after rendering.
inline auto EndOfFrame() { return detail::KindAwaiter{detail::WaitKind::EndOfFrame, 0.0}; }
// GCC 12 destroys a temporary of a co_await expression twice (once as a stale copy) when the
// sequence is stopped while it waits there: a condition that owns something (a shared_ptr, a
// string) would be released twice and corrupt the heap. Conditions capture pointers, `this` or
// plain values; the owner of the awaited thing keeps it alive in a member.
template <typename Pred>
inline constexpr bool kSafeWaitCondition = std::is_trivially_destructible_v<Pred>;

/// Waits, checking once per frame from the next frame on, until `pred()` is true.
template <typename Pred>
auto WaitUntil(Pred pred) {
    static_assert(kSafeWaitCondition<Pred>,
                  "WaitUntil: capture pointers or plain values only (nothing with a destructor, such as a "
                  "shared_ptr); keep the owner in a member of the component");
    return detail::UntilAwaiter<Pred>{std::move(pred), false};
}
/// Waits, checking once per frame from the next frame on, while `pred()` is true.
template <typename Pred>
auto WaitWhile(Pred pred) {
    static_assert(kSafeWaitCondition<Pred>,
                  "WaitWhile: capture pointers or plain values only (nothing with a destructor, such as a "
                  "shared_ptr); keep the owner in a member of the component");
    return detail::UntilAwaiter<Pred>{std::move(pred), true};
}

}  // namespace engine
