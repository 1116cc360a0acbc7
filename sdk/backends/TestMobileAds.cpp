/*
 * Simulates an ad client on top of a test network that is held only weakly, so calls made after it
 * is gone do nothing. A load goes through the network's StartLoad, and its result changes the ad's
 * state before the event is raised. A full-screen show passes callbacks to an overlay, and these
 * come back through Deliver. Interstitial and rewarded ads share a template that allows one
 * successful load and one show, while a banner may load again and keeps its strip. Ads must be
 * owned by a shared_ptr, as the factory methods arrange, because loading and showing call
 * shared_from_this.
 */
#include "sdk/backends/TestMobileAds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "sdk/backends/AdBannerStrip.h"
#include "sdk/backends/AdInspectorOverlay.h"

namespace OrloSDK {

namespace {

using Network = TestAdNetwork::Network;
using UnitState = TestAdNetwork::UnitState;

// Error codes as the first network reports them.
constexpr int kInternalError = 0;
constexpr int kInvalidRequest = 1;
constexpr int kNoFill = 3;

// Expects a failed result. No fill is tested first, so it wins over any error text. Otherwise the
// start of the text picks the code: rfind from position 0 matches only a prefix and is
// case-sensitive, so "invalid unit" gives 1 while "unit invalid" gives 0.
AdError LoadError(const TestAdNetwork::LoadResult& r) {
    if (r.noFill) return AdError{kNoFill, "No fill."};
    return AdError{r.error.rfind("invalid", 0) == 0 ? kInvalidRequest : kInternalError, r.error};
}

// What the interstitial and the rewarded ad share: loading once, showing once.
template <typename Base>
class FullScreenAd : public Base, public std::enable_shared_from_this<FullScreenAd<Base>> {
public:
    FullScreenAd(std::weak_ptr<TestAdNetwork> network, std::string unitId, TestAdFormat format)
        : network_(std::move(network)), unitId_(std::move(unitId)), format_(format) {}

    const std::string& adUnitId() const override { return unitId_; }
    bool IsLoaded() const override { return loaded_ && !destroyed_; }
    // Only sets flags: a load still under way finds destroyed_ and raises nothing. An overlay
    // already on screen stays, and its reward and close are still raised.
    void Destroy() override {
        destroyed_ = true;
        loaded_ = false;
    }

    void LoadAd(const AdRequest&) override {
        auto network = network_.lock();
        if (!network || destroyed_) return;
        // A failed load leaves all three flags false, so the same object may try again; after a
        // success or a show it may not.
        if (loading_ || loaded_ || used_) {
            engine::log::Warn("test ad network: the {} ad {} was loaded already; make a new one", ToString(format_), unitId_);
            return;
        }
        loading_ = true;
        std::weak_ptr<FullScreenAd> weak = this->shared_from_this();
        network->StartLoad(Network::First, format_, unitId_, [weak](const TestAdNetwork::LoadResult& result) {
            auto self = weak.lock();
            if (!self || self->destroyed_) return;
            // Cleared before either event is raised, so a listener may call LoadAd again from the
            // failure event.
            self->loading_ = false;
            if (result.loaded) {
                // Set before the event, so a listener that calls Show from OnAdLoaded finds the ad
                // ready.
                self->loaded_ = true;
                self->OnAdLoaded.Raise();
            } else {
                self->OnAdFailedToLoad.Raise(LoadError(result));
            }
        });
    }

