#include "sdk/removeads/MyRemoveAds.h"

#include "engine/core/ComponentType.h"
#include "engine/platform/Stores.h"

namespace OrloSDK {

ORLO_DEFINE_COMPONENT(MyRemoveAds)

namespace {
constexpr const char* kVideoRemovedAdsKey = "VideoRemovedAds";
}

bool MyRemoveAds::HasVideoRemovedAds() const {
    return engine::platform::Stores::Secure().GetBool(kVideoRemovedAdsKey, false);
}

}  // namespace OrloSDK
