#pragma once
// What the last frame cost: drawing work and times, and a short history for the on-screen
// readout (F3) and the benchmarks.

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine::render {

struct FrameStats {
    int cameras = 0;
    int drawCalls = 0;
    int instances = 0;       ///< Mesh instances drawn (after culling).
    int culled = 0;          ///< Mesh instances skipped by frustum culling.
    int particles = 0;
    int uiQuads = 0;
    double renderMs = 0.0;   ///< CPU time of the last RenderFrame, including the driver's work it waited for.

    /// Frame-to-frame times (ms) of the last kHistory frames, as measured by the window loop.
    static constexpr int kHistory = 120;
    std::array<float, kHistory> frameMs{};
    int frameCount = 0;

    void ResetCounters() {
        cameras = drawCalls = instances = culled = particles = uiQuads = 0;
    }
    /// Records one frame-to-frame time.
    void AddFrameTime(float ms) { frameMs[size_t(frameCount++ % kHistory)] = ms; }
    /// Median and 99th percentile of the recorded frame times (0 when none).
    void FrameTimePercentiles(float& median, float& p99) const;
};

}  // namespace engine::render
