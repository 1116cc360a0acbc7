/*
 * Each click on the Button found in Start runs FireSet, which turns the button off and starts the
 * timed sequence that turns it on again. OnDestroy takes the click handler off.
 */
#include "game/combat/QX_GrenadeFireBtnSet.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Button.h"

namespace game {

ORLO_DEFINE_COMPONENT(QX_GrenadeFireBtnSet)

namespace {
constexpr const char* kCoolDownName = "CoolDown";
[[maybe_unused]] const engine::NameId kCoolDownId = engine::InternName(kCoolDownName);
}  // namespace

void QX_GrenadeFireBtnSet::Start() {
    myCollider = GetComponent<engine::ui::Button>();
    if (engine::ui::Button* button = myCollider.Get()) {
        // The handler holds a Ref rather than a bare pointer, so a click that arrives after this
        // component is gone does nothing.
        click_ = button->onClick.Subscribe([self = engine::Ref<QX_GrenadeFireBtnSet>(this)] {
            if (QX_GrenadeFireBtnSet* set = self.Get()) set->FireSet();
        });
    }
}

// The button is not looked up until Start, so an activation before that changes nothing here.
void QX_GrenadeFireBtnSet::OnEnable() {
    // A cool-down cut short by the HUD being hidden does not leave the control off for good.
    if (engine::ui::Button* button = myCollider.Get()) button->interactable = true;
}

void QX_GrenadeFireBtnSet::OnDestroy() {
    if (engine::ui::Button* button = myCollider.Get()) button->onClick.Unsubscribe(click_);
}

void QX_GrenadeFireBtnSet::FireSet() {
    if (engine::ui::Button* button = myCollider.Get()) button->interactable = false;
    StartSequence(kCoolDownName, CoolDown());
}

engine::Sequence QX_GrenadeFireBtnSet::CoolDown() {
    co_await engine::Wait(kCoolDown);
    if (engine::ui::Button* button = myCollider.Get()) button->interactable = true;
}

}  // namespace game
