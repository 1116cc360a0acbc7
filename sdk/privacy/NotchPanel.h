#pragma once
// Keeps a full-screen interface rectangle out of a screen notch: on a device with one, the
// rectangle's edge on the notch side moves in by 44 pixels' share of the screen, and again
// whenever the orientation changes. Desktop screens report no notch, so nothing moves there.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace OrloSDK {

/// How the screen is held; the landscape kinds say on which side the device's top is.
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

class NotchPanel final : public engine::Component {
    ORLO_COMPONENT(NotchPanel)
public:
    /// Pixels a notch takes from its edge.
    static constexpr float kNotchPixels = 44.0f;

    engine::Ref<engine::ui::RectTransform> rectTransform;
    ScreenOrientation curOrientation = ScreenOrientation::LandscapeLeft;

    void Start() override;
    void Update() override;

    /// The anchors of a full rectangle fitted to a notch: nothing changes upside down.
    struct Anchors {
        engine::Vec2 min{0.0f, 0.0f};
        engine::Vec2 max{1.0f, 1.0f};
    };
    static Anchors Fit(ScreenOrientation orientation, engine::Vec2 screenPixels);
    /// The orientation of the screen now (a desktop window: landscape unless taller than wide).
    static ScreenOrientation CurrentOrientation();
    /// True when the device reports a notch (never on the desktop).
    static bool HasNotch();

private:
    void Refit();
};

}  // namespace OrloSDK
