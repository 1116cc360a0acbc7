// The crowd through our navigation layer (agents as components whose transforms it moves)
// against the same dtCrowd calls made straight on Detour, with the same mesh, agents and
// destinations, measured side by side in one run: time per tick and heap allocations per tick.

#include "AllocationCounter.h"
#include "Figures.h"

#include "engine/Boot.h"
#include "engine/EngineInstall.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/Navigation.h"

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {
// Detour allocates through its own hook; count those too.
void* CountingDetourAlloc(size_t size, dtAllocHint) { return bench::CountedMalloc(size); }
}  // namespace

namespace {

using engine::Vec3;

constexpr int kAgents = 64;
constexpr int kTargets = 256;
constexpr int kRetargetTicks = 180;  // every agent gets a new destination every 3 s
constexpr float kDt = 1.0f / 60.0f;
double g_bakeMs = 0.0;

// A small fixed generator, so both sides draw the same map, starts and destinations.
uint32_t g_lcg = 12345;
float Lcg() {
    g_lcg = g_lcg * 1664525u + 1013904223u;
    return static_cast<float>(g_lcg >> 8) / 16777216.0f;  // [0, 1)
}

// A 100 x 100 m floor with 50 boxes of 1.5-4 m standing on it, some turned.
engine::NavMeshGeometry Level() {
    engine::NavMeshGeometry g;
    g.AddBox(Vec3(0, -0.5f, 0), Vec3(100, 1, 100));
    for (int i = 0; i < 50; ++i) {
        const Vec3 at(Lcg() * 90 - 45, 1.25f, Lcg() * 90 - 45);
        const Vec3 size(1.5f + Lcg() * 2.5f, 2.5f, 1.5f + Lcg() * 2.5f);
        const engine::Mat4 turn = glm::rotate(engine::Mat4(1.0f), Lcg() * 3.14159f, Vec3(0, 1, 0));
        g.AddBox(glm::translate(engine::Mat4(1.0f), at) * turn, Vec3(0), size);
    }
    return g;
}

struct DetourFree {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};

// The same parameters our agents give the crowd (radius 0.4, height 1.8, speed 3.5,
// acceleration 8, every steering flag, one medium avoidance setup).
dtCrowdAgentParams RawParams() {
    dtCrowdAgentParams p{};
    p.radius = 0.4f;
    p.height = 1.8f;
    p.maxAcceleration = 8.0f;
    p.maxSpeed = 3.5f;
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    return p;
}

// Mesh, starts and destinations shared by both sides.
struct Scenario {
    engine::NavMeshData data;
    std::vector<Vec3> starts;
    std::vector<Vec3> targets;

    Vec3 TargetFor(int agent, int epoch) const {
        return targets[static_cast<size_t>((agent * 7 + epoch * 13) % kTargets)];
    }
};

// The raw side: dtCrowd on its own mesh copy, positions read back into a plain array.
class RawCrowd {
public:
    explicit RawCrowd(const Scenario& s) : scenario_(s) {
        auto* buffer = static_cast<unsigned char*>(dtAlloc(s.data.tile.size(), DT_ALLOC_PERM));
        std::memcpy(buffer, s.data.tile.data(), s.data.tile.size());
        mesh_.reset(dtAllocNavMesh());
        mesh_->init(buffer, static_cast<int>(s.data.tile.size()), DT_TILE_FREE_DATA);
        query_.reset(dtAllocNavMeshQuery());
        query_->init(mesh_.get(), 4096);
        crowd_.reset(dtAllocCrowd());
        crowd_->init(128, 1.0f, mesh_.get());
        dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
        avoid.velBias = 0.5f;
        avoid.adaptiveDivs = 5;
        avoid.adaptiveRings = 2;
        avoid.adaptiveDepth = 2;
        crowd_->setObstacleAvoidanceParams(0, &avoid);
        const dtCrowdAgentParams params = RawParams();
        for (const Vec3& p : s.starts) crowd_->addAgent(&p.x, &params);
        positions_.resize(s.starts.size());
    }

