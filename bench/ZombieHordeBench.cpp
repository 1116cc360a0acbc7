// A horde of 16, 64 and 256 zombies chasing the player on each battle map, headless at the
// fixed step: the cost of a whole frame (median and p99), heap allocations per frame in steady
// state, and zombie_horde_overhead_ratio, the frame's cost over the raw work it holds: the
// DetourCrowd update (timed in place by the engine) and a raw replay of the physics and
// navigation queries the frame made (as the battle benchmark replays them).
//
// The level controller's own zombies and the extra ones come from the Zombie template through
// the pool; a second after they appear each is put on a random walkable point 12 to 45 m from
// the player and set chasing. The player stands where the map puts it and cannot die, so the
// horde keeps running at it and those in reach keep attacking.

#include "BenchWorld.h"
#include "Figures.h"
#include "FrameReplay.h"

#include "engine/Boot.h"
#include "engine/EngineInstall.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/JsonSceneLoader.h"
#include "engine/content/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/tween/TweenManager.h"
#include "framework/FrameworkInstall.h"
#include "framework/damage/PlayerDamageHandler.h"
#include "game/GameInstall.h"
#include "game/common/QX_Utility.h"
#include "game/enemies/Zombie.h"
#include "game/state/GameData.h"
#include "sdk/SdkInstall.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vec3;
using game::Zombie;

// Where a frame's time goes, by the frame's phases (engine/core/World.h).
constexpr int kPhases = 7;
constexpr const char* kPhaseNames[kPhases] = {"input", "physics+navigation", "updates", "sequences+late",
                                              "render", "end of frame", "destroys"};
std::chrono::steady_clock::time_point g_phaseMarks[kPhases];

struct HordeFigures {
    std::string map;
    int zombies = 0;
    int chasing = 0;
    std::vector<double> frameUs, rawUs;
    std::vector<uint64_t> allocs;
    double queriesPerFrame = 0.0;
    double crowdUs = 0.0;
    double stepUs = 0.0;  // inside Bullet's stepSimulation (the bodies' kinematic parts moved)
    std::array<double, kPhases> phaseUs{};
};

HordeFigures RunHorde(const std::string& map, int zombies, const std::filesystem::path& dataFolder) {
    constexpr int kWarmupFrames = 180;
    constexpr int kMeasuredFrames = 600;
    HordeFigures f;
    f.map = map;
    f.zombies = zombies;

    bench::SelectBattle(map, game::GameMode::ZombieMode, 1);

    engine::World world({.seed = 16, .headless = true});
    engine::JsonSceneLoader loader;
    bench::ReadyHeadlessWorld(world, loader, dataFolder);
    if (!world.scenes().LoadScene(map)) {
        std::fprintf(stderr, "ZombieHordeBench: scene %s did not load\n", map.c_str());
        return f;
    }
    world.StepFrames(1);  // the level controller makes its zombies; the mesh is baked
    engine::GameObject* player = engine::GameObject::FindWithTag("Player");
    engine::GameObject* prefab = engine::Templates::Get("Zombie");
    if (!player || !prefab) return f;
    if (auto* health = player->GetComponentInChildren<framework::PlayerDamageHandler>()) {
        health->MaxHealth = 1e9f;
        health->SetCurrentHealth(1e9f);
    }
    std::vector<Zombie*> horde;
    engine::FindObjectsOfType(horde);
    for (int i = static_cast<int>(horde.size()); i < zombies; ++i) game::QX_Utility::Instantiate(prefab);
    // More zombies than patrol points: the placement warns of the ones it cannot hide.
    spdlog::set_level(spdlog::level::err);
    world.StepFrames(70);
    spdlog::set_level(spdlog::level::warn);

    horde.clear();
    engine::FindObjectsOfType(horde);
    const Vec3 target = player->transform().position();
    for (Zombie* z : horde) {
        Vec3 at = target;
        for (int attempt = 0; attempt < 30; ++attempt) {
            if (!engine::NavMesh::RandomPoint(at)) break;
            const float d = glm::length(at - target);
            if (d >= 12.0f && d <= 45.0f) break;
        }
        z->transform().SetPosition(at);
        z->zombieState = Zombie::ZombieState::Trace;
        z->GetFirstBlood();
    }
    f.zombies = static_cast<int>(horde.size());
    // Marks after each phase's own work (these hooks are the last of their phases).
    const engine::FramePhase phases[] = {engine::FramePhase::Input, engine::FramePhase::Navigation,
                                         engine::FramePhase::AfterUpdate, engine::FramePhase::LateUpdate,
                                         engine::FramePhase::Render, engine::FramePhase::EndOfFrame};
    std::vector<uint64_t> markHooks;
    for (int p = 0; p < kPhases - 1; ++p)
        markHooks.push_back(world.AddHook(phases[p], [p] { g_phaseMarks[p] = std::chrono::steady_clock::now(); }));
    RawNav rawNav;
    const bool navOk = rawNav.Load(BakedTile());
    for (int i = 0; i < kWarmupFrames; ++i) world.Step(1.0f / 60.0f);

    engine::PhysicsWorld& physics = engine::PhysicsWorld::Get();
    engine::Navigation& navigation = engine::Navigation::Get();
    btCollisionWorld& bullet = physics.bullet();
    f.frameUs.reserve(kMeasuredFrames);
    f.rawUs.reserve(kMeasuredFrames);
    f.allocs.reserve(kMeasuredFrames);
    size_t queries = 0;
    double crowdSeconds = 0.0, stepSeconds = 0.0;
    engine::Physics::SetQueryObserver(&g_log);
    engine::Navigation::SetQueryObserver(&g_log);
    for (int i = 0; i < kMeasuredFrames; ++i) {
        g_log.StartFrame();
        const uint64_t before = bench::Allocations();
        const auto t0 = std::chrono::steady_clock::now();
        g_inMeasuredFrame = true;
        world.Step(1.0f / 60.0f);
        g_inMeasuredFrame = false;
        const auto t1 = std::chrono::steady_clock::now();
        const uint64_t after = bench::Allocations();
        const double crowd = navigation.lastCrowdSeconds();
        const auto t2 = std::chrono::steady_clock::now();
        for (size_t q = 0; q < g_log.physicsCount(); ++q) ReplayPhysics(bullet, g_log.physics()[q]);
        if (navOk) {
            for (size_t q = 0; q < g_log.navCount(); ++q) rawNav.Run(g_log.nav()[q]);
        }
        const auto t3 = std::chrono::steady_clock::now();
        auto from = t0;
        for (int p = 0; p < kPhases; ++p) {
            const auto to = p < kPhases - 1 ? g_phaseMarks[p] : t1;
            f.phaseUs[p] += std::chrono::duration<double, std::micro>(to - from).count() / kMeasuredFrames;
            from = to;
        }
        f.frameUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        f.rawUs.push_back(std::chrono::duration<double, std::micro>(t3 - t2).count() + crowd * 1e6);
        f.allocs.push_back(after - before);
        queries += g_log.count();
        crowdSeconds += crowd;
        stepSeconds += physics.lastStepSeconds();
    }
    engine::Physics::SetQueryObserver(nullptr);
    engine::Navigation::SetQueryObserver(nullptr);
    for (Zombie* z : horde) {
        const auto s = z->zombieState;
        f.chasing += !z->isDie && (s == Zombie::ZombieState::Trace || s == Zombie::ZombieState::Attack) ? 1 : 0;
    }
    f.queriesPerFrame = static_cast<double>(queries) / kMeasuredFrames;
    f.crowdUs = crowdSeconds * 1e6 / kMeasuredFrames;
    f.stepUs = stepSeconds * 1e6 / kMeasuredFrames;
    for (uint64_t id : markHooks) world.RemoveHook(id);
    engine::Templates::Clear();
    return f;
}

