#pragma once
// An operation that completes over several frames (a scene load, a web request). A sequence
// waits for it with `co_await *operation;`.

#include "engine/core/Sequence.h"

namespace engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    /// True once the operation has finished (successfully or not).
    bool isDone() const { return done_; }
    /// Progress from 0 to 1.
    float progress() const { return progress_; }

    /// Waits, from the next frame on, until the operation is done.
    auto operator co_await() const {
        return WaitUntil([this] { return done_; });
    }

protected:
    void SetProgress(float p) { progress_ = p; }
    void MarkDone() {
        progress_ = 1.0f;
        done_ = true;
    }

private:
    float progress_ = 0.0f;
    bool done_ = false;
};

}  // namespace engine
