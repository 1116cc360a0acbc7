#pragma once
// The second ad network's provider: named interstitial and rewarded placements. It is the
// fallback source: it loads only when the first network gives a format up, or when the first
// network has not initialized 10 s after start. It never shows banners. It is itself the
// listener of the network's initialization, load and show results.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "sdk/ads/PlacementAdsClient.h"

#include <string>

namespace OrloSDK {

class Ads;

class MyUnityAds final : public engine::Component,
                         public PlacementInitListener,
                         public PlacementLoadListener,
                         public PlacementShowListener {
    ORLO_COMPONENT(MyUnityAds)
public:

    /// Passed to the network's initialization (test ads).
    bool testMode = false;
    /// The network's game id for this app and channel.
    std::string gameId;
    std::string _interstitialAdUnitId;
    std::string _rewardedAdUnitId;
    /// The interstitial placement reported a completed load and has not been shown since.
    bool hasInterstitialAdLoaded = false;
    /// The rewarded placement reported a completed load and has not been shown since.
    bool hasRewardAdLoaded = false;

    /// Reads the game id and placements and starts the network (once, from Ads.InitServices).
    void InitializeAds();
    /// Loads the interstitial placement (its loaded flag drops until the result).
    void LoadInterstitialAd();
    /// Shows the interstitial placement.
    void ShowInterstitialAd();
    /// Loads the rewarded placement (its loaded flag drops until the result).
    void LoadRewardAd();
    /// Shows the rewarded placement.
    void ShowRewardAd();

    // What the network reports (main thread).

    void OnInitializationComplete() override;
    void OnInitializationFailed(PlacementInitError error, const std::string& message) override;
    void OnPlacementLoaded(const std::string& placementId) override;
    void OnPlacementFailedToLoad(const std::string& placementId, PlacementLoadError error,
                                 const std::string& message) override;
    void OnShowFailure(const std::string& placementId, PlacementShowError error, const std::string& message) override;
    void OnShowStart(const std::string& placementId) override;
    void OnShowClick(const std::string& placementId) override;
    void OnShowComplete(const std::string& placementId, PlacementShowCompletion state) override;

    void OnDestroy() override;

private:
    Ads* Coordinator() const;
    // A shown placement is used up: it counts as loaded again only after a new load.
    void UseUp(const std::string& placementId);

public:
    static constexpr auto Fields = engine::FieldList{
        engine::Field{"testMode", &MyUnityAds::testMode},
    };
};

}  // namespace OrloSDK
