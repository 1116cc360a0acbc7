// The player's projectile: what each kind of hit delivers, its life, its trail and its reuse
// from the pool.

#include "game/combat/PlayerBullet.h"

#include "engine/physics/Rigidbody.h"
#include "game/combat/BodyPushTarget.h"
#include "engine/audio/AudioClips.h"
#include "engine/content/Content.h"
#include "engine/content/Templates.h"
#include "framework/weapons/WeaponShooter.h"
#include "game/combat/QX_Explosion.h"
#include "game/common/QX_Utility.h"

#include "CombatFixture.h"

namespace {

/// The AI of a test body: records the pushes it takes.
class PushProbe final : public engine::Component, public game::BodyPushTarget {
    ORLO_COMPONENT(PushProbe)
public:
    // The arguments of one call. The ray and the point are stored by value because they arrive by
    // reference, while the rigid body is a plain pointer that this record does not own.
    struct Push {
        engine::Rigidbody* rig;
        engine::Ray ray;
        engine::Vec3 point;
        float force;
    };
    std::vector<Push> pushes;
    void TryAddForce(engine::Rigidbody* rig, const engine::Ray& ray, const engine::Vec3& hitPoint, float force) override {
        pushes.push_back({rig, ray, hitPoint, force});
    }
};
ORLO_DEFINE_COMPONENT(PushProbe)

using combat_test::DamageProbe;
using combat_test::IntHeadShotProbe;
using engine::GameObject;
using engine::Vec3;
using game::PlayerBullet;

// Builds one projectile template with a trail below it. A test adjusts the template through
// bullet, and Fire then makes the copy that flies, so settings have to be changed before firing.
class PlayerBulletTest : public combat_test::CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        prefab = &Template("PlayerBullet");
        bullet = &prefab->AddComponent<PlayerBullet>();
        // The map and the enemies are both in the mask, so a wall can stop a shot before it
        // reaches a target behind it.
        bullet->layerMask = Mask({"Default", "MapMod", "Enemy"});
        GameObject& tracer = Template("Trail");
        // The trail has to hang below the projectile's template, or the copies would come without
        // one.
        tracer.transform().SetParent(&prefab->transform(), false);
        bullet->myTrailRenderer = &tracer.AddComponent<engine::TrailRenderer>();
    }
    void TearDown() override {
        // The templates and the content root are global and one test switches to the game's own
        // content. Resetting them here also covers a test that stops early at a failed assertion.
        engine::Templates::Clear();
        engine::Content::SetRoot("content");
        CombatTest::TearDown();
    }
    /// Creates the projectile as the weapon does: at the muzzle facing the aim, then released.
    GameObject* Fire(const Vec3& from, const Vec3& direction, bool release = true) {
        // The rotation turns the copy's forward axis to the aim. The projectile takes its ray from
        // that pose on creation, so it has to be passed here and not set afterwards.
        GameObject* go = game::QX_Utility::Instantiate(prefab, from, engine::LookRotation(direction), nullptr);
        // Until this message arrives the projectile stays where it is. Tests pass release as false
        // to look at that waiting state.
        if (go && release) go->SendMessage("OnMessage_CanFire");
        return go;
    }

    GameObject* prefab = nullptr;
    PlayerBullet* bullet = nullptr;
};

// The shot is fired at height 1, where the target has its head. Two listeners, one taking an int
// and one a float, each have to hear 1000 exactly once, and the ordinary damage message must not
// come as well.
TEST_F(PlayerBulletTest, AHeadHitSendsTheIntegerHeadShot1000ToTheRootOnceAndNoDamage) {
    GameObject& enemy = Target(10.0f);
    auto& ints = enemy.AddComponent<IntHeadShotProbe>();
    Sync();
    // Without a pool the projectile is destroyed on its hit, so it is held through a Ref, which
    // then turns false. A raw pointer would dangle.
    engine::Ref<GameObject> shot(Fire(Vec3(0, 1.0f, 0), engine::vec3::forward));
    // More frames than the hit needs, so that a projectile that went on reporting after its hit
    // would show up as a second entry.
    world.StepFrames(5);
    auto* probe = enemy.GetComponent<DamageProbe>();
    EXPECT_EQ(ints.headShots, std::vector<int>{1000});
    EXPECT_EQ(probe->headShots, std::vector<float>{1000.0f});
    EXPECT_TRUE(probe->damages.empty());
    EXPECT_FALSE(shot);  // removed (no pool: destroyed)
    ASSERT_EQ(impacts.size(), 1u);
    EXPECT_NEAR(impacts[0].point.z, 9.8f, 0.02f);  // the head's face
}

