// The enemies' weapons: the projectile that waits for its release and hurts only what is
// neither map nor enemy, the reusable shooter, the animation-event relay, the muzzle flash and
// the soldier's own shot.

#include "EnemyFixture.h"

#include "engine/animation/Animator.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "framework/effects/SurfaceEffects.h"
#include "game/enemies/QX_AIBullet.h"
#include "game/enemies/QX_AIShooter.h"
#include "game/enemies/QX_FireForAni.h"
#include "game/enemies/QX_MuzzleFlash.h"

#include <string>

namespace enemytest {

/// Records the damage and flash messages its object receives.
class HitRecorder final : public engine::Component {
    ORLO_COMPONENT(HitRecorder)
public:
    std::vector<float> damages;
    int shoots = 0;
    void Damage(float d) { damages.push_back(d); }
    void Shoot() { ++shoots; }
    // Messages are delivered by name, so these strings must match what the bullet and the shooter
    // send. A recorder can then stand in for a health component or a flash.
    static constexpr auto Messages = engine::MessageList{
        engine::Message{"Damage", &HitRecorder::Damage},
        engine::Message{"Shoot", &HitRecorder::Shoot},
    };
};
ORLO_DEFINE_COMPONENT(HitRecorder)

}  // namespace enemytest

namespace {

using enemytest::EnemyTest;
using enemytest::HitRecorder;
using engine::GameObject;
using engine::Vec3;
using game::Enemy;
using game::QX_AIBullet;

// Base for the bullet and shooter cases. It diverts the impact sounds into `impacts`, so a test
// can count hits without playing audio.
class EnemyWeapons : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        // The lambda captures this fixture, so it must not outlive it; TearDown replaces it with
        // an empty player before the base class shuts down.
        framework::SurfaceEffects::SetSoundPlayer([this](const std::string& clip, const Vec3&) { impacts.push_back(clip); });
    }
    void TearDown() override {
        framework::SurfaceEffects::SetSoundPlayer({});
        EnemyTest::TearDown();
    }
    /// The real enemy bullet at `at`, facing +z, not yet released.
    QX_AIBullet& Bullet(const Vec3& at) {
        // With a pool made by Pool() beforehand, this can hand back a retired bullet instead of a
        // new one, still carrying state from its earlier flight.
        GameObject* go = game::QX_Utility::Instantiate(engine::Templates::Get("EnemyBullet"), at,
                                                       engine::QuatIdentity(), nullptr);
        return *go->GetComponent<QX_AIBullet>();
    }
    /// A box with a recorder, on a layer, centred 10 m ahead of the origin.
    HitRecorder& Target(int layer) {
        GameObject& go = GameObject::Create("Target");
        go.SetLayer(layer);
        go.transform().SetPosition(Vec3(0, 1, 10));
        go.AddComponent<engine::BoxCollider>().SetSize(Vec3(2, 2, 1));
        // Pushes the new position, layer and size to the physics side now, so the box can be hit
        // on the very next frame.
        engine::Physics::SyncTransforms();
        return go.AddComponent<HitRecorder>();
    }
    std::vector<std::string> impacts;
};

