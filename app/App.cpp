#include "app/App.h"

#include "engine/Boot.h"
#include "engine/EngineInstall.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentHash.h"
#include "engine/content/JsonSceneLoader.h"
#include "engine/core/FixedStep.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/StateHash.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/Navigation.h"
#include "engine/platform/Application.h"
#include "engine/platform/Browser.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FakeClock.h"
#include "engine/platform/FrameClock.h"
#include "engine/platform/Input.h"
#include "engine/platform/ProgramFolder.h"
#include "engine/platform/ReplaySession.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/FramePacer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Layout.h"
#include "framework/FrameworkInstall.h"
#include "game/GameInstall.h"
#include "game/bot/Autoplay.h"
#include "game/bot/HomeTab.h"
#include "game/state/GameData.h"
#include "game/state/GameStateHash.h"
#include "sdk/SdkInstall.h"
#include "sdk/Services.h"
#include "sdk/ads/Ads.h"
#include "sdk/loading/MyLoading.h"
#include "sdk/root/Orlo.h"
#include "tools/ContentValidator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include <stdlib.h>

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

std::string Hex(uint64_t v) { return fmt::format("{:016x}", v); }

// The state hash after a tick: every object of the loaded scenes, then the game's state. The
// quick one, kept for every tick of a recording, leaves the objects out but for the player.
uint64_t HashNow(engine::World& world, bool full = true) {
    engine::StateHash hash;
    if (full) {
        // The UI is laid out when it is drawn or touched: lay it out now, so that its rectangles
        // hash the same whether the run is drawn every tick or not at all.
        engine::ui::UpdateLayout();
        hash.AddWorld(world);
    } else {
        hash.Add(engine::Time::frameCount());
        uint64_t random[4];
        engine::Random::CopyState(random);
        hash.AddBytes(random, sizeof random);
        if (const engine::GameObject* player = engine::GameObject::FindWithTag("Player"))
            hash.Add(player->transform().position()).Add(player->transform().rotation());
    }
    game::AddGameState(hash);
    return hash.value();
}

// A data folder of its own for a recorded or replayed run: it starts from a new player's
// progress wherever it is replayed, and the player's own saves are neither read nor changed.
// Removed when the run ends.
class ScratchDataFolder {
public:
    ScratchDataFolder() {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "orlo-run-XXXXXX").string();
        if (!ec && mkdtemp(pattern.data())) path_ = pattern;
        else engine::log::Warn("no scratch data folder could be made; progress will not be kept this run");
    }
    ~ScratchDataFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchDataFolder(const ScratchDataFolder&) = delete;
    ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Frame times of a timedemo, as one JSON line.
std::string TimedemoLine(std::vector<double> ms, uint64_t hash) {
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) {
        if (ms.empty()) return 0.0;
        return ms[std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size() - 1) + 0.5))];
    };
    return fmt::format(
        "{{\"event\":\"timedemo\",\"frames\":{},\"frame_ms_min\":{:.3f},\"frame_ms_median\":{:.3f},"
        "\"frame_ms_p99\":{:.3f},\"frame_ms_max\":{:.3f},\"hash\":\"{}\"}}",
        ms.size(), at(0.0), at(0.5), at(0.99), at(1.0), Hex(hash));
}

