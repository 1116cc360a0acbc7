#pragma once
// Multicast events. A raise calls the listeners present when it began, even one removed
// meanwhile; listeners added during a raise are called from the next raise on.

#include "engine/core/Assert.h"

#include <cstdint>
#include <functional>
#include <deque>

namespace engine {

/// Identifies one subscription, for Unsubscribe.
struct Subscription {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener; keep the result to remove it again.
    Subscription Subscribe(Listener listener) {
        listeners_.push_back(Entry{++nextId_, std::move(listener), false});
        return Subscription{nextId_};
    }

    /// Removes a listener; unknown or already removed subscriptions are ignored.
    void Unsubscribe(Subscription s) {
        for (Entry& e : listeners_) {
            if (e.id == s.id && !e.removed) {
                e.removed = true;
                ++removedCount_;
                break;
            }
        }
        Compact();
    }

    /// Removes every listener.
    void Clear() {
        for (Entry& e : listeners_) e.removed = true;
        removedCount_ = listeners_.size();
        Compact();
    }

    /// Calls every listener subscribed when the raise starts.
    void Raise(Args... args) {
        ++raising_;
        const size_t count = listeners_.size();
        for (size_t i = 0; i < count; ++i) {
            // Copy semantics without a copy: entries removed during this raise stay in the
            // vector (and are still called) until the outermost raise ends.
            listeners_[i].fn(args...);
        }
        --raising_;
        Compact();
    }

    /// Number of listeners that are subscribed.
    size_t ListenerCount() const { return listeners_.size() - removedCount_; }

private:
    struct Entry {
        uint64_t id;
        Listener fn;
        bool removed;
    };

    void Compact() {
        if (raising_ > 0 || removedCount_ == 0) return;
        std::erase_if(listeners_, [](const Entry& e) { return e.removed; });
        removedCount_ = 0;
    }

    // A deque keeps entries in place when a listener subscribes during a raise.
    std::deque<Entry> listeners_;
    uint64_t nextId_ = 0;
    size_t removedCount_ = 0;
    int raising_ = 0;
};

}  // namespace engine