// Fires one bullet at a box on each of four layers. The impact effect is expected for all of them,
// the damage message only for the last two.
TEST_F(EnemyWeapons, ABulletHurtsWhatIsNeitherMapNorEnemy) {
    struct Case { const char* layer; bool hurt; };
    const Case cases[] = {{"MapMod", false}, {"Enemy", false}, {"Default", true}, {"LocalPlayer", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        HitRecorder& target = Target(engine::Layers::NameToLayer(c.layer));
        QX_AIBullet& bullet = Bullet(Vec3(0, 1, 0));
        // The bullet is gone by the end of its hit's frame: only a handle may look at it after.
        const engine::Ref<GameObject> bulletObject(&bullet.gameObject());
        // The list belongs to the fixture and outlives a loop pass, so without this the count of
        // one below would include the earlier cases' impacts.
        impacts.clear();
        bullet.OnMessage_CanFire();
        // At 1000 m/s a 1/60 s frame covers about 16.7 m, while the box spans z 9.5 to 10.5. The
        // bullet would be past it after one frame, so the hit has to be found along the path, not
        // at the end position.
        Run(0.1f);
        EXPECT_EQ(impacts.size(), 1u);  // an impact effect every time
        EXPECT_EQ(target.damages.size(), c.hurt ? 1u : 0u);
        if (c.hurt) {
            EXPECT_FLOAT_EQ(target.damages[0], 20.0f);
        }
        EXPECT_TRUE(!bulletObject || bulletObject->IsDestroying());  // removed at its hit
        // The next case puts its box in the same place. The old one has to leave both the scene
        // and the physics first, or it could take the next bullet.
        engine::DestroyImmediate(&target.gameObject());
        engine::Physics::SyncTransforms();
    }
}

TEST_F(EnemyWeapons, ABulletHitsThePlayerForTwenty) {
    Player(Vec3(0, 0, 10));
    engine::Physics::SyncTransforms();
    QX_AIBullet& bullet = Bullet(Vec3(0, 1.2f, 0));
    bullet.OnMessage_CanFire();
    Run(0.1f);
    // The same 20 damage, this time through the player's real health component: 100 - 20 = 80.
    EXPECT_FLOAT_EQ(playerHealth->CurrentHealth, 80.0f);
}

TEST_F(EnemyWeapons, AnUnreleasedBulletWaitsWhereItWasSpawnedAndGoesAfterItsLife) {
    // The pool has to exist before the bullet is made. An expired bullet is then deactivated and
    // kept, which is why the reference can still be read after its life ends.
    game::QX_PoolManager& pool = Pool();
    QX_AIBullet& bullet = Bullet(Vec3(3, 1, 0));
    Run(2.9f);
    EXPECT_TRUE(bullet.gameObject().activeSelf());
    EXPECT_EQ(bullet.transform().position(), Vec3(3, 1, 0));
    // 2.9 s plus 0.2 s brackets a life of about 3 s, counted from the spawn even though the bullet
    // was never released.
    Run(0.2f);
    EXPECT_FALSE(bullet.gameObject().activeSelf());
    EXPECT_EQ(pool.AvailableCount("EnemyBullet"), 1u);
}

TEST_F(EnemyWeapons, AReleasedBulletFliesItsSpeedAndAReusedOneStaysReleased) {
    game::QX_PoolManager& pool = Pool();
    // 50 m up there is nothing in the way, so neither flight is cut short by a hit.
    QX_AIBullet& bullet = Bullet(Vec3(0, 50, 0));
    bullet.OnMessage_CanFire();
    world.StepFrames(6);
    EXPECT_NEAR(bullet.transform().position().z, 100.0f, 0.01f);  // 1000 m/s for 0.1 s
    // Together with the 0.1 s already flown this passes the bullet's life and sends it back to the
    // pool.
    Run(3.0f);
    ASSERT_EQ(pool.AvailableCount("EnemyBullet"), 1u);
    QX_AIBullet& again = Bullet(Vec3(0, 50, 0));
    // The checks after this mean something only if it is the same object: the released flag
    // survives the pool, so the bullet flies without a second OnMessage_CanFire.
    ASSERT_EQ(&again, &bullet);
    EXPECT_TRUE(again.released());
    world.StepFrames(1);
    EXPECT_GT(again.transform().position().z, 1.0f);
}

/// A shooter turned 90 degrees to the right whose spawn point looks elsewhere.
class EnemyShooter : public EnemyWeapons {
protected:
    game::QX_AIShooter& Shooter() {
        // Created in the template scene so that it serves as a prefab: the shooter spawns its own
        // copy, and the shots are counted on that copy's recorder.
        GameObject& flash = GameObject::Create("TestFlash", &world.scenes().templateScene());
        flash.AddComponent<HitRecorder>();
        GameObject& go = GameObject::Create("Turret");
        go.transform().SetPosition(Vec3(0, 1, 0));
        go.transform().SetRotation(engine::Euler(0, 90, 0));
        GameObject& spawn = GameObject::Create("Spawn");
        spawn.transform().SetParent(&go.transform(), false);
        spawn.transform().SetLocalPosition(Vec3(0, 0, 0.5f));
        // The spawn point ends up at 90 + 45 = 135 degrees while the shooter faces 90, so a test
        // can tell whose rotation a projectile took.
        spawn.transform().SetLocalRotation(engine::Euler(0, 45, 0));
        auto& shooter = go.AddComponent<game::QX_AIShooter>();
        shooter.ProjectilePrefab.name = "EnemyBullet";
        shooter.ProjectilePrefab.root = engine::Templates::Get("EnemyBullet");
        shooter.ProjectileTransform = &spawn.transform();
        shooter.MuzzleFlashPrefab.name = "TestFlash";
        shooter.MuzzleFlashPrefab.root = &flash;
        shooter.MuzzleTransform = &spawn.transform();
        // Keeps directions exact for the other tests; the spread test turns it back on.
        shooter.useSpread = false;
        return shooter;
    }
    std::vector<QX_AIBullet*> Bullets() {
        std::vector<QX_AIBullet*> out;
        engine::FindObjectsOfType(out);
        return out;
    }
};

TEST_F(EnemyShooter, TwoTriesWithinTheFiringRateFireOnce) {
    game::QX_AIShooter& shooter = Shooter();
    EXPECT_TRUE(shooter.TryFire());
    EXPECT_FALSE(shooter.TryFire());
    EXPECT_EQ(Bullets().size(), 1u);
    // Just long enough for the shooter's default firing interval, which this test leaves as it is.
    // The first bullet is still alive then, hence two in the count.
    Run(0.31f);
    EXPECT_TRUE(shooter.TryFire());
    EXPECT_EQ(Bullets().size(), 2u);
}

TEST_F(EnemyShooter, ProjectilesTakeTheShootersRotationAndAreReleased) {
    game::QX_AIShooter& shooter = Shooter();
    shooter.Fire();
    const std::vector<QX_AIBullet*> bullets = Bullets();
    ASSERT_EQ(bullets.size(), 1u);
    // Exact equality holds because no frame has run since the shot, so the released bullet has not
    // moved yet.
    EXPECT_EQ(bullets[0]->transform().position(), shooter.ProjectileTransform->position());
    EXPECT_LT(engine::Angle(bullets[0]->transform().forward(), shooter.transform().forward()), 0.01f);
    EXPECT_TRUE(bullets[0]->released());
}

TEST_F(EnemyShooter, TheMuzzleFlashIsSpawnedOnceAndFlashedEveryShot) {
    game::QX_AIShooter& shooter = Shooter();
    shooter.Fire();
    GameObject* flash = shooter.muzzleFlashObject();
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->transform().parent(), shooter.MuzzleTransform.Get());
    shooter.Fire();  // animation events ignore the rate
    shooter.Fire();
    EXPECT_EQ(shooter.muzzleFlashObject(), flash);
    EXPECT_EQ(flash->GetComponent<HitRecorder>()->shoots, 3);
    EXPECT_EQ(Bullets().size(), 3u);
    // Fire does not wait for the rate, but it still pushes the next allowed time forward, so a
    // TryFire right after it is refused.
    EXPECT_GT(shooter.nextAllowedFireTime(), engine::Time::time());
}

