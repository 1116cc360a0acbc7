// Level 61 of each battle map with the autoplay bot fighting the soldiers, headless at the fixed
// step: the cost of a whole frame (median and p99), heap allocations per frame in steady state,
// and battle_overhead_ratio, the frame's cost over a raw replay of the physics and navigation
// queries that frame made.
//
// The engine's query observers (Physics::SetQueryObserver, Navigation::SetQueryObserver) tell
// each outermost query of the measured frames: the game's and framework's calls, and the
// engine's own (the character controller's capsule sweeps, overlaps and ground tests, the
// agents' lookups of the mesh), with the time each one took through our layers. After every
// frame the noted queries run again straight on the same Bullet world
// (btCollisionWorld::rayTest, contactTest, convexSweepTest with the same broadphase filtering
// and shapes of the same size) and on a raw Detour query over the same baked tile, timed on
// their own. battle_overhead_ratio_with_step also puts the frame's time inside Bullet's
// stepSimulation and DetourCrowd's update (timed in place by the engine) on the raw side.
//
// A battle with the same seed plays the same frames in every process, so the bench runs itself
// again (ORLO_BENCH_RUNS processes in all, 5 by default) and takes each frame's fastest time:
// what the frame's own work costs, without the moments the machine gave the core to someone
// else. battle_frame_p99_over_p50_<map> is the spread of those times; the _single_run figures
// beside it are this process's own frames. The runs must agree frame by frame on the queries
// made, or the fastest-of figures are not given.

#include "BenchWorld.h"
#include "Figures.h"
#include "FrameReplay.h"

#include "engine/Boot.h"
#include "engine/EngineInstall.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Content.h"
#include "engine/content/JsonSceneLoader.h"
#include "engine/content/Templates.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Input.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Layout.h"
#include "framework/FrameworkInstall.h"
#include "game/GameInstall.h"
#include "game/bot/BattleBot.h"
#include "game/bot/BotHands.h"
#include "game/state/GameData.h"
#include "sdk/SdkInstall.h"
#include "sdk/Services.h"
#include "sdk/root/Orlo.h"
#include "sdk/ads/Ads.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <LinearMath/btAlignedAllocator.h>
#include <btBulletDynamicsCommon.h>

#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>


namespace {

using engine::NavigationQueryKind;
using engine::PhysicsQueryKind;

// --- one map ---

// Where a frame's time goes, by the frame's phases (engine/core/World.h).
constexpr int kPhases = 7;
// The order must match the hooks that RunMap installs. Six hooks close the first six phases; the
// seventh, the destroys, ends when Step returns.
constexpr const char* kPhaseNames[kPhases] = {"input", "physics+navigation", "updates", "sequences+late+bot",
                                              "render", "end of frame", "destroys"};
std::chrono::steady_clock::time_point g_phaseMarks[kPhases];

// Query kinds as the log tells them: the physics ones, then the navigation ones.
constexpr int kPhysicsKinds = 6;
// Physics kinds take indices 0 to 5 and navigation kinds 6 to 11, so a navigation kind k is
// counted at 6 + k.
constexpr int kQueryKinds = kPhysicsKinds + 6;
constexpr const char* kKindNames[kQueryKinds] = {
    "ray",         "ray (all hits)", "sphere overlap", "sphere sweep",       "capsule sweep",   "capsule overlap",
    "nav nearest", "nav path",       "nav line",       "nav random point", "nav random near", "agent nearest"};
// These two checks stop the build if a kind inserted before the last one shifts the numbering that
// kKindNames relies on.
static_assert(static_cast<int>(PhysicsQueryKind::CapsuleOverlap) + 1 == kPhysicsKinds);
static_assert(static_cast<int>(NavigationQueryKind::AgentNearest) + 1 == kQueryKinds - kPhysicsKinds);

using PhaseTimes = std::array<float, kPhases>;

// With ORLO_BENCH_SPIKES=1 each piece of a measured frame's work (each component's Update and
// LateUpdate by class, each named hook, the sequences, the destroys) is timed through the world's
// call observer, and the slowest frames are told with the work that took their time. The timing
// itself costs the frames some microseconds, so read the figures of such a run with that in mind.
class WorkTimes final : public engine::FrameCallObserver {
public:
    static constexpr int kMaxWorks = 256;
    static constexpr int kMaxDepth = 16;

