// The general damage handler: its own health, one kill per death, headshots, removal at once,
// after a delay or when the level is left, respawn where the body fell, and the zombie beside it.

#include "EnemyFixture.h"

#include "engine/core/ComponentType.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/enemies/AiDamageHandler.h"
#include "game/enemies/Zombie.h"

namespace {

using enemytest::EnemyTest;
using engine::GameObject;
using engine::Vec3;
using game::AiDamageHandler;

// Builds enemies from templates made in code. Tests set the destroy and respawn modes on the
// template before calling Spawn, so that the copy starts with them.
class AiDamage : public EnemyTest {
protected:
    /// A template: a root with the handler and a body box; optionally a zombie beside it.
    GameObject& Template(const char* name, AiDamageHandler::EnemyType kind) {
        // Created in the template scene, so the original stays apart from the copies that the
        // tests damage.
        GameObject& root = GameObject::Create(name, &world.scenes().templateScene());
        if (kind == AiDamageHandler::EnemyType::Zombie) {
            GameObject& bar = GameObject::Create("HealthBar", &world.scenes().templateScene());
            bar.transform().SetParent(&root.transform(), false);
            bar.AddComponent<engine::ui::RectTransform>();
            auto& zombie = root.AddComponent<game::Zombie>();
            zombie.healthSlider = &bar.AddComponent<engine::ui::Slider>();
        }
        // Both kinds get a handler. For a zombie it is added after the Zombie component and its
        // health bar, so the two are already in place.
        auto& handler = root.AddComponent<AiDamageHandler>();
        handler.enemyType = kind;
        // Besides taking the collider, this child is the one that must survive when bullet holes
        // are removed.
        GameObject& body = GameObject::Create("Body", &world.scenes().templateScene());
        body.transform().SetParent(&root.transform(), false);
        body.AddComponent<engine::BoxCollider>();
        return root;
    }
    // Goes through the game's own Instantiate. In a test that called Pool() first, the copy can be
    // a reused object, so two calls may return the same handler.
    AiDamageHandler& Spawn(GameObject& prefab, const Vec3& at = Vec3(2, 0, 3)) {
        GameObject* go = game::QX_Utility::Instantiate(&prefab, at, engine::QuatIdentity(), nullptr);
        return *go->GetComponent<AiDamageHandler>();
    }
    // Hits for 30 until health is gone: 100, 70, 40, 10, then a fourth, fatal hit. Use it only on
    // an enabled handler; a disabled one ignores Damage, and the loop would not end.
    void Kill(AiDamageHandler& h) {
        while (h.currentHealth > 0) h.Damage(30.0f);
    }
};

TEST_F(AiDamage, ASoldierHandlerReportsOneKillHoweverOftenTheBodyIsHit) {
    GameObject& prefab = Template("Grunt", AiDamageHandler::EnemyType::Enemy);
    // This mode leaves the body in place after death, so it can be hit again below.
    prefab.GetComponent<AiDamageHandler>()->myDestroyMode = AiDamageHandler::DestroyMode::DestroyWhenGameOver;
    AiDamageHandler& h = Spawn(prefab);
    Kill(h);
    EXPECT_EQ(Kills(), 1);
    h.Damage(30.0f);
    // Strong enough to kill a living enemy, yet on a dead one it may add neither a headshot nor a
    // kill.
    h.HeadShot(1000.0f);
    EXPECT_EQ(Kills(), 1);
    EXPECT_EQ(Headshots(), 0);
}

TEST_F(AiDamage, AHeadshotKillCountsAsAHeadshotAndAKill) {
    GameObject& prefab = Template("Grunt", AiDamageHandler::EnemyType::Enemy);
    AiDamageHandler& h = Spawn(prefab);
    // Takes 100 down to 50. The enemy survives, so nothing is counted: a headshot scores only when
    // it kills.
    h.HeadShot(50.0f);
    EXPECT_EQ(h.currentHealth, 50);
    EXPECT_EQ(Headshots(), 0);
    h.HeadShot(1000.0f);
    EXPECT_EQ(Headshots(), 1);
    EXPECT_EQ(Kills(), 1);
}

TEST_F(AiDamage, ADisabledHandlerIgnoresBodyShotsButNotHeadshots) {
    GameObject& prefab = Template("Grunt", AiDamageHandler::EnemyType::Enemy);
    AiDamageHandler& h = Spawn(prefab);
    h.SetEnabled(false);
    h.Damage(40.0f);
    EXPECT_EQ(h.currentHealth, 100);
    // Unlike Damage, HeadShot works while the component is disabled: 100 - 40 = 60.
    h.HeadShot(40.0f);
    EXPECT_EQ(h.currentHealth, 60);
}

TEST_F(AiDamage, WithADelayTheBodyGoesBackToThePoolAfterTheDelay) {
    game::QX_PoolManager& pool = Pool();
    GameObject& prefab = Template("Grunt", AiDamageHandler::EnemyType::Enemy);
    auto& settings = *prefab.GetComponent<AiDamageHandler>();
    settings.myDestroyMode = AiDamageHandler::DestroyMode::DelayDestroy;
    // The delay falls between 2 and 3 s, so the checks sit just outside that range: still there at
    // 1.9 s, surely gone at 1.9 + 1.2 = 3.1 s.
    settings.minDestroyDelay = 2.0f;
    settings.maxDestroyDelay = 3.0f;
    AiDamageHandler& h = Spawn(prefab);
    Kill(h);
    Run(1.9f);
    EXPECT_TRUE(h.gameObject().activeSelf());
    Run(1.2f);
    // A pooled body is switched off rather than destroyed, which is why h can still be read here.
    EXPECT_FALSE(h.gameObject().activeSelf());
    EXPECT_EQ(pool.AvailableCount("Grunt"), 1u);
}

TEST_F(AiDamage, WithSamePositionTheEnemyComesBackWhereItFellWithFullHealth) {
    Pool();
    GameObject& prefab = Template("Grunt", AiDamageHandler::EnemyType::Enemy);
    auto& settings = *prefab.GetComponent<AiDamageHandler>();
    settings.myDestroyMode = AiDamageHandler::DestroyMode::DestroyNow;
    settings.myRespawnMode = AiDamageHandler::RespawnMode::SamePosition;
    // Same bracketing as for the removal delay: not back at 3.9 s, surely back at 3.9 + 1.2 = 5.1
    // s.
    settings.minRespawnTime = 4.0f;
    settings.maxRespawnTime = 5.0f;
    AiDamageHandler& h = Spawn(prefab, Vec3(7, 0, -2));
    Kill(h);
    // No time has passed since the kill, so DestroyNow has to remove the body within the fatal
    // hit.
    EXPECT_FALSE(h.gameObject().activeSelf());
    Run(3.9f);
    EXPECT_FALSE(h.gameObject().activeSelf());
    Run(1.2f);
    EXPECT_TRUE(h.gameObject().activeSelf());
    EXPECT_EQ(h.currentHealth, 100);
    EXPECT_EQ(h.transform().position(), Vec3(7, 0, -2));
    // Coming back to life must not report the earlier death again.
    EXPECT_EQ(Kills(), 1);
}

TEST_F(AiDamage, LeavingTheLevelRemovesTheBodyAndSpawnsItsDeathObjects) {
    GameObject& prefab = Template("Grunt", AiDamageHandler::EnemyType::Enemy);
    GameObject& remains = GameObject::Create("Remains", &world.scenes().templateScene());
    auto& settings = *prefab.GetComponent<AiDamageHandler>();
    // The second entry is an empty reference, which the spawning has to get past without trouble.
    settings.deathSpawnObjects = {engine::TemplateRef{"Remains", &remains}, engine::TemplateRef{}};
    AiDamageHandler& h = Spawn(prefab, Vec3(1, 0, 1));
    ui->QuitLevelEvent.Raise(ui);
    // No pool is set up in this test, so the body is really destroyed instead of being switched
    // off.
    EXPECT_TRUE(h.gameObject().IsDestroying());
    // The "(Clone)" suffix tells the spawned copy from the template, which is named plain
    // "Remains".
    GameObject* spawned = GameObject::Find("Remains(Clone)");
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->transform().position(), Vec3(1, 0, 1));
}

