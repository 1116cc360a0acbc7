/*
 * Summarises the frame-time ring by sorting a copy, which leaves the recording order intact.
 */
#include "engine/render/FrameStats.h"

#include <algorithm>

namespace engine::render {

void FrameStats::FrameTimePercentiles(float& median, float& p99) const {
    const int n = std::min(frameCount, kHistory);
    if (n == 0) {
        median = p99 = 0.0f;
        return;
    }
    std::array<float, kHistory> sorted = frameMs;
    std::sort(sorted.begin(), sorted.begin() + n);
    median = sorted[size_t(n / 2)];
    // With 120 samples this is index 118, the second largest; with one sample, index 0.
    p99 = sorted[size_t(std::min(n - 1, (n * 99) / 100))];
}

}  // namespace engine::render
