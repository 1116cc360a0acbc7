/*
 * Simulates both ad networks on one shared set of unit records, timers and pending loads. A load
 * goes from StartLoad into pending_, leaves it in Tick once its latency has passed, is decided on
 * the worker thread, and comes back through Deliver to update its record and call the client.
 * Decide works only on the load and the random generator, while the records, timers and queue
 * belong to the main thread. Results therefore arrive when the dispatcher is drained, not inside
 * Tick.
 */
#include "sdk/backends/TestAdNetwork.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "sdk/backends/TestMobileAds.h"
#include "sdk/backends/TestPlacementAds.h"
#include "sdk/common/MainThreadDispatcher.h"

#include <algorithm>

namespace OrloSDK {

const char* ToString(TestAdNetwork::Network network) {
    return network == TestAdNetwork::Network::First ? "first" : "second";
}

const char* ToString(TestAdNetwork::UnitState state) {
    switch (state) {
        case TestAdNetwork::UnitState::Idle: return "idle";
        case TestAdNetwork::UnitState::Loading: return "loading";
        case TestAdNetwork::UnitState::Loaded: return "loaded";
        case TestAdNetwork::UnitState::NoFill: return "no fill";
        case TestAdNetwork::UnitState::FailedToLoad: return "failed to load";
        case TestAdNetwork::UnitState::Showing: return "showing";
        case TestAdNetwork::UnitState::Shown: return "shown";
        case TestAdNetwork::UnitState::FailedToShow: return "failed to show";
    }
    return "idle";
}

std::shared_ptr<TestAdNetwork> TestAdNetwork::Create(TestAdNetworkConfig config,
                                                     std::shared_ptr<MainThreadDispatcher> dispatcher, uint64_t seed) {
    std::shared_ptr<TestAdNetwork> network(new TestAdNetwork(std::move(config), std::move(dispatcher), seed));
    // Set before the clients are made, because Deliver and ShowFullScreen copy this weak pointer
    // into their callbacks; with an empty one, those callbacks would do nothing.
    network->self_ = network;
    network->first_ = std::make_shared<TestMobileAds>(network);
    network->second_ = std::make_shared<TestPlacementAds>(network);
    return network;
}

TestAdNetwork::TestAdNetwork(TestAdNetworkConfig config, std::shared_ptr<MainThreadDispatcher> dispatcher,
                             uint64_t seed)
    : config_(std::move(config)), dispatcher_(std::move(dispatcher)), random_(seed) {}

TestAdNetwork::~TestAdNetwork() = default;

std::shared_ptr<MobileAdsClient> TestAdNetwork::FirstClient() { return first_; }
std::shared_ptr<PlacementAdsClient> TestAdNetwork::SecondClient() { return second_; }

void TestAdNetwork::Deliver(std::function<void()> fn) {
    if (!dispatcher_ || !fn) return;
    // The weak pointer is locked when the callback runs, not when it is posted, so work still
    // queued after the network is destroyed does nothing. The lock also keeps the network alive
    // until fn returns.
    dispatcher_->Post([weak = self_, fn = std::move(fn)] {
        if (auto network = weak.lock()) fn();
    });
}

void TestAdNetwork::After(float seconds, std::function<void()> fn) {
    timers_.push_back(Timer{engine::Time::realtimeSinceStartup() + std::max(seconds, 0.0f), std::move(fn)});
}

// The settings are copied into the load, so the worker has no need of config_. With a latency of
// 0.5 s, a call at 10.0 s is due at 10.5 s and starts in the first Tick from then on. An empty id
// is accepted here and fails in Decide.
void TestAdNetwork::StartLoad(Network network, TestAdFormat format, const std::string& unitId,
                              std::function<void(const LoadResult&)> done) {
    PendingLoad load;
    load.settings = config_.For(format, unitId);
    load.dueAt = engine::Time::realtimeSinceStartup() + load.settings.latencySeconds;
    load.network = network;
    load.format = format;
    load.unitId = unitId;
    load.done = std::move(done);
    UnitInfo& unit = Record(network, format, unitId);
    unit.state = UnitState::Loading;
    ++unit.loads;
    pending_.push_back(std::move(load));
}

void TestAdNetwork::Tick() {
    const double now = engine::Time::realtimeSinceStartup();
    // Timers and loads that fall due start in the order they were made.
    std::vector<Timer> dueTimers;
    // Due timers are taken out before any of them runs, since a callback may call After, and
    // growing timers_ during the loop would invalidate the iterator. A timer added that way waits
    // for the next Tick, even with a delay of 0.
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->dueAt <= now) {
            dueTimers.push_back(std::move(*it));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    for (Timer& t : dueTimers) t.fn();

    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->dueAt > now) {
            ++it;
            continue;
        }
        auto load = std::make_shared<PendingLoad>(std::move(*it));
        it = pending_.erase(it);
        worker_.Post([this, load] {
            const LoadResult result = Decide(*load);
            Deliver([this, load, result] {
                // Looked up afresh, because a reference kept from StartLoad could dangle once
                // units_ has grown.
                UnitInfo& unit = Record(load->network, load->format, load->unitId);
                if (result.loaded) {
                    unit.state = UnitState::Loaded;
                    ++unit.fills;
                } else {
                    unit.state = result.noFill ? UnitState::NoFill : UnitState::FailedToLoad;
                    ++unit.failures;
                }
                // Called after the record is updated, so that if done starts another load or a
                // show, the state set by that is the one that stays.
                if (load->done) load->done(result);
            });
        });
    }
}

