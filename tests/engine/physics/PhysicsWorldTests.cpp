// The simulation: bodies falling and resting, forces, kinematic bodies following their
// transforms, the layer table, the time scale, and trigger overlaps reported once.

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

#include "PhysicsScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Rigidbody;
using engine::Vec3;
using physics_test::Box;
using physics_test::Floor;
using physics_test::Sphere;

// Log shared by the tests and by every TriggerLog they add, in the order the callbacks arrive.
// Each line reads receiver, "enter" or "exit", then the other collider's object. Being a global it
// outlives the world, so the fixture empties it before each test.
std::vector<std::string> g_events;

// Turns trigger callbacks into text, so that a test can compare the whole sequence at once: a
// missing, doubled or misordered callback changes the vector.
class TriggerLog final : public engine::Component {
    ORLO_COMPONENT(TriggerLog)
public:
    // The second name comes from the collider's own object, not from the body it belongs to. That
    // is how a test can tell which part of a compound body did the touching.
    void OnTriggerEnter(engine::Collider& other) override {
        g_events.push_back(name() + " enter " + other.gameObject().name());
    }
    void OnTriggerExit(engine::Collider& other) override {
        g_events.push_back(name() + " exit " + other.gameObject().name());
    }
};
ORLO_DEFINE_COMPONENT(TriggerLog)

GameObject& Crate(const Vec3& position, float mass = 1.0f) {
    // A unit cube, so lying flat on the floor its centre is at y = 0.5, the height that the
    // resting checks look for.
    GameObject& go = Box("Crate", position, Vec3(1, 1, 1));
    go.AddComponent<Rigidbody>().SetMass(mass);
    return go;
}

// The layer table and the time scale are static state that would leak into the next test, so they
// are put back in TearDown, which also runs when an ASSERT leaves a test early. The world is a
// member: it exists before SetUp and is destroyed after TearDown.
class PhysicsWorldTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
    void TearDown() override {
        engine::Layers::Reset();
        engine::Time::SetTimeScale(1.0f);
    }
    engine::World world;
};

TEST_F(PhysicsWorldTest, ADynamicBodyFallsOntoTheFloorAndComesToRest) {
    Floor();
    GameObject& crate = Crate(Vec3(0, 3, 0));
    auto& body = *crate.GetComponent<Rigidbody>();
    // Twenty frames are a third of a second. Under a gravity of about 9.8 m/s² that is a drop of
    // some 0.55 m and a speed near 3.3 m/s, so the crate is still in the air.
    world.StepFrames(20);
    EXPECT_LT(crate.transform().position().y, 2.5f);
    EXPECT_LT(body.velocity().y, -1.0f);
    world.StepFrames(300);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(glm::length(body.velocity()), 0.0f, 0.05f);
    // Resting flat: the crate's up stays up.
    EXPECT_GT(crate.transform().up().y, 0.999f);
}

TEST_F(PhysicsWorldTest, ABodyFallsAsleepOnceItHasRestedForTheSleepDelay) {
    // Dropped from 5 cm, the crate is still by about a fifth of a second.
    struct Case {
        float delay;
        float after;  // seconds after the drop
        bool asleep;
    };
    Floor();
    // Each delay is tried shortly before and after its moment. Still at about 0.2 s, the crate
    // should sleep near 0.6 s with a delay of 0.4, so 0.5 s finds it awake and 0.8 s asleep; with
    // 2.0 the moment is near 2.2 s, between 1.5 and 2.6.
    for (const Case& c : {Case{0.4f, 0.5f, false}, Case{0.4f, 0.8f, true}, Case{2.0f, 1.5f, false},
                          Case{2.0f, 2.6f, true}}) {
        engine::PhysicsWorld::Get().SetSleepDelay(c.delay);
        // The centre at 0.55 leaves the 5 cm gap under a crate whose half height is 0.5.
        GameObject& crate = Crate(Vec3(0, 0.55f, 0));
        world.StepFrames(static_cast<int>(c.after * 60.0f));
        EXPECT_EQ(crate.GetComponent<Rigidbody>()->IsSleeping(), c.asleep)
            << "delay " << c.delay << " s, " << c.after << " s after the drop";
        // Each case drops its crate at the same place, so the last one must be out of the way
        // first.
        crate.SetActive(false);
    }
}

