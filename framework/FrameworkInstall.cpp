/*
 * Hands the shooter layer's component classes to the engine in a single call. The boot gets here
 * through kFrameworkLayer in the header, which holds a pointer to Install.
 */
#include "framework/FrameworkInstall.h"

#include "framework/damage/PlayerDamageHandler.h"
#include "framework/effects/SurfaceType.h"
#include "framework/inventory/Inventory.h"
#include "framework/player/FPCamera.h"
#include "framework/player/MobileInput.h"
#include "framework/player/MoveStickView.h"
#include "framework/player/PlayerBody.h"
#include "framework/player/PlayerEventHub.h"
#include "framework/player/TouchButton.h"
#include "framework/player/TouchLook.h"
#include "framework/weapons/Weapon.h"
#include "framework/weapons/WeaponHandler.h"
#include "framework/weapons/WeaponReloader.h"
#include "framework/weapons/WeaponShooter.h"

namespace framework {

// The classes are template arguments, so the set is fixed when this is compiled, and a new entry
// needs its header included above as well.
void Install(engine::LayerInstall& in) {
    // Every component class of the layer, by folder. A new component goes in this list.
    in.Components<
        PlayerDamageHandler,
        SurfaceType,
        Inventory,
        FPCamera,
        MobileInput,
        MoveStickView,
        PlayerBody,
        PlayerEventHub,
        TouchButton,
        TouchLook,
        Weapon,
        WeaponHandler,
        WeaponReloader,
        WeaponShooter>();
}

}  // namespace framework
