#include "sdk/Services.h"

#include "engine/content/ConfigFile.h"
#include "engine/content/Content.h"
#include "engine/content/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/backends/JsonLinesAnalytics.h"
#include "sdk/backends/LocalGameServices.h"
#include "sdk/backends/LocalRemoteConfig.h"
#include "sdk/backends/TestAdNetwork.h"
#include "sdk/common/Clients.h"
#include "sdk/common/MainThreadDispatcher.h"
#include "sdk/common/NetTime.h"
#include "sdk/root/BuildConfig.h"
#include "sdk/root/Orlo.h"


namespace OrloSDK {

namespace {

Services* g_current = nullptr;

constexpr const char* kAppTable = "config/orlo_apps.json";
constexpr const char* kAdNetworkSettings = "config/adnetwork.json";
constexpr const char* kServiceSettings = "config/services.json";
constexpr const char* kGameServicesIds = "config/gameservices.json";
constexpr const char* kRootTemplate = "Orlo";

bool IsWebAddress(std::string_view a) { return a.rfind("http://", 0) == 0 || a.rfind("https://", 0) == 0; }

// The settings file, content/config/services.json.
struct ServiceSettings {
    RemoteConfigSettings remoteConfig;
    static constexpr auto Fields = engine::FieldList{
        engine::Field{"remoteConfig", &ServiceSettings::remoteConfig, engine::Required{}},
    };
};

// Remote configuration settings. A relative file address is a path inside the content folder.
RemoteConfigSettings ReadRemoteConfigSettings() {
    ServiceSettings settings;
    if (!engine::ConfigFile::Load(engine::Content::Path(kServiceSettings), settings, 64 * 1024))
        engine::log::Warn("remote configuration has no address");
    RemoteConfigSettings& s = settings.remoteConfig;
    if (!s.address.empty() && !IsWebAddress(s.address) && s.address.rfind("file://", 0) != 0 &&
        std::filesystem::path(s.address).is_relative()) {
        s.address = engine::Content::Path(s.address).string();
    }
    return s;
}

// Remote configuration may move the time server and the world-clock service: the values
// activated by an earlier launch apply from the start of this one.
void UseRemoteTimeServers(const LocalRemoteConfig& remote) {
    BuildConfig config = BuildConfig::Current();
    bool changed = false;
    for (auto [key, field] : {std::pair{"timeServerURL", &config.timeServerURL}, std::pair{"worldClockURL", &config.worldClockURL}}) {
        const std::string value = remote.GetValue(key).StringValue();
        if (value.empty()) continue;
        if (!IsWebAddress(value)) {
            engine::log::Warn("remote value \"{}\" is not an http or https address; the app table's is kept", key);
            continue;
        }
        *field = value;
        changed = true;
    }
    if (changed) BuildConfig::Install(std::move(config));
}

}  // namespace

Services::Services(const SdkOptions& options) : options_(options) {
    QX_ASSERT(g_current == nullptr, "only one Services may run at a time");
    QX_ASSERT(engine::World::HasCurrent(), "make the World before the SDK's Services");

    BuildConfig config = BuildConfig::LoadFile(engine::Content::Path(kAppTable));
    config.appId = options.appId;
    if (const auto channel = ParseChannel(options.channel)) {
        config.channel = *channel;
    } else {
        engine::log::Warn("unknown channel '{}'; GooglePlay used", options.channel);
        config.channel = Channel::GooglePlay;
    }
    if (!config.FindApp(config.appId)) {
        engine::log::Warn("application id '{}' is not in the app table: no store page, share text or ad ids", config.appId);
    }
    BuildConfig::Install(std::move(config));

    NetClock::Reset();

    dispatcher_ = std::make_shared<MainThreadDispatcher>();
    MainThreadDispatcher::Install(dispatcher_);

    const std::filesystem::path adsFile =
        options.adsFile.empty() ? engine::Content::Path(kAdNetworkSettings) : std::filesystem::path(options.adsFile);
    adNetwork_ = TestAdNetwork::Create(TestAdNetworkConfig::LoadFile(adsFile), dispatcher_, options.seed);

    analytics_ = std::make_shared<JsonLinesAnalytics>(options.dataFolder);

    RemoteConfigSettings remote = ReadRemoteConfigSettings();
    if (!options.remoteConfig.empty()) remote.address = options.remoteConfig;
    remoteConfig_ = std::make_shared<LocalRemoteConfig>(options.dataFolder, remote);
    UseRemoteTimeServers(*remoteConfig_);

    Clients::Install(ClientSet{adNetwork_->FirstClient(), adNetwork_->SecondClient(), analytics_, remoteConfig_});

    // Achievements and best scores are kept in the data folder, unless the host brought its own.
    if (!GameServices::HasInstalledBackend()) {
        GameServices::Install(std::make_unique<LocalGameServices>(options.dataFolder, engine::Content::Path(kGameServicesIds)));
        ownsGameServices_ = true;
    }

    if (engine::World::HasCurrent()) {
        hookId_ = engine::World::Current().AddHook(engine::FramePhase::Input, [this] { Pump(); }, "services");
        hooked_ = true;
    }
    g_current = this;
}

Services::~Services() {
    if (hooked_ && engine::World::HasCurrent()) engine::World::Current().RemoveHook(hookId_);
    // The backends finish their background work before the dispatcher they post to goes. A
    // queued job may hold the remote configuration alive, so its worker is stopped here, on
    // this thread, and not by whichever thread happens to drop the last reference.
    remoteConfig_->StopWork();
    if (ownsGameServices_) GameServices::Install(nullptr);
    Clients::Install({});
    remoteConfig_.reset();
    adNetwork_.reset();
    analytics_.reset();
    MainThreadDispatcher::Install(nullptr);
    if (g_current == this) g_current = nullptr;
}

Services* Services::Current() { return g_current; }

void Services::Pump() {
    adNetwork_->Tick();
    remoteConfig_->Tick();
    // Headless: wait for the work already handed out, so that its results land in this frame
    // whatever the machine's speed, and the same inputs give the same frames.
    if (options_.headless) {
        adNetwork_->WaitIdle();
        remoteConfig_->WaitIdle();
    }
    // Comes last so that callbacks queued by the ticks or by finished work run in this frame, on
    // the calling thread. In a window run, work still unfinished is left for a later frame's
    // drain.
    dispatcher_->Drain();
}

Orlo* Services::EnsureRoot() {
    if (Orlo* root = Orlo::Instance()) return root;
    const engine::GameObject* prefab = engine::Templates::Get(kRootTemplate);
    if (!prefab) {
        engine::log::Error("the services root template '{}' is missing", kRootTemplate);
        return nullptr;
    }
    // The root is looked up again instead of taken from the new object, so the result is null if
    // no Orlo became the instance while the template was instantiated.
    engine::Instantiate(*prefab);
    return Orlo::Instance();
}

}  // namespace OrloSDK