TEST_F(PhysicsWorldTest, ABodyBesideAStandingCharacterSleepsAndWakesWhenTheCharacterIsPutIntoIt) {
    Floor();
    // Close enough for their bounds to overlap, without touching.
    auto& crate = *Crate(Vec3(0.95f, 0.5f, 0)).GetComponent<Rigidbody>();
    GameObject& player = GameObject::Create("Player");
    player.transform().SetPosition(Vec3(0, 0.02f, 0));
    auto& controller = player.AddComponent<engine::CharacterController>();
    // The capsule reaches x = 0.4 and the crate's near face is at 0.95 - 0.5 = 0.45, which leaves
    // a gap of 5 cm.
    controller.SetRadius(0.4f);
    controller.SetCenter(Vec3(0, 1, 0));
    world.StepFrames(60);
    EXPECT_TRUE(crate.IsSleeping());
    // Sleeping is not enough: the crate must not have been nudged aside by the neighbour either.
    EXPECT_NEAR(crate.transform().position().x, 0.95f, 1e-3f);
    // Placed half into the crate, the capsule wakes it and the crate is pushed away.
    player.transform().SetPosition(Vec3(0.5f, 0.02f, 0));
    // From x = 0.5 the capsule reaches 0.9, well past the crate's face at 0.45. Nothing touches
    // the crate's own transform or body, so only this overlap can wake it.
    world.StepFrames(30);
    EXPECT_GT(crate.transform().position().x, 1.0f);
}

TEST_F(PhysicsWorldTest, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        engine::ForceMode mode;
        float expectedSpeed;  // m/s along x after one 1/60 s step, body of 2 kg, push of 6
    };
    // Impulse divides by mass, 6 / 2 = 3. VelocityChange ignores mass and gives 6. Force divides
    // by mass and acts for one step, 6 / 2 / 60 = 0.05. Acceleration ignores mass but still acts
    // for one step, 6 / 60 = 0.1.
    const Case cases[] = {
        {engine::ForceMode::Impulse, 3.0f},
        {engine::ForceMode::VelocityChange, 6.0f},
        {engine::ForceMode::Force, 3.0f / 60.0f},
        {engine::ForceMode::Acceleration, 6.0f / 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        GameObject& crate = Crate(Vec3(0, 10, 0), 2.0f);
        auto& body = *crate.GetComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.AddForce(Vec3(6, 0, 0), c.mode);
        world.StepFrames(1);
        EXPECT_NEAR(body.velocity().x, c.expectedSpeed, 1e-3f);
        // A force lasts one step only.
        world.StepFrames(1);
        // If the push were applied again in the second step, the speed would double, for example
        // from 3 to 6 for Impulse.
        EXPECT_NEAR(body.velocity().x, c.expectedSpeed, 1e-3f);
        // Removed at once, because the next case creates its crate at the same point and an
        // overlap would disturb the speed being measured.
        engine::DestroyImmediate(&crate);
    }
}

TEST_F(PhysicsWorldTest, APushOffTheCentreSpinsTheBody) {
    GameObject& crate = Crate(Vec3(0, 10, 0));
    auto& body = *crate.GetComponent<Rigidbody>();
    body.SetUseGravity(false);
    // The point is 0.5 m along x from the centre, so the push along z has a lever arm and a torque
    // of 0.5 * 5 = 2.5 about the y axis. Its sign is negative, which is why the check below takes
    // the absolute value.
    body.AddForceAtPosition(Vec3(0, 0, 5), Vec3(0.5f, 10, 0), engine::ForceMode::Impulse);
    world.StepFrames(1);
    // Pushing off the centre costs no linear speed: the whole impulse of 5 still moves the 1 kg
    // body.
    EXPECT_NEAR(body.velocity().z, 5.0f, 1e-3f);
    EXPECT_GT(std::abs(body.angularVelocity().y), 1.0f);
}

