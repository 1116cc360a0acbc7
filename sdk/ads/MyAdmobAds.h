#pragma once
// The first ad network's provider: banner, interstitial and rewarded video, each with three
// ad-unit ids in price tiers (High, Mid, All). Failed loads walk down the tiers so that a
// well-paying request is tried first; when the tiers are used up the format is handed to the
// second network. Every SDK event goes first into its notification list here and from there
// to this provider's handler (and to any other listener attached to the list).

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "sdk/ads/MobileAdsClient.h"

#include <memory>
#include <string>

namespace OrloSDK {

class Ads;
class MyUnityAds;

class MyAdmobAds final : public engine::Component {
    ORLO_COMPONENT(MyAdmobAds)
public:
    /// Seconds the first network may take to initialize before the second network loads both
    /// full-screen formats.
    static constexpr float kInitFallbackSeconds = 10.0f;
    /// Seconds of game time before a failed rewarded or interstitial load is retried.
    static constexpr float kRetrySeconds = 1.0f;
    /// Attempts per cycle: three for full-screen formats (one per tier), two for banners.
    static constexpr int kFullScreenAttempts = 3;
    static constexpr int kBannerAttempts = 2;

    std::string bannerAdId_High, bannerAdId_Mid, bannerAdId_All;
    std::string rewardedAdId_High, rewardedAdId_Mid, rewardedAdId_All;
    std::string interstitialAdId_High, interstitialAdId_Mid, interstitialAdId_All;

    /// The current banner, rewarded ad and interstitial (null when there is none).
    std::shared_ptr<BannerView> bannerView;
    std::shared_ptr<RewardedAd> rewardedAd;
    std::shared_ptr<InterstitialAd> interstitialAd;

    engine::Event<> OnAdLoadedEvent_Banner, OnAdFailedToLoadEvent_Banner, OnAdOpeningEvent_Banner,
        OnAdClosedEvent_Banner;
    engine::Event<> OnAdLoadedEvent_RewardedAd, OnAdOpeningEvent_RewardedAd, OnAdFailedToLoadEvent_RewardedAd,
        OnAdFailedToShowEvent_Rewarded, OnAdClosedEvent_RewardedAd, OnUserEarnedRewardEvent;
    engine::Event<> OnAdLoadedEvent_InterstitialAd, OnAdFailedToLoadEvent_InterstitialAd,
        OnAdClosedEvent_InterstitialAd, OnAdOpeningEvent_InterstitialAd;

    /// The SDK reported that initialization completed.
    bool hasInitAdmobAds = false;
    /// An interstitial is loaded and may be shown.
    bool hasInterstitialAdLoaded = false;
    /// A rewarded ad is loaded and may be shown.
    bool hasRewardAdLoaded = false;
    /// Attempts since the last successful load (banner) or load or close (the other two).
    int requestBannerTime = 0;
    int requestRewardAdTime = 0;
    int requestInterstitialAdTime = 0;

    /// Reads the ids, sets the SDK up and starts its initialization (once, from Ads.InitServices).
    void InitializeAds();

    /// Shows the banner, or requests one when there is none yet (after initialization only).
    void ShowBannerAd();
    /// Hides the banner (after initialization only).
    void HideBannerAd();
    /// Requests a banner of the next tier (two attempts per cycle: High, then Mid).
    void RequestBannerAd();
    /// Destroys the banner object.
    void RemoveBannerAd();

    /// Requests a rewarded ad of the next tier (or the All unit without tiers).
    void RequestAndLoadRewardAd();
    /// True when a rewarded ad is loaded.
    bool HasRewardedAd() const { return hasRewardAdLoaded; }
    /// Shows the current rewarded ad (after initialization only).
    void ShowRewardedAd();

    /// Requests an interstitial of the next tier (or the All unit without tiers).
    void RequestInterstitialAd();
    /// True when an interstitial is loaded.
    bool HasInterstitialAd() const { return hasInterstitialAdLoaded; }
    /// Shows the loaded interstitial.
    void ShowInterstitialAd();

    /// A plain request carrying the keyword "game".
    AdRequest CreateAdRequest() const;
    /// Opens the SDK's ad inspector (for a debug button).
    void OpenAdInspector();

    void Awake() override;

private:
    Ads* Coordinator() const;
    MyUnityAds* SecondNetwork() const;
    bool VideoRemovedAds() const;
    void OnInitializationComplete();

    void HandleBannerLoaded();
    void HandleBannerFailedToLoad();
    void HandleRewardedLoaded();
    void HandleRewardedOpening();
    void HandleRewardedFailedToLoad();
    void HandleRewardedFailedToShow();
    void HandleRewardedClosed();
    void HandleUserEarnedReward();
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad();
    void HandleInterstitialOpening();
    void HandleInterstitialClosed();
};

}  // namespace OrloSDK
