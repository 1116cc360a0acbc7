/*
 * Moves a rectangle's anchors in from the notch side. Start caches the rectangle and the
 * orientation, Update polls for a change, and both go through Refit, which applies what Fit
 * computes. HasNotch returns false here, so Refit returns before touching the rectangle.
 */
#include "sdk/privacy/NotchPanel.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"
#include "sdk/common/MyTools.h"

namespace OrloSDK {

ORLO_DEFINE_COMPONENT(NotchPanel)

NotchPanel::Anchors NotchPanel::Fit(ScreenOrientation orientation, engine::Vec2 screen) {
    Anchors a;
    const bool portrait = orientation == ScreenOrientation::Portrait || orientation == ScreenOrientation::PortraitUpsideDown;
    // The notch sits at an end of the device's long axis: height when upright, width when on its
    // side.
    const float n = portrait ? screen.y : screen.x;
    // A screen without size keeps the full anchors and avoids a division by zero.
    if (n <= 0.0f) return a;
    // Anchors are fractions of the parent: 44 of 2200 pixels is 0.02 before rounding.
    const float r = MyTools::Round(kNotchPixels / n);
    switch (orientation) {
        case ScreenOrientation::Portrait: a.max = {1.0f, 1.0f - r}; break;
        case ScreenOrientation::LandscapeLeft: a.min = {r, 0.0f}; break;
        case ScreenOrientation::LandscapeRight: a.max = {1.0f - r, 1.0f}; break;
        case ScreenOrientation::PortraitUpsideDown: break;
    }
    return a;
}

ScreenOrientation NotchPanel::CurrentOrientation() {
    const engine::Vec2 s = engine::ui::ScreenSize();
    // A square screen counts as landscape.
    return s.y > s.x ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

bool NotchPanel::HasNotch() { return false; }

void NotchPanel::Start() {
    rectTransform = gameObject().GetComponent<engine::ui::RectTransform>();
    curOrientation = CurrentOrientation();
    Refit();
}

void NotchPanel::Update() {
    const ScreenOrientation now = CurrentOrientation();
    if (now == curOrientation) return;
    curOrientation = now;
    Refit();
}

void NotchPanel::Refit() {
    engine::ui::RectTransform* r = rectTransform.Get();
    if (!r || !HasNotch()) return;
    const Anchors a = Fit(curOrientation, engine::ui::ScreenSize());
    r->SetAnchors(a.min, a.max);
    r->SetOffsetMin({0.0f, 0.0f});
    r->SetOffsetMax({0.0f, 0.0f});
}

}  // namespace OrloSDK
