// The stationary turret: it looks for the player at each wake-up within its range and with a
// clear line, holds a found target for one interval, turns at its aiming speed and fires only
// when it points within its fire angle.

#include "EnemyFixture.h"

#include "game/enemies/QX_AIShooter.h"
#include "game/enemies/QX_SimpleAITurret.h"

namespace {

using enemytest::EnemyTest;
using engine::GameObject;
using engine::Vec3;
using game::QX_SimpleAITurret;

class TurretTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        Floor(60);
        Player(Vec3(0, 0, 0));
    }
    /// A turret 1 m up at `at`, facing `yaw` degrees (0 is +z).
    QX_SimpleAITurret& Turret(const Vec3& at, float yaw) {
        GameObject& go = GameObject::Create("Turret");
        go.transform().SetPosition(at + Vec3(0, 1, 0));
        go.transform().SetRotation(engine::AngleAxis(yaw, engine::vec3::up));
        GameObject& muzzle = GameObject::Create("Muzzle");
        muzzle.transform().SetParent(&go.transform(), false);
        muzzle.transform().SetLocalPosition(Vec3(0, 0, 0.6f));
        shooter = &go.AddComponent<game::QX_AIShooter>();
        shooter->ProjectilePrefab = engine::TemplateRef{"EnemyBullet", engine::Templates::Get("EnemyBullet")};
        shooter->ProjectileTransform = &muzzle.transform();
        shooter->ProjectileFiringRate = 0.25f;
        shooter->useSpread = false;
        shooter->needShowMuzzle = false;
        auto& turret = go.AddComponent<QX_SimpleAITurret>();
        turret.BlockerLayers = engine::Layers::GetMask({"Default", "MapMod", "LocalPlayer"});
        engine::Physics::SyncTransforms();
        return turret;
    }
    /// True when the shooter has fired since `since` (its next allowed shot moved past it).
    bool FiredSince(double since) const { return shooter->nextAllowedFireTime() > since + 1e-6; }

    game::QX_AIShooter* shooter = nullptr;
};

TEST_F(TurretTest, FindsThePlayerWithinRangeAtTheWakeUpAndAttacksInEveryOtherInterval) {
    struct Case { float distance; bool found; };
    for (const Case c : {Case{9.0f, true}, Case{11.0f, false}}) {
        SCOPED_TRACE(testing::Message() << c.distance << " m");
        QX_SimpleAITurret& turret = Turret(Vec3(0, 0, c.distance), 180.0f);
        Run(1.9f);
        EXPECT_EQ(turret.target(), nullptr);  // asleep until the first wake-up
        Run(0.2f);
        EXPECT_EQ(turret.target() != nullptr, c.found);
        Run(2.0f);
        EXPECT_EQ(turret.target(), nullptr);  // let go at the next one
        Run(2.0f);
        EXPECT_EQ(turret.target() != nullptr, c.found);
        engine::DestroyImmediate(&turret.gameObject());
    }
}

TEST_F(TurretTest, AWallOrGlassOnABulletBlockingLayerHidesThePlayer) {
    GameObject& glass = MapBox("Glass", Vec3(0, 1.5f, 4), Vec3(4, 3, 0.1f));
    glass.SetLayer(engine::Layers::NameToLayer("Default"));
    QX_SimpleAITurret& turret = Turret(Vec3(0, 0, 8), 180.0f);
    Run(2.1f);
    EXPECT_EQ(turret.target(), nullptr);
}

TEST_F(TurretTest, FiresOnlyWithinItsFireAngle) {
    struct Case { float offDegrees; bool fires; };
    for (const Case c : {Case{0.0f, true}, Case{9.5f, true}, Case{10.5f, false}, Case{-10.5f, false}}) {
        SCOPED_TRACE(testing::Message() << c.offDegrees << " degrees off");
        QX_SimpleAITurret& turret = Turret(Vec3(0, 0, 6), 180.0f + c.offDegrees);
        turret.AimSpeed = 0.0f;  // holds its bearing
        Run(2.05f);
        ASSERT_NE(turret.target(), nullptr);
        const double since = engine::Time::time();
        Run(0.5f);
        EXPECT_EQ(FiredSince(since), c.fires);
        engine::DestroyImmediate(&turret.gameObject());
    }
}

TEST_F(TurretTest, ATurretNinetyDegreesOffFiresAfterTurningForAboutOnePointSixSeconds) {
    QX_SimpleAITurret& turret = Turret(Vec3(0, 0, 6), 90.0f);  // looking along +x, the player is at -z
    Run(2.0f);
    ASSERT_TRUE(RunUntil([&] { return turret.target() != nullptr; }, 0.2f));
    const double found = engine::Time::time();
    ASSERT_TRUE(RunUntil([&] { return FiredSince(found); }, 1.9f));
    EXPECT_NEAR(engine::Time::time() - found, 1.6, 0.1);
}

}  // namespace