    void Reserve(size_t frames) { rows_.assign(frames * kMaxWorks, 0.0f); }
    void StartFrame(size_t frame) { row_ = frame < rows_.size() / kMaxWorks ? &rows_[frame * kMaxWorks] : nullptr; }
    void OnCallBegin() override {
        if (depth_ < kMaxDepth) starts_[depth_] = std::chrono::steady_clock::now();
        ++depth_;
    }
    void OnCallEnd(const engine::FrameCall& call) override {
        --depth_;
        if (depth_ >= kMaxDepth || row_ == nullptr) return;
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - starts_[depth_]).count();
        const char* name = call.component ? call.component->Type().name.c_str() : call.work;
        if (const int w = IndexOf(name); w >= 0) row_[w] += static_cast<float>(us);
    }

    int works() const { return count_; }
    const char* name(int w) const { return names_[w]; }
    float at(size_t frame, int w) const { return rows_[frame * kMaxWorks + w]; }

private:
    // Names are told by their address (a class's type record, a hook's literal): no string work
    // in the measured frames.
    int IndexOf(const char* name) {
        for (int w = 0; w < count_; ++w) {
            if (names_[w] == name) return w;
        }
        if (count_ == kMaxWorks) return -1;
        names_[count_] = name;
        return count_++;
    }

    std::vector<float> rows_;
    float* row_ = nullptr;
    const char* names_[kMaxWorks] = {};
    int count_ = 0;
    std::chrono::steady_clock::time_point starts_[kMaxDepth];
    int depth_ = 0;
};

bool SpikeTracing() {
    const char* v = std::getenv("ORLO_BENCH_SPIKES");
    return v && std::strcmp(v, "1") == 0;
}

struct MapFigures {
    std::string map;
    std::array<double, kPhases> phaseUs{};
    std::vector<PhaseTimes> framePhases;
    std::unique_ptr<WorkTimes> works;
    size_t components = 0;
    std::vector<double> frameUs, replayUs, layerUs;
    std::vector<double> stepUs;  // inside Bullet's stepSimulation and DetourCrowd's update
    std::array<uint64_t, kQueryKinds> kindCounts{};
    std::vector<uint64_t> allocs;
    std::vector<size_t> queries;
    int soldiers = 0;
    int64_t playedFrames = 0;
};

int CountSoldiers() {
    std::vector<engine::GameObject*> tagged;
    engine::GameObject::FindGameObjectsWithTag("Enemy", tagged);
    const int enemy = engine::Layers::NameToLayer("Enemy");
    int n = 0;
    // The tag alone is not enough: an object carrying it on another layer is not counted as a
    // soldier.
    for (engine::GameObject* go : tagged) n += go->layer() == enemy ? 1 : 0;
    return n;
}