    void Retarget(int epoch) {
        const float ext[3] = {2.0f, 4.0f, 2.0f};
        for (int i = 0; i < kAgents; ++i) {
            const Vec3 t = scenario_.TargetFor(i, epoch);
            dtPolyRef ref = 0;
            float nearest[3];
            query_->findNearestPoly(&t.x, ext, crowd_->getFilter(0), &ref, nearest);
            if (ref) crowd_->requestMoveTarget(i, ref, nearest);
        }
    }

    void Tick() {
        crowd_->update(kDt, nullptr);
        for (int i = 0; i < kAgents; ++i) {
            const dtCrowdAgent* a = crowd_->getAgent(i);
            positions_[static_cast<size_t>(i)] = Vec3(a->npos[0], a->npos[1], a->npos[2]);
        }
    }

    const Vec3& position(int i) const { return positions_[static_cast<size_t>(i)]; }

private:
    const Scenario& scenario_;
    std::unique_ptr<dtNavMesh, DetourFree> mesh_;
    std::unique_ptr<dtNavMeshQuery, DetourFree> query_;
    std::unique_ptr<dtCrowd, DetourFree> crowd_;
    std::vector<Vec3> positions_;
};

// Our side: a world whose navigation system holds the same mesh, agents as components.
class OurCrowd {
public:
    explicit OurCrowd(const Scenario& s)
        : scenario_(s), world_({.seed = 1, .headless = true}), nav_(engine::Navigation::Get()) {
        nav_.Load(s.data);
        for (const Vec3& p : s.starts) {
            engine::GameObject& go = engine::GameObject::Create("Soldier");
            go.transform().SetPosition(p);
            agents_.push_back(&go.AddComponent<engine::NavMeshAgent>());
        }
    }

    void Retarget(int epoch) {
        for (int i = 0; i < kAgents; ++i) agents_[static_cast<size_t>(i)]->SetDestination(scenario_.TargetFor(i, epoch));
    }

    /// One crowd tick as the frame loop runs it (the navigation system's physics-phase hook).
    void Tick() { nav_.Tick(kDt); }
    /// One whole frame of the world around it.
    void Frame() { world_.Step(kDt); }

