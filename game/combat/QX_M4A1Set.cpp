/*
 * Swaps clip names and fire sound on the reloader, shooter and weapon according to one shared
 * flag. Start applies the stored state, and a button click flips it through the same UseSet, so
 * both paths set the same fields. Activation and deactivation only show and hide the button,
 * besides finding the animation again.
 */
#include "game/combat/QX_M4A1Set.h"

#include "engine/animation/Animation.h"
#include "engine/core/ComponentType.h"
#include "framework/weapons/Weapon.h"
#include "framework/weapons/WeaponReloader.h"
#include "framework/weapons/WeaponShooter.h"
#include "game/state/QX_Data.h"

namespace game {

ORLO_DEFINE_COMPONENT(QX_M4A1Set)

engine::Animation* QX_M4A1Set::M4A1Animation() const { return animation_.Get(); }

void QX_M4A1Set::Start() {
    animation_ = gameObject().GetComponentInChildren<engine::Animation>(true);
    UseSet(QX_Data::hasSliencer_b);
}

void QX_M4A1Set::OnEnable() {
    animation_ = gameObject().GetComponentInChildren<engine::Animation>(true);
    if (engine::GameObject* button = M4A1SliBtn.Get()) button->SetActive(true);
}

void QX_M4A1Set::OnDisable() {
    if (engine::GameObject* button = M4A1SliBtn.Get()) button->SetActive(false);
}

void QX_M4A1Set::OnClickM4A1SliBtn() {
    // The new state is worked out once from the old flag, so the clip, the set and the stored flag
    // agree.
    const bool attach = !QX_Data::hasSliencer_b;
    if (engine::Animation* anim = animation_.Get()) anim->Play(attach ? "add_silencer" : "detach_silencer");
    UseSet(attach);
    QX_Data::hasSliencer_b = attach;
}

// Each of the three references may be empty; that part is then left as it was and the others still
// change. The flag itself is not touched here, so the caller has to store it.
void QX_M4A1Set::UseSet(bool silenced) {
    if (framework::WeaponReloader* reloader = my_VP_FPWeaponReloader.Get())
        reloader->AnimationReload = silenced ? reload : reload_unsil;
    if (framework::WeaponShooter* shooter = my_VP_FPWeaponShoot.Get()) {
        shooter->AnimationFire = silenced ? shoot : shoot_unsil;
        shooter->FireSound = silenced ? m4a1_shoot : m4a1_unsil_shoot;
    }
    if (framework::Weapon* weapon = my_VP_FPWeapon.Get()) weapon->AnimationWield = silenced ? draw : draw_unsil;
}

}  // namespace game