MapFigures RunMap(const std::string& map, const std::filesystem::path& dataFolder) {
    constexpr int kWarmupFrames = 240;
    constexpr int kMeasuredFrames = 60 * 45;
    MapFigures f;
    f.map = map;

    bench::SelectBattle(map, game::GameMode::LevelMode, 61);

    engine::World world({.seed = 61, .headless = true});
    engine::JsonSceneLoader loader;
    bench::ReadyHeadlessWorld(world, loader, dataFolder);
    OrloSDK::SdkOptions sdkOptions;
    sdkOptions.appId = "com.orlo.fps.shooter";
    sdkOptions.dataFolder = dataFolder;
    sdkOptions.seed = 61;
    sdkOptions.headless = true;
    OrloSDK::Services sdk(sdkOptions);
    if (!world.scenes().LoadScene(map)) {
        std::fprintf(stderr, "BattleBench: scene %s did not load\n", map.c_str());
        return f;
    }
    if (OrloSDK::Orlo* root = sdk.EnsureRoot()) {
        if (auto* ads = root->ads()) ads->InitServices();
    }

    // The bot plays as in an autoplay run: decisions after the frame's update, input for the next.
    game::bot::BotSkill skill;
    game::bot::BotHands hands;
    game::bot::BattleBot bot(hands, skill);
    const uint64_t hook = world.AddHook(engine::FramePhase::LateUpdate, [&] {
        if (!bot.bound()) bot.Bind();
        bot.Step(engine::Time::deltaTime());
        hands.Flush();
    }, "bot");

    // Marks after each phase's own work (these hooks are the last of their phases).
    const engine::FramePhase phases[] = {engine::FramePhase::Input, engine::FramePhase::Navigation,
                                         engine::FramePhase::AfterUpdate, engine::FramePhase::LateUpdate,
                                         engine::FramePhase::Render, engine::FramePhase::EndOfFrame};
    std::vector<uint64_t> markHooks;
    for (int p = 0; p < kPhases - 1; ++p)
        markHooks.push_back(world.AddHook(phases[p], [p] { g_phaseMarks[p] = std::chrono::steady_clock::now(); }, "phase mark"));

    RawNav rawNav;
    world.StepFrames(1);  // the mesh is baked at the first step
    const bool navOk = rawNav.Load(BakedTile());
    for (int i = 0; i < kWarmupFrames; ++i) world.Step(1.0f / 60.0f);
    f.soldiers = CountSoldiers();

    engine::PhysicsWorld& physics = engine::PhysicsWorld::Get();
    engine::Navigation& navigation = engine::Navigation::Get();
    btCollisionWorld& bullet = physics.bullet();
    f.frameUs.reserve(kMeasuredFrames);
    f.replayUs.reserve(kMeasuredFrames);
    f.layerUs.reserve(kMeasuredFrames);
    f.stepUs.reserve(kMeasuredFrames);
    f.allocs.reserve(kMeasuredFrames);
    f.queries.reserve(kMeasuredFrames);
    f.framePhases.reserve(kMeasuredFrames);
    if (SpikeTracing()) {
        f.works = std::make_unique<WorkTimes>();
        f.works->Reserve(kMeasuredFrames);
        world.SetCallObserver(f.works.get());
    }
    engine::Physics::SetQueryObserver(&g_log);
    engine::Navigation::SetQueryObserver(&g_log);
    for (int i = 0; i < kMeasuredFrames; ++i) {
        // The measured stretch is the fight: it ends when the player or the last soldier falls.
        if (bot.mode() == game::bot::BattleBot::Mode::Idle || CountSoldiers() == 0) break;
        g_log.StartFrame();
        if (f.works) f.works->StartFrame(static_cast<size_t>(i));
        const uint64_t before = bench::Allocations();
        const auto t0 = std::chrono::steady_clock::now();
        g_inMeasuredFrame = true;
        world.Step(1.0f / 60.0f);
        g_inMeasuredFrame = false;
        const auto t1 = std::chrono::steady_clock::now();
        const uint64_t after = bench::Allocations();
        const double stepSeconds = physics.lastStepSeconds() + navigation.lastCrowdSeconds();
        const auto t2 = std::chrono::steady_clock::now();
        for (size_t q = 0; q < g_log.physicsCount(); ++q) ReplayPhysics(bullet, g_log.physics()[q]);
        if (navOk) {
            for (size_t q = 0; q < g_log.navCount(); ++q) rawNav.Run(g_log.nav()[q]);
        }
        const auto t3 = std::chrono::steady_clock::now();
        auto from = t0;
        PhaseTimes phaseTimes{};
        for (int p = 0; p < kPhases; ++p) {
            const auto to = p < kPhases - 1 ? g_phaseMarks[p] : t1;
            const double us = std::chrono::duration<double, std::micro>(to - from).count();
            f.phaseUs[p] += us;
            phaseTimes[p] = static_cast<float>(us);
            from = to;
        }
        f.framePhases.push_back(phaseTimes);
        f.frameUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        f.replayUs.push_back(std::chrono::duration<double, std::micro>(t3 - t2).count());
        f.layerUs.push_back(g_log.layerSeconds() * 1e6);
        f.stepUs.push_back(stepSeconds * 1e6);
        f.allocs.push_back(after - before);
        f.queries.push_back(g_log.count());
        for (size_t q = 0; q < g_log.physicsCount(); ++q) ++f.kindCounts[static_cast<int>(g_log.physics()[q].kind)];
        for (size_t q = 0; q < g_log.navCount(); ++q)
            ++f.kindCounts[kPhysicsKinds + static_cast<int>(g_log.nav()[q].kind)];
    }
    engine::Physics::SetQueryObserver(nullptr);
    engine::Navigation::SetQueryObserver(nullptr);
    world.SetCallObserver(nullptr);
    f.playedFrames = static_cast<int64_t>(f.frameUs.size());
    f.components = world.componentCount();
    world.RemoveHook(hook);
    for (uint64_t id : markHooks) world.RemoveHook(id);
    engine::Templates::Clear();
    return f;
}

