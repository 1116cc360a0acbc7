/*
 * Simulates a placement-based ad client around one initialization state, a set of loaded
 * placements and raw listener pointers that it does not own. Loads requested while initialization
 * is pending wait in a list, and FinishInitialization then starts or fails them. Results and show
 * events go out through the network's Deliver. Each listener is checked against forgotten_ just
 * before it is called, so Forget also silences calls already on their way. Passing a listener in
 * again lifts that, which matters when a new object gets the address of an old one.
 */
#include "sdk/backends/TestPlacementAds.h"

#include "engine/core/Log.h"

namespace OrloSDK {

namespace {
using Network = TestAdNetwork::Network;
using UnitState = TestAdNetwork::UnitState;
}  // namespace

// Only the first call counts, even if it failed: a later one is logged and its listener hears
// nothing.
void TestPlacementAds::Initialize(const std::string& gameId, bool testMode, PlacementInitListener* listener) {
    auto network = network_.lock();
    if (!network) return;
    forgotten_.erase(listener);
    if (initState_ != InitState::NotStarted) {
        engine::log::Warn("test ad network: the second network was initialized already");
        return;
    }
    gameId_ = gameId;
    testMode_ = testMode;
    initListener_ = listener;
    initState_ = InitState::Pending;
    // An empty id fails at once, without the configured delay, and leaves the state at Failed for
    // good.
    if (gameId.empty()) {
        FinishInitialization(false, PlacementInitError::InvalidArgument, "the game id is empty");
        return;
    }
    const TestAdNetworkConfig& config = network->config();
    // The state stays Pending, so later loads gather in waitingForInit_ and get no answer.
    if (config.secondNetwork.initSeconds < 0.0f) {
        engine::log::Info("test ad network: the second network will not finish initializing (as configured)");
        return;
    }
    network->After(config.secondNetwork.initSeconds, [this, error = config.secondNetwork.initError] {
        // On success the error code is only a filler, since FinishInitialization passes it on only
        // when ok is false.
        if (error.empty()) {
            FinishInitialization(true, PlacementInitError::Unknown, {});
        } else {
            FinishInitialization(false, PlacementInitError::InternalError, error);
        }
    });
}

void TestPlacementAds::FinishInitialization(bool ok, PlacementInitError error, const std::string& message) {
    auto network = network_.lock();
    if (!network) return;
    // Set before the waiting loads are handled, so a Load made from now on is answered directly
    // instead of joining the list.
    initState_ = ok ? InitState::Ready : InitState::Failed;
    PlacementInitListener* listener = initListener_;
    // Handed over before the waiting loads are started or failed, so the initialization result
    // goes out ahead of theirs.
    network->Deliver([this, listener, ok, error, message] {
        if (!listener || !Alive(listener)) return;
        if (ok) {
            listener->OnInitializationComplete();
        } else {
            listener->OnInitializationFailed(error, message);
        }
    });
    // The list is moved out first, so the loop runs over a local copy that changes to the member
    // cannot disturb. The clear is needed because a moved-from vector has no guaranteed content.
    auto waiting = std::move(waitingForInit_);
    waitingForInit_.clear();
    for (auto& [placement, loadListener] : waiting) {
        if (ok) {
            StartLoad(placement, loadListener);
        } else {
            FailLoad(placement, loadListener, PlacementLoadError::InitializeFailed, "initialization failed");
        }
    }
}

// The state decides: Ready starts the load, Pending queues it, and the other two report
// InitializeFailed through the listener, not to the caller.
void TestPlacementAds::Load(const std::string& placementId, PlacementLoadListener* listener) {
    forgotten_.erase(listener);
    switch (initState_) {
        case InitState::NotStarted:
        case InitState::Failed:
            FailLoad(placementId, listener, PlacementLoadError::InitializeFailed, "the network is not initialized");
            return;
        case InitState::Pending:
            waitingForInit_.emplace_back(placementId, listener);
            return;
        case InitState::Ready:
            StartLoad(placementId, listener);
            return;
    }
}

void TestPlacementAds::StartLoad(const std::string& placementId, PlacementLoadListener* listener) {
    auto network = network_.lock();
    if (!network) return;
    if (placementId.empty()) {
        FailLoad(placementId, listener, PlacementLoadError::InvalidArgument, "the placement id is empty");
        return;
    }
    // A reload gives up the ad already held: until the new result arrives Show reports NotReady,
    // and if the reload fails the placement stays unloaded.
    loaded_.erase(placementId);
    const TestAdFormat format = network->config().PlacementFormat(placementId);
    network->StartLoad(Network::Second, format, placementId,
                       [this, placementId, listener](const TestAdNetwork::LoadResult& result) {
                           // Recorded before the listener is checked, so a placement becomes
                           // showable even if its listener was forgotten or null.
                           if (result.loaded) loaded_.insert(placementId);
                           if (!listener || !Alive(listener)) return;
                           if (result.loaded) {
                               listener->OnPlacementLoaded(placementId);
                           } else {
                               listener->OnPlacementFailedToLoad(
                                   placementId, result.noFill ? PlacementLoadError::NoFill : PlacementLoadError::InternalError,
                                   result.error);
                           }
                       });
}

// The strings are captured by value, because the delivery runs after the caller's arguments may be
// gone.
void TestPlacementAds::FailLoad(const std::string& placementId, PlacementLoadListener* listener,
                                PlacementLoadError error, const std::string& message) {
    auto network = network_.lock();
    if (!network) return;
    network->Deliver([this, placementId, listener, error, message] {
        if (listener && Alive(listener)) listener->OnPlacementFailedToLoad(placementId, error, message);
    });
}

// Checks run in a fixed order: initialization, loaded placement, configured failure, then whether
// the screen is free. The first that fails gives the error, so an unloaded placement reports
// NotReady even while another ad is showing.
void TestPlacementAds::Show(const std::string& placementId, PlacementShowListener* listener) {
    auto network = network_.lock();
    if (!network) return;
    forgotten_.erase(listener);
    auto fail = [this, network, placementId, listener](PlacementShowError error, std::string message) {
        network->Deliver([this, placementId, listener, error, message] {
            if (listener && Alive(listener)) listener->OnShowFailure(placementId, error, message);
        });
    };
    if (initState_ != InitState::Ready) {
        fail(PlacementShowError::NotInitialized, "the network is not initialized");
        return;
    }
    if (!IsLoaded(placementId)) {
        fail(PlacementShowError::NotReady, "the placement is not loaded");
        return;
    }
    const TestAdFormat format = network->config().PlacementFormat(placementId);
    // A configured failure uses the placement up, so the next Show reports NotReady until it is
    // loaded again.
    if (network->SettingsFor(format, placementId).failShow) {
        loaded_.erase(placementId);
        network->Note(Network::Second, format, placementId, UnitState::FailedToShow);
        fail(PlacementShowError::VideoPlayerError, "the video could not be played");
        return;
    }
    AdOverlay::Callbacks callbacks;
    // The overlay holds the network weakly: an ad left on screen must not keep it alive.
    std::weak_ptr<TestAdNetwork> weak = network;
    // An ad watched to its end reports Completed and one closed early reports Skipped; both arrive
    // as OnShowComplete, so a reward must depend on the state.
    callbacks.onClosed = [this, weak, placementId, listener](bool watched) {
        auto live = weak.lock();
        if (!live) return;
        const PlacementShowCompletion state = watched ? PlacementShowCompletion::Completed : PlacementShowCompletion::Skipped;
        live->Deliver([this, placementId, listener, state] {
            if (listener && Alive(listener)) listener->OnShowComplete(placementId, state);
        });
    };
    callbacks.onClicked = [this, weak, placementId, listener] {
        auto live = weak.lock();
        if (!live) return;
        live->Deliver([this, placementId, listener] {
            if (listener && Alive(listener)) listener->OnShowClick(placementId);
        });
    };
    // A refusal keeps the placement loaded, so it can be shown later without a new load.
    if (!network->ShowFullScreen(Network::Second, format, placementId, std::move(callbacks))) {
        fail(PlacementShowError::AlreadyShowing, "another ad is on screen");
        return;
    }
    loaded_.erase(placementId);
    network->Deliver([this, placementId, listener] {
        if (listener && Alive(listener)) listener->OnShowStart(placementId);
    });
}

// Null arguments add nothing to forgotten_, so one kind of listener can be dropped alone. An
// address stays there until the same pointer is passed to Initialize, Load or Show again.
void TestPlacementAds::Forget(const PlacementInitListener* init, const PlacementLoadListener* load,
                              const PlacementShowListener* show) {
    if (init) forgotten_.insert(init);
    if (load) forgotten_.insert(load);
    if (show) forgotten_.insert(show);
    if (initListener_ == init) initListener_ = nullptr;
    // Loads still waiting for this listener are dropped and never start. One already running goes
    // on and can still mark its placement as loaded, only without a call to the listener.
    std::erase_if(waitingForInit_, [load](const auto& entry) { return entry.second == load; });
}

}  // namespace OrloSDK
