// The soldier and enemy-bullet templates as content: they load without a warning and hold what
// the soldier's code and the player's projectiles look for.

#include "EnemyFixture.h"

#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ProceduralPose.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "game/enemies/EnemyHealthShow.h"
#include "game/enemies/QX_AIBullet.h"
#include "game/enemies/QX_MuzzleFlash.h"
#include "game/enemies/QX_RadomEnemy.h"
#include "game/enemies/WeaponItem.h"

namespace {

using enemytest::EnemyTest;
using engine::GameObject;
using engine::Vec3;
using game::Enemy;

class EnemyTemplate : public EnemyTest {};

TEST_F(EnemyTemplate, LoadsWithoutWarningsAndHoldsEverythingTheSoldierUses) {
    const int before = engine::Content::WarningCount();
    GameObject* root = engine::Templates::Get("Enemy");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(engine::Content::WarningCount(), before);

    EXPECT_EQ(root->name(), "Enemy");
    EXPECT_EQ(root->tag(), "Enemy");
    EXPECT_EQ(root->layer(), kEnemy);
    const Enemy* enemy = root->GetComponent<Enemy>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_NE(root->GetComponent<engine::NavMeshAgent>(), nullptr);
    const auto* animator = root->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->controller, "Soldier");
    EXPECT_NE(root->GetComponent<engine::Ragdoll>(), nullptr);

    // The gun: a weapon definition firing the enemy bullet from a muzzle with a flash.
    ASSERT_TRUE(enemy->GunObj);
    const auto* weapon = enemy->GunObj->GetComponent<game::WeaponItem>();
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(enemy->currentWeaponItem.Get(), weapon);
    EXPECT_TRUE(weapon->ProjectileTransform);
    EXPECT_TRUE(weapon->MuzzleFlash);
    EXPECT_TRUE(weapon->fireSound);
    ASSERT_TRUE(weapon->ProjectilePrefab);
    const auto* bullet = weapon->ProjectilePrefab.Get()->GetComponent<game::QX_AIBullet>();
    ASSERT_NE(bullet, nullptr);
    EXPECT_FLOAT_EQ(bullet->damage, 20.0f);
    EXPECT_TRUE(bullet->layerMask.Contains(engine::Layers::NameToLayer("LocalPlayer")));
    EXPECT_TRUE(bullet->layerMask.Contains(kMapMod));
    EXPECT_NE(enemy->GunObj->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_TRUE(enemy->GunPos);

    // A head collider tagged "Head", and ragdoll bodies joined to the hips.
    std::vector<engine::Collider*> colliders;
    root->GetComponentsInChildren(colliders, true);
    int heads = 0;
    for (const engine::Collider* c : colliders) heads += c->gameObject().CompareTag("Head") ? 1 : 0;
    EXPECT_EQ(heads, 1);
    std::vector<engine::CharacterJoint*> joints;
    root->GetComponentsInChildren(joints, true);
    EXPECT_GE(joints.size(), 3u);
    ASSERT_TRUE(enemy->enemyBodyRig);
    for (const engine::CharacterJoint* j : joints) EXPECT_EQ(j->connectedBody.Get(), enemy->enemyBodyRig.Get());

    // The floating health bar and death marker in a world-space canvas that faces the camera.
    ASSERT_TRUE(enemy->healthSlider);
    ASSERT_TRUE(enemy->dieOver);
    const auto* canvas = enemy->healthSlider->gameObject().GetComponentInParent<engine::ui::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode(), engine::ui::RenderMode::WorldSpace);
    EXPECT_NE(canvas->GetComponent<game::EnemyHealthShow>(), nullptr);

    // Three looks, each posing its own arms.
    const auto* looks = root->GetComponent<game::QX_RadomEnemy>();
    ASSERT_NE(looks, nullptr);
    for (const auto* look : {&looks->guerilla, &looks->arctic, &looks->terror}) {
        ASSERT_TRUE(*look);
        EXPECT_NE((*look)->GetComponent<engine::ProceduralPose>(), nullptr);
    }
    EXPECT_TRUE(enemy->myHeadTransform);
    EXPECT_FALSE(enemy->deathSounds.empty());
    EXPECT_FALSE(enemy->damageSounds.empty());
    EXPECT_FALSE(enemy->headshotSounds.empty());
}

TEST_F(EnemyTemplate, ASpawnedSoldierCopiesItsWeaponAndHoldsTheGunInItsHand) {
    Floor();
    CoverPoints({Vec3(5, 0, 5)});
    Bake();
    Enemy& e = Soldier();
    EXPECT_EQ(e.ProjectileTransform.Get(), e.currentWeaponItem->ProjectileTransform.Get());
    EXPECT_FLOAT_EQ(e.ProjectileFiringRate, e.currentWeaponItem->ProjectileFiringRate);
    EXPECT_FLOAT_EQ(e.ProjectileSpread, e.currentWeaponItem->ProjectileSpread);
    EXPECT_EQ(e.FireSound, e.currentWeaponItem->fireSound);
    EXPECT_EQ(e.GunObj->transform().parent(), e.GunPos.Get());
    EXPECT_TRUE(e.gunRigidbody->isKinematic());
    // Every body of the chosen look is in the ragdoll, kinematic until death.
    EXPECT_GE(e.ragdollRigidbodys.size(), 5u);  // hips, torso, two legs, the gun
    for (const auto& body : e.ragdollRigidbodys) EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(e.ragdollRigidbodys.size(), e.ragdollColliders.size());
    EXPECT_EQ(e.currentHealth, 100);
    EXPECT_FALSE(e.healthSlider->gameObject().activeSelf());
}

}  // namespace
