#pragma once
// The test ad network's banner: a strip across the bottom of the screen showing the unit it
// came from. Visible while its banner is loaded and shown; a tap on it counts as opening the
// advertiser's page. Widget path: "AdBanner".

#include "engine/core/Component.h"

#include <functional>
#include <string>

namespace OrloSDK {

class AdBannerStrip final : public engine::Component {
    ORLO_COMPONENT(AdBannerStrip)
public:
    static constexpr const char* kObjectName = "AdBanner";
    /// Canvas order: above the game's screens, below full-screen ads.
    static constexpr int kSortingOrder = 29000;

    /// Builds the strip (inactive until shown); `height` in design units. [Limit: > 0]
    static AdBannerStrip& Create(const std::string& unitId, int height, std::function<void()> onTapped);

    const std::string& unitId() const { return unitId_; }
    /// Shows or hides the strip.
    void SetVisible(bool visible);
    bool visible() const;

private:
    std::string unitId_;
    std::function<void()> onTapped_;
};

}  // namespace OrloSDK
