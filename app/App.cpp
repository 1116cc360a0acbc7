#include "app/App.h"

#include "engine/animation/AnimatorControllers.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Content.h"
#include "engine/content/JsonSceneLoader.h"
#include "engine/content/Templates.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/navigation/Navigation.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Stores.h"
#include "engine/tween/TweenManager.h"
#include "game/state/PublisherConfig.h"
#include "sdk/Services.h"
#include "tools/ContentValidator.h"
#include "sdk/ads/Ads.h"
#include "sdk/root/Orlo.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

namespace app {

namespace {

std::atomic<bool> g_quit{false};

void OnSignal(int) { g_quit = true; }

std::filesystem::path FindContent(const AppOptions& o) {
    if (!o.contentDir.empty()) return o.contentDir;
    if (const char* env = std::getenv("ORLO_CONTENT_DIR")) return env;
    // Next to the working folder (./play runs from the repository root).
    return std::filesystem::absolute("content");
}

std::string StartScene(const AppOptions& o) {
    if (!o.map.empty()) return o.map;
    return "Home";
}

}  // namespace

int Run(const AppOptions& o) {
    engine::log::Init(o.verbose);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    const std::filesystem::path content = FindContent(o);
    if (!std::filesystem::is_directory(content)) {
        engine::log::Error("content folder '{}' not found (give --content DIR)", content.string());
        return 1;
    }
    engine::Content::SetRoot(content);
    engine::Layers::Load(engine::Content::Path("config/layers.json"));
    engine::AnimatorControllers::SetFolder(engine::Content::Path("animators"));
    engine::Localization::SetFolder(engine::Content::Path("localization"));
    engine::Localization::Load("Localization");
    // Every sound is synthesized from its recipe before the first scene refers to it by name.
    engine::AudioClips::Main().LoadFolder(engine::Content::Path("audio"));
    if (o.validateContent) return tools::ValidateContent(content);
    game::PublisherConfig::Install(game::PublisherConfig::LoadFile(engine::Content::Path("config/publisher.json")));

    const auto dataFolder = engine::platform::DataFolder::Resolve(o.appId, o.dataDir);
    if (!dataFolder || !engine::platform::DataFolder::Create(*dataFolder)) {
        engine::log::Warn("no usable data folder; progress will not be kept this run");
    } else {
        engine::platform::Stores::Open(*dataFolder);
    }

    // Without a window system yet, every run steps at the fixed headless rate.
    const bool headless = true;
    engine::WorldOptions worldOptions;
    worldOptions.seed = o.seedGiven ? o.seed : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    worldOptions.headless = headless;

    int status = 0;
    {
        engine::World world(worldOptions);
        engine::TweenManager tweens(world);
        engine::AudioSystemOptions audioOptions;
        audioOptions.headless = headless;
        engine::AudioSystem audio(audioOptions);
        {
            // Maps bake their navigation mesh once and keep it in the data folder.
            engine::NavigationOptions nav;
            if (dataFolder) nav.cacheFolder = *dataFolder / "navcache";
            engine::Navigation::Instance().Configure(nav);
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

        const std::string scene = StartScene(o);
        if (!world.scenes().LoadScene(scene)) {
            engine::log::Error("the start scene '{}' could not be loaded", scene);
            status = 1;
        } else {
            engine::log::Info("started in scene '{}' (seed {})", scene, worldOptions.seed);
            // Until the start-up loading screen exists, the services start with the first scene.
            if (OrloSDK::Orlo* root = sdk.EnsureRoot()) {
                if (auto* ads = root->ads()) ads->InitServices();
            }
            constexpr float kStep = 1.0f / 60.0f;
            // Headless runs with a frame budget go as fast as they can; open-ended ones keep
            // real time so that they do not spin a core.
            const bool paced = o.frames < 0 && !o.autoplay;
            auto next = std::chrono::steady_clock::now();
            for (int64_t frame = 0; !g_quit && (o.frames < 0 || frame < o.frames); ++frame) {
                world.Step(kStep);
                if (paced) {
                    next += std::chrono::microseconds(16667);
                    std::this_thread::sleep_until(next);
                }
            }
            engine::log::Info("stopped after {} frames", engine::Time::frameCount());
        }
        engine::Templates::Clear();
    }
    engine::platform::Stores::Close();
    return status;
}

}  // namespace app