// The slowest 1 % of a map's frames against all of them: the mean time of each phase, and with
// ORLO_BENCH_SPIKES=1 each slow frame with the work that took most of its time.
void ReportSpikes(const MapFigures& m) {
    const size_t n = m.frameUs.size();
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return m.frameUs[a] > m.frameUs[b]; });
    const size_t slow = std::max<size_t>(1, n / 100);
    std::string split;
    for (int p = 0; p < kPhases; ++p) {
        double slowSum = 0.0;
        for (size_t k = 0; k < slow; ++k) slowSum += m.framePhases[order[k]][p];
        char part[96];
        std::snprintf(part, sizeof part, "%s%s %.1f (%.1f)", p ? ", " : "", kPhaseNames[p],
                      slowSum / static_cast<double>(slow), m.phaseUs[p] / static_cast<double>(n));
        split += part;
    }
    std::fprintf(stderr, "%s: slowest 1%% (%zu frames from %.1f us), mean us per phase (all frames): %s\n",
                 m.map.c_str(), slow, m.frameUs[order[slow - 1]], split.c_str());
    if (!m.works) return;
    const WorkTimes& w = *m.works;
    // Each piece of work on its own: its median and p99 over all frames, widest spread first. A
    // frame the machine took away from us lands on one piece of work and stays out of its p99.
    std::vector<std::array<double, 3>> spread;  // p99 - p50, p50, work
    std::vector<double> times(n);
    for (int i = 0; i < w.works(); ++i) {
        for (size_t j = 0; j < n; ++j) times[j] = w.at(j, i);
        const double p50 = Percentile(times, 0.5), p99 = Percentile(times, 0.99);
        spread.push_back({p99 - p50, p50, static_cast<double>(i)});
    }
    std::sort(spread.begin(), spread.end(), [](const auto& a, const auto& b) { return a[0] > b[0]; });
    std::string ranked;
    for (size_t r = 0; r < std::min<size_t>(8, spread.size()); ++r) {
        char part[160];
        std::snprintf(part, sizeof part, "%s%s %.1f/%.1f", r ? ", " : "", w.name(static_cast<int>(spread[r][2])),
                      spread[r][1], spread[r][1] + spread[r][0]);
        ranked += part;
    }
    std::fprintf(stderr, "  work by spread, us p50/p99: %s\n", ranked.c_str());
    // What each of those would leave of the frame's p99 over median if it always took its median.
    std::string whatIf;
    std::vector<double> frames(n);
    for (size_t r = 0; r < std::min<size_t>(8, spread.size()); ++r) {
        const int i = static_cast<int>(spread[r][2]);
        for (size_t j = 0; j < n; ++j) frames[j] = m.frameUs[j] - w.at(j, i) + spread[r][1];
        const double p50 = Percentile(frames, 0.5);
        char part[160];
        std::snprintf(part, sizeof part, "%s%s %.2f", r ? ", " : "", w.name(i), p50 > 0.0 ? Percentile(frames, 0.99) / p50 : 0.0);
        whatIf += part;
    }
    std::fprintf(stderr, "  p99 over median with one piece of work held at its median: %s\n", whatIf.c_str());
    for (size_t k = 0; k < slow; ++k) {
        const size_t frame = order[k];
        // The three pieces of work furthest above their own mean.
        std::array<std::pair<double, int>, 3> top{};
        for (int i = 0; i < w.works(); ++i) {
            double mean = 0.0;
            for (size_t j = 0; j < n; ++j) mean += w.at(j, i);
            mean /= static_cast<double>(n);
            const double excess = w.at(frame, i) - mean;
            if (excess > top[2].first) {
                top[2] = {excess, i};
                std::sort(top.begin(), top.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
            }
        }
        std::string works;
        for (const auto& [excess, i] : top) {
            if (excess <= 0.0) continue;
            char part[160];
            std::snprintf(part, sizeof part, "%s%s %.1f (+%.1f)", works.empty() ? "" : ", ", w.name(i), w.at(frame, i),
                          excess);
            works += part;
        }
        std::fprintf(stderr, "  frame %zu: %.1f us; above their mean: %s\n", frame, m.frameUs[frame], works.c_str());
    }
}

