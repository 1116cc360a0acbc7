/*
 * Gates the game's ad requests and routes them to two network providers on the same game object,
 * trying the first network before the second. Interstitials pass a frequency cap: AdsDate1 marks
 * the last show, and a saved interval, lengthened by completed rewarded videos and shortened by
 * skipped ones, sets the wait after it. Permanent removal and removal by video are separate
 * checks, and either one blocks a show. InitServices starts the providers, but holds them back
 * until consent is given. Regaining focus after an hour or more away asks for new ads.
 */
#include "sdk/ads/Ads.h"

#include "engine/content/Templates.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Stores.h"
#include "sdk/ads/MyAdmobAds.h"
#include "sdk/ads/MyUnityAds.h"
#include "sdk/common/MyTools.h"
#include "sdk/privacy/MyPrivacy.h"
#include "sdk/remoteconfig/MyFirebase.h"
#include "sdk/removeads/MyRemoveAds.h"
#include "sdk/root/Host.h"
#include "sdk/root/Orlo.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace OrloSDK {

ORLO_DEFINE_COMPONENT(Ads)

namespace {

constexpr const char* kAdsRateKey = "adsRate";
constexpr const char* kLoseFocusTimeKey = "LoseFocusTime";
constexpr const char* kVideoNotReadyTemplate = "VideoNotReadyUI";
constexpr const char* kHoldOffSequence = "InterstitialHoldOff";
constexpr auto kRefreshAfterFocusLoss = std::chrono::hours(1);

template <typename T>
T* Sibling(const engine::Component& self, engine::Ref<T>& cache) {
    // A lookup that found nothing leaves the cache null, so the next call searches again and can
    // pick up a sibling added later.
    if (T* c = cache.Get()) return c;
    cache = self.gameObject().GetComponent<T>();
    return cache.Get();
}

}  // namespace

engine::platform::Clock::TimePoint LocalNow() {
    const auto& clock = engine::platform::CurrentClock();
    return clock.Now() + clock.UtcOffset();
}

MyAdmobAds* Ads::myAdmobAds() { return Sibling(*this, myAdmobAds_); }
MyUnityAds* Ads::myUnityAds() { return Sibling(*this, myUnityAds_); }
MyFirebase* Ads::myFirebase() { return Sibling(*this, myFirebase_); }

bool Ads::VideoRemovedAds() {
    Orlo* root = Orlo::Instance();
    MyRemoveAds* removal = root ? root->myRemoveAds() : gameObject().GetComponent<MyRemoveAds>();
    // A missing removal component counts as ads not being removed.
    return removal && removal->HasVideoRemovedAds();
}

void Ads::Start() {
    // Counting from the start makes the first interstitial wait a full interval too.
    AdsDate1 = LocalNow();
    completedSub_ = OnRewardVideoCompletedEvent.Subscribe([this] { OnRewardVideoCompleted(); });
}

void Ads::OnDestroy() { OnRewardVideoCompletedEvent.Unsubscribe(completedSub_); }

void Ads::InitServices() {
    if (hasInitServices) return;
    // Set before the consent check, so a second call while the sequence is still waiting cannot
    // start the services twice.
    hasInitServices = true;
    if (!MyPrivacy::HasConsent()) {
        // A China build starts no ad network, analytics or remote configuration before the
        // player agreed; a refusal quits with nothing sent.
        engine::log::Info("services wait for the player's consent");
        // The pointer is passed as a parameter because a coroutine copies its parameters into its
        // frame, whereas a capture would die with the temporary lambda at the end of this
        // statement.
        StartSequence("InitServicesAfterConsent", [](Ads* self) -> engine::Sequence {
            co_await engine::WaitUntil([] { return MyPrivacy::HasConsent(); });
            self->StartServices();
        }(this));
        return;
    }
    StartServices();
}

void Ads::StartServices() {
    if (MyAdmobAds* first = myAdmobAds()) first->InitializeAds();
    if (MyUnityAds* second = myUnityAds()) second->InitializeAds();
    if (MyFirebase* firebase = myFirebase()) firebase->InitFirebase();
}

void Ads::RequestNewAds() {
    // Permanent removal stops the interstitial request alone; the rewarded video is still asked
    // for.
    RequestInterstitialAd();
    if (MyAdmobAds* first = myAdmobAds()) first->RequestAndLoadRewardAd();
}

void Ads::RequestInterstitialAd() {
    if (Host::Current().HasAdsRemoved()) return;
    if (MyAdmobAds* first = myAdmobAds()) first->RequestInterstitialAd();
}

engine::Sequence Ads::WaitRequestInterstitialAd() {
    // At an interval of 120 s the request goes out after 90 s, leaving 30 s for loading; an
    // interval of 30 s or less skips the wait.
    const int wait = AdsRate() - kRequestLeadSeconds;
    if (wait > 0) co_await engine::Wait(static_cast<float>(wait));
    // Marked as owed first and cleared once the request is passed on, so the flag stays true if a
    // removal by video is in force when the wait ends.
    interstitialAdNeedRequest = true;
    if (!VideoRemovedAds()) {
        RequestInterstitialAd();
        interstitialAdNeedRequest = false;
    }
}

