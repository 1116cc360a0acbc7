#pragma once
// The floating move stick as the HUD draws it: a ring with a knob. While no finger holds the
// stick they rest faintly at their place on the left, so that a player sees where to put a
// thumb; a finger that lands in the move area brings them under it at full strength, and the
// knob follows the finger up to the stick's full deflection. Put it on a widget anchored at the
// lower-left corner of a full-screen parent; its images (its own and the knob's) only show, they
// take no taps.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine::ui {
class Graphic;
class RectTransform;
}  // namespace engine::ui

namespace framework {

class MobileInput;

class MoveStickView final : public engine::Component {
    ORLO_COMPONENT(MoveStickView)
public:
    /// The controls whose stick is drawn; empty: those of the object tagged "Player".
    engine::Ref<MobileInput> input;
    /// The knob, a child widget centred on the ring.
    engine::Ref<engine::ui::RectTransform> knob;
    /// Opacity while no finger holds the stick. [Limit: 0-1]
    float restAlpha = 0.35f;
    /// Opacity while a finger holds it. [Limit: 0-1]
    float activeAlpha = 0.9f;

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"input", &MoveStickView::input},
        engine::Field{"knob", &MoveStickView::knob},
        engine::Field{"restAlpha", &MoveStickView::restAlpha, engine::Min{0.0f}, engine::Max{1.0f}},
        engine::Field{"activeAlpha", &MoveStickView::activeAlpha, engine::Min{0.0f}, engine::Max{1.0f}},
    };

    /// Moves the resting place (anchored position from the lower-left corner, canvas units);
    /// the HUD calls it when the player's layout puts the move zone elsewhere.
    void SetRestPosition(engine::Vec2 anchoredPosition);

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Rest();
    void SetAlpha(float alpha);

    engine::Vec2 restPosition_{0.0f};                   // anchored position of the resting place
    std::vector<engine::Ref<engine::ui::Graphic>> graphics_;
    std::vector<float> baseAlphas_;                     // each graphic's own opacity, scaled
    bool active_ = false;
};

}  // namespace framework
