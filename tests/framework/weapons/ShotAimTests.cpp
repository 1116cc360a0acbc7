// Where a shot goes: from the muzzle toward what the crosshair is on, not parallel to the view
// (a muzzle 0.2 m beside the eye would otherwise miss a head the crosshair is on).

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "framework/weapons/WeaponShooter.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

namespace {

using engine::Vec3;
using framework::WeaponShooter;

// Hangs a muzzle off an eye object that carries the shooter, then asks ShotOrigin and
// ShotDirection where a shot starts and heads. The view is fixed along +z, so the crosshair's ray
// is the line x = 0, y = 1.6. Direction needs the shooter that SetUp adds; Wall only places
// something to aim at.
class ShotAimTest : public ::testing::Test {
protected:
    void SetUp() override {
        eye.transform().SetPosition(Vec3(0.0f, 1.6f, 0.0f));
        muzzle.transform().SetParent(&eye.transform(), false);
        // Relative to the eye, so the muzzle ends up at (0.2, 1.45, 0.4) in the world.
        muzzle.transform().SetLocalPosition(Vec3(0.2f, -0.15f, 0.4f));
        shooter = &eye.AddComponent<WeaponShooter>();
        shooter->MuzzlePoint = &muzzle.transform();
        shooter->AimMask = engine::LayerMask{1u << 0};
    }

    // z is the near face: the box is 1 m thick and centred half a metre further on, so Wall(10)
    // fills z from 10 to 11.
    void Wall(float z) {
        auto& wall = engine::GameObject::Create("Wall");
        wall.transform().SetPosition(Vec3(0.0f, 1.6f, z + 0.5f));
        wall.AddComponent<engine::BoxCollider>().SetSize(Vec3(20.0f, 20.0f, 1.0f));
        engine::Physics::SyncTransforms();
    }

    Vec3 Direction() const {
        const Vec3 eyePos = eye.transform().position();
        return shooter->ShotDirection(eyePos, Vec3(0.0f, 0.0f, 1.0f), shooter->ShotOrigin(eyePos));
    }

    // Declared before eye and muzzle: members are initialised in order, and those two create their
    // objects in default initialisers.
    engine::World world;
    engine::GameObject& eye = engine::GameObject::Create("Eye");
    engine::GameObject& muzzle = engine::GameObject::Create("Muzzle");
    WeaponShooter* shooter = nullptr;
};

TEST_F(ShotAimTest, ShotsMeetTheCrosshairsMark) {
    Wall(10.0f);
    world.Step(1.0f / 60);
    const Vec3 origin = shooter->ShotOrigin(eye.transform().position());
    EXPECT_NEAR(origin.x, 0.2f, 1e-4f);
    const Vec3 mark(0.0f, 1.6f, 10.0f);  // where the crosshair's ray meets the wall
    const Vec3 d = Direction();
    EXPECT_NEAR(glm::length(d), 1.0f, 1e-4f);
    // From the muzzle to the mark is (-0.2, 0.15, 9.6), 9.603 m long. A shot parallel to the view
    // would score 9.6 / 9.603 = 0.9997 and fail.
    EXPECT_GT(glm::dot(d, glm::normalize(mark - origin)), 0.99999f);
}

TEST(ShotAim, ParallelToTheViewWhenTheMarkCannotBeMet) {
    struct Case {
        const char* what;
        float wallAt;  // m ahead of the eye, 0 for no wall
        bool aimMask;
        bool parallel;
    };
    const Case cases[] = {
        {"no aim mask: the weapon keeps shooting along the view", 10.0f, false, true},
        {"a mark nearer than the muzzle would turn the shot back", 0.3f, true, true},
        {"nothing in range: toward the point at the aim range", 0.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, gone at the end of the pass, so that a wall from one case
        // cannot stop the ray of the next.
        engine::World w;
        auto& e = engine::GameObject::Create("Eye");
        e.transform().SetPosition(Vec3(0.0f, 1.6f, 0.0f));
        auto& m = engine::GameObject::Create("Muzzle");
        m.transform().SetParent(&e.transform(), false);
        m.transform().SetLocalPosition(Vec3(0.2f, -0.15f, 0.4f));
        auto& s = e.AddComponent<WeaponShooter>();
        s.MuzzlePoint = &m.transform();
        s.AimRange = 100.0f;
        if (c.aimMask) s.AimMask = engine::LayerMask{1u << 0};
        // With wallAt 0.3 the mark lies at z = 0.3, behind the muzzle at z = 0.4, so aiming at it
        // would point the shot toward -z.
        if (c.wallAt > 0.0f) {
            auto& wall = engine::GameObject::Create("Wall");
            wall.transform().SetPosition(Vec3(0.0f, 1.6f, c.wallAt + 0.5f));
            wall.AddComponent<engine::BoxCollider>().SetSize(Vec3(20.0f, 20.0f, 1.0f));
        }
        w.Step(1.0f / 60);
        const Vec3 eyePos = e.transform().position();
        const Vec3 d = s.ShotDirection(eyePos, Vec3(0.0f, 0.0f, 1.0f), s.ShotOrigin(eyePos));
        if (c.parallel) {
            // Compared exactly: the view direction must come back unchanged, without rounding.
            EXPECT_EQ(d, Vec3(0.0f, 0.0f, 1.0f));
        } else {
            // The eye's ray followed for AimRange, so its z must change together with the 100 set
            // above.
            const Vec3 far(0.0f, 1.6f, 100.0f);
            EXPECT_GT(glm::dot(d, glm::normalize(far - s.ShotOrigin(eyePos))), 0.99999f);
        }
    }
}

}  // namespace
