#pragma once
// Turns the gradient on its object: 5 degrees every 0.01 s of game time while the component is
// enabled, from -180 round to 180 and over again, starting afresh each time the object is
// switched on (from the angle it had).

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine::ui {
class UIGradient;
}

namespace game {

class GradientAni final : public engine::Component {
    ORLO_COMPONENT(GradientAni)
public:
    /// Degrees added at each step, and seconds of game time between steps.
    static constexpr float kStepDegrees = 5.0f;
    static constexpr float kStepSeconds = 0.01f;

    engine::Ref<engine::ui::UIGradient> uIGradient;  ///< The gradient on the same object.

    /// The next angle after `degrees`: 5 more, back to -180 once it reaches 180.
    static float NextAngle(float degrees);

    void Awake() override;
    void OnEnable() override;

private:
    engine::Sequence Turn();
};

}  // namespace game