// Fired at height 0, below the head, so the same target reports plain damage and no head shot.
TEST_F(PlayerBulletTest, ABodyHitSendsItsDamageToTheRootOnce) {
    bullet->damage = 25.0f;
    GameObject& enemy = Target(10.0f);
    Sync();
    Fire(Vec3(0, 0, 0), engine::vec3::forward);
    world.StepFrames(5);
    auto* probe = enemy.GetComponent<DamageProbe>();
    EXPECT_EQ(probe->damages, std::vector<float>{25.0f});
    EXPECT_TRUE(probe->headShots.empty());
    EXPECT_EQ(impacts.size(), 1u);
}

TEST_F(PlayerBulletTest, AHitOnMapGeometryShowsTheImpactAndRemovesTheProjectileButSendsNothing) {
    // With the pool in place the spent projectile is deactivated and not destroyed, which lets the
    // checks below still read its state and position.
    auto& pool = Pool();
    GameObject& wall = MapWall(5.0f);
    // A probe on the wall makes the silence visible: a damage message sent to map geometry would
    // be recorded here.
    auto& wallProbe = wall.AddComponent<DamageProbe>();
    Sync();
    GameObject* shot = Fire(Vec3(0, 0, 0), engine::vec3::forward);
    world.Step(kFrame);
    EXPECT_TRUE(wallProbe.damages.empty());
    EXPECT_TRUE(wallProbe.headShots.empty());
    ASSERT_EQ(impacts.size(), 1u);
    EXPECT_NEAR(impacts[0].point.z, 4.5f, 1e-3f);
    EXPECT_FALSE(shot->activeSelf());
    EXPECT_EQ(pool.AvailableCount("PlayerBullet"), 1u);
    // Moved to the hit point and turned along the surface normal, as the effect expects.
    EXPECT_NEAR(shot->transform().position().z, 4.5f, 1e-3f);
    EXPECT_NEAR(glm::dot(shot->transform().forward(), Vec3(0, 0, -1)), 1.0f, 1e-4f);
}

// The rows separate two conditions. The root's tag decides whether the rigid body is looked up,
// and the root's name decides whether a push follows. Crate has the tag but the wrong name, so its
// body is found and not pushed; the untagged Enemy has the name, but no body is found.
TEST_F(PlayerBulletTest, TheRootsAITakesThePushOfABodyPartWithARigidBody) {
    Pool();
    struct Case { const char* root; const char* tag; bool rigidBody; bool pushed; };
    const Case cases[] = {
        {"Enemy", "Enemy", true, true},     {"Zombie", "Enemy", true, true},
        {"Enemy", "Enemy", false, false},   // damage, but nothing to push
        {"Crate", "Enemy", true, false},    {"Enemy", "Untagged", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.root << " tagged " << c.tag << (c.rigidBody ? " with" : " without")
                                        << " a rigid body");
        GameObject& enemy = Target(10.0f, c.root);
        enemy.SetTag(c.tag);
        auto& push = enemy.AddComponent<PushProbe>();
        GameObject& body = enemy.transform().Find("Body")->gameObject();
        engine::Rigidbody* rig = nullptr;
        if (c.rigidBody) {
            rig = &body.AddComponent<engine::Rigidbody>();
            // A kinematic body does not fall or drift during the frame before the shot, so the
            // body's face stays at z = 9.75.
            rig->SetIsKinematic(true);
        }
        world.Step(kFrame);
        GameObject* shot = Fire(Vec3(0, 0, 0), engine::vec3::forward);
        world.Step(kFrame);
        // Damage arrives once in each row, including those without a push, so the two effects do
        // not depend on each other.
        EXPECT_EQ(enemy.GetComponent<DamageProbe>()->damages.size(), 1u);
        // The rigid body is looked for only below a root tagged "Enemy".
        const bool enemyRoot = std::string_view(c.tag) == "Enemy";
        // The pool hands the same object out again from row to row, so an expected null also means
        // that the body found in the row before is not still held.
        EXPECT_EQ(shot->GetComponent<PlayerBullet>()->myRig(), enemyRoot ? rig : nullptr);
        if (c.pushed) {
            ASSERT_EQ(push.pushes.size(), 1u);
            EXPECT_EQ(push.pushes[0].rig, rig);
            // The ray starts where the shot was fired, although the projectile itself has been
            // moved to the hit point by now.
            EXPECT_EQ(push.pushes[0].ray.origin, Vec3(0, 0, 0));
            EXPECT_NEAR(glm::dot(push.pushes[0].ray.direction, engine::vec3::forward), 1.0f, 1e-5f);
            EXPECT_NEAR(push.pushes[0].point.z, 9.75f, 0.02f);
            EXPECT_EQ(push.pushes[0].force, 500.0f);
        } else {
            EXPECT_TRUE(push.pushes.empty());
        }
        // Removed at once, because the next row puts its target in the same place and a leftover
        // one would stand in the line of fire.
        engine::DestroyImmediate(&enemy);
    }
}