void Report(const std::vector<MapFigures>& maps) {
    std::vector<double> allFrames;
    double frameSum = 0.0, replaySum = 0.0, layerSum = 0.0, stepSum = 0.0;
    uint64_t allocSum = 0, frames = 0;
    for (const MapFigures& m : maps) {
        if (m.frameUs.empty()) {
            std::fprintf(stderr, "%s level 61: no fight to measure (%d soldiers after the warm-up)\n", m.map.c_str(),
                         m.soldiers);
            continue;
        }
        double fs = 0.0, rs = 0.0, ls = 0.0, ss = 0.0;
        uint64_t as = 0;
        size_t qs = 0;
        for (size_t i = 0; i < m.frameUs.size(); ++i) {
            fs += m.frameUs[i];
            rs += m.replayUs[i];
            ls += m.layerUs[i];
            ss += m.stepUs[i];
            as += m.allocs[i];
            qs += m.queries[i];
        }
        const double n = static_cast<double>(m.frameUs.size());
        const uint64_t worst = *std::max_element(m.allocs.begin(), m.allocs.end());
        std::fprintf(stderr,
                     "%s level 61: %d soldiers, %lld frames of fighting; frame median %.1f us, p99 %.1f us; %.1f "
                     "queries per frame, %.1f us through our layers, %.1f us replayed raw; %.1f us in Bullet's step "
                     "and the crowd's update; %.2f allocations per frame (worst %llu)\n",
                     m.map.c_str(), m.soldiers, static_cast<long long>(m.playedFrames), Percentile(m.frameUs, 0.5),
                     Percentile(m.frameUs, 0.99), static_cast<double>(qs) / n, ls / n, rs / n, ss / n,
                     static_cast<double>(as) / n, static_cast<unsigned long long>(worst));
        std::string split;
        for (int p = 0; p < kPhases; ++p) {
            char part[64];
            std::snprintf(part, sizeof part, "%s%s %.1f", p ? ", " : "", kPhaseNames[p], m.phaseUs[p] / n);
            split += part;
        }
        std::fprintf(stderr, "%s: %zu components; mean us per phase: %s\n", m.map.c_str(), m.components, split.c_str());
        std::string kinds;
        for (int k = 0; k < kQueryKinds; ++k) {
            if (m.kindCounts[k] == 0) continue;
            char part[64];
            std::snprintf(part, sizeof part, "%s%s %.2f", kinds.empty() ? "" : ", ", kKindNames[k],
                          static_cast<double>(m.kindCounts[k]) / n);
            kinds += part;
        }
        std::fprintf(stderr, "%s level 61 queries per frame by kind: %s\n", m.map.c_str(), kinds.c_str());
        ReportSpikes(m);
        const double p50 = Percentile(m.frameUs, 0.5), p99 = Percentile(m.frameUs, 0.99);
        bench::ReportFigure("battle_frame_median_us_" + m.map, p50, "us");
        bench::ReportFigure("battle_frame_p99_us_" + m.map, p99, "us");
        bench::ReportFigure("battle_frame_p99_over_p50_single_run_" + m.map, p50 > 0.0 ? p99 / p50 : 0.0, "x");
        bench::ReportFigure("battle_allocs_per_frame_" + m.map, static_cast<double>(as) / n, "allocs");
        bench::ReportFigure("battle_overhead_ratio_" + m.map, rs > 0.0 ? fs / rs : 0.0, "x");
        bench::ReportFigure("battle_query_overhead_ratio_" + m.map, rs > 0.0 ? ls / rs : 0.0, "x");
        bench::ReportFigure("battle_overhead_ratio_with_step_" + m.map, rs + ss > 0.0 ? fs / (rs + ss) : 0.0, "x");
        allFrames.insert(allFrames.end(), m.frameUs.begin(), m.frameUs.end());
        frameSum += fs;
        replaySum += rs;
        layerSum += ls;
        stepSum += ss;
        allocSum += as;
        frames += m.frameUs.size();
    }
    if (frames == 0) return;
    if (g_log.dropped()) {
        std::fprintf(stderr, "BattleBench: %llu queries past the log's size were not replayed\n",
                     static_cast<unsigned long long>(g_log.dropped()));
    }
    bench::ReportFigure("battle_frame_median_us", Percentile(allFrames, 0.5), "us");
    bench::ReportFigure("battle_frame_p99_us", Percentile(allFrames, 0.99), "us");
    bench::ReportFigure("battle_allocs_per_frame", static_cast<double>(allocSum) / static_cast<double>(frames), "allocs");
    bench::ReportFigure("battle_overhead_ratio", replaySum > 0.0 ? frameSum / replaySum : 0.0, "x");
    // The same queries through our physics and navigation layers, against their raw replay.
    bench::ReportFigure("battle_query_overhead_ratio", replaySum > 0.0 ? layerSum / replaySum : 0.0, "x");
    // The frame against all the library work it holds: the raw queries plus the physics step and
    // the crowd update, timed in place.
    bench::ReportFigure("battle_overhead_ratio_with_step",
                        replaySum + stepSum > 0.0 ? frameSum / (replaySum + stepSum) : 0.0, "x");
}

