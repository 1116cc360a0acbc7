#include "sdk/houseads/MyAds.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"

namespace OrloSDK {

ORLO_DEFINE_COMPONENT(MyAds)

void MyAds::DownloadIconAdConfigTxt() {
    if (iconAdConfigURL.empty()) return;
    engine::log::Info("house icon ads are switched on ({}), but this build does not show house ads yet", iconAdConfigURL);
}

void MyAds::DownloadVideoAdConfigTxt() {
    if (videoAdConfigURL.empty()) return;
    engine::log::Info("house video ads are switched on ({}), but this build does not show house ads yet", videoAdConfigURL);
}

}  // namespace OrloSDK
