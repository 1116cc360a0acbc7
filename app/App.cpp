#include "app/App.h"

#include "engine/Boot.h"
#include "engine/EngineInstall.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/JsonSceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/navigation/Navigation.h"
#include "engine/platform/Application.h"
#include "engine/platform/Browser.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FrameClock.h"
#include "engine/platform/Input.h"
#include "engine/platform/ProgramFolder.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/FramePacer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/tween/TweenManager.h"
#include "framework/FrameworkInstall.h"
#include "game/GameInstall.h"
#include "game/bot/Autoplay.h"
#include "game/bot/HomeTab.h"
#include "game/state/GameData.h"
#include "sdk/SdkInstall.h"
#include "sdk/Services.h"
#include "sdk/ads/Ads.h"
#include "sdk/loading/MyLoading.h"
#include "sdk/root/Orlo.h"
#include "tools/ContentValidator.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>

namespace app {

namespace {

// The signal that asked the run to end (SIGINT or SIGTERM), or 0.
std::atomic<int> g_quit{0};

// Start-up time is told from here: the program's static set-up, after the libraries are loaded.
const auto g_processStart = std::chrono::steady_clock::now();

/// Tells, once, that the start scene's first frame has run: from here on the player's input counts.
void ReportFirstFrame(const std::string& scene) {
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_processStart).count();
    engine::log::Info("first interactive frame of '{}' {:.0f} ms after start", scene, ms);
}

void OnSignal(int sig) { g_quit = sig; }

// The first SIGINT or SIGTERM ends the run after the frame under way, with the stores closed as
// on any other exit; the handler then reverts to the default, so a second one ends at once.
void CatchQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

std::filesystem::path FindContent(const AppOptions& o) {
    if (!o.contentDir.empty()) return o.contentDir;
    if (const char* env = std::getenv("ORLO_CONTENT_DIR"); env && *env) return env;
    // Beside the program (the build links it to the sources' content), from any working folder.
    return engine::platform::ProgramFolder() / "content";
}

// Without --map the game opens at home (the start-up loading screen, then the home menu).
std::string StartScene(const AppOptions& o) { return o.map.empty() ? "Home" : o.map; }

/// Puts the battle the command line asks for into the game state, as the home menu would,
/// after reading the saved fields as the home scene does when it starts.
void SelectBattle(const AppOptions& o) {
    using game::GameData;
    GameData::ReadGameData();
    const std::string& map = o.map;
    GameData::CurrentMapId = map == "IceWorld" ? game::MapId::IceWorld
                             : map == "Awp"    ? game::MapId::Awp
                                               : game::MapId::Dust2;
    GameData::CurrentGameMode = o.mode == "ZombieMode" ? game::GameMode::ZombieMode : game::GameMode::LevelMode;
    GameData::CurrentSelectLevelCount = o.level;
}

}  // namespace

