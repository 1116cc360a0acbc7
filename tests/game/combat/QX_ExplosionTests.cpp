// Area damage: one message per object or per collider, the fall-off with distance, what the
// explosion ignores, and its removal.

#include "game/combat/QX_Explosion.h"

#include "framework/player/FPCamera.h"
#include "game/common/QX_Utility.h"

#include "CombatFixture.h"

namespace {

using combat_test::DamageProbe;
using engine::GameObject;
using engine::Vec3;
using game::QX_Explosion;

// Keeps one explosion template with round values: radius 10, damage 100 and force 400. A distance
// of 5 then halves them to 50 and 200. Tests change settings through explosion before they create
// a copy.
class QX_ExplosionTest : public combat_test::CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        prefab = &Template("Explosion");
        explosion = &prefab->AddComponent<QX_Explosion>();
        explosion->radius = 10.0f;
        explosion->damage = 100.0f;
        explosion->force = 400.0f;
        explosion->damageLayer = Mask({"Default", "Enemy"});
    }
    GameObject* Explode(const Vec3& at) {
        Sync();
        GameObject* go = game::QX_Utility::Instantiate(prefab, at, engine::QuatIdentity(), nullptr);
        // The blast happens on the copy's first frame and not on creation, so one step is needed
        // before the probes have something to show.
        world.Step(kFrame);
        return go;
    }
    /// A box that records what its object receives.
    DamageProbe& Crate(const char* name, const Vec3& at) {
        return Box(name, at, Vec3(0.5f), kEnemy).AddComponent<DamageProbe>();
    }

    GameObject* prefab = nullptr;
    QX_Explosion* explosion = nullptr;
};

// The target's own colliders and the added legs make three. With allowMultiDamage off, the object
// is hurt once and pushed once. With it on, each collider brings its own damage message and there
// is no push.
TEST_F(QX_ExplosionTest, AnEnemyWithThreeCollidersInReachIsHurtAndPushedOnceUnlessEveryColliderCounts) {
    struct Case { bool allowMultiDamage; size_t damages; size_t pushes; };
    for (const Case c : {Case{false, 1, 1}, Case{true, 3, 0}}) {
        SCOPED_TRACE(testing::Message() << "allowMultiDamage " << c.allowMultiDamage);
        explosion->allowMultiDamage = c.allowMultiDamage;
        GameObject& enemy = Target(3.0f);
        GameObject& legs = Box("Legs", Vec3(0, -1.0f, 3.0f), Vec3(0.6f), kEnemy);
        legs.transform().SetParent(&enemy.transform(), true);
        Explode(Vec3(0, 0, 0));
        auto* probe = enemy.GetComponent<DamageProbe>();
        EXPECT_EQ(probe->damages.size(), c.damages);
        EXPECT_EQ(probe->pushes.size(), c.pushes);
        // Destroyed before the next case, which sets up a new enemy in the same place and would
        // otherwise have two in reach.
        engine::DestroyImmediate(&enemy);
    }
}

TEST_F(QX_ExplosionTest, DamageAndPushFallLinearlyWithTheDistanceOfEachCollider) {
    DamageProbe& centre = Crate("Centre", Vec3(0, 0, 0));
    // Five units away with a radius of 10 leaves a factor of 1 - 5 / 10 = 0.5.
    DamageProbe& half = Crate("Half", Vec3(5, 0, 0));
    // Starts from a value that differs from the blast's centre, so that finding the centre there
    // later proves it was written.
    game::GameData::bombPos = Vec3(9);
    Explode(Vec3(0, 0, 0));
    ASSERT_EQ(centre.damages.size(), 1u);
    EXPECT_FLOAT_EQ(centre.damages[0], 100.0f);
    EXPECT_FLOAT_EQ(centre.pushes[0], 400.0f);
    ASSERT_EQ(half.damages.size(), 1u);
    EXPECT_NEAR(half.damages[0], 50.0f, 1e-3f);
    EXPECT_NEAR(half.pushes[0], 200.0f, 1e-3f);
    EXPECT_EQ(game::GameData::bombPos, Vec3(0, 0, 0));  // stored before each push
}

