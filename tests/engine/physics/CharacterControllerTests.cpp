// The player's capsule: grounded on floors, airborne above them, sliding along walls,
// climbing small steps and stopping at tall ones.

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"

#include "PhysicsScene.h"

#include <gtest/gtest.h>

namespace {

using engine::CharacterController;
using engine::GameObject;
using engine::Vec3;
using physics_test::Box;
using physics_test::Floor;

// The fixture supplies a capsule player and a world, and the tests add boxes, call Move and read
// back the feet, flags and grounded state. Move acts at once, so several tests call it repeatedly
// without stepping the world; Walk steps one frame after each move.
class CharacterControllerTest : public ::testing::Test {
protected:
    // Layer collision settings are static and one test changes them, so they are reset before the
    // next test.
    void TearDown() override { engine::Layers::Reset(); }

    /// A 2 m capsule with its feet at `feet`.
    CharacterController& Player(const Vec3& feet) {
        GameObject& go = GameObject::Create("Player");
        // The collision test at the end switches off this layer against layer 8, so the two
        // numbers must agree.
        go.SetLayer(30);
        go.transform().SetPosition(feet);
        auto& c = go.AddComponent<CharacterController>();
        c.SetRadius(0.4f);
        c.SetHeight(2.0f);
        // Half the height, which puts the capsule's bottom at the object's position. Feet relies
        // on this when it returns that position.
        c.SetCenter(Vec3(0, 1, 0));
        c.SetStepOffset(0.3f);
        return c;
    }
    /// Walks for `frames` frames at `perFrame` metres per frame, with a little gravity.
    void Walk(CharacterController& c, const Vec3& perFrame, int frames) {
        for (int i = 0; i < frames; ++i) {
            // The small downward part keeps pressing the capsule to the floor, so it can be
            // grounded after a sideways move.
            c.Move(perFrame + Vec3(0, -0.05f, 0));
            world.StepFrames(1);
        }
    }
    Vec3 Feet(const CharacterController& c) const { return c.transform().position(); }

