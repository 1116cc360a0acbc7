#pragma once
// The client interface of the first ad network: a mobile ads SDK with banner, interstitial and
// rewarded formats. Each ad is an object made for one ad-unit id; it is loaded with a request,
// shown, and reports what happened through its events. The events are raised on the main
// thread; the initialization and ad-inspector callbacks come from a background thread and the
// caller moves them to the main thread itself.

#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace OrloSDK {

/// What a load asks for.
struct AdRequest {
    std::vector<std::string> keywords;
};

/// Why a load, show or inspector call failed.
struct AdError {
    int code = 0;
    std::string message;
};

/// How requests treat content for children.
enum class TagForChildDirectedTreatment { Unspecified, True, False };

/// Settings that apply to every request of the process.
struct RequestConfiguration {
    TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
    /// Devices that get test ads.
    std::vector<std::string> testDeviceIds;
};

/// The result of initialization.
struct InitializationStatus {
    bool ready = false;
};

/// Where a banner sits.
enum class AdPosition { Top, Bottom };

/// A banner's size in design units.
struct AdSize {
    int width = 320;   ///< [Limit: > 0]
    int height = 50;   ///< [Limit: > 0]
    bool adaptive = false;
    /// The anchored adaptive size of a landscape screen `width` units wide.
    static AdSize AnchoredAdaptiveLandscape(int width);
};

/// What a rewarded ad pays.
struct Reward {
    std::string type;
    double amount = 0.0;
};

/// A banner view: visible once loaded unless hidden.
class BannerView {
public:
    virtual ~BannerView() = default;
    /// The unit the banner was made for.
    virtual const std::string& adUnitId() const = 0;
    /// Starts a load.
    virtual void LoadAd(const AdRequest& request) = 0;
    /// Makes the banner visible (once loaded).
    virtual void Show() = 0;
    /// Hides the banner; it stays loaded.
    virtual void Hide() = 0;
    /// Removes the banner; the object does nothing afterwards.
    virtual void Destroy() = 0;

    engine::Event<> OnBannerAdLoaded;
    engine::Event<const AdError&> OnBannerAdLoadFailed;
    /// A tap opened the advertiser's page.
    engine::Event<> OnAdOpening;
    /// The advertiser's page was closed.
    engine::Event<> OnAdClosed;
};

/// A full-screen interstitial.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    /// The unit the ad was made for.
    virtual const std::string& adUnitId() const = 0;
    /// Starts a load; an ad is loaded once.
    virtual void LoadAd(const AdRequest& request) = 0;
    /// True once loaded and not yet shown.
    virtual bool IsLoaded() const = 0;
    /// Shows the loaded ad full screen; an ad is shown once.
    virtual void Show() = 0;
    /// Frees the ad; the object does nothing afterwards.
    virtual void Destroy() = 0;

    engine::Event<> OnAdLoaded;
    engine::Event<const AdError&> OnAdFailedToLoad;
    engine::Event<> OnAdOpening;
    engine::Event<const AdError&> OnAdFailedToShow;
    engine::Event<> OnAdClosed;
};

/// A full-screen rewarded video; the reward is earned by watching it to its end.
class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    /// The unit the ad was made for.
    virtual const std::string& adUnitId() const = 0;
    /// Starts a load; an ad is loaded once.
    virtual void LoadAd(const AdRequest& request) = 0;
    /// True once loaded and not yet shown.
    virtual bool IsLoaded() const = 0;
    /// Shows the loaded video full screen; an ad is shown once.
    virtual void Show() = 0;
    /// Frees the ad; the object does nothing afterwards.
    virtual void Destroy() = 0;

    engine::Event<> OnAdLoaded;
    engine::Event<const AdError&> OnAdFailedToLoad;
    engine::Event<> OnAdOpening;
    engine::Event<const AdError&> OnAdFailedToShow;
    engine::Event<> OnAdClosed;
    engine::Event<const Reward&> OnUserEarnedReward;
};

class MobileAdsClient {
public:
    virtual ~MobileAdsClient() = default;

    /// Whether the app pauses while a full-screen ad is in front (honoured on iOS only).
    virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
    /// Settings for every later request.
    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
    /// Starts initialization; `onComplete` is called once, from a background thread.
    virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;

    /// A banner view for a unit, its size and place (not loaded yet).
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
    /// An interstitial for a unit (not loaded yet).
    virtual std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) = 0;
    /// A rewarded ad for a unit (not loaded yet).
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;

    /// Opens the diagnostics screen; `onClosed` is called from a background thread when it
    /// closes, with an error when it could not open.
    virtual void OpenAdInspector(std::function<void(const std::optional<AdError>&)> onClosed) = 0;
};

}  // namespace OrloSDK
