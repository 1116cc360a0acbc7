#pragma once
// The one entry point through which the game asks for advertising: interstitials at natural
// breaks, the banner at the bottom of menus, and rewarded videos. It drives the two network
// providers beside it on the services root (the first preferred for every format and the only
// one with banners), decides when an interstitial may be shown, and tells every listener when
// a rewarded video was earned.
//
// Rewarded videos: a screen checks HasRewardAd(), writes its placement to the game's rewarded
// placement, calls ShowRewardAd(), and acts on OnRewardVideoCompletedEvent only for its own
// placements. A video closed before its end raises nothing.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/platform/Clock.h"

namespace OrloSDK {

class MyAdmobAds;
class MyUnityAds;
class MyFirebase;

class Ads final : public engine::Component {
    ORLO_COMPONENT(Ads)
public:

    /// Seconds of game time the interstitial hold-off lasts after a completed rewarded video.
    static constexpr float kRewardHoldOffSeconds = 30.0f;
    /// Seconds before the interval runs out at which the timed interstitial request is made.
    static constexpr int kRequestLeadSeconds = 30;

    /// Interstitial interval used until the first adjustment is saved, seconds (remote "adsRate"). [Limit: >= 0]
    int adsRateStart = 120;
    /// Upper bound of the interval, seconds (remote "adsRateMax"). [Limit: >= 0]
    int adsRateMax = 300;
    /// Lower bound of the interval, seconds (remote "adsRateMin"). [Limit: >= 0]
    int adsRateMin = 60;
    /// Ad-free minutes of removal levels A, B and C (remote "noAdsTimeA/B/C"). [Limit: >= 0]
    int noAdsTimeA = 5;
    int noAdsTimeB = 10;
    int noAdsTimeC = 15;
    /// Interval decrease for a skipped rewarded video, seconds (remote "skipRwdAdValue"). [Limit: >= 0]
    int skipRwdAdValue = 15;
    /// Interval increase for a completed rewarded video, seconds (remote "completeRwdAdValue"). [Limit: >= 0]
    int completeRwdAdValue = 60;
    /// Reward multiplier offered after a passed level (remote "rwdMulti"). [Limit: >= 1]
    int rwdMulti = 2;
    /// Whether the first network walks its three price tiers (remote "usePriceLayer").
    bool usePriceLayer = true;
    /// Whether the banner should be visible now.
    bool bannerNeedShow = true;
    /// False during the hold-off after a completed rewarded video.
    bool interstitialAdNeedShow = true;
    /// A timed interstitial request fell due while ads were removed by video and is still owed.
    bool interstitialAdNeedRequest = false;
    /// Local wall-clock time of the last interstitial shown (or of the coordinator's start).
    engine::platform::Clock::TimePoint AdsDate1{};
    /// Raised once per rewarded video whose reward was earned.
    engine::Event<> OnRewardVideoCompletedEvent;
    /// Raised when a rewarded video of the first network is closed.
    engine::Event<> OnRewardVideoClosedEvent;
    /// InitServices has run.
    bool hasInitServices = false;

    /// The first network's provider beside the coordinator (cached).
    MyAdmobAds* myAdmobAds();
    /// The second network's provider beside the coordinator (cached).
    MyUnityAds* myUnityAds();
    /// The remote-configuration bootstrap beside the coordinator (cached).
    MyFirebase* myFirebase();

    /// Once per process: starts the first network, the second, then remote configuration.
    void InitServices();
    /// Asks for a new interstitial and a new rewarded video.
    void RequestNewAds();
    /// Asks the first network for an interstitial unless ads were removed for good.
    void RequestInterstitialAd();
    /// Timed request: waits AdsRate() - 30 s of game time, then asks for an interstitial
    /// (or, while ads are removed by video, leaves the request owed). Providers start it.
    engine::Sequence WaitRequestInterstitialAd();
    /// True when an interstitial may be shown now.
    bool CanShowInterstitialAd();
    /// The interstitial interval in seconds (the saved "adsRate", else adsRateStart).
    int AdsRate() const;
    /// Shows a loaded interstitial when one may be shown, the first network's first.
    void ShowInterstitialAd();
    /// Asks for the banner to be visible (nothing while ads are removed).
    void ShowBannerAd();
    /// Asks for the banner to be hidden.
    void HideBannerAd();
    /// Asks the first network for a rewarded video.
    void RequestRewardAd();
    /// True when either network has a rewarded video loaded.
    bool HasRewardAd();
    /// Shows a loaded rewarded video, the first network's first; nothing when none is loaded.
    void ShowRewardAd();
    /// Shows the "no video ready" notice for 1 second.
    void ShowVideoNotReadyUI();
    /// The coordinator's own listener of a completed video: hold-off and a longer interval.
    void OnRewardVideoCompleted();
    /// Shortens the interval for a skipped video.
    void OnRewardVideoSkipped();

    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    // The two networks, then remote configuration and analytics.
    void StartServices();
    bool VideoRemovedAds();
    void SetAdsRate(int seconds);

    engine::Ref<MyAdmobAds> myAdmobAds_;
    engine::Ref<MyUnityAds> myUnityAds_;
    engine::Ref<MyFirebase> myFirebase_;
    engine::Subscription completedSub_;
    mutable bool warnedSavedRate_ = false;

public:
    static constexpr auto Fields = engine::FieldList{
        engine::Field{"adsRateStart", &Ads::adsRateStart, engine::Min{0}},
        engine::Field{"adsRateMax", &Ads::adsRateMax, engine::Min{0}},
        engine::Field{"adsRateMin", &Ads::adsRateMin, engine::Min{0}},
        engine::Field{"noAdsTimeA", &Ads::noAdsTimeA, engine::Min{0}},
        engine::Field{"noAdsTimeB", &Ads::noAdsTimeB, engine::Min{0}},
        engine::Field{"noAdsTimeC", &Ads::noAdsTimeC, engine::Min{0}},
        engine::Field{"skipRwdAdValue", &Ads::skipRwdAdValue, engine::Min{0}},
        engine::Field{"completeRwdAdValue", &Ads::completeRwdAdValue, engine::Min{0}},
        engine::Field{"rwdMulti", &Ads::rwdMulti, engine::Min{1}},
        engine::Field{"usePriceLayer", &Ads::usePriceLayer},
    };
};

/// The device's local wall-clock time now (UTC plus the time zone's offset).
engine::platform::Clock::TimePoint LocalNow();

}  // namespace OrloSDK
