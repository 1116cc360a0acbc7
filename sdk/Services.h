#pragma once
// Start-up of the publisher services SDK. The app makes one Services after its World (and
// destroys it before the World):
//
//     engine::World world(...);
//     OrloSDK::Services sdk(OrloSDK::SdkOptions{.appId = ..., .channel = ..., ...});
//     world.scenes().LoadScene("Home");
//     sdk.EnsureRoot()->ads()->InitServices();  // the root if no scene has one; services once
//     ... world.Step(dt) each frame: nothing else to call ...
//     // sdk goes out of scope before world
//
// Services reads the build configuration (content/config/orlo_apps.json, the application id
// and channel), installs the real backends behind the platform clients (the test ad network,
// the analytics lines, remote configuration, and the local game services unless the host
// installed its own) and the one main-thread dispatcher, and joins the
// frame loop: at the start of every frame it moves the backends on and drains the dispatcher,
// so every SDK callback runs on the main thread.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace OrloSDK {

class JsonLinesAnalytics;
class LocalRemoteConfig;
class MainThreadDispatcher;
class Orlo;
class TestAdNetwork;

struct SdkOptions {
    /// Application identifier of the build (--app-id); selects the row of the app table.
    std::string appId;
    /// Distribution channel by name (--channel): GooglePlay, CNiOS, WDiOS, a233, HYKB, TapTap or MoMoYu.
    std::string channel = "GooglePlay";
    /// Settings of the test ad network (--ads); "" uses content/config/adnetwork.json.
    std::string adsFile;
    /// Where remote configuration is fetched from (--remote-config: a file or an http/https
    /// address); "" uses the address in content/config/services.json.
    std::string remoteConfig;
    /// The data folder (--data-dir or the default one); empty keeps everything in memory.
    std::filesystem::path dataFolder;
    /// Seed of the test ad network's fill decisions (--seed).
    uint64_t seed = 0;
    /// Headless runs (and tests) wait each frame for the SDK's background work already handed
    /// out, so that its results land in the same frame in every run; a window run never waits.
    bool headless = true;
};

class Services {
public:
    /// Starts the SDK on the current world. Content's root must be set and the stores open.
    explicit Services(const SdkOptions& options);
    /// Leaves the frame loop and stops the backends. Call before the world goes.
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    /// The running SDK, or null.
    static Services* Current();

    /// The services root: the live one, else a new one from the template "Orlo". Null (logged)
    /// when the template is missing.
    Orlo* EnsureRoot();

    /// What the frame loop runs at the start of every frame: the backends, then (headless: after
    /// their background work finished) the dispatcher.
    void Pump();

    TestAdNetwork& adNetwork() { return *adNetwork_; }
    JsonLinesAnalytics& analytics() { return *analytics_; }
    LocalRemoteConfig& remoteConfig() { return *remoteConfig_; }
    MainThreadDispatcher& dispatcher() { return *dispatcher_; }
    const SdkOptions& options() const { return options_; }

private:
    SdkOptions options_;
    std::shared_ptr<MainThreadDispatcher> dispatcher_;
    std::shared_ptr<TestAdNetwork> adNetwork_;
    std::shared_ptr<JsonLinesAnalytics> analytics_;
    std::shared_ptr<LocalRemoteConfig> remoteConfig_;
    uint64_t hookId_ = 0;
    bool hooked_ = false;
    bool ownsGameServices_ = false;  // installed the local game services (and takes them back)
};

}  // namespace OrloSDK