// The first two checks return before the random draw, so an empty id or a forced failure uses up
// no random number and does not shift the fills of later loads.
TestAdNetwork::LoadResult TestAdNetwork::Decide(const PendingLoad& load) {
    LoadResult result;
    if (load.unitId.empty()) {
        result.error = "invalid request: the ad unit id is empty";
        return result;
    }
    if (load.settings.failLoad) {
        result.error = "internal error: the ad server failed";
        return result;
    }
    std::uniform_real_distribution<double> draw(0.0, 1.0);
    // The draw is at least 0 and below 1, so a fill of 1 gets an ad and a fill of 0 does not. With
    // a fill of 0.25, a draw of 0.3 is no fill.
    if (draw(random_) >= load.settings.fill) {
        result.noFill = true;
        result.error = "no fill";
        return result;
    }
    result.loaded = true;
    return result;
}

AdOverlay* TestAdNetwork::ShowFullScreen(Network network, TestAdFormat format, const std::string& unitId,
                                         AdOverlay::Callbacks callbacks) {
    if (shown_.Get()) return nullptr;
    const TestAdUnitSettings settings = config_.For(format, unitId);
    AdOverlay::Settings s;
    s.network = ToString(network);
    s.format = ToString(format);
    s.unitId = unitId;
    s.rewarded = format == TestAdFormat::Rewarded;
    s.lengthSeconds = settings.lengthSeconds;
    s.closeAfterSeconds = settings.closeAfterSeconds;
    auto onClosed = std::move(callbacks.onClosed);
    // Wraps the caller's onClosed so that the unit is marked Shown first, whatever watched says.
    // If the network is gone by then, the caller's onClosed is not called either.
    callbacks.onClosed = [this, weak = self_, network, format, unitId, onClosed](bool watched) {
        if (!weak.lock()) return;
        Note(network, format, unitId, UnitState::Shown);
        if (onClosed) onClosed(watched);
    };
    AdOverlay& overlay = AdOverlay::Create(s, std::move(callbacks));
    shown_ = &overlay;
    UnitInfo& unit = Record(network, format, unitId);
    unit.state = UnitState::Showing;
    ++unit.shows;
    return &overlay;
}

void TestAdNetwork::Note(Network network, TestAdFormat format, const std::string& unitId, UnitState state) {
    Record(network, format, unitId).state = state;
}

// Finds a unit by network and id, or adds it. The format is not part of the key: the latest one
// overwrites it, so an id used for two formats has one record. The reference is good only until
// another unit is added, as push_back may move the elements.
TestAdNetwork::UnitInfo& TestAdNetwork::Record(Network network, TestAdFormat format, const std::string& unitId) {
    for (UnitInfo& u : units_) {
        if (u.network == network && u.unitId == unitId) {
            u.format = format;
            return u;
        }
    }
    UnitInfo u;
    u.network = network;
    u.format = format;
    u.unitId = unitId;
    units_.push_back(std::move(u));
    return units_.back();
}

const TestAdNetwork::UnitInfo* TestAdNetwork::Unit(Network network, std::string_view unitId) const {
    for (const UnitInfo& u : units_) {
        if (u.network == network && u.unitId == unitId) return &u;
    }
    return nullptr;
}

std::vector<std::string> TestAdNetwork::InspectorLines() const {
    std::vector<std::string> lines;
    lines.reserve(units_.size() + 1);
    lines.push_back(std::string("first network: ") + (first_ && first_->initialized() ? "initialized" : "not initialized") +
                    ", second network: " +
                    (second_ && second_->initState() == TestPlacementAds::InitState::Ready ? "initialized" : "not initialized"));
    for (const UnitInfo& u : units_) {
        lines.push_back(std::string(ToString(u.network)) + "  " + ToString(u.format) + "  " +
                        (u.unitId.empty() ? "(no id)" : u.unitId) + "  " + ToString(u.state) + "  loads " +
                        std::to_string(u.loads) + ", filled " + std::to_string(u.fills) + ", failed " +
                        std::to_string(u.failures) + ", shown " + std::to_string(u.shows));
    }
    return lines;
}

}  // namespace OrloSDK
