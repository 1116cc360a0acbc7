#include "sdk/ads/MobileAdsClient.h"

#include <algorithm>

namespace OrloSDK {

AdSize AdSize::AnchoredAdaptiveLandscape(int width) {
    // Landscape phones get a short strip: about a twentieth of the width, between 32 and 90.
    AdSize size;
    size.width = std::max(width, 1);
    size.height = std::clamp(size.width / 20, 32, 90);
    size.adaptive = true;
    return size;
}

}  // namespace OrloSDK