bool Ads::CanShowInterstitialAd() {
    if (VideoRemovedAds()) return false;
    if (Host::Current().HasAdsRemoved()) return false;
    if (!interstitialAdNeedShow) return false;
    MyAdmobAds* first = myAdmobAds();
    MyUnityAds* second = myUnityAds();
    const bool loaded = (first && first->HasInterstitialAd()) || (second && second->hasInterstitialAdLoaded);
    if (!loaded) return false;
    // Wall-clock time, not game time: at an interval of 120 s, 119.5 s since the last show is
    // refused and 120 s passes.
    const std::chrono::duration<double> elapsed = LocalNow() - AdsDate1;
    return elapsed.count() >= static_cast<double>(AdsRate());
}

int Ads::AdsRate() const {
    const int saved = engine::platform::Stores::Prefs().GetInt(kAdsRateKey, adsRateStart);
    // The saved interval came from earlier remote values: one outside the interval's limits
    // (a bad server's negative value) would turn the frequency cap off for good.
    if (engine::WithinFieldLimits(&Ads::adsRateStart, saved)) return saved;
    if (!warnedSavedRate_) {
        warnedSavedRate_ = true;
        engine::log::Warn("saved \"{}\" = {}: out of range ({}); {} used", kAdsRateKey, saved,
                          engine::FieldLimitText(&Ads::adsRateStart), adsRateStart);
    }
    return adsRateStart;
}

void Ads::SetAdsRate(int seconds) { engine::platform::Stores::Prefs().SetInt(kAdsRateKey, seconds); }

void Ads::ShowInterstitialAd() {
    if (!CanShowInterstitialAd()) return;
    MyAdmobAds* first = myAdmobAds();
    MyUnityAds* second = myUnityAds();
    if (first && first->HasInterstitialAd()) {
        first->ShowInterstitialAd();
    } else if (second && second->hasInterstitialAdLoaded) {
        second->ShowInterstitialAd();
    } else {
        return;
    }
    // The interval runs from the moment of showing, not from the close, and restarts when a
    // network was asked to show.
    AdsDate1 = LocalNow();
}

void Ads::ShowBannerAd() {
    if (VideoRemovedAds() || Host::Current().HasAdsRemoved()) return;
    bannerNeedShow = true;
    if (MyAdmobAds* first = myAdmobAds()) first->ShowBannerAd();
}

void Ads::HideBannerAd() {
    // Recorded even when no banner exists yet, so that one still loading is hidden by the
    // provider's HandleBannerLoaded when it arrives.
    bannerNeedShow = false;
    MyAdmobAds* first = myAdmobAds();
    if (first && first->hasInitAdmobAds && first->bannerView) first->HideBannerAd();
}

void Ads::RequestRewardAd() {
    if (MyAdmobAds* first = myAdmobAds()) first->RequestAndLoadRewardAd();
}

bool Ads::HasRewardAd() {
    MyAdmobAds* first = myAdmobAds();
    MyUnityAds* second = myUnityAds();
    return (first && first->HasRewardedAd()) || (second && second->hasRewardAdLoaded);
}

void Ads::ShowRewardAd() {
    MyAdmobAds* first = myAdmobAds();
    MyUnityAds* second = myUnityAds();
    if (first && first->HasRewardedAd()) {
        first->ShowRewardedAd();
    } else if (second && second->hasRewardAdLoaded) {
        second->ShowRewardAd();
    }
}

void Ads::ShowVideoNotReadyUI() {
    const engine::GameObject* notice = engine::Templates::Get(kVideoNotReadyTemplate);
    if (!notice) {
        engine::log::Warn("the notice template '{}' is missing", kVideoNotReadyTemplate);
        return;
    }
    engine::GameObject* made = engine::Instantiate(*notice, nullptr, nullptr, &transform(), nullptr);
    if (made) engine::Destroy(made, 1.0f);
}

void Ads::OnRewardVideoCompleted() {
    interstitialAdNeedShow = false;
    // A second video inside the hold-off starts the 30 s again rather than letting the first
    // video's timer end it early.
    StopSequence(kHoldOffSequence);
    StartSequence(kHoldOffSequence, MyTools::DelayToDo([this] { interstitialAdNeedShow = true; }, kRewardHoldOffSeconds));
    // In 64 bits: a remote interval near the 32-bit limit must not wrap round to a negative one.
    SetAdsRate(static_cast<int>(std::min<int64_t>(int64_t{AdsRate()} + completeRwdAdValue, adsRateMax)));
}

void Ads::OnRewardVideoSkipped() {
    // With the default settings 120 - 15 saves 105, while 70 - 15 = 55 is raised to 60.
    SetAdsRate(static_cast<int>(std::max<int64_t>(int64_t{AdsRate()} - skipRwdAdValue, adsRateMin)));
}

void Ads::OnApplicationFocus(bool hasFocus) {
    auto& save = engine::platform::Stores::Save();
    if (!hasFocus) {
        save.SaveDateTime(kLoseFocusTimeKey, LocalNow());
        return;
    }
    if (!save.KeyExists(kLoseFocusTimeKey)) return;
    const auto lost = save.LoadDateTime(kLoseFocusTimeKey);
    // Each loss of focus overwrites the saved time, so the latest one counts: 59 minutes away asks
    // for nothing, 60 minutes asks for both full-screen formats.
    if (LocalNow() - lost >= kRefreshAfterFocusLoss) RequestNewAds();
}

}  // namespace OrloSDK
