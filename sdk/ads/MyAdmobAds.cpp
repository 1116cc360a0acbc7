/*
 * Runs the first ad network: it creates banner, interstitial and rewarded ads through the client
 * and reacts to their events. Each ad's SDK events are forwarded to event lists on the provider,
 * and the handlers subscribed in Awake update the loaded flags and attempt counters, retry, or
 * hand over to the second network. With price tiers on, a counter per format picks the unit for
 * each attempt, and a successful load sets it back to zero. InitializeAds must come first, since
 * its completion sets hasInitAdmobAds, without which rewarded and banner requests return at once.
 */
#include "sdk/ads/MyAdmobAds.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Layout.h"
#include "sdk/ads/Ads.h"
#include "sdk/ads/MyUnityAds.h"
#include "sdk/analytics/MyEvents.h"
#include "sdk/common/Clients.h"
#include "sdk/common/MainThreadDispatcher.h"
#include "sdk/common/MyTools.h"
#include "sdk/removeads/MyRemoveAds.h"
#include "sdk/root/BuildConfig.h"
#include "sdk/root/MyAdIds.h"
#include "sdk/root/Orlo.h"

namespace OrloSDK {

ORLO_DEFINE_COMPONENT(MyAdmobAds)

namespace {

constexpr const char* kRewardedRetry = "RequestAndLoadRewardAd";
constexpr const char* kInterstitialRetry = "RequestInterstitialAd";
constexpr const char* kWaitRequestSequence = "WaitRequestInterstitialAd";

// Attempt 1 uses the High unit, attempt 2 the Mid unit, any other the All unit.
const std::string& Tier(int attempt, const std::string& high, const std::string& mid, const std::string& all) {
    // Counters are raised before this is called, so the first request after a reset to 0 arrives
    // here as attempt 1.
    if (attempt == 1) return high;
    if (attempt == 2) return mid;
    return all;
}

// What an SDK event does: raise one of the provider's lists, while the provider lives. An ad on
// screen is held by the SDK and may report after the provider has gone.
template <typename... Args>
auto RaiseOn(MyAdmobAds& provider, engine::Event<> MyAdmobAds::*list) {
    // The payload is accepted and dropped, because the provider's lists carry no arguments. Events
    // with a payload need its type named, as in RaiseOn<AdError>; the others leave Args empty.
    return [self = engine::Ref<MyAdmobAds>(&provider), list](const Args&...) {
        if (MyAdmobAds* p = self.Get()) (p->*list).Raise();
    };
}

}  // namespace

// Subscribes the handlers to the provider's own lists rather than to an ad object, so one
// subscription serves every ad that later requests create. The lists are members of this object,
// so the captured pointer does not outlive it through them.
void MyAdmobAds::Awake() {
    OnAdLoadedEvent_Banner.Subscribe([this] { HandleBannerLoaded(); });
    OnAdFailedToLoadEvent_Banner.Subscribe([this] { HandleBannerFailedToLoad(); });
    OnAdLoadedEvent_RewardedAd.Subscribe([this] { HandleRewardedLoaded(); });
    OnAdOpeningEvent_RewardedAd.Subscribe([this] { HandleRewardedOpening(); });
    OnAdFailedToLoadEvent_RewardedAd.Subscribe([this] { HandleRewardedFailedToLoad(); });
    OnAdFailedToShowEvent_Rewarded.Subscribe([this] { HandleRewardedFailedToShow(); });
    OnAdClosedEvent_RewardedAd.Subscribe([this] { HandleRewardedClosed(); });
    OnUserEarnedRewardEvent.Subscribe([this] { HandleUserEarnedReward(); });
    OnAdLoadedEvent_InterstitialAd.Subscribe([this] { HandleInterstitialLoaded(); });
    OnAdFailedToLoadEvent_InterstitialAd.Subscribe([this] { HandleInterstitialFailedToLoad(); });
    OnAdClosedEvent_InterstitialAd.Subscribe([this] { HandleInterstitialClosed(); });
    OnAdOpeningEvent_InterstitialAd.Subscribe([this] { HandleInterstitialOpening(); });
}

// May return null when no Ads sits beside the provider; the request and failure paths then behave
// as if price tiers were on, and the timed interstitial request is not started.
Ads* MyAdmobAds::Coordinator() const { return gameObject().GetComponent<Ads>(); }

MyUnityAds* MyAdmobAds::SecondNetwork() const {
    Ads* ads = Coordinator();
    return ads ? ads->myUnityAds() : gameObject().GetComponent<MyUnityAds>();
}

// Consulted before a banner is requested; the interstitial path leaves the removal checks to Ads.
bool MyAdmobAds::VideoRemovedAds() const {
    Orlo* root = Orlo::Instance();
    MyRemoveAds* removal = root ? root->myRemoveAds() : gameObject().GetComponent<MyRemoveAds>();
    return removal && removal->HasVideoRemovedAds();
}

// Copies the unit ids, configures and initializes the client, then starts the fallback timer. The
// ids must be in place before Initialize, because its completion starts requests that read them.
void MyAdmobAds::InitializeAds() {
    bannerAdId_High = MyAdIds::BannerAdId_High();
    bannerAdId_Mid = MyAdIds::BannerAdId_Mid();
    bannerAdId_All = MyAdIds::BannerAdId_All();
    interstitialAdId_High = MyAdIds::InterstitialAdId_High();
    interstitialAdId_Mid = MyAdIds::InterstitialAdId_Mid();
    interstitialAdId_All = MyAdIds::InterstitialAdId_All();
    rewardedAdId_High = MyAdIds::RewardAdId_High();
    rewardedAdId_Mid = MyAdIds::RewardAdId_Mid();
    rewardedAdId_All = MyAdIds::RewardAdId_All();

    if (MobileAdsClient* client = Clients::MobileAds()) {
        client->SetiOSAppPauseOnBackground(true);
        RequestConfiguration configuration;
        configuration.tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
        const auto& devices = BuildConfig::Current().testDeviceIds;
        configuration.testDeviceIds = {"SIMULATOR", devices[0], devices[1]};
        // Has to precede the first load, as the configuration applies to later requests.
        client->SetRequestConfiguration(configuration);
        // The SDK reports from its own thread; the handler runs on the main thread next frame.
        const engine::Ref<MyAdmobAds> self(this);
        // The callback holds a weak reference rather than this, since the provider may be gone by
        // the time the SDK answers; it is resolved on the main thread, just before use.
        client->Initialize([self](const InitializationStatus&) {
            MainThreadDispatcher::PostToMain([self] {
                if (MyAdmobAds* provider = self.Get()) provider->OnInitializationComplete();
            });
        });
    } else {
        engine::log::Warn("the first ad network has no client; it stays uninitialized");
    }

    // The timer runs with or without a client. If initialization has not completed when it ends,
    // the second network loads both full-screen formats; a later completion still starts the first
    // network's own requests.
    StartSequence("InitializeFallback", MyTools::DelayToDo(
                                            [this] {
                                                if (hasInitAdmobAds) return;
                                                if (MyUnityAds* second = SecondNetwork()) {
                                                    second->LoadInterstitialAd();
                                                    second->LoadRewardAd();
                                                }
                                            },
                                            kInitFallbackSeconds));
}

void MyAdmobAds::OnInitializationComplete() {
    engine::log::Info("first ad network: initialization complete");
    // Must be set before the next call, which returns without a request while the flag is false.
    hasInitAdmobAds = true;
    RequestAndLoadRewardAd();
    // The first interstitial is not requested at once: the sequence waits out the interval less
    // its lead, so 90 s at an interval of 120 s. The body belongs to Ads but runs as a sequence of
    // this provider.
    if (Ads* ads = Coordinator()) StartSequence(kWaitRequestSequence, ads->WaitRequestInterstitialAd());
}

// ---- Rewarded ----

void MyAdmobAds::RequestAndLoadRewardAd() {
    if (!hasInitAdmobAds) return;
    Ads* ads = Coordinator();
    const bool tiers = ads ? ads->usePriceLayer : true;
    std::string id;
    if (tiers) {
        ++requestRewardAdTime;
        // Attempts past the limit make no request. HandleRewardedLoaded and HandleRewardedClosed
        // set the counter back to 0, which lets the tiers start again from the High unit.
        if (requestRewardAdTime > kFullScreenAttempts) return;
        engine::log::Info("first ad network: requesting a rewarded ad (attempt {})", requestRewardAdTime);
        id = Tier(requestRewardAdTime, rewardedAdId_High, rewardedAdId_Mid, rewardedAdId_All);
    } else {
        id = rewardedAdId_All;
    }
    MobileAdsClient* client = Clients::MobileAds();
    if (!client) return;
    rewardedAd = client->CreateRewardedAd(id);
    if (rewardedAdId_High.empty() || !rewardedAd) return;

    rewardedAd->OnAdLoaded.Subscribe(RaiseOn(*this, &MyAdmobAds::OnAdLoadedEvent_RewardedAd));
    rewardedAd->OnAdFailedToLoad.Subscribe(RaiseOn<AdError>(*this, &MyAdmobAds::OnAdFailedToLoadEvent_RewardedAd));
    rewardedAd->OnAdOpening.Subscribe(RaiseOn(*this, &MyAdmobAds::OnAdOpeningEvent_RewardedAd));
    rewardedAd->OnAdFailedToShow.Subscribe(RaiseOn<AdError>(*this, &MyAdmobAds::OnAdFailedToShowEvent_Rewarded));
    rewardedAd->OnAdClosed.Subscribe(RaiseOn(*this, &MyAdmobAds::OnAdClosedEvent_RewardedAd));
    rewardedAd->OnUserEarnedReward.Subscribe(RaiseOn<Reward>(*this, &MyAdmobAds::OnUserEarnedRewardEvent));
    // Loading comes after the subscriptions so that no result can be raised before a listener is
    // attached.
    rewardedAd->LoadAd(CreateAdRequest());
}

// Does not check that the ad has loaded; Ads::ShowRewardAd asks HasRewardedAd() before calling it.
void MyAdmobAds::ShowRewardedAd() {
    if (!hasInitAdmobAds) return;
    if (rewardedAd) {
        rewardedAd->Show();
    } else {
        engine::log::Info("===Rewarded ad is not ready yet,rewardAd == null");
    }
}

void MyAdmobAds::HandleRewardedLoaded() {
    engine::log::Info("first ad network: rewarded ad loaded");
    hasRewardAdLoaded = true;
    requestRewardAdTime = 0;
}

void MyAdmobAds::HandleRewardedOpening() {
    // An ad is shown once, so it stops counting as available as soon as it opens, not when it
    // closes.
    hasRewardAdLoaded = false;
    MyEvents::LogAdImpressionEvent(true, MyEvents::AdSource::admob);
}

void MyAdmobAds::HandleRewardedFailedToLoad() {
    engine::log::Info("first ad network: rewarded ad failed to load");
    hasRewardAdLoaded = false;
    Ads* ads = Coordinator();
    const bool tiers = ads ? ads->usePriceLayer : true;
    // With tiers on, each failure moves to the next unit after a delay: High fails as attempt 1,
    // and the retry becomes attempt 2 on Mid. When the attempts are used up, or with tiers off,
    // the second network loads instead.
    if (tiers && requestRewardAdTime < kFullScreenAttempts) {
        Invoke(kRewardedRetry, [this] { RequestAndLoadRewardAd(); }, kRetrySeconds);
    } else if (MyUnityAds* second = SecondNetwork()) {
        second->LoadRewardAd();
    }
}

void MyAdmobAds::HandleRewardedFailedToShow() {
    hasRewardAdLoaded = false;
    // The successful load already set the counter to 0, so with tiers on this retry normally
    // starts at the High unit again.
    Invoke(kRewardedRetry, [this] { RequestAndLoadRewardAd(); }, kRetrySeconds);
}

void MyAdmobAds::HandleRewardedClosed() {
    if (Ads* ads = Coordinator()) ads->OnRewardVideoClosedEvent.Raise();
    hasRewardAdLoaded = false;
    // Reset before the request, so the replacement video starts at attempt 1 and is loading before
    // the player asks for another.
    requestRewardAdTime = 0;
    RequestAndLoadRewardAd();
}

void MyAdmobAds::HandleUserEarnedReward() {
    // Reaches Ads::OnRewardVideoCompleted among the listeners, which starts the interstitial
    // hold-off and lengthens the interval. The analytics event is logged even when there is no
    // coordinator.
    if (Ads* ads = Coordinator()) ads->OnRewardVideoCompletedEvent.Raise();
    engine::log::Info("first ad network: rewarded ad completed");
    MyEvents::LogRewardVideoCompleteEvent(MyEvents::AdSource::admob);
}

// ---- Interstitial ----

void MyAdmobAds::RequestInterstitialAd() {
    Ads* ads = Coordinator();
    const bool tiers = ads ? ads->usePriceLayer : true;
    std::string id;
    if (tiers) {
        ++requestInterstitialAdTime;
        if (requestInterstitialAdTime > kFullScreenAttempts) return;
        engine::log::Info("first ad network: requesting an interstitial (attempt {})", requestInterstitialAdTime);
        // An earlier ad is destroyed even if it was loaded and never shown. The loaded flag must
        // fall with it, otherwise ShowInterstitialAd would call Show on the new ad before that one
        // has loaded.
        if (interstitialAd) {
            interstitialAd->Destroy();
            interstitialAd.reset();
        }
        hasInterstitialAdLoaded = false;
        id = Tier(requestInterstitialAdTime, interstitialAdId_High, interstitialAdId_Mid, interstitialAdId_All);
    } else {
        id = interstitialAdId_All;
    }
    MobileAdsClient* client = Clients::MobileAds();
    if (!client) return;
    interstitialAd = client->CreateInterstitialAd(id);
    if (!interstitialAd) return;
    interstitialAd->OnAdLoaded.Subscribe(RaiseOn(*this, &MyAdmobAds::OnAdLoadedEvent_InterstitialAd));
    interstitialAd->OnAdFailedToLoad.Subscribe(RaiseOn<AdError>(*this, &MyAdmobAds::OnAdFailedToLoadEvent_InterstitialAd));
    interstitialAd->OnAdClosed.Subscribe(RaiseOn(*this, &MyAdmobAds::OnAdClosedEvent_InterstitialAd));
    interstitialAd->OnAdOpening.Subscribe(RaiseOn(*this, &MyAdmobAds::OnAdOpeningEvent_InterstitialAd));
    interstitialAd->LoadAd(CreateAdRequest());
}

void MyAdmobAds::ShowInterstitialAd() {
    // Both conditions matter: the flag says a load succeeded, and the pointer may be empty after a
    // request that created no ad.
    if (hasInterstitialAdLoaded && interstitialAd) interstitialAd->Show();
}

void MyAdmobAds::HandleInterstitialLoaded() {
    engine::log::Info("first ad network: interstitial loaded");
    requestInterstitialAdTime = 0;
    hasInterstitialAdLoaded = true;
}

void MyAdmobAds::HandleInterstitialFailedToLoad() {
    engine::log::Info("first ad network: interstitial failed to load");
    hasInterstitialAdLoaded = false;
    Ads* ads = Coordinator();
    const bool tiers = ads ? ads->usePriceLayer : true;
    // The same ladder as for rewarded videos, with its own counter, so failures of one format do
    // not use up attempts of the other.
    if (tiers && requestInterstitialAdTime < kFullScreenAttempts) {
        Invoke(kInterstitialRetry, [this] { RequestInterstitialAd(); }, kRetrySeconds);
    } else if (MyUnityAds* second = SecondNetwork()) {
        second->LoadInterstitialAd();
    }
}

void MyAdmobAds::HandleInterstitialOpening() { MyEvents::LogAdImpressionEvent(false, MyEvents::AdSource::admob); }

void MyAdmobAds::HandleInterstitialClosed() {
    engine::log::Info("first ad network: interstitial closed");
    requestInterstitialAdTime = 0;
    // The next request is timed from the close, while the show cap in Ads counts from the moment
    // of showing.
    if (Ads* ads = Coordinator()) StartSequence(kWaitRequestSequence, ads->WaitRequestInterstitialAd());
}

// ---- Banner ----

void MyAdmobAds::RequestBannerAd() {
    if (!hasInitAdmobAds || VideoRemovedAds()) return;
    ++requestBannerTime;
    // The counter is raised before the check, so attempts 1 to kBannerAttempts make a request and
    // the next one returns, leaving the current view in place.
    if (requestBannerTime > kBannerAttempts) return;
    if (bannerView) {
        bannerView->Destroy();
        bannerView.reset();
    }
    engine::log::Info("first ad network: requesting a banner (attempt {})", requestBannerTime);
    MobileAdsClient* client = Clients::MobileAds();
    if (!client) return;
    const int width = static_cast<int>(engine::ui::ScreenSize().x);
    // The height follows from the width: 1280 gives 64, while 1920 gives 96, which is clamped to
    // 90.
    const AdSize size = AdSize::AnchoredAdaptiveLandscape(width);
    bannerView = client->CreateBannerView(Tier(requestBannerTime, bannerAdId_High, bannerAdId_Mid, bannerAdId_All),
                                          size, AdPosition::Bottom);
    if (!bannerView) return;
    bannerView->OnBannerAdLoaded.Subscribe(RaiseOn(*this, &MyAdmobAds::OnAdLoadedEvent_Banner));
    bannerView->OnBannerAdLoadFailed.Subscribe(RaiseOn<AdError>(*this, &MyAdmobAds::OnAdFailedToLoadEvent_Banner));
    bannerView->OnAdOpening.Subscribe(RaiseOn(*this, &MyAdmobAds::OnAdOpeningEvent_Banner));
    bannerView->OnAdClosed.Subscribe(RaiseOn(*this, &MyAdmobAds::OnAdClosedEvent_Banner));
    bannerView->LoadAd(CreateAdRequest());
}

void MyAdmobAds::HandleBannerLoaded() {
    requestBannerTime = 0;
    Ads* ads = Coordinator();
    // A banner becomes visible by itself once loaded, so one that was hidden while still loading
    // has to be hidden again here.
    if (ads && !ads->bannerNeedShow && hasInitAdmobAds && bannerView) bannerView->Hide();
}

void MyAdmobAds::HandleBannerFailedToLoad() {
    // Retries at once, without the delay of the full-screen formats. When the last permitted
    // attempt fails, this call raises the counter past the limit and returns without a request,
    // which ends the chain.
    if (requestBannerTime <= kBannerAttempts) RequestBannerAd();
}

void MyAdmobAds::ShowBannerAd() {
    if (!hasInitAdmobAds) return;
    if (bannerView) {
        bannerView->Show();
    } else {
        // Nothing needs to call Show afterwards, because the requested banner appears when it
        // loads unless bannerNeedShow has become false by then.
        RequestBannerAd();
    }
}

void MyAdmobAds::HideBannerAd() {
    if (hasInitAdmobAds && bannerView) bannerView->Hide();
}

// Unlike hiding, this gives up the loaded banner, so a later ShowBannerAd has to request a new
// one. It does nothing when there is no view.
void MyAdmobAds::RemoveBannerAd() {
    if (bannerView) {
        bannerView->Destroy();
        bannerView.reset();
    }
}

// ---- Requests and the inspector ----

AdRequest MyAdmobAds::CreateAdRequest() const {
    AdRequest request;
    request.keywords.push_back("game");
    return request;
}

void MyAdmobAds::OpenAdInspector() {
    MobileAdsClient* client = Clients::MobileAds();
    if (!client) return;
    client->OpenAdInspector([](const std::optional<AdError>& error) {
        // The error is copied into the posted task, because the reference belongs to the SDK's
        // callback and may be gone when the main thread runs it. An empty error means the
        // inspector opened and closed normally, and nothing is logged.
        MainThreadDispatcher::PostToMain([error] {
            if (error) engine::log::Info("Ad Inspector failed to open, error: {}", error->message);
        });
    });
}

}  // namespace OrloSDK