// --- the same battles in other processes ---

extern "C" char** environ;

// Writes each map's frame times and query counts for the process that started this one.
bool WriteFrameLog(const std::filesystem::path& file, const std::vector<MapFigures>& maps) {
    std::ofstream out(file);
    for (const MapFigures& m : maps) {
        out << m.map << ' ' << m.frameUs.size() << '\n';
        for (size_t i = 0; i < m.frameUs.size(); ++i) out << m.frameUs[i] << ' ' << m.queries[i] << '\n';
    }
    return static_cast<bool>(out);
}

struct LoggedMap {
    std::string map;
    std::vector<double> frameUs;
    std::vector<size_t> queries;
};

std::vector<LoggedMap> ReadFrameLog(const std::filesystem::path& file) {
    std::vector<LoggedMap> maps;
    std::ifstream in(file);
    LoggedMap m;
    size_t n = 0;
    while (in >> m.map >> n) {
        m.frameUs.resize(n);
        m.queries.resize(n);
        for (size_t i = 0; i < n && in; ++i) in >> m.frameUs[i] >> m.queries[i];
        if (!in) break;
        maps.push_back(m);
    }
    return maps;
}

// Runs this program once more as a child that writes its frames to `log`; its output is dropped
// and it reports no figures.
bool RunChild(const std::filesystem::path& log) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view v(*e);
        if (v.starts_with("ORLO_FIGURES_FILE=") || v.starts_with("ORLO_BENCH_FRAME_LOG=")) continue;
        env.emplace_back(v);
    }
    env.push_back("ORLO_BENCH_FRAME_LOG=" + log.string());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int err = posix_spawn(&pid, self, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        std::fprintf(stderr, "BattleBench: cannot run itself again: %s\n", std::strerror(err));
        return false;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "BattleBench: a repeat run failed (status %d)\n", status);
        return false;
    }
    return true;
}

