#pragma once
// Keeps the weapon handler's lock-out after a reload start (ReloadAttackSleepDuration) as long
// as the reload animation of the weapon in hand: set each time the weapon becomes active.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace framework {
class WeaponHandler;
class WeaponReloader;
}  // namespace framework

namespace game {

class QX_SetReloadTime final : public engine::Component {
    ORLO_COMPONENT(QX_SetReloadTime)
public:
    engine::Ref<framework::WeaponHandler> myWeaponHandler;      ///< The handler above the weapon, found on first use.
    engine::Ref<framework::WeaponReloader> myFPWeaponReloader;  ///< The reloader beside this component, found on first use.

    void OnEnable() override;
};

}  // namespace game
