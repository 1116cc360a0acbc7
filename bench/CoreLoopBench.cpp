// The core frame loop with a few thousand objects, components and timed sequences: time per
// frame and heap allocations per frame once the loop is in its steady state.

#include "AllocationCounter.h"
#include "Figures.h"

#include "engine/Boot.h"
#include "engine/EngineInstall.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

namespace {

class Spinner final : public engine::Component {
    ORLO_COMPONENT(Spinner)
public:
    float speed = 90.0f;
    int ticks = 0;
    // Rotating by speed times the frame's delta writes to the parent's transform every frame, so
    // its child lid is part of the load too.
    void Update() override {
        transform().Rotate({0.0f, speed * engine::Time::deltaTime(), 0.0f});
        ++ticks;
    }
    // Never finishes by itself: at 1/60 s steps a 0.25 s wait spans about 15 frames, so most
    // sequences are waiting in a given frame while every Update still runs.
    engine::Sequence Pulse() {
        for (;;) {
            co_await engine::Wait(0.25f);
            speed = -speed;
            co_await engine::NextFrame();
        }
    }
};
ORLO_DEFINE_COMPONENT(Spinner)

constexpr int kObjects = 3000;
// Must not exceed kObjects: Populate starts at most one sequence per crate, and the reported
// counter would otherwise overstate the load.
constexpr int kSequences = 1000;

// Takes no world, so callers construct theirs first. Makes 6000 objects in 3000 parent and child
// pairs; crates 0 to 999 also pulse.
void Populate() {
    for (int i = 0; i < kObjects; ++i) {
        auto& parent = engine::GameObject::Create("Crate");
        auto& child = engine::GameObject::Create("Lid");
        child.transform().SetParent(&parent.transform());
        auto& s = parent.AddComponent<Spinner>();
        if (i < kSequences) s.StartSequence("Pulse", s.Pulse());
    }
}

// World building and warm-up stay outside the timed loop, so only Step is measured.
void BM_CoreFrame(benchmark::State& state) {
    engine::World world({.seed = 1, .headless = true});
    Populate();
    world.StepFrames(120);  // warm up: starts, first waits, frame pools filled
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.counters["objects"] = kObjects * 2;
    state.counters["sequences"] = kSequences;
}
BENCHMARK(BM_CoreFrame)->Unit(benchmark::kMicrosecond);

// Allocations are read outside the two clock readings, which keeps the counter's cost out of the
// time; both totals are divided by the same 600 frames.
void MeasureFigures() {
    engine::World world({.seed = 1, .headless = true});
    Populate();
    world.StepFrames(120);
    const int frames = 600;
    const uint64_t before = bench::Allocations();
    const auto t0 = std::chrono::steady_clock::now();
    world.StepFrames(frames);
    const auto t1 = std::chrono::steady_clock::now();
    const uint64_t allocs = bench::Allocations() - before;
    bench::ReportFigure("core_frame_us", std::chrono::duration<double, std::micro>(t1 - t0).count() / frames, "us");
    bench::ReportFigure("core_allocs_per_frame", static_cast<double>(allocs) / frames, "allocs");
}

}  // namespace

int main(int argc, char** argv) {
    const engine::Boot boot({.layers = {engine::kEngineLayer}});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    MeasureFigures();
    return 0;
}