    engine::World world;
};

TEST_F(CharacterControllerTest, IsGroundedOnTheFloorAndNotInTheAir) {
    Floor();
    CharacterController& onFloor = Player(Vec3(0, 0.05f, 0));
    onFloor.Move(Vec3(0, -0.1f, 0));
    EXPECT_TRUE(onFloor.isGrounded());
    EXPECT_TRUE(onFloor.collisionFlags() & engine::CollisionBelow);
    EXPECT_NEAR(Feet(onFloor).y, 0.0f, 0.05f);

    CharacterController& falling = Player(Vec3(5, 3, 0));
    falling.Move(Vec3(0, -0.1f, 0));
    EXPECT_FALSE(falling.isGrounded());
    // Only the requested 0.1 m is travelled: Move adds no gravity of its own.
    EXPECT_NEAR(Feet(falling).y, 2.9f, 1e-4f);
    // Falling on lands it.
    for (int i = 0; i < 40 && !falling.isGrounded(); ++i) falling.Move(Vec3(0, -0.1f, 0));
    // The 40 moves cover up to 4 m, more than the 2.9 m left to fall.
    EXPECT_TRUE(falling.isGrounded());
    EXPECT_NEAR(Feet(falling).y, 0.0f, 0.05f);
}

TEST_F(CharacterControllerTest, WalkingIntoAWallAtAnAngleSlidesAlongIt) {
    Floor();
    Box("Wall", Vec3(0, 1.5f, 3), Vec3(20, 3, 1));  // face at z = 2.5
    CharacterController& c = Player(Vec3(0, 0.02f, 0));
    c.Move(Vec3(0, -0.1f, 0));
    // 45 degrees into the wall.
    Walk(c, Vec3(0.05f, 0, 0.05f), 120);
    EXPECT_NEAR(Feet(c).z, 2.5f - 0.4f, 0.05f);  // against the wall, not in it
    // The capsule meets the wall at z = 2.1, when x is also about 2.1. Getting past 4 of the 6 m
    // requested along x therefore needs sliding.
    EXPECT_GT(Feet(c).x, 4.0f);                  // slid along it
    EXPECT_TRUE(c.collisionFlags() & engine::CollisionSides);
    EXPECT_TRUE(c.isGrounded());
}

TEST_F(CharacterControllerTest, ClimbsAStepLowerThanStepOffsetAndStopsAtATallerOne) {
    Floor();
    Box("Step", Vec3(0, 0.1f, 3), Vec3(4, 0.2f, 2));     // 0.2 m high, from z = 2 to 4
    Box("Ledge", Vec3(10, 0.3f, 3), Vec3(4, 0.6f, 2));   // 0.6 m high
    CharacterController& low = Player(Vec3(0, 0.02f, 0));
    low.Move(Vec3(0, -0.1f, 0));
    // 60 frames of 0.05 m make 3 m, which ends on top of the step between z = 2 and 4.
    Walk(low, Vec3(0, 0, 0.05f), 60);
    EXPECT_NEAR(Feet(low).y, 0.2f, 0.05f);
    EXPECT_GT(Feet(low).z, 2.5f);
    EXPECT_TRUE(low.isGrounded());

    CharacterController& high = Player(Vec3(10, 0.02f, 0));
    high.Move(Vec3(0, -0.1f, 0));
    Walk(high, Vec3(0, 0, 0.05f), 60);
    EXPECT_NEAR(Feet(high).y, 0.0f, 0.05f);
    // The capsule's front touches the ledge at z = 2 when its centre is one radius short of it, at
    // 1.6.
    EXPECT_NEAR(Feet(high).z, 2.0f - 0.4f, 0.05f);
}

// A crate met from any side, edge first, turned, or only grazed by the round side stops or
// turns the capsule without letting it in; one just out of reach lets it pass straight on.
TEST_F(CharacterControllerTest, MeetsACrateFromEverySideAndPassesOneOutOfReach) {
    struct Case {
        const char* what;
        Vec3 start;     // feet, relative to the crate's centre
        Vec3 perFrame;  // walked for 100 frames
        float turn;     // the crate's turn about the up axis, degrees
        bool passes;    // ends beyond the crate with |z| at least `side`; else stopped against it
        float side;
    };
    const Case cases[] = {
        {"from -x", Vec3(-3, 0.02f, 0), Vec3(0.05f, 0, 0), 0.0f, false, 0.0f},
        {"from +x", Vec3(3, 0.02f, 0), Vec3(-0.05f, 0, 0), 0.0f, false, 0.0f},
        {"from -z", Vec3(0, 0.02f, -3), Vec3(0, 0, 0.05f), 0.0f, false, 0.0f},
        {"from +z", Vec3(0, 0.02f, 3), Vec3(0, 0, -0.05f), 0.0f, false, 0.0f},
        {"edge first", Vec3(-2, 0.02f, -2), Vec3(0.04f, 0, 0.04f), 0.0f, false, 0.0f},
        {"turned crate, edge first", Vec3(-3, 0.02f, 0), Vec3(0.05f, 0, 0), 45.0f, false, 0.0f},
        {"grazed by the round side", Vec3(-3, 0.02f, 0.85f), Vec3(0.05f, 0, 0), 0.0f, true, 0.89f},
        {"just out of reach", Vec3(-3, 0.02f, 0.93f), Vec3(0.05f, 0, 0), 0.0f, true, 0.925f},
    };
    Box("Ground", Vec3(40, -0.5f, 0), Vec3(100, 1, 20));
    float x = 0.0f;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        x += 10.0f;  // each case far from the others
        const Vec3 crate(x, 0.5f, 0);
        const engine::Quat turn = engine::Euler(0.0f, k.turn, 0.0f);
        Box("Crate", crate, Vec3(1, 1, 1)).transform().SetRotation(turn);
        CharacterController& c = Player(Vec3(crate.x, 0, crate.z) + k.start);
        // Gap between the capsule's axis and the crate's sides, in the crate's own frame.
        const auto gap = [&] {
            const Vec3 local = glm::inverse(turn) * (Feet(c) - Vec3(crate.x, 0, crate.z));
            return glm::length(engine::Vec2(std::max(std::abs(local.x) - 0.5f, 0.0f),
                                            std::max(std::abs(local.z) - 0.5f, 0.0f)));
        };
        float nearest = 1e9f;
        for (int i = 0; i < 100; ++i) {
            c.Move(k.perFrame + Vec3(0, -0.05f, 0));
            world.StepFrames(1);
            nearest = std::min(nearest, gap());
        }
        EXPECT_GE(nearest, 0.4f - 0.01f);  // never inside the crate
        const Vec3 at = Feet(c) - Vec3(crate.x, 0, crate.z);
        if (k.passes) {
            EXPECT_GT(at.x, 0.5f);
            EXPECT_GE(std::abs(at.z), k.side);
        } else {
            EXPECT_LT(gap(), 0.4f + 0.05f);  // stopped against it
        }
    }
}