    void Show() override {
        auto network = network_.lock();
        if (!network) return;
        std::weak_ptr<FullScreenAd> weak = this->shared_from_this();
        // Failures are delivered rather than raised inside Show, and the ad is held weakly: if the
        // app drops it first, the event is lost.
        auto failShow = [network, weak](std::string why) {
            network->Deliver([weak, why] {
                if (auto self = weak.lock()) self->OnAdFailedToShow.Raise(AdError{kInternalError, why});
            });
        };
        if (destroyed_ || !loaded_) {
            failShow("the ad is not ready to be shown");
            return;
        }
        // A configured failure uses the ad up just as a real show does, so another try needs a new
        // object.
        if (network->SettingsFor(format_, unitId_).failShow) {
            network->Note(Network::First, format_, unitId_, UnitState::FailedToShow);
            loaded_ = false;
            used_ = true;
            failShow("the ad failed to show");
            return;
        }
        // The overlay holds the network weakly: an ad left on screen must not keep it alive.
        // It holds the ad itself, as a real SDK holds the ad it presents: the app may drop its
        // handle meanwhile (a new request replaces it) and still hears the reward and the close.
        const std::shared_ptr<FullScreenAd> self = this->shared_from_this();
        AdOverlay::Callbacks callbacks;
        // Only a rewarded ad gets onEnded. The branch is settled at compile time, so a Base
        // without OnUserEarnedReward still builds.
        if constexpr (std::is_same_v<Base, RewardedAd>) {
            callbacks.onEnded = [wn = network_, self] {
                if (auto n = wn.lock()) n->Deliver([self] { self->OnUserEarnedReward.Raise(Reward{"reward", 1.0}); });
            };
        }
        // The flag is ignored: the close is reported the same way whether or not the ad ran to its
        // end.
        callbacks.onClosed = [wn = network_, self](bool) {
            if (auto n = wn.lock()) n->Deliver([self] { self->OnAdClosed.Raise(); });
        };
        // A refusal leaves loaded_ set, so the ad can be shown once the other one is gone.
        if (!network->ShowFullScreen(Network::First, format_, unitId_, std::move(callbacks))) {
            failShow("another ad is on screen");
            return;
        }
        loaded_ = false;
        used_ = true;
        network->Deliver([self] { self->OnAdOpening.Raise(); });
    }

private:
    std::weak_ptr<TestAdNetwork> network_;
    std::string unitId_;
    TestAdFormat format_;
    bool loading_ = false;
    bool loaded_ = false;
    // Set by a show or a configured show failure and never reset; it is what blocks a second load
    // after loaded_ has gone back to false.
    bool used_ = false;
    bool destroyed_ = false;
};

class TestBannerView final : public BannerView, public std::enable_shared_from_this<TestBannerView> {
public:
    TestBannerView(std::weak_ptr<TestAdNetwork> network, std::string unitId, AdSize size)
        : network_(std::move(network)), unitId_(std::move(unitId)), size_(size) {}
    // Dropping the last handle takes the strip off the screen, just as Destroy does.
    ~TestBannerView() override { RemoveStrip(); }

    const std::string& adUnitId() const override { return unitId_; }

    // There is no guard against repeated loads: each one reports its own result, and a failed one
    // leaves an earlier strip in place.
    void LoadAd(const AdRequest&) override {
        auto network = network_.lock();
        if (!network || destroyed_) return;
        std::weak_ptr<TestBannerView> weak = shared_from_this();
        network->StartLoad(Network::First, TestAdFormat::Banner, unitId_, [weak](const TestAdNetwork::LoadResult& r) {
            auto self = weak.lock();
            if (!self || self->destroyed_) return;
            if (!r.loaded) {
                self->OnBannerAdLoadFailed.Raise(LoadError(r));
                return;
            }
            self->MakeStrip();
            self->OnBannerAdLoaded.Raise();
        });
    }

    // Before the first successful load there is no strip, so only the wish is stored; MakeStrip
    // applies it later.
    void Show() override {
        visible_ = true;
        if (AdBannerStrip* s = strip_.Get()) s->SetVisible(true);
    }
    void Hide() override {
        visible_ = false;
        if (AdBannerStrip* s = strip_.Get()) s->SetVisible(false);
    }
    void Destroy() override {
        destroyed_ = true;
        RemoveStrip();
    }

private:
    void MakeStrip() {
        // A repeated load keeps the existing strip and its visibility.
        if (strip_.Get()) return;
        std::weak_ptr<TestBannerView> weak = shared_from_this();
        std::weak_ptr<TestAdNetwork> network = network_;
        AdBannerStrip& strip = AdBannerStrip::Create(unitId_, size_.height, [weak, network] {
            auto n = network.lock();
            if (!n) return;
            // One call from the strip hands over both events, opening first and then closing.
            n->Deliver([weak] {
                if (auto self = weak.lock()) self->OnAdOpening.Raise();
            });
            n->Deliver([weak] {
                if (auto self = weak.lock()) self->OnAdClosed.Raise();
            });
        });
        strip.SetVisible(visible_);
        strip_ = &strip;
    }

