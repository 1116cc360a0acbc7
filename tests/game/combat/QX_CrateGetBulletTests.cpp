// The bullet crate: it finds the player's inventory bridge and shows its sign when hit.

#include "game/combat/QX_CrateGetBullet.h"
#include "game/combat/QX_PlayerInventory.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/inventory/Inventory.h"

#include <gtest/gtest.h>

namespace {

// Puts a tagged player with an inventory bridge and a crate with a hidden sign in one world, then
// drives the crate by messages.
class QX_CrateGetBulletTest : public ::testing::Test {
protected:
    engine::World world{{.seed = 1, .headless = true}};
};

TEST_F(QX_CrateGetBulletTest, TheCrateFindsThePlayersBridgeAndShowsItsSignWhenHit) {
    engine::GameObject& player = engine::GameObject::Create("Player");
    player.SetTag("Player");
    player.AddComponent<framework::Inventory>();
    auto& bridge = player.AddComponent<game::QX_PlayerInventory>();
    engine::GameObject& sign = engine::GameObject::Create("BulletSign");
    sign.SetActive(false);
    engine::GameObject& crate = engine::GameObject::Create("Crate");
    // The crate stays inactive until its sign is set and the player exists, so its lookup on
    // activation has something to find.
    crate.SetActive(false);
    auto& box = crate.AddComponent<game::QX_CrateGetBullet>();
    box.BulletSprite = &sign;
    crate.SetActive(true);
    EXPECT_EQ(box.myQX_PlayerInventory(), &bridge);
    // Sent before OnDamage on purpose: once the sign is showing, a check that OnDie leaves it
    // hidden would prove nothing.
    crate.SendMessage("OnDie");
    EXPECT_FALSE(sign.activeSelf());
    crate.SendMessage("OnDamage");
    EXPECT_TRUE(sign.activeSelf());
}

}  // namespace
