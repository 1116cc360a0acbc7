#pragma once
// The test ad network as the first network's client: banner views, interstitials and rewarded
// ads made per ad-unit id, loaded through the network's worker, shown as its overlays. Events
// reach their listeners on the main thread through the dispatcher; the initialization and
// inspector callbacks come from the worker thread, as a real SDK's do.

#include "sdk/ads/MobileAdsClient.h"
#include "sdk/backends/TestAdNetwork.h"

#include <memory>

namespace OrloSDK {

class TestMobileAds final : public MobileAdsClient {
public:
    explicit TestMobileAds(std::weak_ptr<TestAdNetwork> network) : network_(std::move(network)) {}

    void SetiOSAppPauseOnBackground(bool pause) override { iosPause_ = pause; }
    void SetRequestConfiguration(const RequestConfiguration& configuration) override { configuration_ = configuration; }
    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size, AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) override;
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;
    void OpenAdInspector(std::function<void(const std::optional<AdError>&)> onClosed) override;

    /// What the app asked for (observable in tests and the inspector).
    bool iosPauseOnBackground() const { return iosPause_; }
    const RequestConfiguration& requestConfiguration() const { return configuration_; }
    /// True once initialization completed.
    bool initialized() const { return initialized_; }
    /// True while the ad inspector is open.
    bool inspectorOpen() const { return inspectorOpen_; }

private:
    std::weak_ptr<TestAdNetwork> network_;
    bool iosPause_ = false;
    RequestConfiguration configuration_;
    bool initStarted_ = false;
    bool initialized_ = false;
    bool inspectorOpen_ = false;
};

}  // namespace OrloSDK
