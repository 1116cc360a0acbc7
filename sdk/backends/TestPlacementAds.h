#pragma once
// The test ad network as the second network's client: an initialization with the game id,
// placements loaded by name through the network's worker, and shows as its overlays. A shown
// placement is used up: it must be loaded again before it can be shown again. Listener calls
// arrive on the main thread through the dispatcher.

#include "sdk/ads/PlacementAdsClient.h"
#include "sdk/backends/TestAdNetwork.h"

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace OrloSDK {

class TestPlacementAds final : public PlacementAdsClient {
public:
    enum class InitState { NotStarted, Pending, Ready, Failed };

    explicit TestPlacementAds(std::weak_ptr<TestAdNetwork> network) : network_(std::move(network)) {}

    void Initialize(const std::string& gameId, bool testMode, PlacementInitListener* listener) override;
    void Load(const std::string& placementId, PlacementLoadListener* listener) override;
    void Show(const std::string& placementId, PlacementShowListener* listener) override;
    void Forget(const PlacementInitListener* init, const PlacementLoadListener* load,
                const PlacementShowListener* show) override;

    InitState initState() const { return initState_; }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    /// True when the placement is loaded and not yet shown.
    bool IsLoaded(const std::string& placementId) const { return loaded_.count(placementId) > 0; }

private:
    void FinishInitialization(bool ok, PlacementInitError error, const std::string& message);
    void StartLoad(const std::string& placementId, PlacementLoadListener* listener);
    void FailLoad(const std::string& placementId, PlacementLoadListener* listener, PlacementLoadError error,
                  const std::string& message);
    bool Alive(const void* listener) const { return forgotten_.count(listener) == 0; }

    std::weak_ptr<TestAdNetwork> network_;
    InitState initState_ = InitState::NotStarted;
    std::string gameId_;
    bool testMode_ = false;
    PlacementInitListener* initListener_ = nullptr;
    std::vector<std::pair<std::string, PlacementLoadListener*>> waitingForInit_;
    std::set<std::string> loaded_;
    std::set<const void*> forgotten_;
};

}  // namespace OrloSDK
