/*
 * Works out how long a reload takes, preferring the clip's length so that the wait matches the
 * animation.
 */
#include "framework/weapons/WeaponReloader.h"

#include "engine/animation/Animation.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"

namespace framework {

ORLO_DEFINE_COMPONENT(WeaponReloader)

float WeaponReloader::ReloadTime() const {
    if (!AnimationReload.empty()) {
        if (const auto* anim = gameObject().GetComponentInChildren<engine::Animation>(true)) {
            const float length = anim->GetClipLength(AnimationReload);
            if (length > 0.0f) return length;
        }
    }
    // Reached without a clip name, without an Animation, or when the clip length isn't positive.
    return reloadDuration;
}

}  // namespace framework
