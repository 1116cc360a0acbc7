/*
 * Turns a press of the HUD button into one grenade and keeps the number left. Start fills the
 * count and subscribes Throw to the button's click, and OnDestroy drops that subscription. Throw
 * makes all its checks first, then creates the grenade, and lowers the count last, with the label
 * rewritten after each change.
 */
#include "game/combat/GrenadeFireControl.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/player/PlayerEventHub.h"
#include "game/common/QX_Utility.h"
#include "game/state/GameData.h"
#include "game/state/QX_Data.h"

#include <string>

namespace game {

ORLO_DEFINE_COMPONENT(GrenadeFireControl)

void GrenadeFireControl::Start() {
    // Returns before the count is filled, so left_ stays 0 and Throw also refuses a direct call in
    // the other modes.
    if (zombieModeOnly && GameData::CurrentGameMode != GameMode::ZombieMode) {
        gameObject().SetActive(false);
        return;
    }
    left_ = grenadesPerLevel;
    ShowCount();
    button_ = GetComponent<engine::ui::Button>();
    if (engine::ui::Button* button = button_.Get()) {
        // The handler keeps a Ref instead of a bare pointer, so a click that finds the component
        // gone does nothing.
        click_ = button->onClick.Subscribe([self = engine::Ref<GrenadeFireControl>(this)] {
            if (GrenadeFireControl* control = self.Get()) control->Throw();
        });
    }
}

void GrenadeFireControl::OnDestroy() {
    if (engine::ui::Button* button = button_.Get()) button->onClick.Unsubscribe(click_);
}

bool GrenadeFireControl::Throw() {
    if (left_ <= 0 || !grenadePrefab) return false;
    engine::GameObject* player = engine::GameObject::FindWithTag("Player");
    engine::GameObject* camera = engine::GameObject::FindWithTag("MainCamera");
    if (!player || !camera) return false;
    const framework::PlayerEventHub* hub = framework::PlayerEventHub::Of(*player);
    if (hub && (hub->Dead.Active() || !hub->AllowGameplayInput())) return false;
    const engine::Transform& view = camera->transform();
    // With a level view and throwUp at 0.25 the throw climbs 0.25 m per metre forward, about 14
    // degrees.
    const engine::Vec3 forward = view.forward();
    // The grenade reads its direction from the shared state when it comes out of the pool.
    QX_Data::throwDir = engine::SafeNormalize(forward + engine::vec3::up * throwUp);
    const engine::Vec3 from = view.position() + forward * spawnDistance;
    // A failed creation returns before the count drops, so it costs no grenade.
    if (!QX_Utility::Instantiate(grenadePrefab.Get(), from, engine::LookRotation(forward, engine::vec3::up), nullptr))
        return false;
    --left_;
    ShowCount();
    return true;
}

void GrenadeFireControl::ShowCount() {
    if (engine::ui::Text* text = countText.Get()) text->SetText(std::to_string(left_));
}

}  // namespace game
