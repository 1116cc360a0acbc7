/*
 * Carries look motion from a MobileInput to an FPCamera each frame. Update finds the input, and
 * Turn applies the aim assist, the vertical flip and the per-axis sensitivity before it hands the
 * result to the camera. Both providers are static, so one installed provider serves every
 * TouchLook. Start asks for the sensitivity once; later changes need another UpdateSensitivity
 * call.
 */
#include "framework/player/TouchLook.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/player/FPCamera.h"
#include "framework/player/MobileInput.h"
#include "framework/player/PlayerEventHub.h"

#include <algorithm>
#include <cmath>

namespace framework {

ORLO_DEFINE_COMPONENT(TouchLook)

namespace {
// Keep equal to the engine::Max of RotationSensitivity in the header's field list.
constexpr float kMaxSensitivity = 10.0f;

std::function<engine::Vec2()>& Provider() {
    static std::function<engine::Vec2()> provider;
    return provider;
}

std::function<float()>& AssistProvider() {
    static std::function<float()> provider;
    return provider;
}

bool Usable(engine::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
engine::Vec2 Clamp(engine::Vec2 v) {
    return {std::clamp(v.x, 0.0f, kMaxSensitivity), std::clamp(v.y, 0.0f, kMaxSensitivity)};
}
}  // namespace

void TouchLook::SetSensitivityProvider(std::function<engine::Vec2()> provider) { Provider() = std::move(provider); }

void TouchLook::SetAimAssistProvider(std::function<float()> provider) { AssistProvider() = std::move(provider); }

void TouchLook::OnFieldsLoaded() {
    if (!Usable(RotationSensitivity) || Clamp(RotationSensitivity) != RotationSensitivity) {
        engine::log::Warn("TouchLook on '{}': RotationSensitivity ({}, {}) outside 0-{}; cut to it", name(),
                          RotationSensitivity.x, RotationSensitivity.y, kMaxSensitivity);
        // Clamping can't repair a NaN, so a non-finite pair falls back to the default 0.13 on both
        // axes, while (12, -1) becomes (10, 0).
        RotationSensitivity = Usable(RotationSensitivity) ? Clamp(RotationSensitivity) : engine::Vec2(0.13f);
    }
}

void TouchLook::UpdateSensitivity() {
    if (auto& provider = Provider()) UpdateSensitivity(provider());
}

void TouchLook::UpdateSensitivity(engine::Vec2 sensitivity) {
    if (!Usable(sensitivity)) return;
    RotationSensitivity = Clamp(sensitivity);
}

void TouchLook::Start() {
    hub_ = PlayerEventHub::Of(gameObject());
    UpdateSensitivity();
}

// Searches below this object first, then below the hub. A failed search is not remembered as
// final: the next Turn searches again.
FPCamera* TouchLook::Camera() {
    if (FPCamera* c = camera_.Get()) return c;
    FPCamera* c = gameObject().GetComponentInChildren<FPCamera>();
    if (!c && hub_) c = hub_->gameObject().GetComponentInChildren<FPCamera>();
    camera_ = c;
    return c;
}

void TouchLook::Turn(engine::Vec2 lookDelta, bool byTouch) {
    FPCamera* cam = Camera();
    if (!cam || !Usable(lookDelta)) return;
    if (byTouch) {
        if (auto& assist = AssistProvider()) {
            const float factor = assist();
            // The clamp means an assist can only slow the view: 1.5 counts as 1. A non-finite
            // factor is skipped.
            if (std::isfinite(factor)) lookDelta *= std::clamp(factor, 0.0f, 1.0f);
        }
    }
    const float vertical = invertVertical ? -lookDelta.y : lookDelta.y;
    // At 0.13, a drag of 100 pixels turns the view 13 degrees.
    cam->Look(lookDelta.x * RotationSensitivity.x, vertical * RotationSensitivity.y);
}

void TouchLook::Update() {
    MobileInput* input = input_.Get();
    if (!input) input = gameObject().GetComponent<MobileInput>();
    if (!input && hub_) input = hub_->gameObject().GetComponentInChildren<MobileInput>();
    if (!input) return;
    input_ = input;
    // MobileInput already returns nothing while input is withheld, the player is dead or the
    // game is paused.
    const engine::Vec2 delta = input->lookDelta();
    if (delta != engine::Vec2(0.0f)) Turn(delta, input->lookByTouch());
}

}  // namespace framework