    // May run twice, as when Destroy is followed by the destructor: the reference is cleared, so
    // the second run finds nothing.
    void RemoveStrip() {
        if (AdBannerStrip* s = strip_.Get()) engine::Destroy(&s->gameObject());
        strip_ = nullptr;
    }

    std::weak_ptr<TestAdNetwork> network_;
    std::string unitId_;
    AdSize size_;
    bool visible_ = true;  // a loaded banner shows unless it was hidden
    bool destroyed_ = false;
    engine::Ref<AdBannerStrip> strip_;
};

}  // namespace

// Runs once per client; a later call returns silently and its onComplete is never called.
void TestMobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    auto network = network_.lock();
    if (!network || initStarted_) return;
    initStarted_ = true;
    const float seconds = network->config().firstNetwork.initSeconds;
    if (seconds < 0.0f) {
        engine::log::Info("test ad network: the first network will not finish initializing (as configured)");
        return;
    }
    network->After(seconds, [this, onComplete = std::move(onComplete)] {
        // Set before the callback is handed to the worker, so a callback that asks initialized()
        // gets true.
        initialized_ = true;
        if (auto n = network_.lock()) {
            n->OnWorker([onComplete] {
                if (onComplete) onComplete(InitializationStatus{true});
            });
        }
    });
}

// The position is not used, and of the size only the height reaches the strip.
std::shared_ptr<BannerView> TestMobileAds::CreateBannerView(const std::string& adUnitId, AdSize size, AdPosition) {
    return std::make_shared<TestBannerView>(network_, adUnitId, size);
}

std::shared_ptr<InterstitialAd> TestMobileAds::CreateInterstitialAd(const std::string& adUnitId) {
    return std::make_shared<FullScreenAd<InterstitialAd>>(network_, adUnitId, TestAdFormat::Interstitial);
}

std::shared_ptr<RewardedAd> TestMobileAds::CreateRewardedAd(const std::string& adUnitId) {
    return std::make_shared<FullScreenAd<RewardedAd>>(network_, adUnitId, TestAdFormat::Rewarded);
}

// The callback gets an error when the inspector does not open and an empty optional when it is
// closed normally.
void TestMobileAds::OpenAdInspector(std::function<void(const std::optional<AdError>&)> onClosed) {
    auto network = network_.lock();
    if (!network) return;
    const std::string& error = network->config().firstNetwork.inspectorError;
    if (!error.empty() || inspectorOpen_) {
        // A configured message wins over the "already open" text. The error is copied into e, so
        // the worker job does not depend on the configuration.
        const AdError e{kInternalError, error.empty() ? "the inspector is already open" : error};
        network->OnWorker([onClosed, e] {
            if (onClosed) onClosed(e);
        });
        return;
    }
    inspectorOpen_ = true;
    std::weak_ptr<TestAdNetwork> weak = network;
    AdInspectorOverlay::Create([weak] { return weak.lock() ? weak.lock()->InspectorLines() : std::vector<std::string>(); },
                               [this, weak, onClosed] {
                                   auto n = weak.lock();
                                   if (!n) return;
                                   // Cleared before the callback is queued, so the app may open
                                   // the inspector again from there.
                                   inspectorOpen_ = false;
                                   n->OnWorker([onClosed] {
                                       if (onClosed) onClosed(std::nullopt);
                                   });
                               });
}

}  // namespace OrloSDK
