#pragma once
// Lays the battle controls out as the player's HUD settings say: each control (fire, reload,
// jump, crouch, next weapon, zoom, grenade) at its place in the touch layout, grown by the UI
// scale; the zoomed fire button on the fire button's place and the ammunition count beside
// it; the move stick's touch zone handed to the player's controls and the stick's ring resting
// in it. It follows changes of the settings and of the window's shape at the next frame.
// It sits on the battle UI's root.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/state/TouchLayout.h"

namespace engine {
class GameObject;
namespace ui {
class RectTransform;
}  // namespace ui
}  // namespace engine
namespace framework {
class MobileInput;
class MoveStickView;
}  // namespace framework

namespace game {

class HudLayout final : public engine::Component {
    ORLO_COMPONENT(HudLayout)
public:
    engine::Ref<engine::GameObject> controls;               ///< Parent of the control widgets, named as the layout names them.
    engine::Ref<framework::MoveStickView> moveStick;        ///< The stick's ring.
    engine::Ref<engine::ui::RectTransform> ammoPanel;       ///< Loaded / reserve count, kept beside fire.
    engine::Ref<engine::ui::RectTransform> zoomFireBtn;     ///< Fire while zoomed, on fire's place.
    engine::Ref<engine::ui::RectTransform> zoomSlider;      ///< The scope's zoom, on the side away from fire.
    engine::Ref<engine::ui::RectTransform> videoOffer;      ///< The ammunition-by-video offer, beside the count.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"controls", &HudLayout::controls},
        engine::Field{"moveStick", &HudLayout::moveStick},
        engine::Field{"ammoPanel", &HudLayout::ammoPanel},
        engine::Field{"zoomFireBtn", &HudLayout::zoomFireBtn},
        engine::Field{"zoomSlider", &HudLayout::zoomSlider},
        engine::Field{"videoOffer", &HudLayout::videoOffer},
    };

    /// Lays the controls out for `layout` at `uiScale` percent now. LateUpdate does it with the
    /// saved settings whenever they or the canvas changed.
    void Apply(const TouchLayout& layout, int uiScale);
    /// The control's widget, or null.
    engine::ui::RectTransform* Widget(HudControl control) const;
    /// The canvas size in design units (the 960 x 640 design when there is no canvas yet).
    engine::Vec2 CanvasSize() const;

    void Start() override;
    void LateUpdate() override;

private:
    void PlaceMoveZone(const engine::ui::Rect& zone, float scale);
    void PlaceAmmo(const engine::ui::Rect& fire, float scale, engine::Vec2 canvas);
    void PlaceVideoOffer(const engine::ui::Rect& ammo, const engine::ui::Rect& fire, float scale, engine::Vec2 canvas);
    void PlaceZoomSlider(const engine::ui::Rect& fire, engine::Vec2 canvas);

    TouchLayout applied_;
    int appliedScale_ = 0;
    engine::Vec2 appliedCanvas_{0.0f};
    engine::Ref<framework::MobileInput> input_;
    float baseStickRadius_ = 0.0f;   // the player's stick reach at 100 %, design px
    engine::Vec2 ammoSize_{0.0f};     // the count's own size at 100 %
    engine::Vec2 zoomSliderAt_{0.0f}; // the zoom slider's own offset from its edge
    engine::Vec2 videoOfferSize_{0.0f};  // the offer's own size at 100 %
    bool zoomSliderRead_ = false;
};

}  // namespace game
