/*
 * Carries one interstitial and one rewarded placement through load, show and use, with this
 * component itself as the listener for the results. Starting a load drops the placement's loaded
 * flag, a completed load raises it, and the start of a show drops it again. Results name only a
 * placement id, which the handlers compare with the two ids stored by InitializeAds, so that
 * method has to run before the first load or show. After a completed or failed show, the
 * coordinator on the same game object is asked for the next ad.
 */
#include "sdk/ads/MyUnityAds.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "sdk/ads/Ads.h"
#include "sdk/analytics/MyEvents.h"
#include "sdk/common/Clients.h"
#include "sdk/root/MyAdIds.h"

namespace OrloSDK {

ORLO_DEFINE_COMPONENT(MyUnityAds)

namespace {
constexpr const char* kWaitRequestSequence = "WaitRequestInterstitialAd";
}

// Looked up afresh at each call and null when this game object has no Ads component, so callers
// test the result before using it.
Ads* MyUnityAds::Coordinator() const { return gameObject().GetComponent<Ads>(); }

void MyUnityAds::InitializeAds() {
    gameId = MyAdIds::UnityGameId();
    _interstitialAdUnitId = MyAdIds::UnityInterstitialAdId();
    _rewardedAdUnitId = MyAdIds::UnityRewardAdId();
    // While there is no client, loads and shows do no more than log and drop flags, so neither
    // placement comes to count as loaded.
    if (PlacementAdsClient* client = Clients::PlacementAds()) {
        client->Initialize(gameId, testMode, this);
    } else {
        engine::log::Warn("the second ad network has no client; it stays uninitialized");
    }
}

void MyUnityAds::OnDestroy() {
    // The client was given raw pointers to this object, and a result arriving after destruction
    // would call into a dead listener. The three arguments are the same object seen as its init,
    // load and show listener.
    if (PlacementAdsClient* client = Clients::PlacementAds()) client->Forget(this, this, this);
}

void MyUnityAds::OnInitializationComplete() { engine::log::Info("second ad network: initialization complete"); }

void MyUnityAds::OnInitializationFailed(PlacementInitError error, const std::string& message) {
    engine::log::Info("second ad network: initialization failed: {} - {}", ToString(error), message);
}

void MyUnityAds::LoadInterstitialAd() {
    engine::log::Info("second ad network: loading interstitial placement {}", _interstitialAdUnitId);
    // Dropped before Load is called: if a result arrived during that call, clearing the flag
    // afterwards would wipe it out.
    hasInterstitialAdLoaded = false;
    if (PlacementAdsClient* client = Clients::PlacementAds()) client->Load(_interstitialAdUnitId, this);
}

void MyUnityAds::LoadRewardAd() {
    engine::log::Info("second ad network: loading rewarded placement {}", _rewardedAdUnitId);
    hasRewardAdLoaded = false;
    if (PlacementAdsClient* client = Clients::PlacementAds()) client->Load(_rewardedAdUnitId, this);
}

// The loaded flag is neither tested nor cleared here. It falls once the network answers, in
// OnShowStart or through UseUp in OnShowFailure.
void MyUnityAds::ShowInterstitialAd() {
    engine::log::Info("second ad network: showing interstitial placement {}", _interstitialAdUnitId);
    if (PlacementAdsClient* client = Clients::PlacementAds()) client->Show(_interstitialAdUnitId, this);
}

void MyUnityAds::ShowRewardAd() {
    engine::log::Info("second ad network: showing rewarded placement {}", _rewardedAdUnitId);
    if (PlacementAdsClient* client = Clients::PlacementAds()) client->Show(_rewardedAdUnitId, this);
}

void MyUnityAds::OnPlacementLoaded(const std::string& placementId) {
    engine::log::Info("Ad Loaded: {}", placementId);
    if (placementId == _rewardedAdUnitId) {
        hasRewardAdLoaded = true;
    } else if (placementId == _interstitialAdUnitId) {
        hasInterstitialAdLoaded = true;
    }
}

void MyUnityAds::OnPlacementFailedToLoad(const std::string& placementId, PlacementLoadError error,
                                         const std::string& message) {
    // A failed load only lowers the flag; this handler starts no new load.
    engine::log::Info("=====Error loading Ad Unit {}: {} - {}", placementId, ToString(error), message);
    if (placementId == _rewardedAdUnitId) {
        hasRewardAdLoaded = false;
    } else if (placementId == _interstitialAdUnitId) {
        hasInterstitialAdLoaded = false;
    }
}

void MyUnityAds::UseUp(const std::string& placementId) {
    if (placementId == _rewardedAdUnitId) {
        hasRewardAdLoaded = false;
    } else if (placementId == _interstitialAdUnitId) {
        hasInterstitialAdLoaded = false;
    }
}

void MyUnityAds::OnShowStart(const std::string& placementId) {
    UseUp(placementId);
    if (placementId == _rewardedAdUnitId) {
        MyEvents::LogAdImpressionEvent(true, MyEvents::AdSource::unity);
    } else if (placementId == _interstitialAdUnitId) {
        MyEvents::LogAdImpressionEvent(false, MyEvents::AdSource::unity);
    }
}

void MyUnityAds::OnShowClick(const std::string&) {}

void MyUnityAds::OnShowComplete(const std::string& placementId, PlacementShowCompletion state) {
    // Skipped and Unknown endings stop here, so a rewarded video that was left early raises no
    // reward.
    if (state != PlacementShowCompletion::Completed) return;
    Ads* ads = Coordinator();
    if (placementId == _rewardedAdUnitId) {
        engine::log::Info("second ad network: rewarded placement completed");
        // The reward is raised before the next rewarded ad is requested. The analytics event
        // between the two is logged even without a coordinator.
        if (ads) ads->OnRewardVideoCompletedEvent.Raise();
        MyEvents::LogRewardVideoCompleteEvent(MyEvents::AdSource::unity);
        if (ads) ads->RequestRewardAd();
    } else if (placementId == _interstitialAdUnitId) {
        // The coordinator supplies this waiting sequence, but it is started on this component.
        if (ads) StartSequence(kWaitRequestSequence, ads->WaitRequestInterstitialAd());
    }
}

void MyUnityAds::OnShowFailure(const std::string& placementId, PlacementShowError error, const std::string& message) {
    engine::log::Info("=====Error showing Ad Unit {}: {} - {}", placementId, ToString(error), message);
    // Refused because another ad is in front: the placement is still there for later.
    if (error != PlacementShowError::AlreadyShowing) UseUp(placementId);
    Ads* ads = Coordinator();
    // The flag has been settled by now, so a missing coordinator costs only the new request.
    if (!ads) return;
    if (placementId == _rewardedAdUnitId) {
        ads->RequestRewardAd();
    } else if (placementId == _interstitialAdUnitId) {
        ads->RequestInterstitialAd();
    }
}

}  // namespace OrloSDK
