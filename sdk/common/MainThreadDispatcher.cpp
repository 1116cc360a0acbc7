/*
 * Keeps a locked queue of calls that any thread may add to and the main thread empties in order.
 * One instance is installed process-wide, and PostToMain finds it under a second mutex, so posting
 * and replacing the instance can happen on different threads.
 */
#include "sdk/common/MainThreadDispatcher.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

#include <atomic>
#include <exception>

namespace OrloSDK {

namespace {

std::shared_ptr<MainThreadDispatcher>& Installed() {
    static std::shared_ptr<MainThreadDispatcher> dispatcher;
    return dispatcher;
}

std::mutex& InstallMutex() {
    static std::mutex m;
    return m;
}

}  // namespace

MainThreadDispatcher::MainThreadDispatcher() : mainThread_(std::this_thread::get_id()) {}

void MainThreadDispatcher::Post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> guard(mutex_);
    queue_.push_back(std::move(fn));
}

size_t MainThreadDispatcher::Drain() {
    if (!QX_ASSERT(IsMainThread(), "the SDK's dispatcher is drained on the main thread only")) return 0;
    if (draining_) return 0;  // a call that drains again would reorder the queue
    draining_ = true;
    size_t calls = 0;
    // Runs until the queue is empty, so work posted by a callback runs in this same drain. A
    // callback that always posts itself again would keep the loop from ending.
    for (;;) {
        std::function<void()> fn;
        {
            // The lock covers only taking the call out. Running it under the lock would deadlock
            // as soon as it called Post, since the mutex is not recursive.
            std::lock_guard<std::mutex> guard(mutex_);
            if (queue_.empty()) break;
            fn = std::move(queue_.front());
            queue_.pop_front();
        }
        // A callback that throws must not take the frame loop down with it.
        try {
            fn();
        } catch (const std::exception& e) {
            engine::log::Error("an SDK callback failed: {}", e.what());
        } catch (...) {
            engine::log::Error("an SDK callback failed");
        }
        // Calls that threw are counted too.
        ++calls;
    }
    draining_ = false;
    return calls;
}

size_t MainThreadDispatcher::PendingCount() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return queue_.size();
}

const std::shared_ptr<MainThreadDispatcher>& MainThreadDispatcher::Current() { return Installed(); }

void MainThreadDispatcher::Install(std::shared_ptr<MainThreadDispatcher> dispatcher) {
    std::lock_guard<std::mutex> guard(InstallMutex());
    Installed() = std::move(dispatcher);
}

void MainThreadDispatcher::PostToMain(std::function<void()> fn) {
    std::shared_ptr<MainThreadDispatcher> d;
    {
        std::lock_guard<std::mutex> guard(InstallMutex());
        // The shared copy keeps the dispatcher alive through Post even if another thread replaces
        // it meanwhile.
        d = Installed();
    }
    if (d) {
        d->Post(std::move(fn));
        return;
    }
    static std::atomic<bool> warned{false};
    // exchange returns the old value, so just one thread sees false and logs.
    if (!warned.exchange(true)) engine::log::Warn("SDK: no main-thread dispatcher installed; a callback was dropped");
}

}  // namespace OrloSDK
