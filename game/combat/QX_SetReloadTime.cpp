#include "game/combat/QX_SetReloadTime.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "framework/weapons/WeaponHandler.h"
#include "framework/weapons/WeaponReloader.h"

namespace game {

ORLO_DEFINE_COMPONENT(QX_SetReloadTime)

void QX_SetReloadTime::OnEnable() {
    if (!myWeaponHandler) {
        // The handler holds the weapons: it is on an object above this one.
        for (engine::Transform* t = transform().parent(); t && !myWeaponHandler; t = t->parent())
            myWeaponHandler = t->GetComponent<framework::WeaponHandler>();
    }
    if (!myFPWeaponReloader) myFPWeaponReloader = GetComponent<framework::WeaponReloader>();
    framework::WeaponHandler* handler = myWeaponHandler.Get();
    const framework::WeaponReloader* reloader = myFPWeaponReloader.Get();
    // The reload clip's length (the reloader's own duration when the model has no such clip).
    if (handler && reloader) handler->ReloadAttackSleepDuration = reloader->ReloadTime();
}

}  // namespace game