TEST_F(AiDamage, BulletHolesAreTakenOff) {
    GameObject& prefab = Template("Grunt", AiDamageHandler::EnemyType::Enemy);
    AiDamageHandler& h = Spawn(prefab);
    for (int i = 0; i < 3; ++i) {
        GameObject& hole = GameObject::Create("Hole");
        // The layer is what sets the holes apart from the body, which keeps its default one.
        hole.SetLayer(29);
        hole.transform().SetParent(&h.transform(), true);
    }
    h.RemoveBulletHoles();
    int left = 0;
    // Destroyed children can still be in the list, so those marked for destruction are skipped: of
    // four children, three holes drop out.
    for (const engine::Transform* c : h.transform().children()) left += c->gameObject().IsDestroying() ? 0 : 1;
    EXPECT_EQ(left, 1);  // the body
}

TEST_F(AiDamage, AZombieIsHurtThenDiesOnceAndASecondBlastReportsNothing) {
    GameObject& prefab = Template("Zombie", AiDamageHandler::EnemyType::Zombie);
    prefab.GetComponent<AiDamageHandler>()->myDestroyMode = AiDamageHandler::DestroyMode::DestroyWhenGameOver;
    AiDamageHandler& h = Spawn(prefab);
    auto* zombie = h.GetComponent<game::Zombie>();
    // The handler must refer to the zombie on its own copy, not to the one on the template.
    ASSERT_EQ(h.zombie.Get(), zombie);
    // The health bar stays hidden until the first hit, which the next lines show.
    ASSERT_FALSE(zombie->healthSlider->gameObject().activeSelf());
    h.Damage(30.0f);
    EXPECT_TRUE(zombie->healthSlider->gameObject().activeSelf());
    h.Damage(200.0f);
    EXPECT_TRUE(zombie->isDie);
    EXPECT_EQ(Kills(), 1);
    h.Damage(200.0f);
    h.HeadShot(1000.0f);
    EXPECT_EQ(Kills(), 1);
}