// The life time runs without a release as well. Otherwise a projectile that was created but never
// released would be lost to the pool.
TEST_F(PlayerBulletTest, AProjectileNeverReleasedStaysWhereItWasMadeAndGoesBackToThePoolAfterItsLife) {
    auto& pool = Pool();
    bullet->maxLifeTime = 3.0f;
    GameObject* shot = Fire(Vec3(1, 2, 3), engine::vec3::forward, /*release=*/false);
    world.StepFrames(170);  // 2.83 s
    EXPECT_TRUE(shot->activeSelf());
    EXPECT_EQ(shot->transform().position(), Vec3(1, 2, 3));
    // Together with the 170 frames before, this makes 182 frames, or about 3.03 s.
    world.StepFrames(12);  // past 3 s
    EXPECT_FALSE(shot->activeSelf());
    EXPECT_EQ(pool.AvailableCount("PlayerBullet"), 1u);
}

// At 60 units a second and 60 frames a second the projectile moves one unit a frame, so 30 frames
// bring it to x = 30. The 32 frames after that reach about 1.03 s, just past its one-second life.
TEST_F(PlayerBulletTest, AReleasedProjectileFliesItsSpeedEachFrameAndGoesAtTheEndOfItsLife) {
    auto& pool = Pool();
    bullet->speed = 60.0f;
    bullet->maxLifeTime = 1.0f;
    GameObject* shot = Fire(Vec3(0, 0, 0), engine::vec3::right);
    world.StepFrames(30);
    EXPECT_NEAR(shot->transform().position().x, 30.0f, 1e-3f);
    world.StepFrames(32);
    EXPECT_FALSE(shot->activeSelf());
    EXPECT_EQ(pool.AvailableCount("PlayerBullet"), 1u);
}

// The first shot is released and spent on the wall, so its object comes back with a used ray and
// with movement allowed. The second use has a different start and direction, which would reveal
// anything left over from the first.
TEST_F(PlayerBulletTest, AReusedProjectileTakesAFreshRayAndWaitsForItsNextRelease) {
    Pool();
    MapWall(5.0f);
    Sync();
    GameObject* first = Fire(Vec3(0, 0, 0), engine::vec3::forward);
    world.Step(kFrame);
    ASSERT_FALSE(first->activeSelf());
    GameObject* again = Fire(Vec3(3, 0, -2), engine::vec3::back, /*release=*/false);
    // The rest of the test says something about reuse only if this is the same object, so it stops
    // here if it is not.
    ASSERT_EQ(again, first);
    auto* reused = again->GetComponent<PlayerBullet>();
    EXPECT_FALSE(reused->canMove());
    EXPECT_EQ(reused->myRay().origin, Vec3(3, 0, -2));
    EXPECT_NEAR(glm::dot(reused->myRay().direction, engine::vec3::back), 1.0f, 1e-5f);
    // Runs a few frames to confirm that the reused projectile really stays put, beyond what
    // canMove reports.
    world.StepFrames(3);
    EXPECT_EQ(again->transform().position(), Vec3(3, 0, -2));
}

// The explosion template here is an empty object that cannot hurt anything. The silent probes on
// the wall and on the enemy behind it therefore speak for the projectile alone.
TEST_F(PlayerBulletTest, AMissalHittingAWallCreatesItsExplosionAtTheHitPointAndSendsNothingItself) {
    GameObject& explosion = Template("Boom");
    bullet->CurrentBulletType = game::BulletType::Missal;
    bullet->explosionObj.name = "Boom";
    bullet->explosionObj.root = &explosion;
    GameObject& wall = MapWall(5.0f);
    auto& wallProbe = wall.AddComponent<DamageProbe>();
    GameObject& enemy = Target(20.0f);
    Sync();
    engine::Ref<GameObject> shot(Fire(Vec3(0, 0, 0), engine::vec3::forward));
    world.Step(kFrame);
    // There is no pool in this test, so the copy carries the "(Clone)" suffix. A pooled copy would
    // keep the plain name.
    GameObject* boom = GameObject::Find("Boom(Clone)");
    ASSERT_NE(boom, nullptr);
    EXPECT_NEAR(glm::distance(boom->transform().position(), Vec3(0, 0, 4.5f)), 0.0f, 1e-3f);
    // The projectile itself is turned along the wall's normal on a hit, which here is (0, 0, -1).
    // Facing forward shows that the explosion does not take over that turn.
    EXPECT_NEAR(glm::dot(boom->transform().forward(), engine::vec3::forward), 1.0f, 1e-5f);  // identity
    EXPECT_TRUE(wallProbe.damages.empty());
    EXPECT_TRUE(enemy.GetComponent<DamageProbe>()->damages.empty());
    EXPECT_TRUE(impacts.empty());  // the explosion shows itself
    EXPECT_FALSE(shot);
}