TEST_F(CharacterControllerTest, WalksDownASmallStepWithoutLeavingTheGround) {
    Floor();
    Box("Platform", Vec3(0, 0.1f, 0), Vec3(4, 0.2f, 4));  // top at 0.2, edge at z = 2
    CharacterController& c = Player(Vec3(0, 0.22f, 0));
    c.Move(Vec3(0, -0.1f, 0));
    ASSERT_TRUE(c.isGrounded());
    bool alwaysGrounded = true;
    for (int i = 0; i < 80; ++i) {
        // The downward part adds up to only 0.08 m over 80 moves, less than the 0.2 m drop, so the
        // controller itself must keep the capsule on the ground.
        c.Move(Vec3(0, -0.001f, 0.05f));
        alwaysGrounded &= c.isGrounded();
    }
    EXPECT_TRUE(alwaysGrounded);
    EXPECT_NEAR(Feet(c).y, 0.0f, 0.05f);
}

TEST_F(CharacterControllerTest, JumpingIntoACeilingReportsAbove) {
    Floor();
    Box("Ceiling", Vec3(0, 3, 0), Vec3(4, 0.5f, 4));  // underside at 2.75
    CharacterController& c = Player(Vec3(0, 0.02f, 0));
    const int flags = c.Move(Vec3(0, 1.5f, 0));
    EXPECT_TRUE(flags & engine::CollisionAbove);
    // The head starts at 2.02 and has 0.73 m of room, so the 1.5 m move is cut short with the head
    // at the underside.
    EXPECT_NEAR(Feet(c).y + 2.0f, 2.75f, 0.05f);
}

TEST_F(CharacterControllerTest, IsFoundByQueriesWhereItMovedAndIgnoresLayersThatDoNotCollide) {
    Floor();
    CharacterController& c = Player(Vec3(0, 0.02f, 0));
    c.Move(Vec3(3, -0.1f, 0));
    engine::RaycastHit hit;
    // The world has not been stepped since the move, so the ray shows that queries see the new
    // position at once.
    ASSERT_TRUE(engine::Physics::Raycast(Vec3(3, 1, -5), Vec3(0, 0, 1), hit, 10.0f));
    EXPECT_EQ(hit.collider(), &c);

    Box("Glass", Vec3(6, 1, 0), Vec3(1, 2, 4), 8);
    engine::Layers::SetCollision(8, 30, false);
    // 40 moves of 0.1 m lead from x = 3 to about 7, through glass spanning 5.5 to 6.5. A collision
    // would hold the centre near 5.1.
    for (int i = 0; i < 40; ++i) c.Move(Vec3(0.1f, -0.05f, 0));
    EXPECT_GT(Feet(c).x, 6.5f);
}

TEST_F(CharacterControllerTest, SpawnedInsideABoxItIsPushedOut) {
    Floor();
    Box("Crate", Vec3(0.3f, 0.5f, 0), Vec3(1, 1, 1));  // overlaps the capsule by 0.3 m
    CharacterController& c = Player(Vec3(-0.3f, 0.02f, 0));
    c.Move(Vec3(0, -0.01f, 0));
    // The crate's left face is at x = -0.2, so a capsule clear of it has its centre at -0.6 or
    // less, with 0.05 m allowed.
    EXPECT_LT(Feet(c).x, -0.2f - 0.4f + 0.05f);
    // Checks around the centre of the capsule's lower cap, 0.4 m above the feet. The radius is
    // 0.05 m under the capsule's, so resting against the floor or crate does not count as overlap.
    EXPECT_FALSE(engine::Physics::CheckSphere(c.worldCenter() + Vec3(0, -0.6f, 0), 0.35f, engine::LayerMask{1}));
}

}  // namespace
