/*
 * Hands the component classes of the SDK layer to the engine's installer in a single call. The
 * classes travel as template arguments, so this code passes types and no objects, and keeps no
 * state of its own. The backends and the frame hook are not set up here; the Services constructor
 * does that separately.
 */
#include "sdk/SdkInstall.h"

#include "sdk/ads/Ads.h"
#include "sdk/ads/MyAdmobAds.h"
#include "sdk/ads/MyUnityAds.h"
#include "sdk/audio/MySound.h"
#include "sdk/backends/AdBannerStrip.h"
#include "sdk/backends/AdInspectorOverlay.h"
#include "sdk/backends/AdOverlay.h"
#include "sdk/common/MyPool.h"
#include "sdk/houseads/MyAds.h"
#include "sdk/language/MyLanguage.h"
#include "sdk/loading/MyLoading.h"
#include "sdk/privacy/MyPrivacy.h"
#include "sdk/privacy/PrivacyCN.h"
#include "sdk/remoteconfig/MyFirebase.h"
#include "sdk/removeads/MyRemoveAds.h"
#include "sdk/root/ChinaVersionShow.h"
#include "sdk/root/MoreGamesIDValue.h"
#include "sdk/root/Orlo.h"
#include "sdk/root/WorldVersionShow.h"
#include "sdk/houseads/MyIconAD.h"
#include "sdk/houseads/MyVideoAD.h"
#include "sdk/privacy/NotchPanel.h"
#include "sdk/privacy/PrivacyEN.h"
#include "sdk/privacy/TextHyperlink.h"
#include "sdk/removeads/RemoveAdsUI.h"
#include "sdk/shake/MyShake.h"
#include "sdk/social/MyReview.h"
#include "sdk/social/MySocial.h"
#include "sdk/social/Share.h"
#include "sdk/tips/MyTips.h"

namespace OrloSDK {

// The set of classes is fixed at compile time: an entry whose header is not included above fails
// to build, but a class left out of the list gives no error here. The installer is borrowed by
// reference and not kept after the call.
void Install(engine::LayerInstall& in) {
    // Every component class of the layer, by folder. A new component goes in this list.
    in.Components<
        Ads,
        MyAdmobAds,
        MyUnityAds,
        MySound,
        AdBannerStrip,
        AdInspectorOverlay,
        AdOverlay,
        MyPool,
        MyAds,
        MyLanguage,
        MyLoading,
        MyPrivacy,
        PrivacyCN,
        MyFirebase,
        MyRemoveAds,
        ChinaVersionShow,
        MoreGamesIDValue,
        Orlo,
        WorldVersionShow,
        MyIconAD,
        MyVideoAD,
        NotchPanel,
        PrivacyEN,
        TextHyperlink,
        RemoveAdsUI,
        MyShake,
        MyReview,
        MySocial,
        Share,
        MyTips>();
}

}  // namespace OrloSDK