// Each frame's fastest time over this run and `runs - 1` more, per map.
void ReportFastestOfRuns(const std::vector<MapFigures>& maps, int runs, const std::filesystem::path& scratch) {
    std::vector<std::vector<double>> fastest;
    for (const MapFigures& m : maps) fastest.push_back(m.frameUs);
    for (int r = 1; r < runs; ++r) {
        const auto log = scratch / ("frames-" + std::to_string(r) + ".txt");
        if (!RunChild(log)) return;
        const std::vector<LoggedMap> logged = ReadFrameLog(log);
        if (logged.size() != maps.size()) {
            std::fprintf(stderr, "BattleBench: repeat %d logged %zu maps, not %zu\n", r, logged.size(), maps.size());
            return;
        }
        for (size_t k = 0; k < maps.size(); ++k) {
            const MapFigures& m = maps[k];
            if (logged[k].map != m.map || logged[k].queries != m.queries) {
                std::fprintf(stderr, "BattleBench: repeat %d played %s differently (%zu frames, not %zu); no fastest-of figures\n",
                             r, m.map.c_str(), logged[k].frameUs.size(), m.frameUs.size());
                return;
            }
            for (size_t i = 0; i < fastest[k].size(); ++i) fastest[k][i] = std::min(fastest[k][i], logged[k].frameUs[i]);
        }
    }
    for (size_t k = 0; k < maps.size(); ++k) {
        const double p50 = Percentile(fastest[k], 0.5), p99 = Percentile(fastest[k], 0.99);
        std::fprintf(stderr, "%s, fastest of %d identical runs per frame: median %.1f us, p99 %.1f us\n",
                     maps[k].map.c_str(), runs, p50, p99);
        bench::ReportFigure("battle_frame_fastest_median_us_" + maps[k].map, p50, "us");
        bench::ReportFigure("battle_frame_fastest_p99_us_" + maps[k].map, p99, "us");
        bench::ReportFigure("battle_frame_p99_over_p50_" + maps[k].map, p50 > 0.0 ? p99 / p50 : 0.0, "x", 1.5);
    }
}

int RunsWanted() {
    const char* env = std::getenv("ORLO_BENCH_RUNS");
    if (!env) return 5;
    const int runs = std::atoi(env);
    if (runs < 1 || runs > 50) {
        std::fprintf(stderr, "BattleBench: ORLO_BENCH_RUNS=%s is not 1..50; 5 runs\n", env);
        return 5;
    }
    return runs;
}

}  // namespace

int main(int argc, char** argv) {
    StartCountingAllocations();
    benchmark::Initialize(&argc, argv);

    engine::log::Init(false);
    spdlog::set_level(spdlog::level::warn);
    const auto made = bench::MakeDataFolder("orlo-battle-bench");
    const std::filesystem::path dataFolder = made.value_or(std::filesystem::temp_directory_path());
    auto boot = bench::BootGame(dataFolder);

    std::vector<MapFigures> maps;
    for (const char* map : {"Dust2", "IceWorld", "Awp"}) maps.push_back(RunMap(map, dataFolder));
    boot.reset();
    if (const char* log = std::getenv("ORLO_BENCH_FRAME_LOG")) {
        // A repeat run: its frames go to the first run, which reports.
        std::error_code ec;
        if (made) std::filesystem::remove_all(dataFolder, ec);
        return WriteFrameLog(log, maps) ? 0 : 1;
    }
    Report(maps);
    PrintAllocSites();
    // With the call observer on, the frames hold its cost; the repeats would not.
    const int runs = SpikeTracing() ? 1 : RunsWanted();
    if (runs > 1 && !maps.empty() && !maps.front().frameUs.empty()) {
        const auto scratch = bench::MakeDataFolder("orlo-battle-runs");
        if (scratch) {
            ReportFastestOfRuns(maps, runs, *scratch);
            std::error_code ec;
            std::filesystem::remove_all(*scratch, ec);
        }
    }
    std::error_code ec;
    if (made) std::filesystem::remove_all(dataFolder, ec);
    benchmark::Shutdown();
    return 0;
}
