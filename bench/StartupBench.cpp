// How long a player waits: from the start of the game's process to its first interactive frame
// (the program run as a player runs it, timed from outside: exec, libraries, content, stores,
// the start scene and its first frame), and the load of each battle scene up to its first frame,
// navigation mesh included (baked, and read back from the cache as on every later launch). Each
// start-up figure is measured on a first launch (an empty data folder: every generated asset is
// made and kept) and on a later one (read back from the data folder's caches).
//
// The start-up figure is named after the scene the game opens in ("home" once the game starts
// at home, "battle" while it opens straight into a battle): the game says which in its log line
// "first interactive frame of 'NAME' ...". Goals: 0.3 s to the first frame, 100 ms per load.

#include "BenchWorld.h"
#include "Figures.h"

#include "engine/Boot.h"
#include "engine/EngineInstall.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/JsonSceneLoader.h"
#include "engine/content/Templates.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/Navigation.h"
#include "engine/platform/Input.h"
#include "engine/tween/TweenManager.h"
#include "framework/FrameworkInstall.h"
#include "game/GameInstall.h"
#include "game/state/GameData.h"
#include "sdk/SdkInstall.h"
#include "sdk/Services.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kStartupGoalSeconds = 0.3;
// The first frame from process start, in a window (drawn offscreen: the renderer's whole set-up)
// and headless.
constexpr double kWindowFirstFrameGoalMs = 300.0;
constexpr double kHeadlessFirstFrameGoalMs = 60.0;
constexpr double kLoadGoalMs = 100.0;
constexpr int kRuns = 5;
constexpr const char* kMarker = "first interactive frame of '";