TEST_F(EnemyShooter, AnimationEventsFireTheShooter) {
    game::QX_AIShooter& shooter = Shooter();
    auto& relay = shooter.gameObject().AddComponent<game::QX_FireForAni>();
    relay.myQX_AIShooter = &shooter;
    shooter.gameObject().SendMessage("StandFire");
    shooter.gameObject().SendMessage("CrouchFire");
    // Both messages arrive at the same moment, so two bullets show that the relay is not held back
    // by the firing rate.
    EXPECT_EQ(Bullets().size(), 2u);
}

TEST_F(EnemyShooter, SpreadStaysWithinItsAngleInEveryDirection) {
    game::QX_AIShooter& shooter = Shooter();
    shooter.useSpread = true;
    shooter.ProjectileSpread = 4.0f;
    // All 60 projectiles leave in a single shot, a sample large enough to judge a random spread
    // by.
    shooter.ProjectileCount = 60.0f;
    shooter.Fire();
    const std::vector<QX_AIBullet*> bullets = Bullets();
    ASSERT_EQ(bullets.size(), 60u);
    float widest = 0.0f;
    bool up = false, down = false;
    for (const QX_AIBullet* b : bullets) {
        const Vec3 f = b->transform().forward();
        widest = std::max(widest, engine::Angle(f, shooter.transform().forward()));
        // The shooter looks along the horizontal, so any height in a projectile's direction comes
        // from the spread; 0.01 is a tilt of about 0.6 degrees.
        up = up || f.y > 0.01f;
        down = down || f.y < -0.01f;
    }
    EXPECT_LE(widest, 4.0f + 0.01f);
    // A lower bound as well, so that a spread that barely deviates does not pass.
    EXPECT_GT(widest, 2.0f);
    EXPECT_TRUE(up && down);  // rolled first, so the spread is not only sideways
}

