#pragma once
// The grenade control's cool-down: after each throw the control cannot be pressed for 2.9 s.
// In our UI the control's touch area is its Button: it is made not interactable meanwhile (it
// still covers what lies beneath, so a tap there does nothing).

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Button;
}  // namespace engine::ui

namespace game {

class QX_GrenadeFireBtnSet final : public engine::Component {
    ORLO_COMPONENT(QX_GrenadeFireBtnSet)
public:
    /// Seconds of game time the control stays off after a throw.
    static constexpr float kCoolDown = 2.9f;

    /// The control's touch area: the Button on this object, looked up when the scene starts.
    engine::Ref<engine::ui::Button> myCollider;

    /// Turns the control off for kCoolDown seconds (bound to the control's clicks).
    void FireSet();

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Sequence CoolDown();
    engine::Subscription click_;
};

}  // namespace game