    Vec3 position(int i) const { return agents_[static_cast<size_t>(i)]->transform().position(); }

private:
    const Scenario& scenario_;
    engine::World world_;
    engine::Navigation& nav_;
    std::vector<engine::NavMeshAgent*> agents_;
};

Scenario MakeScenario() {
    g_lcg = 12345;
    Scenario s;
    const engine::NavMeshGeometry level = Level();
    const auto t0 = std::chrono::steady_clock::now();
    s.data = *engine::NavMeshBuilder::Bake(level, {});
    g_bakeMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // Starts and destinations: random mesh points, drawn through a raw query.
    auto* mesh = dtAllocNavMesh();
    auto* buffer = static_cast<unsigned char*>(dtAlloc(s.data.tile.size(), DT_ALLOC_PERM));
    std::memcpy(buffer, s.data.tile.data(), s.data.tile.size());
    mesh->init(buffer, static_cast<int>(s.data.tile.size()), DT_TILE_FREE_DATA);
    auto* query = dtAllocNavMeshQuery();
    query->init(mesh, 2048);
    dtQueryFilter filter;
    const auto draw = [&] {
        dtPolyRef ref = 0;
        float pt[3];
        query->findRandomPoint(&filter, &Lcg, &ref, pt);
        return Vec3(pt[0], pt[1], pt[2]);
    };
    for (int i = 0; i < kAgents; ++i) s.starts.push_back(draw());
    for (int i = 0; i < kTargets; ++i) s.targets.push_back(draw());
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    return s;
}

const Scenario& SharedScenario() {
    static const Scenario s = MakeScenario();
    return s;
}

template <typename Crowd>
void RunTicks(benchmark::State& state) {
    Crowd crowd(SharedScenario());
    int tick = 0;
    for (auto _ : state) {
        if (tick % kRetargetTicks == 0) crowd.Retarget(tick / kRetargetTicks);
        crowd.Tick();
        ++tick;
    }
    state.counters["agents"] = kAgents;
}

void BM_CrowdTick_Raw(benchmark::State& state) { RunTicks<RawCrowd>(state); }
void BM_CrowdTick_Ours(benchmark::State& state) { RunTicks<OurCrowd>(state); }
BENCHMARK(BM_CrowdTick_Raw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdTick_Ours)->Unit(benchmark::kMicrosecond);

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Both crowds advance through the same schedule in alternating rounds, so that machine noise
// falls on both alike; the figures use the median round.
void MeasureFigures() {
    const Scenario& s = SharedScenario();
    RawCrowd raw(s);
    OurCrowd ours(s);
    constexpr int kRounds = 40;
    constexpr int kTicksPerRound = 45;  // 4 rounds per destination epoch
    std::vector<double> rawUs, ourUs;
    uint64_t ourAllocs = 0, ourTicks = 0;
    int tick = 0;
    float drift = 0.0f;
    for (int round = -4; round < kRounds; ++round) {  // the first rounds warm up
        double tRaw = 0.0, tOurs = 0.0;
        for (int i = 0; i < kTicksPerRound; ++i, ++tick) {
            if (tick % kRetargetTicks == 0) {
                raw.Retarget(tick / kRetargetTicks);
                ours.Retarget(tick / kRetargetTicks);
            }
            auto t0 = std::chrono::steady_clock::now();
            raw.Tick();
            auto t1 = std::chrono::steady_clock::now();
            const uint64_t before = bench::Allocations();
            ours.Tick();
            auto t2 = std::chrono::steady_clock::now();
            // Destinations are set outside the timed ticks; allocations count only the ticks.
            if (round >= 0) {
                ourAllocs += bench::Allocations() - before;
                ++ourTicks;
            }
            tRaw += std::chrono::duration<double, std::micro>(t1 - t0).count();
            tOurs += std::chrono::duration<double, std::micro>(t2 - t1).count();
        }
        if (round < 0) continue;
        rawUs.push_back(tRaw / kTicksPerRound);
        ourUs.push_back(tOurs / kTicksPerRound);
    }
    for (int i = 0; i < kAgents; ++i) drift = std::max(drift, glm::distance(raw.position(i), ours.position(i)));

    // Whole frames of the world around our crowd: steady-state allocations of the real path.
    const uint64_t beforeFrames = bench::Allocations();
    constexpr int kFrames = 120;
    for (int i = 0; i < kFrames; ++i) ours.Frame();
    const double framesAllocs = static_cast<double>(bench::Allocations() - beforeFrames) / kFrames;

    const double rawMedian = Median(rawUs), ourMedian = Median(ourUs);
    // The two crowds get the same inputs tick for tick; they part only where our agents hold
    // still on arriving (the raw crowd keeps nudging them at the goal).
    std::fprintf(stderr, "crowd of %d agents: raw %.1f us/tick, ours %.1f us/tick; largest position gap %.3f m "
                 "(from arrivals); allocations per whole frame %.2f\n", kAgents, rawMedian, ourMedian, drift,
                 framesAllocs);
    bench::ReportFigure("navmesh_bake_ms", g_bakeMs, "ms");
    bench::ReportFigure("crowd_raw_tick_us", rawMedian, "us");
    bench::ReportFigure("crowd_tick_us", ourMedian, "us");
    bench::ReportFigure("crowd_overhead_ratio", ourMedian / rawMedian, "x");
    bench::ReportFigure("crowd_allocs_per_tick", static_cast<double>(ourAllocs) / static_cast<double>(ourTicks),
                        "allocs");
}

}  // namespace

int main(int argc, char** argv) {
    const engine::Boot boot({.layers = {engine::kEngineLayer}});
    dtAllocSetCustom(&CountingDetourAlloc, &bench::CountedFree);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    MeasureFigures();
    return 0;
}