// Creates the projectile unreleased, so that the trail can be checked both before and after the
// release. Setting 1 keeps it hidden and setting 0 shows it from the release on.
TEST_F(PlayerBulletTest, TheTracerShowsOnlyWithTheShakeSettingOff) {
    Pool();
    struct Case { int shouldShake; bool trailShown; };
    for (const Case c : {Case{1, false}, Case{0, true}}) {
        SCOPED_TRACE(testing::Message() << "ShouldShake " << c.shouldShake);
        game::GameData::ShouldShake = c.shouldShake;
        GameObject* shot = Fire(Vec3(0, 0, 0), engine::vec3::up, /*release=*/false);
        auto* shotTrail = shot->GetComponentInChildren<engine::TrailRenderer>();
        ASSERT_NE(shotTrail, nullptr);
        EXPECT_FALSE(shotTrail->enabled());  // hidden until released
        shot->SendMessage("OnMessage_CanFire");
        EXPECT_EQ(shotTrail->enabled(), c.trailShown);
        game::QX_Utility::Destroy(shot);
    }
}

// Walks the game's own content from the weapon's template to its shooter, on to the projectile
// and, for the Bazooka, to the explosion and its effect. A broken link stops the test, with the
// weapon named in the trace.
TEST_F(PlayerBulletTest, EveryWeaponFiresAProjectileTemplateOfTheGame) {
    engine::Content::SetRoot(testsupport::ContentDir());
    // The clip collection is shared by the whole test program. One known clip stands for its file,
    // so a file that an earlier test has loaded is not loaded twice.
    if (!engine::AudioClips::Main().Contains("explosion"))
        engine::AudioClips::Main().LoadFile(testsupport::ContentDir() / "audio/weapons.json");
    // The weapons' reload clips voice their steps.
    if (!engine::AudioClips::Main().Contains("reload_2M16A2_clipin"))
        engine::AudioClips::Main().LoadFile(testsupport::ContentDir() / "audio/reloads.json");
    // The damage is compared for the Bullet type alone. The 0 in the Bazooka's row is not checked,
    // as its damage belongs to the explosion.
    struct Case { const char* weapon; game::BulletType type; float damage; };
    const Case cases[] = {
        {"1Beretta92Fs", game::BulletType::Bullet, 25}, {"2M16A2", game::BulletType::Bullet, 22},
        {"3W066", game::BulletType::Bullet, 16},        {"4RemingtonM870", game::BulletType::Bullet, 12},
        {"5M134", game::BulletType::Bullet, 18},        {"6Bazooka", game::BulletType::Missal, 0},
        {"7Barrett", game::BulletType::Bullet, 150},
    };
    // Compared again at the end, so that a template that loads with a warning fails the test even
    // if its values are right.
    const int warningsBefore = engine::Content::WarningCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        GameObject* model = engine::Templates::Get(std::string("Weapon_") + c.weapon);
        ASSERT_NE(model, nullptr);
        auto* shooter = model->GetComponent<framework::WeaponShooter>();
        ASSERT_NE(shooter, nullptr);
        GameObject* projectile = shooter->ProjectilePrefab.Get();
        ASSERT_NE(projectile, nullptr);
        auto* fired = projectile->GetComponent<game::PlayerBullet>();
        ASSERT_NE(fired, nullptr);
        EXPECT_EQ(fired->CurrentBulletType, c.type);
        // A shot has to stop at enemies and at the map but must pass the local player, close to
        // whom it starts.
        EXPECT_TRUE(fired->layerMask.Contains(kEnemy));
        EXPECT_TRUE(fired->layerMask.Contains(kMapMod));
        EXPECT_FALSE(fired->layerMask.Contains(engine::Layers::NameToLayer("LocalPlayer")));
        if (c.type == game::BulletType::Bullet) {
            EXPECT_EQ(fired->damage, c.damage);
        } else {
            // A Missal hurts through its explosion, so the template it refers to must load and
            // carry the blast values itself.
            ASSERT_NE(fired->explosionObj.Get(), nullptr);
            auto* blast = fired->explosionObj.Get()->GetComponent<game::QX_Explosion>();
            ASSERT_NE(blast, nullptr);
            EXPECT_EQ(blast->damage, 120.0f);
            EXPECT_EQ(blast->radius, 6.0f);
            ASSERT_EQ(blast->effectPrefabs.size(), 1u);
            EXPECT_NE(blast->effectPrefabs[0].Get(), nullptr);
        }
    }
    EXPECT_EQ(engine::Content::WarningCount(), warningsBefore);
}

}  // namespace