int Run(const AppOptions& o) {
    engine::log::Init(o.verbose);
    CatchQuitSignals();

    const std::filesystem::path content = FindContent(o);
    if (!std::filesystem::is_directory(content)) {
        engine::log::Error("content folder '{}' not found (give --content DIR or set ORLO_CONTENT_DIR)",
                           content.string());
        return 1;
    }
    // --language stands for the device's setting (the command line has checked the name).
    if (const auto language = engine::platform::ParseSystemLanguage(o.language))
        engine::platform::SetSystemLanguage(*language);
    // Every layer's install step, dependencies first.
    engine::BootDef def;
    def.layers = {engine::kEngineLayer, framework::kFrameworkLayer, OrloSDK::kSdkLayer, game::kGameLayer};
    if (o.validateContent) {
        // The check sets up the content itself, once per file it loads.
        engine::Boot boot(def);
        return tools::ValidateContent(content);
    }
    def.content = content;
    const auto dataFolder = engine::platform::DataFolder::Resolve(o.appId, o.dataDir);
    if (!dataFolder || !engine::platform::DataFolder::Create(*dataFolder)) {
        engine::log::Warn("no usable data folder; progress will not be kept this run");
    } else {
        def.dataFolder = *dataFolder;
    }
    const engine::Boot boot(def);

    // A window opens unless --headless, when some video driver can open or a screenshot is
    // asked for (offscreen then, with no display).
    namespace render = engine::render;
    std::unique_ptr<render::Window> window;
    std::unique_ptr<render::Renderer> renderer;
    const bool display = render::Window::DisplayAvailable();
    if (!o.headless && (display || !o.screenshot.empty())) {
        render::WindowOptions wo;
        wo.offscreen = !display;
        window = render::Window::Create(wo);
        if (window) renderer = render::Renderer::Create(*window);
        if (!renderer) {
            engine::log::Warn("no renderer could start; running headless");
            window.reset();
        }
    } else if (!o.screenshot.empty()) {
        engine::log::Warn("--screenshot needs rendering; none is written in a --headless run");
    }
    const bool headless = !renderer;
    // Store pages, shared pictures and links are logged, not opened, where nobody looks.
    engine::Browser::SetHeadless(headless || o.autoplay);

    engine::WorldOptions worldOptions;
    worldOptions.seed = o.seedGiven ? o.seed : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    worldOptions.headless = headless;

    int status = 0;
    {
        engine::World world(worldOptions);
        // Headless frames are worked out faster than they are timed: the wall clock goes with them.
        std::optional<engine::platform::FrameClock> frameClock;
        if (headless) frameClock.emplace(world);
        engine::Input::Attach(world);  // headless too: the bot feeds its input through it
        if (renderer) renderer->Attach(world);
        if (window) window->focusChanged.Subscribe([&world](bool focus) { world.SendApplicationFocus(focus); });
        world.AddService<engine::TweenManager>(world);
        engine::AudioSystemOptions audioOptions;
        audioOptions.headless = headless;
        world.AddService<engine::AudioSystem>(audioOptions);
        {
            // Maps bake their navigation mesh once and keep it in the data folder.
            engine::NavigationOptions nav;
            if (dataFolder) nav.cacheFolder = *dataFolder / "navcache";
            engine::Navigation::Get().Configure(nav);
        }
        engine::JsonSceneLoader loader;
        world.scenes().SetLoader(&loader);

        // The services SDK: created after the world so that it goes first at shutdown.
        OrloSDK::SdkOptions sdkOptions;
        sdkOptions.appId = o.appId;
        sdkOptions.channel = o.channel;
        sdkOptions.adsFile = o.adsFile;
        sdkOptions.remoteConfig = o.remoteConfig;
        if (dataFolder) sdkOptions.dataFolder = *dataFolder;
        sdkOptions.seed = worldOptions.seed;
        sdkOptions.headless = headless;
        OrloSDK::Services sdk(sdkOptions);

        if (!o.map.empty()) SelectBattle(o);
        const std::string scene = StartScene(o);
        if (!world.scenes().LoadScene(scene)) {
            engine::log::Error("the start scene '{}' could not be loaded", scene);
            status = 1;
        } else {
            engine::log::Info("started in scene '{}' (seed {})", scene, worldOptions.seed);
            // The home scene's start-up loading screen starts the services; a battle entered
            // straight from the command line shows none, so it starts them here.
            if (sdk.EnsureRoot() && !o.map.empty()) OrloSDK::MyLoading::StartServices();
            if (!o.homeTab.empty()) game::bot::OpenHomeTab(o.homeTab);
            if (o.autoplay) {
                game::bot::AutoplayOptions autoplay;
                autoplay.fromHome = o.map.empty();
                if (!o.map.empty()) autoplay.map = o.map;
                autoplay.mode = o.mode;
                autoplay.level = o.level;
                autoplay.levels = o.levels;
                autoplay.watchAds = o.botWatchAds;
                game::bot::Autoplay::Start(autoplay);
            }
            constexpr float kStep = 1.0f / 60.0f;
            // Headless runs with a frame budget go as fast as they can; open-ended ones keep
            // real time so that they do not spin a core. A window paces itself.
            const bool pacedHeadless = !window && o.frames < 0 && !o.autoplay;
            render::FramePacer pacer;
            auto next = std::chrono::steady_clock::now();
            for (int64_t frame = 0; !g_quit && (o.frames < 0 || frame < o.frames); ++frame) {
                if (o.autoplay && game::bot::Autoplay::Finished()) break;
                if (engine::Application::QuitRequested()) break;  // the exit dialog's yes
                if (window) {
                    if (!window->PumpEvents()) break;  // the window was closed
                    world.Step(window->offscreen() ? kStep : pacer.Wait());
                    window->Present();
                    if (frame == 0) ReportFirstFrame(scene);
                    continue;
                }
                world.Step(kStep);
                if (frame == 0) ReportFirstFrame(scene);
                if (pacedHeadless) {
                    next += std::chrono::microseconds(16667);
                    std::this_thread::sleep_until(next);
                }
            }
            if (const int sig = g_quit) engine::log::Info("{} received; stopping", sig == SIGINT ? "SIGINT" : "SIGTERM");
            engine::log::Info("stopped after {} frames", engine::Time::frameCount());
            if (o.autoplay) {
                if (game::bot::Autoplay::Finished()) {
                    status = game::bot::Autoplay::ExitStatus();
                } else if (!g_quit) {
                    engine::log::Error("the frame budget ended before the bot finished its levels");
                    status = 1;
                }
                game::bot::Autoplay::Stop();
            }
            if (renderer && !o.screenshot.empty() && !renderer->SaveScreenshot(o.screenshot)) {
                engine::log::Error("the screenshot could not be written to '{}'", o.screenshot);
                status = 1;
            }
        }
        if (renderer) renderer->Detach(world);
    }
    renderer.reset();
    window.reset();
    return status;
}

}  // namespace app
