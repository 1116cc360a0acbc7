#include "game/battle/UiAutoHide.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace game {

ORLO_DEFINE_COMPONENT(UiAutoHide)

namespace {
// Interned when the game loads rather than at the first banner of a battle.
[[maybe_unused]] const engine::NameId kHideLater = engine::InternName("HideLater");
}  // namespace

void UiAutoHide::OnEnable() {
    if (popSeconds > 0.0f && engine::TweenManager::Find()) {
        engine::KillTweens(gameObject());
        transform().SetLocalScale(engine::Vec3(1.0f));
        engine::TweenScale(transform(), popScale, popSeconds).From();
    }
    StartSequence("HideLater", HideLater());
}

engine::Sequence UiAutoHide::HideLater() {
    co_await engine::Wait(visibleSeconds);
    gameObject().SetActive(false);
}

}  // namespace game