class MuzzleFlash : public EnemyTest {
protected:
    game::QX_MuzzleFlash& Flash(bool withLight) {
        GameObject& go = GameObject::Create("Flash");
        renderer = &go.AddComponent<engine::MeshRenderer>();
        renderer->material.color = engine::Color(1, 0.8f, 0.5f, 1);
        if (withLight) {
            light = &go.AddComponent<engine::Light>();
            light->intensity = 3.0f;
        }
        // Added last because the component looks for its renderer and light as it is added: it
        // stores the light's intensity of 3 and sets the light to 0.
        return go.AddComponent<game::QX_MuzzleFlash>();
    }
    engine::MeshRenderer* renderer = nullptr;
    engine::Light* light = nullptr;
};

TEST_F(MuzzleFlash, FadesOutInAboutElevenFramesAndRestartsOnEveryShow) {
    game::QX_MuzzleFlash& flash = Flash(true);
    EXPECT_FLOAT_EQ(flash.myLightIntensity, 3.0f);
    EXPECT_FLOAT_EQ(light->intensity, 0.0f);
    flash.Show();
    EXPECT_FLOAT_EQ(flash.alpha(), 0.8f);
    EXPECT_TRUE(renderer->enabled());
    EXPECT_FLOAT_EQ(light->intensity, 3.0f);
    const engine::Quat firstTurn = flash.transform().rotation();
    world.StepFrames(5);
    EXPECT_NEAR(flash.alpha(), 0.8f - 5 * 0.075f, 1e-4f);
    EXPECT_NEAR(renderer->material.color.a, flash.alpha(), 1e-6f);
    flash.Show();  // restarts at full, with a new turn
    EXPECT_FLOAT_EQ(flash.alpha(), 0.8f);
    EXPECT_NE(flash.transform().rotation(), firstTurn);
    // Alpha drops 0.075 a frame from 0.8. Ten frames leave 0.05, so the renderer is still on; the
    // eleventh goes below zero and switches it and the light off.
    world.StepFrames(10);
    EXPECT_TRUE(renderer->enabled());
    world.StepFrames(1);
    EXPECT_FALSE(renderer->enabled());
    EXPECT_FALSE(light->enabled());
}

TEST_F(MuzzleFlash, AFlashWithoutALightStillFadesItsRenderer) {
    game::QX_MuzzleFlash& flash = Flash(false);
    flash.Show();
    // One frame more than the eleven the fade needs.
    world.StepFrames(12);
    EXPECT_FALSE(renderer->enabled());
}

TEST_F(MuzzleFlash, WithFewerEffectsAShotLightsNeitherTheFlashNorItsLight) {
    game::QX_MuzzleFlash& flash = Flash(true);
    game::GameData::ReduceEffects = 1;
    flash.Show();
    world.StepFrames(1);
    EXPECT_FALSE(renderer->enabled());
    EXPECT_FALSE(light->enabled());
    // The setting is static and outlives the fixture, so it is put back for later tests. The
    // EXPECT checks above do not return early, so this line is reached even when they fail.
    game::GameData::ReduceEffects = 0;
}

class SoldierShot : public EnemyTest {};

TEST_F(SoldierShot, FiresTheWeaponsBulletsFromTheMuzzleWithSoundFlashAndTrigger) {
    Floor();
    CoverPoints({Vec3(0, 0, 0)});
    Bake();
    Enemy& e = Soldier();
    world.StepFrames(1);
    ASSERT_TRUE(e.CanFire());
    // No frame runs between the shot and the checks up to the bullet's direction. That is why the
    // trigger is still set, the flash is still at its full 0.8 and the bullet is still exactly at
    // the muzzle.
    e.Fire();
    EXPECT_EQ(e.usedBulletCount, 1);
    EXPECT_FALSE(e.CanFire());
    EXPECT_TRUE(e.animator()->IsTriggerSet("Fire"));
    EXPECT_EQ(Played("shot_enemy_rifle"), 1);
    EXPECT_FLOAT_EQ(e.MuzzleFlash->alpha(), 0.8f);
    std::vector<QX_AIBullet*> bullets;
    engine::FindObjectsOfType(bullets);
    ASSERT_EQ(bullets.size(), 1u);
    EXPECT_TRUE(bullets[0]->released());
    EXPECT_EQ(bullets[0]->transform().position(), e.ProjectileTransform->position());
    // Measured against the muzzle's forward, unlike the reusable shooter, whose projectiles follow
    // the shooter's own rotation.
    EXPECT_LE(engine::Angle(bullets[0]->transform().forward(), e.ProjectileTransform->forward()),
              e.ProjectileSpread + 0.01f);
    // The extra 0.02 s is a little more than one 1/60 s frame, so rounding to whole frames cannot
    // end the wait too early.
    Run(e.ProjectileFiringRate + 0.02f);
    EXPECT_TRUE(e.CanFire());
}

}  // namespace
