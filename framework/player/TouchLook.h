#pragma once
// The touch-look control: turns the view from the look motion MobileInput reads (drags in the
// look area, mouse motion in window mode, already smoothed by its MouseLookSmoothWeight).
// RotationSensitivity says how many degrees one design pixel of motion turns: x for the
// heading (the body's yaw), y for the look angle (the camera's pitch). The game sets it
// through the sensitivity update: either directly, or by installing a provider that the
// control asks when it starts and whenever the update is called without a value. An aim
// assist the game installs may slow finger drags down (never mouse or controller look).

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

#include <functional>

namespace framework {

class FPCamera;
class MobileInput;
class PlayerEventHub;

class TouchLook final : public engine::Component {
    ORLO_COMPONENT(TouchLook)
public:
    /// Degrees turned per design pixel of look motion: x horizontal, y vertical. [Limit: 0-10 each]
    engine::Vec2 RotationSensitivity{0.13f, 0.13f};
    /// Looking up needs the finger or mouse to move down instead of up.
    bool invertVertical = false;

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"RotationSensitivity", &TouchLook::RotationSensitivity, engine::Min{0.0f}, engine::Max{10.0f}},
        engine::Field{"invertVertical", &TouchLook::invertVertical},
    };

    /// Where the sensitivity update gets its value when called without one (the game installs
    /// it: the saved look setting). Empty: that update keeps the current value.
    static void SetSensitivityProvider(std::function<engine::Vec2()> provider);
    /// Where finger drags get their speed factor (0-1; 1 leaves them as they are), asked each
    /// frame a finger turns the view. Empty: no assist.
    static void SetAimAssistProvider(std::function<float()> provider);

    /// The sensitivity update: asks the installed provider and sets RotationSensitivity.
    void UpdateSensitivity();
    /// The sensitivity update with a value (each component cut to 0-10; bad numbers ignored).
    void UpdateSensitivity(engine::Vec2 sensitivity);

    /// Turns the view by a look motion in design pixels (x right, y up); a finger's motion
    /// (`byTouch`) is slowed by the aim assist.
    void Turn(engine::Vec2 lookDelta, bool byTouch = false);

    void OnFieldsLoaded() override;
    void Start() override;
    void Update() override;

private:
    FPCamera* Camera();

    engine::Ref<MobileInput> input_;
    PlayerEventHub* hub_ = nullptr;
    engine::Ref<FPCamera> camera_;
};

}  // namespace framework
