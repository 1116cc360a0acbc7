/*
 * Looks up the object's animation once at start and plays its "Button" clip on request; without an
 * animation component the request does nothing.
 */
#include "game/frontend/PlayGetCoinAni.h"

#include "engine/core/ComponentType.h"
#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"

namespace game {

ORLO_DEFINE_COMPONENT(PlayGetCoinAni)

void PlayGetCoinAni::Start() {
    if (auto* a = gameObject().GetComponent<engine::Animation>()) myAnimation = engine::Ref<engine::Animation>(a);
}

void PlayGetCoinAni::OnPlayGetCoinAni() {
    if (engine::Animation* a = myAnimation.Get()) a->Play("Button");
}

}  // namespace game
