#pragma once
// One observer told of the outermost queries a subsystem runs (physics, navigation): it hears
// of each one when it starts and when it ends, so that a benchmark can note and time them. A
// query run inside another one is the outer one's part and is not told. Main thread only.
// Without an observer a query pays one branch; nothing is ever allocated.

namespace engine {

template <typename Observer, typename Query>
class QueryObservation {
public:
    /// Sets the observer, or removes it (null). The caller keeps it alive while it is set.
    void Set(Observer* observer) { observer_ = observer; }
    Observer* observer() const { return observer_; }

    /// Runs `run` and returns what it returns; when an observer is set and no query is under
    /// way, it is told of `describe()` (called only then) before and after.
    template <typename Describe, typename Run>
    decltype(auto) Observe(Describe&& describe, Run&& run) {
        if (observer_ == nullptr) [[likely]] return run();
        const Scope scope(*this, describe);
        return run();
    }

private:
    class Scope {
    public:
        template <typename Describe>
        Scope(QueryObservation& owner, Describe& describe)
            : owner_(owner), observer_(owner.depth_++ == 0 ? owner.observer_ : nullptr) {
            if (observer_) {
                query_ = describe();
                observer_->OnQueryBegin(query_);
            }
        }
        ~Scope() {
            --owner_.depth_;
            if (observer_ && observer_ == owner_.observer_) observer_->OnQueryEnd(query_);
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        QueryObservation& owner_;
        Observer* observer_;
        Query query_;
    };

    Observer* observer_ = nullptr;
    int depth_ = 0;  // observed queries under way
};

}  // namespace engine