TEST_F(PhysicsWorldTest, AKinematicBodyFollowsItsTransformAndIgnoresForces) {
    GameObject& crate = Crate(Vec3(0, 5, 0));
    auto& body = *crate.GetComponent<Rigidbody>();
    body.SetIsKinematic(true);
    world.StepFrames(30);
    EXPECT_FLOAT_EQ(crate.transform().position().y, 5.0f);
    // The impulse is given just before the move, so an x of exactly 3 after the step shows that
    // only the transform decided the place.
    body.AddForce(Vec3(100, 0, 0), engine::ForceMode::Impulse);
    crate.transform().SetPosition(Vec3(3, 5, 0));
    world.StepFrames(1);
    EXPECT_FLOAT_EQ(crate.transform().position().x, 3.0f);
    // The crate's underside is at y = 4.5 above x = 3, within the ray's 10 m. The hit shows that
    // the collider moved too, not just the transform.
    EXPECT_TRUE(engine::Physics::Raycast(Vec3(3, 0, 0), Vec3(0, 1, 0), 10.0f));

    // Made dynamic, it falls from where it was put, and a push right away takes effect.
    body.SetIsKinematic(false);
    body.AddForce(Vec3(0, 0, 2), engine::ForceMode::VelocityChange);
    // Ten steps at 2 m/s carry it about 0.33 m along z, above the 0.2 asked for. A push lost in
    // the switch from kinematic would leave z at 0.
    world.StepFrames(10);
    EXPECT_LT(crate.transform().position().y, 5.0f);
    EXPECT_GT(crate.transform().position().z, 0.2f);
}

