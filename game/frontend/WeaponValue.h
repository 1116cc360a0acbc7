#pragma once
// Sits on each of the player's weapon objects in a battle: while the weapon is held (its object
// active) its own on-screen controls show, the zoom button shows exactly for a scoped weapon,
// and the crosshair picture is the weapon's own.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <string>

namespace engine::ui {
class Image;
}

namespace game {

class WeaponValue final : public engine::Component {
    ORLO_COMPONENT(WeaponValue)
public:
    engine::Ref<engine::GameObject> weaponUi;   ///< The weapon's own controls.
    std::string weaponCrosshair;                ///< Sprite of the weapon's crosshair.
    engine::Ref<engine::ui::Image> myCrosshair;  ///< The crosshair picture.
    engine::Ref<engine::GameObject> zoomBtn;    ///< The zoom button.
    bool showZoomBtn = false;                   ///< The weapon has a scope.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"weaponUi", &WeaponValue::weaponUi},
        engine::Field{"weaponCrosshair", &WeaponValue::weaponCrosshair},
        engine::Field{"myCrosshair", &WeaponValue::myCrosshair},
        engine::Field{"zoomBtn", &WeaponValue::zoomBtn},
        engine::Field{"showZoomBtn", &WeaponValue::showZoomBtn},
    };

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
