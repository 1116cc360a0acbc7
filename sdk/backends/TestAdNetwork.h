#pragma once
// The built-in test ad network behind both ad-network client interfaces. It serves every
// format from its settings (fill, load latency, failures to load or show, per ad unit or
// placement), runs each load on a worker thread, and hands every result and event to the game
// through the main-thread dispatcher. A shown interstitial or rewarded video is a full-screen
// overlay with a countdown and a close button; the banner is a strip at the bottom; the first
// network's ad inspector lists every unit it has seen.
//
// Timing: latencies and initialization delays count real time as the frame loop reports it
// (Time::realtimeSinceStartup), so they run on while the game is paused. Each frame the network
// starts the loads that are due and waits for its worker to finish them before the dispatcher
// is drained, so a run with the same inputs gets its ads in the same frames.

#include "sdk/backends/AdOverlay.h"
#include "sdk/backends/TestAdNetworkConfig.h"
#include "sdk/common/WorkerThread.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace OrloSDK {

class MainThreadDispatcher;
class MobileAdsClient;
class PlacementAdsClient;
class TestMobileAds;
class TestPlacementAds;

class TestAdNetwork {
public:
    enum class Network { First, Second };
    enum class UnitState { Idle, Loading, Loaded, NoFill, FailedToLoad, Showing, Shown, FailedToShow };

    /// What the network knows about one unit.
    struct UnitInfo {
        Network network = Network::First;
        TestAdFormat format = TestAdFormat::Banner;
        std::string unitId;
        UnitState state = UnitState::Idle;
        int loads = 0;     ///< loads started
        int fills = 0;     ///< loads that got an ad
        int failures = 0;  ///< loads that failed or found no ad
        int shows = 0;     ///< full-screen shows started
    };

    /// How a load ended.
    struct LoadResult {
        bool loaded = false;
        bool noFill = false;  ///< no ad to serve (as opposed to an error)
        std::string error;    ///< why it failed, "" when loaded
    };

    /// A network with its settings; callbacks go through `dispatcher`; `seed` drives fill.
    static std::shared_ptr<TestAdNetwork> Create(TestAdNetworkConfig config,
                                                 std::shared_ptr<MainThreadDispatcher> dispatcher, uint64_t seed);
    ~TestAdNetwork();
    TestAdNetwork(const TestAdNetwork&) = delete;
    TestAdNetwork& operator=(const TestAdNetwork&) = delete;

    /// The first network's client (banner, interstitial and rewarded objects).
    std::shared_ptr<MobileAdsClient> FirstClient();
    /// The second network's client (named placements).
    std::shared_ptr<PlacementAdsClient> SecondClient();
    TestMobileAds& first() { return *first_; }
    TestPlacementAds& second() { return *second_; }
    const TestAdNetworkConfig& config() const { return config_; }

    /// Main thread, once per frame: fires due timers and starts the loads that are due.
    void Tick();
    /// Blocks until the worker has finished what it was given.
    void WaitIdle() { worker_.WaitIdle(); }

    // ---- Observation (tests, the inspector, the bot) ----

    /// Every unit seen so far, in the order first seen.
    std::vector<UnitInfo> Units() const { return units_; }
    /// One unit, or null.
    const UnitInfo* Unit(Network network, std::string_view unitId) const;
    /// The full-screen ad on screen, or null.
    AdOverlay* shownAd() const { return shown_.Get(); }
    /// The inspector's rows: "first  rewarded  <id>  loaded  loads 2 fills 1 ...".
    std::vector<std::string> InspectorLines() const;

    // ---- For the two clients (main thread) ----

    /// Runs `fn` on the main thread at the next drain, unless the network is gone by then.
    void Deliver(std::function<void()> fn);
    /// Runs `fn` on the worker thread (where a real SDK would call back from).
    void OnWorker(std::function<void()> fn) { worker_.Post(std::move(fn)); }
    /// Runs `fn` on the main thread once `seconds` of real time have passed.
    void After(float seconds, std::function<void()> fn);
    /// Starts a load of a unit; `done` gets the result on the main thread.
    void StartLoad(Network network, TestAdFormat format, const std::string& unitId,
                   std::function<void(const LoadResult&)> done);
    /// Puts a full-screen ad on screen; null when one is already there.
    AdOverlay* ShowFullScreen(Network network, TestAdFormat format, const std::string& unitId,
                              AdOverlay::Callbacks callbacks);
    /// The settings a unit is served with.
    TestAdUnitSettings SettingsFor(TestAdFormat format, std::string_view unitId) const {
        return config_.For(format, unitId);
    }
    /// Records a unit's state.
    void Note(Network network, TestAdFormat format, const std::string& unitId, UnitState state);

private:
    struct PendingLoad {
        double dueAt = 0.0;
        Network network = Network::First;
        TestAdFormat format = TestAdFormat::Banner;
        std::string unitId;
        TestAdUnitSettings settings;
        std::function<void(const LoadResult&)> done;
    };
    struct Timer {
        double dueAt = 0.0;
        std::function<void()> fn;
    };

    TestAdNetwork(TestAdNetworkConfig config, std::shared_ptr<MainThreadDispatcher> dispatcher, uint64_t seed);
    UnitInfo& Record(Network network, TestAdFormat format, const std::string& unitId);
    LoadResult Decide(const PendingLoad& load);  // worker thread

    TestAdNetworkConfig config_;
    std::shared_ptr<MainThreadDispatcher> dispatcher_;
    std::weak_ptr<TestAdNetwork> self_;
    std::shared_ptr<TestMobileAds> first_;
    std::shared_ptr<TestPlacementAds> second_;
    std::vector<UnitInfo> units_;
    std::vector<PendingLoad> pending_;
    std::vector<Timer> timers_;
    engine::Ref<AdOverlay> shown_;
    std::mt19937_64 random_;  // worker thread only
    WorkerThread worker_{"test ad network"};
};

/// "first" or "second".
const char* ToString(TestAdNetwork::Network network);
/// "idle", "loading", "loaded", "no fill", "failed to load", "showing", "shown", "failed to show".
const char* ToString(TestAdNetwork::UnitState state);

}  // namespace OrloSDK