TEST_F(AiDamage, ARemovalDueFromALastLifeDoesNotReachTheReusedEnemy) {
    game::QX_PoolManager& pool = Pool();
    GameObject& prefab = Template("Grunt", AiDamageHandler::EnemyType::Enemy);
    auto& settings = *prefab.GetComponent<AiDamageHandler>();
    settings.myDestroyMode = AiDamageHandler::DestroyMode::DelayDestroy;
    settings.minDestroyDelay = 2.0f;
    // Equal bounds fix the random delay at exactly 2 s, so the old removal falls inside the 2.5 s
    // run below.
    settings.maxDestroyDelay = 2.0f;
    AiDamageHandler& h = Spawn(prefab);
    Kill(h);                         // removal due in 2 s
    game::QX_Utility::Destroy(&h.gameObject());  // but it goes back at once
    AiDamageHandler& again = Spawn(prefab);
    // Fatal, because the test means something only if the pool hands out the same object again.
    ASSERT_EQ(&again, &h);
    Run(2.5f);
    EXPECT_TRUE(again.gameObject().activeSelf());
    EXPECT_EQ(again.currentHealth, 100);
    // The reused enemy is still out in the world, so the pool has none to offer.
    EXPECT_EQ(pool.AvailableCount("Grunt"), 0u);
}

}  // namespace
