#include "sdk/common/WorkerThread.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

#include <exception>

namespace OrloSDK {

WorkerThread::WorkerThread(std::string name) : name_(std::move(name)) {
    thread_ = std::thread([this] { Run(); });
}

WorkerThread::~WorkerThread() { Stop(); }

void WorkerThread::Stop() {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (!thread_.joinable()) return;
    if (!QX_ASSERT(!IsWorkerThread(), "a worker was stopped or destroyed from its own job; stop it from its owner")) {
        thread_.detach();
        return;
    }
    thread_.join();
    // What was posted after the thread ended never runs: drop it here, on the owner's thread,
    // so that a job holding its owner alive does not keep it forever.
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        stopped_ = true;
        dropped.swap(jobs_);
    }
}

void WorkerThread::Post(std::function<void()> job) {
    if (!job) return;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (stopped_) return;  // the job is released outside the lock, as it goes out of scope
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerThread::WaitIdle() {
    if (!QX_ASSERT(!IsWorkerThread(), "a worker's job cannot wait for its own worker")) return;
    std::unique_lock<std::mutex> lock(mutex_);
    // busy_ covers the job already popped: with a single job running the queue is empty, yet its
    // work is not finished.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void WorkerThread::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) break;  // stopping, and nothing left to run
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            engine::log::Error("{}: a background job failed: {}", name_, e.what());
        } catch (...) {
            engine::log::Error("{}: a background job failed", name_);
        }
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
    idle_.notify_all();
}

}  // namespace OrloSDK