void Report(const std::vector<HordeFigures>& runs) {
    for (const HordeFigures& r : runs) {
        if (r.frameUs.empty()) continue;
        double frames = 0.0, raw = 0.0;
        uint64_t allocs = 0;
        for (size_t i = 0; i < r.frameUs.size(); ++i) {
            frames += r.frameUs[i];
            raw += r.rawUs[i];
            allocs += r.allocs[i];
        }
        const double n = static_cast<double>(r.frameUs.size());
        const uint64_t worst = *std::max_element(r.allocs.begin(), r.allocs.end());
        std::fprintf(stderr,
                     "%s, %d zombies (%d chasing or attacking at the end): frame median %.1f us, p99 %.1f us; crowd "
                     "update %.1f us, physics step %.1f us, %.1f queries per frame, raw work %.1f us; %.2f "
                     "allocations per frame (worst %llu)\n",
                     r.map.c_str(), r.zombies, r.chasing, Percentile(r.frameUs, 0.5), Percentile(r.frameUs, 0.99),
                     r.crowdUs, r.stepUs, r.queriesPerFrame, raw / n, static_cast<double>(allocs) / n,
                     static_cast<unsigned long long>(worst));
        std::string split;
        for (int p = 0; p < kPhases; ++p) {
            char part[64];
            std::snprintf(part, sizeof part, "%s%s %.1f", p ? ", " : "", kPhaseNames[p], r.phaseUs[p]);
            split += part;
        }
        std::fprintf(stderr, "  mean us per phase: %s\n", split.c_str());
        const std::string key = r.map + "_" + std::to_string(r.zombies);
        bench::ReportFigure("zombie_horde_frame_median_us_" + key, Percentile(r.frameUs, 0.5), "us");
        bench::ReportFigure("zombie_horde_frame_p99_us_" + key, Percentile(r.frameUs, 0.99), "us");
        bench::ReportFigure("zombie_horde_allocs_per_frame_" + key, static_cast<double>(allocs) / n, "allocs");
        bench::ReportFigure("zombie_horde_overhead_ratio_" + key, raw > 0.0 ? frames / raw : 0.0, "x");
        // The same with the time inside Bullet's step (the horde's moving body parts) on the raw side.
        const double withStep = raw + r.stepUs * n;
        bench::ReportFigure("zombie_horde_overhead_ratio_with_step_" + key, withStep > 0.0 ? frames / withStep : 0.0, "x");
    }
}

}  // namespace

int main(int argc, char** argv) {
    StartCountingAllocations();
    benchmark::Initialize(&argc, argv);

    engine::log::Init(false);
    spdlog::set_level(spdlog::level::warn);
    const auto made = bench::MakeDataFolder("orlo-horde-bench");
    const std::filesystem::path dataFolder = made.value_or(std::filesystem::temp_directory_path());
    auto boot = bench::BootGame(dataFolder);

    std::vector<HordeFigures> runs;
    for (const char* map : {"Dust2", "IceWorld", "Awp"}) {
        for (int zombies : {16, 64, 256}) runs.push_back(RunHorde(map, zombies, dataFolder));
    }
    boot.reset();
    std::error_code ec;
    if (made) std::filesystem::remove_all(dataFolder, ec);
    Report(runs);
    PrintAllocSites();
    benchmark::Shutdown();
    return 0;
}
