/*
 * Looks up the player's inventory once, on creation, and switches the bullet sign on at a hit;
 * nothing in the class switches it off again.
 */
#include "game/combat/QX_CrateGetBullet.h"

#include "engine/core/ComponentType.h"
#include "game/combat/QX_PlayerInventory.h"

namespace game {

ORLO_DEFINE_COMPONENT(QX_CrateGetBullet)

void QX_CrateGetBullet::Awake() {
    // The lookup is not repeated, so a player that appears later leaves the reference empty.
    if (engine::GameObject* player = engine::GameObject::FindWithTag("Player")) {
        myQX_PlayerInventory_ = player->GetComponent<QX_PlayerInventory>();
    }
}

QX_PlayerInventory* QX_CrateGetBullet::myQX_PlayerInventory() const { return myQX_PlayerInventory_.Get(); }

void QX_CrateGetBullet::OnDamage() {
    if (engine::GameObject* sprite = BulletSprite.Get()) sprite->SetActive(true);
}

void QX_CrateGetBullet::OnDie() {}

}  // namespace game