void PrintLine(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

int Run(const AppOptions& options) {
    AppOptions o = options;
    engine::log::Init(o.verbose);
    CatchQuitSignals();

    // A replay (or timedemo) runs the recorded battle with the recorded seed, and no bot: the
    // bot's presses are in the recording.
    const std::string& playback = !o.timedemo.empty() ? o.timedemo : o.replay;
    std::optional<engine::Recording> recording;
    if (!playback.empty()) {
        std::string error;
        recording = engine::ReadRecording(playback, error);
        if (!recording) {
            engine::log::Error("replay: {}", error);
            return 2;
        }
        const engine::RecordingHeader& h = recording->header;
        const bool knownMap = h.map.empty() || h.map == "Dust2" || h.map == "IceWorld" || h.map == "Awp";
        if (!knownMap || (!h.map.empty() && h.mode != "LevelMode" && h.mode != "ZombieMode")) {
            engine::log::Error("replay: '{}' records a battle this game does not have ({} {})", playback, h.map, h.mode);
            return 2;
        }
        o.seed = h.seed;
        o.seedGiven = true;
        o.map = h.map;
        o.mode = h.map.empty() ? "LevelMode" : h.mode;
        o.level = h.level;
        o.levels = h.levels;
        o.autoplay = false;
        o.homeTab.clear();
        o.frames = static_cast<int64_t>(recording->ticks());
        if (!o.timedemo.empty() && o.headless) {
            engine::log::Error("--timedemo times the drawing of frames; it cannot run --headless");
            return 2;
        }
    }
    const bool recordOrReplay = !o.record.empty() || recording.has_value();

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
    std::optional<uint64_t> contentHash;
    if (recordOrReplay) {
        contentHash = engine::HashContentFolder(content);
        if (!contentHash) return 1;
    }
    const auto dataFolder = engine::platform::DataFolder::Resolve(o.appId, o.dataDir);
    const bool dataFolderUsable = dataFolder && engine::platform::DataFolder::Create(*dataFolder);
    std::optional<ScratchDataFolder> scratch;
    if (recordOrReplay) {
        scratch.emplace();
        if (!scratch->path().empty()) def.dataFolder = scratch->path();
    } else if (!dataFolderUsable) {
        engine::log::Warn("no usable data folder; progress will not be kept this run");
    } else {
        def.dataFolder = *dataFolder;
    }
    // Textures, sprites and sounds are made once and read back on later launches.
    if (dataFolderUsable) def.assetCacheFolder = *dataFolder / "cache";
    // The sounds are made while the window, the renderer and the first scene start.
    def.audioInBackground = true;
    const engine::Boot boot(def);

    // A window opens unless --headless, when some video driver can open or a screenshot is
    // asked for (offscreen then, with no display).
    namespace render = engine::render;
    std::unique_ptr<render::Window> window;
    std::unique_ptr<render::Renderer> renderer;
    const bool display = render::Window::DisplayAvailable();
    if (!o.headless && (display || !o.screenshot.empty() || !o.timedemo.empty())) {
        render::WindowOptions wo;
        wo.offscreen = !display;
        // A window nobody sees (or a screenshot's) has the screen size a headless run lays its
        // UI out at, so that the two play alike.
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (wo.offscreen || (driver && std::string_view(driver) == "offscreen")) {
            wo.width = static_cast<int>(engine::ui::ScreenSize().x);
            wo.height = static_cast<int>(engine::ui::ScreenSize().y);
        }
        if (recording) {
            wo.width = recording->header.screenWidth;
            wo.height = recording->header.screenHeight;
            wo.resizable = false;
        }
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
        // A recorded or replayed run keeps that clock in a window too, from the recorded start.
        std::optional<engine::platform::FrameClock> frameClock;
        engine::platform::FakeClock startClock(engine::platform::CurrentClock().Now(), engine::platform::CurrentClock().UtcOffset());
        if (recording) {
            startClock.Set(engine::platform::Clock::TimePoint(std::chrono::microseconds(recording->header.clockMicros)));
            startClock.SetUtcOffset(std::chrono::seconds(recording->header.utcOffsetSeconds));
        }
        if (headless || recordOrReplay) frameClock.emplace(world, startClock);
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
            if (dataFolderUsable) nav.cacheFolder = *dataFolder / "navcache";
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
        if (!def.dataFolder.empty()) sdkOptions.dataFolder = def.dataFolder;
        sdkOptions.seed = worldOptions.seed;
        // Background work (ad loads, fetches) lands in the frame after it was handed out,
        // whatever the machine's speed, where runs must go the same: headless, offscreen, and
        // recorded or replayed.
        sdkOptions.headless = headless || window->offscreen() || recordOrReplay;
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
            if (recording && engine::ui::ScreenSize() != engine::Vec2(float(recording->header.screenWidth), float(recording->header.screenHeight)))
                engine::log::Warn("replay: the screen is {} x {} pixels, the recording's {} x {}; it may not replay the same",
                                  engine::ui::ScreenSize().x, engine::ui::ScreenSize().y, recording->header.screenWidth,
                                  recording->header.screenHeight);
            if (recording && *contentHash != recording->header.contentHash)
                engine::log::Error("replay: the recording was made with other content (hash {}, this build's {}); it will not replay the same",
                                   Hex(recording->header.contentHash), Hex(*contentHash));
            // Both sessions start where the bot starts, so their hooks run where its hook does.
            std::unique_ptr<engine::RecordSession> recordSession;
            if (!o.record.empty()) {
                engine::RecordingHeader h;
                h.seed = worldOptions.seed;
                h.contentHash = *contentHash;
                h.map = o.map;
                h.mode = o.mode;
                h.level = o.level;
                h.levels = o.levels;
                h.clockMicros = std::chrono::duration_cast<std::chrono::microseconds>(startClock.Now().time_since_epoch()).count();
                h.utcOffsetSeconds = startClock.UtcOffset().count();
                h.screenWidth = static_cast<int>(engine::ui::ScreenSize().x);
                h.screenHeight = static_cast<int>(engine::ui::ScreenSize().y);
                auto recorder = engine::Recorder::Create(o.record, h);
                if (!recorder) return 1;
                recordSession = std::make_unique<engine::RecordSession>(std::move(recorder), [&world](bool full) { return HashNow(world, full); });
            }
            std::unique_ptr<engine::ReplaySession> replaySession;
            if (recording)
                replaySession = std::make_unique<engine::ReplaySession>(world, *recording, [&world](bool full) { return HashNow(world, full); });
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
            constexpr float kStep = engine::FixedStep::kTickSeconds;
            // Headless runs with a frame budget go as fast as they can; open-ended ones keep
            // real time so that they do not spin a core. A window paces its drawn frames and
            // runs the ticks the wall clock asks for between them; offscreen it draws every
            // tick, unpaced.
            const bool pacedHeadless = !window && o.frames < 0 && !o.autoplay;
            render::FramePacer pacer;
            engine::FixedStep steps;
            auto next = std::chrono::steady_clock::now();
            int64_t ticks = 0;
            const auto mayTick = [&] {
                if (g_quit || (o.frames >= 0 && ticks >= o.frames)) return false;
                if (o.autoplay && game::bot::Autoplay::Finished()) return false;
                return !engine::Application::QuitRequested();  // the exit dialog's yes
            };
            // A timedemo draws every tick unpaced and times each (hashing aside).
            const bool timedemo = !o.timedemo.empty() && window;
            std::vector<double> frameMs;
            if (timedemo) frameMs.reserve(static_cast<size_t>(std::max<int64_t>(o.frames, 0)));
            const auto tick = [&](bool draw) {
                ++ticks;
                const auto tickNumber = static_cast<uint64_t>(ticks);
                if (replaySession) replaySession->BeforeTick(tickNumber);
                const auto t0 = std::chrono::steady_clock::now();
                world.Step(kStep, draw);
                if (timedemo) {
                    window->Present();
                    frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                }
                uint64_t hash = 0;
                if (recordSession) hash = recordSession->AfterTick(tickNumber);
                if (replaySession) hash = replaySession->AfterTick(tickNumber);
                if ((recordSession || replaySession) && o.verbose && tickNumber % engine::kFullHashInterval == 0)
                    PrintLine(fmt::format("{{\"event\":\"state_hash\",\"tick\":{},\"hash\":\"{}\"}}", tickNumber, Hex(hash)));
            };
            bool firstReported = false;
            for (bool running = true; running;) {
                if (window) {
                    if (!window->PumpEvents()) break;  // the window was closed
                    const int due = window->offscreen() || timedemo ? 1 : steps.Advance(pacer.Wait());
                    bool drawn = true;
                    for (int i = 0; i < due && running; ++i) {
                        running = mayTick();
                        if (!running) break;
                        drawn = i + 1 == due;
                        tick(drawn);
                    }
                    if (!drawn) renderer->RenderFrame();  // stopped inside a batch: show its last tick
                    if (due > 0 && !timedemo) window->Present();
                    if (!firstReported && ticks > 0) ReportFirstFrame(scene);
                    firstReported = firstReported || ticks > 0;
                    continue;
                }
                if (!mayTick()) break;
                tick(true);
                if (!firstReported) ReportFirstFrame(scene);
                firstReported = true;
                if (pacedHeadless) {
                    next += std::chrono::microseconds(16667);
                    std::this_thread::sleep_until(next);
                }
            }
            if (recordSession) {
                const uint64_t hash = recordSession->Finish(static_cast<uint64_t>(ticks));
                PrintLine(fmt::format("{{\"event\":\"state_hash\",\"tick\":{},\"hash\":\"{}\"}}", ticks, Hex(hash)));
                if (!recordSession->ok()) status = 1;
                recordSession.reset();
            }
            if (replaySession) {
                const uint64_t hash = HashNow(world);
                const bool complete = static_cast<uint64_t>(ticks) == recording->ticks();
                const auto differs = replaySession->firstDifference();
                PrintLine(fmt::format("{{\"event\":\"state_hash\",\"tick\":{},\"hash\":\"{}\",\"recorded\":\"{}\",\"same\":{}}}",
                                      ticks, Hex(hash), Hex(recording->finalHash),
                                      complete && !differs && hash == recording->finalHash ? "true" : "false"));
                if (timedemo) PrintLine(TimedemoLine(frameMs, hash));
                if (differs) {
                    engine::log::Error("replay: the state first differs from the recording at tick {} (hash {}, recorded {})", *differs,
                                       Hex(replaySession->differingHash()), Hex(replaySession->recordedDifferingHash()));
                    status = 1;
                } else if (!complete) {
                    engine::log::Error("replay: stopped after {} of the recording's {} ticks", ticks, recording->ticks());
                    status = 1;
                } else if (hash != recording->finalHash) {
                    engine::log::Error("replay: the final state differs from the recording (hash {}, recorded {})", Hex(hash),
                                       Hex(recording->finalHash));
                    status = 1;
                }
                if (*contentHash != recording->header.contentHash) status = 1;
                replaySession.reset();
            }
            if (steps.droppedTicks() > 0)
                engine::log::Info("{} ticks were dropped after stalls (the game slowed down there)", steps.droppedTicks());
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
