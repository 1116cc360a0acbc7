/*
 * Switches four HUD controls to fixed states as the component is enabled or disabled; their
 * earlier visibility is not remembered.
 */
#include "game/combat/QX_SniperGun.h"

#include "engine/core/ComponentType.h"

namespace game {

ORLO_DEFINE_COMPONENT(QX_SniperGun)

namespace {
void Show(const engine::Ref<engine::GameObject>& control, bool shown) {
    // An empty reference is skipped, so the other controls still switch.
    if (engine::GameObject* go = control.Get()) go->SetActive(shown);
}
}  // namespace

void QX_SniperGun::OnEnable() {
    Show(zoomButton, true);
    Show(sniperGunFireButton, true);
    Show(fireButton, false);
    Show(grenadeFireButton, false);
}

void QX_SniperGun::OnDisable() {
    Show(zoomButton, false);
    Show(sniperGunFireButton, false);
    Show(grenadeFireButton, false);
    Show(fireButton, true);
}

}  // namespace game
