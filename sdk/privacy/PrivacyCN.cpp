#include "sdk/privacy/PrivacyCN.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Stores.h"
#include "sdk/ads/Ads.h"
#include "sdk/root/Orlo.h"

namespace OrloSDK {

ORLO_DEFINE_COMPONENT(PrivacyCN)

namespace {
constexpr const char* kShowPrivacyKey = "showPrivacy";
}

void PrivacyCN::Awake() {
    if (engine::ui::Button* b = acceptBtn.Get()) {
        acceptSub_ = b->onClick.Subscribe([this] { OnAccept(); });
    } else {
        engine::log::Warn("{}: the privacy panel has no accept button", gameObject().name());
    }
}

void PrivacyCN::OnEnable() {
    if (Orlo* root = Orlo::Instance()) {
        if (Ads* ads = root->ads()) ads->HideBannerAd();
    }
}

void PrivacyCN::OnDestroy() {
    if (engine::ui::Button* b = acceptBtn.Get()) b->onClick.Unsubscribe(acceptSub_);
}

void PrivacyCN::OnAccept() {
    engine::Time::SetTimeScale(1.0f);
    engine::platform::Stores::Prefs().SetInt(kShowPrivacyKey, 1);
    if (Orlo* root = Orlo::Instance(); root && !root->isLoading) {
        if (Ads* ads = root->ads()) ads->ShowBannerAd();
    }
    engine::Destroy(&gameObject());
}

}  // namespace OrloSDK
