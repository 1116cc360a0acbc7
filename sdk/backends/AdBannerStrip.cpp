/*
 * Builds the banner as a canvas of its own with one button, and keeps its shown state in the root
 * object's active flag, so SetVisible and visible need no field for it.
 */
#include "sdk/backends/AdBannerStrip.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "sdk/backends/OverlayWidgets.h"

#include <algorithm>

namespace OrloSDK {

ORLO_DEFINE_COMPONENT(AdBannerStrip)

AdBannerStrip& AdBannerStrip::Create(const std::string& unitId, int height, std::function<void()> onTapped) {
    using engine::Vec2;
    engine::ui::RectTransform& root = overlay::MakeRootCanvas(kObjectName, kSortingOrder);
    AdBannerStrip& strip = root.gameObject().AddComponent<AdBannerStrip>();
    strip.unitId_ = unitId;
    strip.onTapped_ = std::move(onTapped);

    // A height of 0 or below becomes 1, so the strip keeps a positive size.
    auto& bar = overlay::MakeRect(root.transform(), "Strip", Vec2(0.0f, 0.0f), Vec2(1.0f, 0.0f), Vec2(0.5f, 0.0f),
                                  Vec2(0.0f), Vec2(0.0f, static_cast<float>(std::max(height, 1))));
    engine::ui::Button& button =
        overlay::MakeButton(bar, engine::Color(0.95f, 0.8f, 0.2f, 1.0f), "Test banner: " + unitId, 20);
    // The handler keeps a Ref instead of a plain reference, so each tap can test that the strip is
    // still there before it looks at onTapped_.
    engine::Ref<AdBannerStrip> self(&strip);
    button.onClick.Subscribe([self] {
        if (AdBannerStrip* s = self.Get(); s && s->onTapped_) s->onTapped_();
    });
    root.gameObject().SetActive(false);
    return strip;
}

void AdBannerStrip::SetVisible(bool visible) {
    if (gameObject().activeSelf() != visible) gameObject().SetActive(visible);
}

bool AdBannerStrip::visible() const { return gameObject().activeSelf(); }

}  // namespace OrloSDK