// Three probes stand well inside the radius of 10, and each is spared for a different reason: it
// belongs to the explosion's own hierarchy, it is static, or its layer is not in the mask.
TEST_F(QX_ExplosionTest, ItsOwnHierarchyStaticCollidersAndOtherLayersAreLeftAlone) {
    GameObject& shell = Box("Shell", Vec3(0, 0, 1), Vec3(0.5f), kEnemy);
    auto& shellProbe = shell.AddComponent<DamageProbe>();
    DamageProbe& fixed = Crate("Fixed", Vec3(2, 0, 0));
    fixed.gameObject().SetStatic(true);
    GameObject& wall = Box("Wall", Vec3(-2, 0, 0), Vec3(0.5f), kMapMod);
    auto& wallProbe = wall.AddComponent<DamageProbe>();
    Sync();
    // Does not use Explode, which would run the first frame right away. The shell has to become a
    // child between the creation and that frame, when the blast goes off.
    GameObject* go = game::QX_Utility::Instantiate(prefab, Vec3(0, 0, 0), engine::QuatIdentity(), nullptr);
    shell.transform().SetParent(&go->transform(), true);
    world.Step(kFrame);
    EXPECT_TRUE(shellProbe.damages.empty());
    EXPECT_TRUE(fixed.damages.empty());
    EXPECT_TRUE(wallProbe.damages.empty());
}

TEST_F(QX_ExplosionTest, ThePlayerInReachMakesTheCameraShakeHarderFromThenOn) {
    GameObject& camera = GameObject::Create("FPSCamera");
    camera.SetTag("MainCamera");
    auto& fp = camera.AddComponent<framework::FPCamera>();
    // Far from the player: the editor's strength, 0.2, throws the view along (0.1, -1, 0.1).
    Explode(Vec3(0, 0, 0));
    // Read one frame after the blast. The second shake is read at the same age, so the fading
    // cancels out when the two are divided.
    const Vec3 weak = fp.shakeOffset();
    ASSERT_GT(glm::length(weak), 0.0f);
    EXPECT_NEAR(glm::dot(glm::normalize(weak), glm::normalize(Vec3(0.1f, -1, 0.1f))), 1.0f, 1e-4f);
    // Read from the template. The stronger value below is set on the copy that found the player in
    // reach.
    EXPECT_FLOAT_EQ(explosion->cameraShake, 0.2f);

    // The player does not exist during the first explosion. The second one, at z = 52, is 2 units
    // away and so well within the radius.
    GameObject& player = Box("Player", Vec3(0, 0, 50), Vec3(1), kEnemy);
    player.SetTag("Player");
    // 120 frames are two seconds. A remainder of the first shake would add to the second and spoil
    // the ratio.
    world.StepFrames(120);  // the first shake has died down
    GameObject* near = Explode(Vec3(0, 0, 52));
    EXPECT_FLOAT_EQ(near->GetComponent<QX_Explosion>()->cameraShake, 0.5f);
    EXPECT_NEAR(fp.shakeOffset().y / weak.y, 2.5f, 0.01f);  // 0.5 against 0.2, a frame in
}

// Compares two equal explosions, one before and one after the setting is switched on, so the check
// rests on their ratio and not on an absolute strength.
TEST_F(QX_ExplosionTest, WithFewerEffectsTheViewShakesAQuarterAsMuch) {
    GameObject& camera = GameObject::Create("FPSCamera");
    camera.SetTag("MainCamera");
    auto& fp = camera.AddComponent<framework::FPCamera>();
    Explode(Vec3(0, 0, 0));
    const float full = fp.shakeOffset().y;
    // The ratio below divides by this value, so the test stops here if the view was not thrown
    // downwards.
    ASSERT_LT(full, 0.0f);
    world.StepFrames(120);
    game::GameData::ReduceEffects = 1;
    Explode(Vec3(0, 0, 0));
    EXPECT_NEAR(fp.shakeOffset().y / full, QX_Explosion::kReducedShake, 0.01f);
}

// Explode already runs the first frame, in which the blast goes off, and the next step returns the
// object to the pool. The second call has to get the same object back and must hurt the crate
// again, so the exploded state cannot survive the reuse.
TEST_F(QX_ExplosionTest, ASilentExplosionGoesBackToThePoolTheFrameAfterAndExplodesAgainWhenReused) {
    auto& pool = Pool();
    DamageProbe& crate = Crate("Crate", Vec3(1, 0, 0));
    GameObject* go = Explode(Vec3(0, 0, 0));
    EXPECT_TRUE(go->GetComponent<QX_Explosion>()->hadExploded());
    world.Step(kFrame);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(pool.AvailableCount("Explosion"), 1u);
    EXPECT_EQ(Explode(Vec3(0, 0, 0)), go);
    EXPECT_EQ(crate.damages.size(), 2u);
}

}  // namespace
