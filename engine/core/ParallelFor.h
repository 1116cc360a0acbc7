#pragma once
// Runs independent pieces of start-up work (one texture, one sound each) on several threads at
// once: calls fn(i) for every i in [0, count), on up to `threads` threads (0: one per core, at
// most 8), the calling thread among them, and returns when all are done. fn must only touch its
// own i's data. With no threads to be had, the threads running share the work.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {

template <typename Fn>
void ParallelFor(size_t count, Fn&& fn, unsigned threads = 0) {
    if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    threads = unsigned(std::min<size_t>(threads, count));
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++) fn(i);
    };
    if (threads <= 1) {
        work();
        return;
    }
    std::vector<std::thread> pool;
    pool.reserve(threads - 1);
    try {
        for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: the ones running and this one share the work.
    }
    work();
    for (std::thread& t : pool) t.join();
}

}  // namespace engine
