// A soldier's own damage handling: body shots give or take five points, headshots exactly,
// one kill report per death, the ragdoll, and pushes that move only the dead.

#include "EnemyFixture.h"

#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MinimapIcon.h"
#include "engine/ui/Slider.h"

#include <algorithm>

namespace {

using enemytest::EnemyTest;
using engine::GameObject;
using engine::Vec3;
using game::Enemy;

// Each test builds its own arena through Arena(), because the base fixture's SetUp creates no map,
// player or soldier.
class EnemyDamage : public EnemyTest {
protected:
    // The order matters: the floor and wall must exist before Bake, and the cover point and player
    // before the soldier is spawned. The wall at z = -10 stands between the only cover point and
    // the player at z = -20, so the soldier starts unseeing and on guard. It begins its actions
    // two seconds after spawning, so 2.5 s leaves it in its normal routine.
    Enemy& Arena() {
        Floor(60);
        MapBox("Wall", Vec3(0, 2, -10), Vec3(20, 4, 1));
        CoverPoints({Vec3(0, 0, 0)});
        Player(Vec3(0, 0, -20));
        Bake();
        Enemy& e = Soldier();
        Run(2.5f);
        return e;
    }
    // Finds a ragdoll part by its object's name, skipping empty handles; null when no part has
    // that name.
    engine::Rigidbody* Body(Enemy& e, const char* name) {
        for (const auto& ref : e.ragdollRigidbodys) {
            if (ref && ref->gameObject().name() == name) return ref.Get();
        }
        return nullptr;
    }
    // Also true for an empty list, since all_of holds when there is nothing to test.
    bool AllKinematic(const Enemy& e) {
        return std::all_of(e.ragdollRigidbodys.begin(), e.ragdollRigidbodys.end(),
                           [](const auto& b) { return b->isKinematic(); });
    }
};

TEST_F(EnemyDamage, ABodyShotOfTwentyRemovesFifteenToTwentyFourHealth) {
    Enemy& e = Arena();
    // 400 hits of at most 24 points take 9600, so the soldier survives the whole loop and no hit
    // is cut short at zero health.
    e.currentHealth = 100000;
    int least = 1000, most = 0;
    for (int i = 0; i < 400; ++i) {
        const int before = e.currentHealth;
        e.Damage(20.0f);
        least = std::min(least, before - e.currentHealth);
        most = std::max(most, before - e.currentHealth);
    }
    // The spread is in whole points from -5 to +4, hence 15 and 24 for a hit of 20. Both ends must
    // turn up within the 400 hits.
    EXPECT_EQ(least, 15);
    EXPECT_EQ(most, 24);
}

TEST_F(EnemyDamage, AWeakHitNeverHeals) {
    Enemy& e = Arena();
    for (int i = 0; i < 200; ++i) {
        const int before = e.currentHealth;
        // With the spread alone, a hit of 2 could come out as -3 and add health.
        e.Damage(2.0f);
        ASSERT_LE(e.currentHealth, before);
        if (e.currentHealth <= 0) break;
    }
}

TEST_F(EnemyDamage, TheFirstHitShowsTheHealthBarAndTheSoldierFights) {
    Enemy& e = Arena();
    ASSERT_EQ(e.currentState, Enemy::State::Guard);
    ASSERT_FALSE(e.healthSlider->gameObject().activeSelf());
    e.Damage(20.0f);
    EXPECT_TRUE(e.healthSlider->gameObject().activeSelf());
    EXPECT_TRUE(e.hasFindPlayer);
    EXPECT_EQ(e.currentState, Enemy::State::CombatShoot);
    EXPECT_FALSE(e.IsSequenceRunning("FindPlayer"));
    // One of the two hurt clips is played per hit, so only their sum is fixed.
    EXPECT_EQ(Played("soldier_hurt") + Played("soldier_hurt_2"), 1);
    // The bar takes its new value in the frame update, not inside Damage.
    world.StepFrames(1);
    EXPECT_FLOAT_EQ(e.healthSlider->value(), e.currentHealth / 100.0f);
}

TEST_F(EnemyDamage, AHeadshotOfAThousandKillsAtOnceAndCountsAsAHeadshot) {
    Enemy& e = Arena();
    e.HeadShot(1000.0f);
    // Health stops at zero instead of going to -900.
    EXPECT_EQ(e.currentHealth, 0);
    EXPECT_TRUE(e.isDie);
    EXPECT_EQ(Played("soldier_headshot"), 1);
    EXPECT_EQ(Played("headshot_voice"), 1);
    EXPECT_FALSE(e.healthSlider->gameObject().activeSelf());
    EXPECT_EQ(Kills(), 1);
    EXPECT_EQ(Headshots(), 1);
}

TEST_F(EnemyDamage, AHeadshotThatDoesNotKillNeitherShowsTheBarNorCounts) {
    Enemy& e = Arena();
    e.HeadShot(30.0f);
    // Exactly 30 points go, without the body shot's spread, and the soldier stays on guard.
    EXPECT_EQ(e.currentHealth, 70);
    EXPECT_FALSE(e.healthSlider->gameObject().activeSelf());
    EXPECT_EQ(e.currentState, Enemy::State::Guard);
    EXPECT_EQ(Headshots(), 0);
}

TEST_F(EnemyDamage, EachDeathIsReportedOnceWhateverHitsTheBodyAfterwards) {
    // Hits of 40 take 35 to 44 points, so two leave at least 12 health and the third kills.
    Enemy& e = Arena();
    while (!e.isDie) e.Damage(40.0f);
    EXPECT_EQ(Kills(), 1);
    EXPECT_EQ(Headshots(), 0);
    e.Damage(40.0f);
    // On a living soldier this would count as both a kill and a headshot.
    e.HeadShot(1000.0f);
    e.DoExplosionDamage(500.0f, 100.0f);
    EXPECT_EQ(Kills(), 1);
    EXPECT_EQ(Headshots(), 0);
    EXPECT_EQ(e.currentHealth, 0);
}

TEST_F(EnemyDamage, DeathTurnsTheSoldierIntoARagdollOffTheEnemyLayer) {
    Enemy& e = Arena();
    // These checks before the shot make sure that the later ones see a change caused by death.
    ASSERT_TRUE(AllKinematic(e));
    ASSERT_TRUE(e.IsSequenceRunning("DoAIAction"));
    auto* icon = e.GetComponent<engine::MinimapIcon>();
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(icon->isShown());
    e.HeadShot(1000.0f);

    EXPECT_FALSE(e.IsSequenceRunning("DoAIAction"));
    EXPECT_FALSE(e.IsSequenceRunning("FindPlayer"));
    EXPECT_FALSE(e.agent()->enabled());
    EXPECT_FALSE(e.lookAtPlayer);
    for (const auto& body : e.ragdollRigidbodys) EXPECT_FALSE(body->isKinematic()) << body->gameObject().name();
    EXPECT_TRUE(e.dieOver->gameObject().activeSelf());
    EXPECT_TRUE(icon->isRemoved());
    const int defaultLayer = engine::Layers::NameToLayer("Default");
    EXPECT_EQ(e.gameObject().layer(), defaultLayer);
    std::vector<engine::Collider*> colliders;
    e.gameObject().GetComponentsInChildren(colliders);
    // Layers are set per object, so every child with a collider is checked, not just the root.
    for (const engine::Collider* c : colliders) EXPECT_EQ(c->gameObject().layer(), defaultLayer) << c->gameObject().name();
    // The gun drops from the hand at once.
    EXPECT_EQ(e.GunObj->transform().parent(), &e.transform());
    EXPECT_FALSE(e.gunRigidbody->isKinematic());

    // The animator stops at the end of the frame; the gun's collider is on a second later.
    ASSERT_TRUE(e.animator()->enabled());
    world.StepFrames(1);
    EXPECT_FALSE(e.animator()->enabled());
    Run(1.1f);
    EXPECT_TRUE(e.GunObj->GetComponent<engine::BoxCollider>()->enabled());
    // The body falls.
    EXPECT_LT(Body(e, "Hips")->transform().position().y, 0.7f);
}

TEST_F(EnemyDamage, APushMovesOnlyADeadBody) {
    Enemy& e = Arena();
    engine::Rigidbody* torso = Body(e, "Torso");
    ASSERT_NE(torso, nullptr);
    // The ray starts 3 m behind the hit point and runs along +z, so a push must show up as +z
    // velocity.
    const engine::Ray shot(torso->transform().position() + Vec3(0, 0.3f, -3), Vec3(0, 0, 1));
    const Vec3 at = torso->transform().position() + Vec3(0, 0.3f, 0);

    e.TryAddForce(torso, shot, at, 500.0f);
    // AddBodyForce takes no position; the bomb's place is handed over through this shared value,
    // so it is set first.
    game::GameData::bombPos = e.transform().position() + Vec3(-3, 0, 0);
    e.AddBodyForce(500.0f);
    EXPECT_TRUE(AllKinematic(e));
    const Vec3 before = torso->transform().position();
    world.StepFrames(2);
    EXPECT_LT(engine::Distance(torso->transform().position(), before), 0.05f);

    // With one health point left, any roll of the 50-point hit (45 to 54) kills.
    e.currentHealth = 1;
    e.Damage(50.0f);  // dies
    ASSERT_TRUE(e.isDie);
    e.TryAddForce(torso, shot, at, 500.0f);
    // The force turns into velocity only when physics steps.
    world.StepFrames(1);
    EXPECT_GT(torso->velocity().z, 0.5f);
}

TEST_F(EnemyDamage, AnExplosionPushesTheDeadBodyAwayFromTheBomb) {
    Enemy& e = Arena();
    e.HeadShot(1000.0f);
    engine::Rigidbody* hips = e.enemyBodyRig.Get();
    ASSERT_NE(hips, nullptr);
    // The bomb lies 2 m towards -x at hip height, so the push away from it is towards +x.
    game::GameData::bombPos = hips->transform().position() + Vec3(-2, 0, 0);
    e.AddBodyForce(2000.0f);
    world.StepFrames(1);
    EXPECT_GT(hips->velocity().x, 0.5f);
}

TEST_F(EnemyDamage, ExplosionDamageIsWholePointsWithoutTheSpread) {
    Enemy& e = Arena();
    e.DoExplosionDamage(30.9f, 800.0f);
    // 30.9 is cut to 30, leaving 70; rounding would leave 69.
    EXPECT_EQ(e.currentHealth, 70);
    EXPECT_TRUE(AllKinematic(e));  // the living body is not thrown
    // 80 exceeds the remaining 70, so this blast kills and is reported like any other death.
    e.DoExplosionDamage(80.0f, 800.0f);
    EXPECT_TRUE(e.isDie);
    EXPECT_EQ(Kills(), 1);
}

}  // namespace
