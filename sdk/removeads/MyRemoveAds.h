#pragma once
// Ad removal earned by watching a video. What the ad services read of it: whether ads are
// removed by video right now, the stored flag "VideoRemovedAds" of the sealed store. The
// removal itself (its panel, levels and timing by network time) comes with its own service.

#include "engine/core/Component.h"

namespace OrloSDK {

class MyRemoveAds final : public engine::Component {
    ORLO_COMPONENT(MyRemoveAds)
public:
    /// True while ads are removed by video (the sealed store's "VideoRemovedAds").
    bool HasVideoRemovedAds() const;
};

}  // namespace OrloSDK