struct Startup {
    double seconds = 0.0;
    std::string scene;
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

fs::path GameProgram() {
    if (const char* env = std::getenv("ORLO_GAME_PROGRAM")) return env;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return self.parent_path().parent_path() / "app" / "orlo_game";
}

/// Runs the game until it tells its first interactive frame, then stops it. Nothing when it did
/// not say so within 30 s.
std::optional<Startup> TimeStartup(const fs::path& game, const fs::path& content, const fs::path& data, bool rendered) {
    std::vector<std::string> args = {game.string(), "--content", content.string(), "--data-dir", data.string(),
                                     "--seed", "1"};
    if (rendered) {
        args.push_back("--screenshot");  // draws offscreen with no display
        args.push_back((data / "startup.png").string());
    } else {
        args.push_back("--headless");
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (rendered) setenv("SDL_VIDEODRIVER", "offscreen", 1);

    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rendered) unsetenv("SDL_VIDEODRIVER");
    if (spawned != 0) {
        close(out[0]);
        std::fprintf(stderr, "StartupBench: %s could not be started\n", argv[0]);
        return std::nullopt;
    }

    std::optional<Startup> result;
    std::string text;
    char buffer[4096];
    while (!result && Clock::now() - start < std::chrono::seconds(30)) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;  // the game ended without the line
        text.append(buffer, size_t(n));
        const size_t at = text.find(kMarker);
        if (at == std::string::npos) continue;
        const size_t nameStart = at + std::string_view(kMarker).size();
        const size_t nameEnd = text.find('\'', nameStart);
        if (nameEnd == std::string::npos) continue;
        result = Startup{std::chrono::duration<double>(Clock::now() - start).count(),
                         text.substr(nameStart, nameEnd - nameStart)};
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    close(out[0]);
    if (!result) std::fprintf(stderr, "StartupBench: the game did not report its first frame:\n%s\n", text.c_str());
    return result;
}

std::string Kind(const std::string& scene) { return scene == "Home" ? "home" : "battle"; }

void MeasureStartup(const fs::path& content) {
    const fs::path game = GameProgram();
    const fs::path root = fs::temp_directory_path() / ("orlo-startup-bench-" + std::to_string(getpid()));
    std::error_code ec;
    // A first launch starts on an empty data folder: textures, sprites and sounds are made and the
    // start scene's navigation mesh baked, then kept for every later launch. (The GL driver's own
    // shader cache lies outside the data folder and stays warm.)
    const auto launch = [&](bool rendered, bool first) {
        const fs::path data = root / (rendered ? "drawn" : "headless");
        if (first) fs::remove_all(data, ec);
        fs::create_directories(data, ec);
        return TimeStartup(game, content, data, rendered);
    };
    std::vector<double> headless, rendered, headlessFirst, renderedFirst;
    std::string scene;
    for (int i = 0; i < kRuns; ++i) {
        // Each pair in turn, so that both see the same load of a shared machine.
        for (const bool drawn : {false, true}) {
            const auto first = launch(drawn, true);
            const auto later = launch(drawn, false);
            if (first) (drawn ? renderedFirst : headlessFirst).push_back(first->seconds);
            if (later) (drawn ? rendered : headless).push_back(later->seconds);
            if (first && scene.empty()) scene = first->scene;
        }
    }
    fs::remove_all(root, ec);
    if (scene.empty()) return;
    const std::string kind = Kind(scene);
    std::fprintf(stderr, "StartupBench: the game opens in '%s'; %d first and later launches each\n", scene.c_str(), kRuns);
    bench::ReportFigure("startup_to_interactive_" + kind + "_first_launch_s", Median(headlessFirst), "s", kStartupGoalSeconds);
    bench::ReportFigure("startup_to_interactive_" + kind + "_s", Median(headless), "s", kStartupGoalSeconds);
    if (!rendered.empty())
        bench::ReportFigure("startup_to_interactive_" + kind + "_drawn_s", Median(rendered), "s", kStartupGoalSeconds);
    if (!headless.empty())
        bench::ReportFigure("startup_headless_first_frame_ms", Median(headless) * 1000.0, "ms", kHeadlessFirstFrameGoalMs);
    if (!rendered.empty())
        bench::ReportFigure("startup_window_first_frame_ms", Median(rendered) * 1000.0, "ms", kWindowFirstFrameGoalMs);
    if (!headlessFirst.empty())
        bench::ReportFigure("startup_headless_first_frame_first_launch_ms", Median(headlessFirst) * 1000.0, "ms",
                            kHeadlessFirstFrameGoalMs);
    if (!renderedFirst.empty())
        bench::ReportFigure("startup_window_first_frame_first_launch_ms", Median(renderedFirst) * 1000.0, "ms",
                            kWindowFirstFrameGoalMs);
}

/// Loads a battle scene synchronously and runs its first frame; milliseconds.
double TimeBattleLoad(const std::string& map, const fs::path& data) {
    bench::SelectBattle(map, game::GameMode::LevelMode, 1);
    engine::World world({.seed = 1, .headless = true});
    engine::JsonSceneLoader loader;
    bench::ReadyHeadlessWorld(world, loader, data);
    OrloSDK::SdkOptions sdkOptions;
    sdkOptions.appId = "com.orlo.fps.shooter";
    sdkOptions.dataFolder = data;
    sdkOptions.headless = true;
    OrloSDK::Services sdk(sdkOptions);

    const Clock::time_point start = Clock::now();
    const bool loaded = world.scenes().LoadScene(map);
    world.Step(1.0f / 60.0f);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    engine::Templates::Clear();
    if (!loaded) std::fprintf(stderr, "StartupBench: scene %s did not load\n", map.c_str());
    return loaded ? ms : 0.0;
}

void MeasureBattleLoads(const fs::path& content) {
    const fs::path data = fs::temp_directory_path() / ("orlo-load-bench-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(data, ec);
    fs::create_directories(data, ec);
    engine::BootDef def;
    def.content = content;
    def.layers = {engine::kEngineLayer, framework::kFrameworkLayer, OrloSDK::kSdkLayer, game::kGameLayer};
    def.dataFolder = data;
    auto boot = std::make_unique<engine::Boot>(def);

    double worstBaked = 0.0, worstCached = 0.0;
    for (const char* map : {"Dust2", "IceWorld", "Awp"}) {
        const double baked = TimeBattleLoad(map, data);  // empty cache: the mesh is baked
        std::vector<double> cached;
        for (int i = 0; i < kRuns; ++i) cached.push_back(TimeBattleLoad(map, data));
        std::fprintf(stderr, "StartupBench: %s loads in %.1f ms with its navigation mesh baked, %.1f ms from the cache\n",
                     map, baked, Median(cached));
        worstBaked = std::max(worstBaked, baked);
        worstCached = std::max(worstCached, Median(cached));
    }
    boot.reset();
    fs::remove_all(data, ec);
    bench::ReportFigure("battle_scene_load_navmesh_baked_ms", worstBaked, "ms", kLoadGoalMs);
    bench::ReportFigure("battle_scene_load_ms", worstCached, "ms", kLoadGoalMs);
}

}  // namespace

int main() {
    engine::log::Init(false);
    spdlog::set_level(spdlog::level::warn);
    const char* contentEnv = std::getenv("ORLO_CONTENT_DIR");
    const fs::path content = contentEnv ? fs::path(contentEnv) : fs::absolute("content");
    MeasureStartup(content);
    MeasureBattleLoads(content);
    return 0;
}
