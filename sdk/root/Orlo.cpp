/*
 * Sets up the services root: Awake claims the process-wide instance, sets the frame rate and, in
 * the China variant, holds the game at time scale 0 behind the privacy panel. The accessors find
 * the sibling services on demand.
 */
#include "sdk/root/Orlo.h"

#include "engine/core/Assert.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Stores.h"
#include "sdk/ads/Ads.h"
#include "sdk/common/MyTools.h"
#include "sdk/houseads/MyAds.h"
#include "sdk/language/MyLanguage.h"
#include "sdk/privacy/MyPrivacy.h"
#include "sdk/removeads/MyRemoveAds.h"
#include "sdk/shake/MyShake.h"
#include "sdk/social/MyReview.h"
#include "sdk/tips/MyTips.h"

namespace OrloSDK {

ORLO_DEFINE_COMPONENT(Orlo)

namespace {
constexpr int kTargetFrameRate = 60;
}  // namespace

// Service returns the cached component or looks it up again on the root's object. The result is
// null when the object lacks that component.
Ads* Orlo::ads() { return Service(ads_); }
MyAds* Orlo::myAds() { return Service(myAds_); }
MyPrivacy* Orlo::myPrivacy() { return Service(myPrivacy_); }
MyRemoveAds* Orlo::myRemoveAds() { return Service(myRemoveAds_); }
MyReview* Orlo::myReview() { return Service(myReview_); }
MyShake* Orlo::myShake() { return Service(myShake_); }
MyTips* Orlo::myTips() { return Service(myTips_); }
MyLanguage* Orlo::myLanguage() { return Service(myLanguage_); }

bool Orlo::IsChinaVersion() {
    const Orlo* root = Instance();
    const Channel channel = root ? root->curChannel : BuildConfig::Current().channel;
    return channel != Channel::GooglePlay && channel != Channel::WDiOS;
}

bool Orlo::IsInternetConnected() { return MyTools::CheckForInternetConnection(); }

void Orlo::Awake() {
    if (!instance_.Get()) {
        // Set before the IsChinaVersion call below, which then reads the channel from this root.
        instance_ = this;
        engine::DontDestroyOnLoad(gameObject());
    } else {
        engine::Destroy(&gameObject());
    }

    engine::Time::SetTargetFrameRate(kTargetFrameRate);

    // A preference that was never stored reads as 0, so a first run opens the panel.
    if (IsChinaVersion() && engine::platform::Stores::Prefs().GetInt(MyPrivacy::SHOW_PRIVACY, 0) == 0) {
        MyPrivacy* privacy = myPrivacy();
        if (!QX_ASSERT(privacy, "the services root needs a MyPrivacy beside it for the privacy gate")) {
            engine::Time::SetTimeScale(1.0f);  // no panel to accept: never freeze the game
            return;
        }
        privacy->ShowPrivacyUI();
        // Time stands still from here, so whatever accepts the panel has to restore the scale.
        engine::Time::SetTimeScale(0.0f);
    } else {
        engine::Time::SetTimeScale(1.0f);
    }
}

void Orlo::OnDisable() { engine::log::Debug("disable orlo"); }

}  // namespace OrloSDK
