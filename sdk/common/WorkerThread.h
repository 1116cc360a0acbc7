#pragma once
// One background thread that runs jobs in the order they were posted. The SDK's backends do
// their slow work here (ad loads, file reads, dependency checks) and post results back through
// the main-thread dispatcher. WaitIdle lets the frame loop (and tests) wait for the jobs
// already posted, so that results land in a known frame whatever the machine's speed.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace OrloSDK {

class WorkerThread {
public:
    /// Starts the thread; `name` appears in log lines.
    explicit WorkerThread(std::string name);
    /// Runs the jobs still queued, then joins the thread (see Stop).
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    /// Queues a job. Safe from any thread, including from a job.
    void Post(std::function<void()> job);
    /// Blocks until every job posted so far (and those they post) has run. Not from a job.
    void WaitIdle();
    /// Runs the jobs still queued and joins the thread; later posts are never run. Call it from
    /// the owner before the owner is released: a job may hold the owner alive, and the last
    /// reference must not go on the worker's own thread. Idempotent; not from a job.
    void Stop();
    /// True when called from this worker's thread.
    bool IsWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }
    const std::string& name() const { return name_; }

private:
    void Run();

    std::string name_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    bool stopped_ = false;  // joined: later posts are dropped
    std::thread thread_;
};

}  // namespace OrloSDK
