// The hit-scan projectile: instant ray and line tests, the flying mode, and what a hit sends to
// the hit collider's own object.

#include "game/combat/QX_Bullet.h"

#include "engine/core/Log.h"

#include "CombatFixture.h"

namespace {

using combat_test::DamageProbe;
using engine::GameObject;
using engine::Vec3;
using game::HitScanType;
using game::QX_Bullet;

// Fires single bullets at targets and walls and checks who receives the message, when, and how
// long the bullet object lives. Bullet places an unfired shot; the test then adjusts its range,
// speed or life, calls FireNow and steps the world. Instant modes do their test at the end of the
// frame, while the flying mode moves once inside FireNow and then once a frame.
class QX_BulletTest : public combat_test::CombatTest {
protected:
    QX_Bullet& Bullet(HitScanType mode, const Vec3& from, const Vec3& direction) {
        GameObject& go = GameObject::Create("QX_Bullet");
        go.transform().SetPosition(from);
        go.transform().SetRotation(engine::LookRotation(direction));
        auto& b = go.AddComponent<QX_Bullet>();
        b.myHitScanType = mode;
        b.damage = 7.0f;
        return b;
    }
};

TEST_F(QX_BulletTest, EachInstantModeHitsWithinRangeAndSendsDamageToTheHitColliderItself) {
    for (HitScanType mode : {HitScanType::Raycast, HitScanType::Lincast}) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode));
        GameObject& enemy = Target(10.0f);
        // The collider sits on this child, so the probe here and the one on the root tell apart a
        // message sent to the collider's object and one sent to the enemy.
        GameObject& body = enemy.transform().Find("Body")->gameObject();
        auto& bodyProbe = body.AddComponent<DamageProbe>();
        Sync();
        QX_Bullet& b = Bullet(mode, Vec3(0, 0, 0), engine::vec3::forward);
        // The reference turns false once the object is destroyed, which lets the test watch the
        // removal without touching a dead object.
        engine::Ref<GameObject> shot(&b.gameObject());
        engine::log::Capture log;
        b.FireNow();
        EXPECT_TRUE(bodyProbe.damages.empty());  // the test waits for the end of the frame
        world.Step(kFrame);
        EXPECT_EQ(bodyProbe.damages, std::vector<float>{7.0f});
        EXPECT_TRUE(enemy.GetComponent<DamageProbe>()->damages.empty());  // not the root
        EXPECT_TRUE(log.Contains("QX_Bullet  Damage"));
        EXPECT_EQ(impacts.size(), 1u);
        EXPECT_TRUE(shot);  // removed one frame later
        world.StepFrames(2);
        EXPECT_FALSE(shot);
        // The next mode must meet a fresh enemy and an empty impact list, or its counts would
        // include this round.
        engine::DestroyImmediate(&enemy);
        impacts.clear();
    }
}

// A head hit sends HeadShot in place of Damage, and 1000 replaces the bullet's own 7.
TEST_F(QX_BulletTest, AHeadHitSendsTheFloatHeadShot1000AndKeepsThatDamage) {
    GameObject& enemy = Target(10.0f);
    GameObject& head = enemy.transform().Find("Head")->gameObject();
    auto& headProbe = head.AddComponent<DamageProbe>();
    Sync();
    // One metre up, so that the ray meets the head and not the body.
    QX_Bullet& b = Bullet(HitScanType::Raycast, Vec3(0, 1.0f, 0), engine::vec3::forward);
    engine::log::Capture log;
    b.FireNow();
    world.Step(kFrame);
    EXPECT_EQ(headProbe.headShots, std::vector<float>{1000.0f});
    EXPECT_TRUE(headProbe.damages.empty());
    // Can still be read after one step, because the bullet goes a frame after its hit.
    EXPECT_EQ(b.damage, 1000.0f);
    EXPECT_TRUE(log.Contains("QX_Bullet Head Damage"));
}

TEST_F(QX_BulletTest, AnInstantShotBeyondItsRangeHitsNothingAndGoesAFrameLater) {
    GameObject& wall = MapWall(50.0f);
    auto& probe = wall.AddComponent<DamageProbe>();
    Sync();
    QX_Bullet& b = Bullet(HitScanType::Raycast, Vec3(0, 0, 0), engine::vec3::forward);
    // Well short of the wall at 50 m, so even a clear line to it gives no damage and no impact.
    b.Range = 20.0f;
    engine::Ref<GameObject> shot(&b.gameObject());
    b.FireNow();
    world.StepFrames(3);
    EXPECT_TRUE(probe.damages.empty());
    EXPECT_TRUE(impacts.empty());
    EXPECT_FALSE(shot);
}

TEST_F(QX_BulletTest, AFlyingShotHitsOnceAndStaysAtTheHitPointUntilItGoes) {
    GameObject& wall = MapWall(5.0f);
    auto& probe = wall.AddComponent<DamageProbe>();
    // FireNow moves the bullet by the current frame time, so a frame of known length has to pass
    // before the shot.
    world.Step(kFrame);  // frames of 1/60 s from here on
    QX_Bullet& b = Bullet(HitScanType::BulletFly, Vec3(0, 0, 0), engine::vec3::forward);
    b.speed = 120.0f;  // 2 m per frame
    engine::Ref<GameObject> shot(&b.gameObject());
    b.FireNow();  // the first 2 m at once
    EXPECT_NEAR(b.transform().position().z, 2.0f, 1e-4f);
    EXPECT_TRUE(b.canFire_b());
    world.Step(kFrame);  // 4 m
    EXPECT_TRUE(probe.damages.empty());
    world.Step(kFrame);  // would pass 6 m: the wall's face at 4.5 m
    EXPECT_EQ(probe.damages, std::vector<float>{7.0f});
    EXPECT_FALSE(b.canFire_b());
    EXPECT_NEAR(b.transform().position().z, 4.5f, 0.02f);
    world.StepFrames(3);
    // Frames after the hit add no second damage, although the bullet still lies on the wall's
    // surface until it is removed.
    EXPECT_EQ(probe.damages.size(), 1u);
    EXPECT_EQ(impacts.size(), 1u);
    EXPECT_FALSE(shot);
}

// Half a second is 30 frames: after 25 the shot is still there, and after 35 it has gone.
TEST_F(QX_BulletTest, AFlyingShotIntoNothingGoesAfterItsLife) {
    QX_Bullet& b = Bullet(HitScanType::BulletFly, Vec3(0, 0, 0), engine::vec3::up);
    b.maxLifeTime = 0.5f;
    engine::Ref<GameObject> shot(&b.gameObject());
    b.FireNow();
    world.StepFrames(25);
    EXPECT_TRUE(shot);
    world.StepFrames(10);
    EXPECT_FALSE(shot);
}

}  // namespace