TEST_F(PhysicsWorldTest, MovingADynamicBodyByCodeTeleportsIt) {
    Floor();
    GameObject& crate = Crate(Vec3(0, 0.5f, 0));
    world.StepFrames(60);
    // Both ways of moving are tried, first by writing the transform and then by MovePosition. Each
    // must arrive in full within one step, with the simulation not pulling the crate back to its
    // old place.
    crate.transform().SetPosition(Vec3(5, 0.5f, 5));
    world.StepFrames(1);
    EXPECT_NEAR(crate.transform().position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(crate.transform().position().z, 5.0f, 1e-3f);
    crate.GetComponent<Rigidbody>()->MovePosition(Vec3(-2, 0.5f, 0));
    world.StepFrames(1);
    EXPECT_NEAR(crate.transform().position().x, -2.0f, 1e-3f);
}

TEST_F(PhysicsWorldTest, CollidersFollowEveryChangeUpTheirChainOfParents) {
    // A static box and a kinematic body two levels below a root, each moved only through
    // its parents.
    GameObject& root = GameObject::Create("Root");
    GameObject& arm = GameObject::Create("Arm");
    arm.transform().SetParent(&root.transform());
    GameObject& box = Box("Box", Vec3(0, 0, 0), Vec3(1, 1, 1));
    box.transform().SetParent(&arm.transform());
    GameObject& crate = Crate(Vec3(0, 0, 10));
    crate.GetComponent<Rigidbody>()->SetIsKinematic(true);
    crate.transform().SetParent(&arm.transform());
    world.StepFrames(2);
    // Gives the height of the first surface below a point, or -1 for a miss. The ray ends at y =
    // -10 when started from 10, and this test has no floor, so -1 cannot be mistaken for a
    // surface.
    const auto hitAt = [](const Vec3& from) {
        engine::RaycastHit hit;
        return engine::Physics::Raycast(from, Vec3(0, -1, 0), hit, 20.0f) ? hit.point.y : -1.0f;
    };
    ASSERT_NEAR(hitAt(Vec3(0, 10, 0)), 0.5f, 1e-3f);

    root.transform().SetPosition(Vec3(5, 0, 0));
    world.StepFrames(1);
    EXPECT_EQ(hitAt(Vec3(0, 10, 0)), -1.0f) << "the box left with the root";
    EXPECT_NEAR(hitAt(Vec3(5, 10, 0)), 0.5f, 1e-3f);
    EXPECT_NEAR(hitAt(Vec3(5, 10, 10)), 0.5f, 1e-3f) << "and the body too";

    arm.transform().SetLocalPosition(Vec3(0, 2, 0));
    world.StepFrames(1);
    // The arm's 2 m plus the half height of 0.5.
    EXPECT_NEAR(hitAt(Vec3(5, 10, 0)), 2.5f, 1e-3f);
    EXPECT_NEAR(hitAt(Vec3(5, 10, 10)), 2.5f, 1e-3f);

    arm.transform().SetLocalScale(Vec3(1, 3, 1));
    world.StepFrames(1);
    // The scale of 3 stretches the half height to 1.5, so the top is at 2 + 1.5 = 3.5.
    EXPECT_NEAR(hitAt(Vec3(5, 10, 0)), 3.5f, 1e-3f) << "a parent's scale resizes the box";

    GameObject& other = GameObject::Create("Other");
    other.transform().SetPosition(Vec3(-5, 0, 0));
    // With false the arm keeps its local values instead of its world place. The box therefore
    // jumps to x = -5 while the height of 2 and the scale of 3 still put its top at 3.5.
    arm.transform().SetParent(&other.transform(), false);
    world.StepFrames(1);
    EXPECT_EQ(hitAt(Vec3(5, 10, 0)), -1.0f) << "the arm went to another parent";
    EXPECT_NEAR(hitAt(Vec3(-5, 10, 0)), 3.5f, 1e-3f);

    // A change of layer of a collider whose place stays is still seen.
    box.SetLayer(2);  // left out of the default ray layers
    world.StepFrames(1);
    EXPECT_EQ(hitAt(Vec3(-5, 10, 0)), -1.0f);
}

TEST_F(PhysicsWorldTest, LayersThatDoNotCollidePassThroughEachOther) {
    constexpr int kRagdoll = 10;
    Floor(8);
    GameObject& crate = Crate(Vec3(0, 2, 0));
    crate.SetLayer(kRagdoll);
    engine::Layers::SetCollision(8, kRagdoll, false);
    // One second of free fall is nearly 5 m, so from y = 2 the crate ends far below the floor
    // unless something stopped it.
    world.StepFrames(60);
    EXPECT_LT(crate.transform().position().y, -1.0f);
    // Turning collisions back on lets new contacts form again.
    GameObject& second = Crate(Vec3(3, 2, 0));
    second.SetLayer(kRagdoll);
    engine::Layers::SetCollision(8, kRagdoll, true);
    world.StepFrames(120);
    EXPECT_NEAR(second.transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsWorldTest, ABodyThatChangesLayerIsPairedByItsNewLayer) {
    // The body keeps its Bullet entry; what it touches is chosen again by the new layer.
    constexpr int kRagdoll = 10;
    Floor(8);
    // Switched off before the crate exists. The crate first lands while on another layer, which
    // proves the floor is solid to it, and only its own change of layer then lets it through.
    engine::Layers::SetCollision(8, kRagdoll, false);
    GameObject& crate = Crate(Vec3(0, 1, 0));
    world.StepFrames(60);
    ASSERT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
    crate.SetLayer(kRagdoll);
    world.StepFrames(60);
    EXPECT_LT(crate.transform().position().y, -1.0f);
}

TEST_F(PhysicsWorldTest, BodiesOfSeveralCollidersLandOneAfterAnother) {
    // Each pair of a compound body with the floor has an algorithm of its own, handed on to the
    // next pair when one ends: the second body, of three parts, still lands on its own parts.
    Floor();
    // Builds a body whose spheres sit 1 m apart with a radius of 0.5, so that neighbours just
    // touch. The root itself has no collider.
    const auto dumbbell = [](const char* name, float x, int parts) -> GameObject& {
        GameObject& root = GameObject::Create(name);
        root.transform().SetPosition(Vec3(x, 3, 0));
        root.AddComponent<Rigidbody>();
        for (int i = 0; i < parts; ++i) {
            GameObject& end = Sphere("End", Vec3(x + 1.0f * float(i), 3, 0), 0.5f);
            end.transform().SetParent(&root.transform());
            // The part became active before it had a parent. Switching it off and on activates it
            // again below the root, where its collider can join the root's body.
            end.SetActive(false);
            end.SetActive(true);
        }
        return root;
    };
    GameObject& first = dumbbell("First", 0.0f, 2);
    world.StepFrames(200);
    ASSERT_NEAR(first.transform().position().y, 0.5f, 0.05f);
    engine::Destroy(&first);
    GameObject& second = dumbbell("Second", 4.0f, 3);
    world.StepFrames(200);
    // Every part is checked, since one part without contact would let the body tilt or sink on
    // that side only.
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(second.transform().GetChild(i)->position().y, 0.5f, 0.05f) << i;
}

TEST_F(PhysicsWorldTest, ABodyOfSeveralCollidersRestsOnAnotherOne) {
    // Two compound bodies meet part by part: the upper one stops on the lower one's parts.
    Floor();
    const auto dumbbell = [](const char* name, float y) -> GameObject& {
        GameObject& root = GameObject::Create(name);
        root.transform().SetPosition(Vec3(0, y, 0));
        root.AddComponent<Rigidbody>();
        for (int i = 0; i < 2; ++i) {
            GameObject& end = Box("End", Vec3(1.0f * float(i), y, 0), Vec3(1.0f, 1.0f, 1.0f));
            end.transform().SetParent(&root.transform());
            end.SetActive(false);
            end.SetActive(true);
        }
        return root;
    };
    // The lower body starts at its resting height with its top at y = 1. The upper one starts with
    // its underside at 2 and falls 1 m, so its centre should stop at 1.5.
    GameObject& lower = dumbbell("Lower", 0.5f);
    GameObject& upper = dumbbell("Upper", 2.5f);
    world.StepFrames(240);
    EXPECT_NEAR(lower.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(upper.transform().position().y, 1.5f, 0.05f);
}

TEST_F(PhysicsWorldTest, NothingMovesWhileTheTimeScaleIsZero) {
    GameObject& crate = Crate(Vec3(0, 5, 0));
    engine::Time::SetTimeScale(0.0f);
    // Frames still run at a time scale of zero, so the step counter is compared as well: the crate
    // must stay put because no step was taken.
    const uint64_t steps = engine::PhysicsWorld::Get().stepCount();
    world.StepFrames(30);
    EXPECT_FLOAT_EQ(crate.transform().position().y, 5.0f);
    EXPECT_EQ(engine::PhysicsWorld::Get().stepCount(), steps);
    engine::Time::SetTimeScale(1.0f);
    world.StepFrames(1);
    EXPECT_LT(crate.transform().position().y, 5.0f);
}

TEST_F(PhysicsWorldTest, OneFrameTakesAsManyFixedStepsAsItsGameTimeHolds) {
    Crate(Vec3(0, 5, 0));
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Get();
    const uint64_t before = physics.stepCount();
    // With a fixed step of 1/60 s, a frame of 1/30 s holds two. A frame of 1/120 s holds only half
    // of one, so the remainder has to be carried over for the two short frames to make the third
    // step together.
    world.Step(1.0f / 30.0f);
    EXPECT_EQ(physics.stepCount() - before, 2u);
    world.Step(1.0f / 120.0f);
    world.Step(1.0f / 120.0f);
    EXPECT_EQ(physics.stepCount() - before, 3u);
}

TEST_F(PhysicsWorldTest, BodyWithSeveralCollidersMovesThemTogether) {
    Floor();
    GameObject& root = GameObject::Create("Dumbbell");
    root.transform().SetPosition(Vec3(0, 3, 0));
    auto& body = root.AddComponent<Rigidbody>();
    for (float x : {-1.0f, 1.0f}) {
        GameObject& end = Sphere("End", Vec3(x, 3, 0), 0.5f);
        end.transform().SetParent(&root.transform());
        end.SetActive(false);
        end.SetActive(true);
    }
    EXPECT_EQ(body.attachedColliders().size(), 2u);
    world.StepFrames(200);
    EXPECT_NEAR(root.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(root.transform().GetChild(0)->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(root.transform().GetChild(1)->position().y, 0.5f, 0.05f);
    // Removing the body leaves the spheres behind as static geometry.
    engine::Destroy(&body);
    world.StepFrames(1);
    EXPECT_EQ(engine::PhysicsWorld::Find()->bodyCount(), 0u);
    // The small probe sits at the centre of the left sphere, so it finds the collider only if that
    // outlived the body.
    EXPECT_TRUE(engine::Physics::CheckSphere(Vec3(-1, 0.5f, 0), 0.1f));
}

TEST_F(PhysicsWorldTest, ATriggerReportsEnterOnceAndExitOnceToBothObjects) {
    GameObject& zone = Box("Zone", Vec3(0, 0, 0), Vec3(2, 2, 2));
    zone.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    zone.AddComponent<TriggerLog>();
    GameObject& ball = Sphere("Ball", Vec3(-5, 0, 0), 0.5f);
    ball.AddComponent<TriggerLog>();
    auto& body = ball.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);

    world.StepFrames(5);
    EXPECT_TRUE(g_events.empty());
    // The ball moves from x = -5 to 4.9 in steps of 0.1. It overlaps the zone from about -1.5 to
    // 1.5, some thirty frames, during which no second enter may be logged.
    for (int i = 0; i < 100; ++i) {
        ball.transform().SetPosition(Vec3(-5.0f + i * 0.1f, 0, 0));
        world.StepFrames(1);
    }
    // The order is part of the check: for both enter and exit the zone hears first, then the ball.
    const std::vector<std::string> expected = {"Zone enter Ball", "Ball enter Zone", "Zone exit Ball",
                                               "Ball exit Zone"};
    EXPECT_EQ(g_events, expected);
}

TEST_F(PhysicsWorldTest, ATriggerTouchedByOnePartOfABodyNamesThatPart) {
    GameObject& zone = Box("Zone", Vec3(3, 0, 0), Vec3(2, 2, 2));
    zone.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    zone.AddComponent<TriggerLog>();
    GameObject& cart = GameObject::Create("Cart");
    cart.SetActive(false);
    cart.AddComponent<TriggerLog>();
    cart.AddComponent<Rigidbody>().SetIsKinematic(true);
    for (float x : {-1.0f, 1.0f}) {
        GameObject& wheel = Sphere(x < 0 ? "Left" : "Right", Vec3(x, 0, 0), 0.4f);
        wheel.transform().SetParent(&cart.transform());
    }
    // The cart is put together while inactive and activated once, with both wheels already below
    // it, so they attach to its body without being toggled one by one.
    cart.SetActive(true);
    ASSERT_EQ(cart.GetComponent<Rigidbody>()->attachedColliders().size(), 2u);
    // Only the right wheel reaches into the zone (which starts at x = 2).
    cart.transform().SetPosition(Vec3(1.3f, 0, 0));
    // The right wheel is now at x = 2.3 and spans 1.9 to 2.7, while the left one ends at 0.7. The
    // wheels carry no log, so the second entry can only come from the cart's own object.
    world.StepFrames(2);
    // The body's object hears of its part's overlap too.
    EXPECT_EQ(g_events, (std::vector<std::string>{"Zone enter Right", "Cart enter Zone"}));
}

TEST_F(PhysicsWorldTest, StaticGeometryInsideATriggerReportsNothing) {
    GameObject& zone = Box("Zone", Vec3(0, 0, 0), Vec3(4, 4, 4));
    zone.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    zone.AddComponent<TriggerLog>();
    Floor();
    // The pillar lies wholly inside the zone, which spans -2 to 2 on each axis. Neither has a
    // body, so this overlap of static colliders must stay silent.
    Box("Pillar", Vec3(0, 1, 0), Vec3(1, 2, 1));
    world.StepFrames(10);
    EXPECT_TRUE(g_events.empty());
}

TEST_F(PhysicsWorldTest, ACharacterWalkingIntoATriggerIsReported) {
    Floor();
    GameObject& zone = Box("Marker", Vec3(3, 1, 0), Vec3(1, 2, 1));
    zone.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    zone.AddComponent<TriggerLog>();
    GameObject& player = GameObject::Create("Player");
    player.transform().SetPosition(Vec3(0, 0.05f, 0));
    auto& controller = player.AddComponent<engine::CharacterController>();
    controller.SetCenter(Vec3(0, 1, 0));
    for (int i = 0; i < 60; ++i) {
        // Sixty moves of 0.1 m ask for 6 m, through the marker that spans x = 2.5 to 3.5 and out
        // again. The small downward part keeps the character pressed to the floor.
        controller.Move(Vec3(0.1f, -0.05f, 0));
        world.StepFrames(1);
    }
    ASSERT_FALSE(g_events.empty());
    EXPECT_EQ(g_events.front(), "Marker enter Player");
    // Only the enter is counted, as the walk also goes on past the marker's far side.
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "Marker enter Player"), 1);
}

TEST_F(PhysicsWorldTest, AnObjectDeactivatedInsideATriggerLeavesWithoutAnExitAndComesBackWithAnEnter) {
    GameObject& zone = Box("Zone", Vec3(0, 0, 0), Vec3(2, 2, 2));
    zone.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    zone.AddComponent<TriggerLog>();
    GameObject& ball = Sphere("Ball", Vec3(0, 0, 0), 0.5f);
    ball.AddComponent<Rigidbody>().SetIsKinematic(true);
    world.StepFrames(2);
    EXPECT_EQ(g_events, std::vector<std::string>{"Zone enter Ball"});
    ball.SetActive(false);
    world.StepFrames(2);
    // The pair is gone although no exit was logged. Were it kept, the ball's return would look
    // like an overlap already reported and give no second enter.
    EXPECT_EQ(engine::PhysicsWorld::Find()->triggerPairCount(), 0u);
    ball.SetActive(true);
    world.StepFrames(2);
    EXPECT_EQ(g_events, (std::vector<std::string>{"Zone enter Ball", "Zone enter Ball"}));
}

// A plain TEST without the fixture, because the fixture's own world would be alive throughout and
// these checks need a moment with none.
TEST(PhysicsWorldLifetime, AFreshEngineWorldStartsWithoutPhysicsAndGetsItsOwn) {
    {
        engine::World first;
        Crate(Vec3(0, 5, 0));
        ASSERT_NE(engine::PhysicsWorld::Find(), nullptr);
        first.StepFrames(10);
    }
    EXPECT_EQ(engine::PhysicsWorld::Find(), nullptr);
    engine::World second;
    // A new world alone brings no physics. It appears once the crate with its collider and body is
    // created.
    EXPECT_EQ(engine::PhysicsWorld::Find(), nullptr);
    GameObject& crate = Crate(Vec3(0, 5, 0));
    second.StepFrames(10);
    EXPECT_LT(crate.transform().position().y, 5.0f);
    // A count of one shows that the first world's crate was not carried over.
    EXPECT_EQ(engine::PhysicsWorld::Find()->bodyCount(), 1u);
}

}  // namespace
