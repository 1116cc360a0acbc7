#pragma once
// The one road from other threads into the game. Ad network, analytics and remote-config
// backends run work on their own threads; whatever they have to tell the game is posted here
// and runs on the main thread when the frame loop drains the queue (once per frame, at the
// start of the frame). Nothing the SDK's services own is ever touched from another thread.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace OrloSDK {

class MainThreadDispatcher {
public:
    /// Records the calling thread as the main thread.
    MainThreadDispatcher();

    /// Queues `fn` to run on the main thread at the next drain. Safe from any thread.
    void Post(std::function<void()> fn);
    /// Runs everything queued, in order, including work queued by what runs. Main thread only
    /// (asserted); returns the number of calls made.
    size_t Drain();
    /// Number of calls waiting.
    size_t PendingCount() const;
    /// True on the thread that created the dispatcher.
    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

    /// The dispatcher the SDK uses (installed by Services), or null.
    static const std::shared_ptr<MainThreadDispatcher>& Current();
    /// Installs the process-wide dispatcher (null removes it).
    static void Install(std::shared_ptr<MainThreadDispatcher> dispatcher);
    /// Posts to the installed dispatcher; without one the call is dropped and logged once.
    static void PostToMain(std::function<void()> fn);

private:
    std::thread::id mainThread_;
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
    bool draining_ = false;
};

}  // namespace OrloSDK
