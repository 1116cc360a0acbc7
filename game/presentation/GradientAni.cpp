/*
 * Runs one repeating sequence that waits, then advances the gradient's rotation by a step, until
 * it finds the component disabled.
 */
#include "game/presentation/GradientAni.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIGradient.h"

namespace game {

ORLO_DEFINE_COMPONENT(GradientAni)

float GradientAni::NextAngle(float degrees) {
    const float next = degrees + kStepDegrees;
    // 175 plus 5 reaches 180 and comes back as -180, the same direction, so no jump shows.
    return next >= 180.0f ? -180.0f : next;
}

void GradientAni::Awake() { uIGradient = gameObject().GetComponent<engine::ui::UIGradient>(); }

void GradientAni::OnEnable() {
    StopSequence("Turn");  // one turning at a time, whatever switched it on again
    StartSequence("Turn", Turn());
}

engine::Sequence GradientAni::Turn() {
    while (enabled()) {
        co_await engine::Wait(kStepSeconds);
        // The component may have been disabled during the wait.
        if (!enabled()) break;
        if (engine::ui::UIGradient* g = uIGradient.Get()) g->rotation = NextAngle(g->rotation);
    }
}

}  // namespace game
