/*
 * Ties a weapon's controls, zoom button and crosshair to its component being enabled; disabling
 * hides only the controls, while the zoom button and crosshair keep what was last set.
 */
#include "game/frontend/WeaponValue.h"

#include "engine/core/ComponentType.h"
#include "engine/ui/Image.h"

namespace game {

ORLO_DEFINE_COMPONENT(WeaponValue)

void WeaponValue::OnEnable() {
    if (engine::GameObject* zoom = zoomBtn.Get()) zoom->SetActive(showZoomBtn);
    if (engine::GameObject* ui = weaponUi.Get()) ui->SetActive(true);
    if (engine::ui::Image* crosshair = myCrosshair.Get()) crosshair->sprite = weaponCrosshair;
}

void WeaponValue::OnDisable() {
    if (engine::GameObject* ui = weaponUi.Get()) ui->SetActive(false);
}

}  // namespace game
