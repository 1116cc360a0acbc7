// The physics query observer: each query told once with what it traces, a query inside another
// told as the outer one only, the character controller's own queries told, nothing told once
// the observer is removed; and the time of the physics step.

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

#include "PhysicsScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using engine::LayerMask;
using engine::Physics;
using engine::PhysicsQuery;
using engine::PhysicsQueryKind;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using engine::Vec3;

// Layer 8 as a bit mask. Some cases pass it explicitly, so a mask dropped between the call and the
// observer would show up as a mismatch.
constexpr LayerMask kMapMod{1u << 8};

// Keeps a full copy of each query at its begin but only the kind at its end. Comparing the two
// list sizes shows whether begins and ends come in pairs.
class Recorder final : public engine::PhysicsQueryObserver {
public:
    void OnQueryBegin(const PhysicsQuery& q) override { begun.push_back(q); }
    void OnQueryEnd(const PhysicsQuery& q) override { ended.push_back(q.kind); }

    std::vector<PhysicsQuery> begun;
    std::vector<PhysicsQueryKind> ended;
};

// Compares axis by axis so that a failure names the component that is off. The tolerance leaves
// room for the rounding of normalised directions.
void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// The world is built before SetUp runs, so the wall has a world to join. Its near face is at z =
// 4.5, in the way of rays sent along +z from (0, 1, 0).
class PhysicsQueryObserverTest : public ::testing::Test {
protected:
    void SetUp() override { physics_test::Box("Wall", Vec3(0, 1, 5), Vec3(4, 4, 1)); }
    // The observer and the trigger setting are static state that outlives a test. The observer has
    // to be cleared here, while the recorder it points to still exists; the fixture's members are
    // destroyed only after TearDown.
    void TearDown() override {
        Physics::SetQueryObserver(nullptr);
        Physics::SetQueriesHitTriggers(true);
        engine::Layers::Reset();
    }

    engine::World world;
    Recorder recorder;
};

TEST_F(PhysicsQueryObserverTest, EachQueryIsToldOnceWithWhatItTraces) {
    const float far = Physics::kMaxQueryDistance;
    const LayerMask defaults = Physics::kDefaultRaycastLayers;
    RaycastHit hit;
    RaycastHit hits[4];
    std::vector<RaycastHit> hitList;
    engine::Collider* found[4];
    std::vector<engine::Collider*> foundList;
    // The global trigger setting matters only where the query does not choose for itself.
    // CheckSphere under false is told with triggers off, while the Ray overload under false asks
    // for Collide and is told with them on.
    struct Case {
        const char* name;
        bool globalTriggers;
        std::function<void()> query;
        PhysicsQuery expected;
    };
    const Vec3 o(0, 1, 0);
    // Directions are expected at unit length whatever the caller passed, and the length is not
    // scaled with them: direction (0, 0, 2) with distance 10 is told as (0, 0, 1) and 10. A
    // linecast is told as a ray, so (0, 1, 0) to (0, 4, 0) becomes direction (0, 1, 0) and length
    // 3. The default masks differ too: OverlapSphere takes all layers, CheckSphere the default
    // raycast layers.
    const Case cases[] = {
        {"Raycast with a hit", true, [&] { Physics::Raycast(o, Vec3(0, 0, 2), hit, 10.0f, kMapMod,
                                                            QueryTriggerInteraction::Ignore); },
         {PhysicsQueryKind::RayClosest, o, Vec3(0, 0, 1), 10.0f, 0, 0, kMapMod, false}},
        {"Raycast, endless", true, [&] { Physics::Raycast(o, Vec3(0, 0, 1)); },
         {PhysicsQueryKind::RayClosest, o, Vec3(0, 0, 1), far, 0, 0, defaults, true}},
        {"Raycast of a Ray", false, [&] { Physics::Raycast(engine::Ray{o, Vec3(3, 0, 0)}, hit, 2.0f, kMapMod,
                                                            QueryTriggerInteraction::Collide); },
         {PhysicsQueryKind::RayClosest, o, Vec3(1, 0, 0), 2.0f, 0, 0, kMapMod, true}},
        {"RaycastNonAlloc", true, [&] { Physics::RaycastNonAlloc(o, Vec3(0, 0, 1), hits, 4, 8.0f); },
         {PhysicsQueryKind::RayAll, o, Vec3(0, 0, 1), 8.0f, 0, 0, defaults, true}},
        {"RaycastAll", false, [&] { Physics::RaycastAll(o, Vec3(0, 0, 1), hitList, 8.0f); },
         {PhysicsQueryKind::RayAll, o, Vec3(0, 0, 1), 8.0f, 0, 0, defaults, false}},
        {"Linecast with a hit", true, [&] { Physics::Linecast(o, Vec3(0, 1, 6), hit); },
         {PhysicsQueryKind::RayClosest, o, Vec3(0, 0, 1), 6.0f, 0, 0, defaults, true}},
        {"Linecast", true, [&] { Physics::Linecast(o, Vec3(0, 4, 0), kMapMod); },
         {PhysicsQueryKind::RayClosest, o, Vec3(0, 1, 0), 3.0f, 0, 0, kMapMod, true}},
        {"OverlapSphere into an array", true, [&] { Physics::OverlapSphere(Vec3(0, 1, 4), 1.5f, found, 4); },
         {PhysicsQueryKind::SphereOverlap, Vec3(0, 1, 4), Vec3(0), 0, 1.5f, 0, LayerMask::All(), true}},
        {"OverlapSphere into a list", true, [&] { Physics::OverlapSphere(Vec3(0, 1, 4), 1.5f, foundList, kMapMod); },
         {PhysicsQueryKind::SphereOverlap, Vec3(0, 1, 4), Vec3(0), 0, 1.5f, 0, kMapMod, true}},
        {"CheckSphere", false, [&] { Physics::CheckSphere(Vec3(0, 1, 4), 0.5f); },
         {PhysicsQueryKind::SphereOverlap, Vec3(0, 1, 4), Vec3(0), 0, 0.5f, 0, defaults, false}},
        {"SphereCast", true, [&] { Physics::SphereCast(o, 0.5f, Vec3(0, 0, 4), hit, 9.0f); },
         {PhysicsQueryKind::SphereSweep, o, Vec3(0, 0, 1), 9.0f, 0.5f, 0, defaults, true}},
    };
    Physics::SetQueryObserver(&recorder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied by assignment, so the address registered as the observer stays the same for
        // every case.
        recorder = Recorder{};
        Physics::SetQueriesHitTriggers(c.globalTriggers);
        c.query();
        // Asserted, not just expected, because the checks below index element 0 of both lists.
        ASSERT_EQ(recorder.begun.size(), 1u);
        ASSERT_EQ(recorder.ended.size(), 1u);
        const PhysicsQuery& q = recorder.begun[0];
        EXPECT_EQ(q.kind, c.expected.kind);
        EXPECT_EQ(recorder.ended[0], c.expected.kind);
        ExpectNear(q.origin, c.expected.origin);
        ExpectNear(q.direction, c.expected.direction);
        EXPECT_FLOAT_EQ(q.length, c.expected.length);
        EXPECT_FLOAT_EQ(q.radius, c.expected.radius);
        EXPECT_EQ(q.mask, c.expected.mask);
        EXPECT_EQ(q.triggers, c.expected.triggers);
        // A plain scene query leaves no collider out; the character controller's queries, tested
        // below, do.
        EXPECT_EQ(q.ignored, nullptr);
    }
}

TEST_F(PhysicsQueryObserverTest, QueriesInsideAnotherAreToldAsTheOuterOneOnly) {
    Physics::SetQueryObserver(&recorder);
    PhysicsQuery outer;
    outer.kind = PhysicsQueryKind::SphereSweep;
    outer.radius = 2.0f;
    // The first callable describes the query and the second does the work, whose result is handed
    // back. Both inner calls would be told if made on their own. The line from z = 0 to 9 crosses
    // the wall at 4.5, so the result is true.
    const bool blocked = Physics::ObserveQuery([&] { return outer; }, [&] {
        Physics::CheckSphere(Vec3(0, 1, 4), 0.5f);
        return Physics::Linecast(Vec3(0, 1, 0), Vec3(0, 1, 9));
    });
    EXPECT_TRUE(blocked);  // what the inner work returned
    ASSERT_EQ(recorder.begun.size(), 1u);
    EXPECT_EQ(recorder.begun[0].kind, PhysicsQueryKind::SphereSweep);
    EXPECT_FLOAT_EQ(recorder.begun[0].radius, 2.0f);
    EXPECT_EQ(recorder.ended.size(), 1u);

    // Once it has ended, the next query is an outer one again.
    Physics::Raycast(Vec3(0, 1, 0), Vec3(0, 0, 1));
    EXPECT_EQ(recorder.begun.size(), 2u);
    EXPECT_EQ(recorder.ended.size(), 2u);
}

// Pins the exact sequence of queries behind one grounded walking step. A change to how Move
// sweeps, or to the order it does so, has to be matched here.
TEST_F(PhysicsQueryObserverTest, ACharacterMoveTellsItsOverlapAndSweepsWithItsCapsule) {
    constexpr int kPlayer = 30;
    physics_test::Floor();
    engine::GameObject& go = engine::GameObject::Create("Player");
    go.SetLayer(kPlayer);
    go.transform().SetPosition(Vec3(0, 0.02f, 0));
    auto& controller = go.AddComponent<engine::CharacterController>();
    controller.SetRadius(0.4f);
    controller.SetHeight(2.0f);
    controller.SetCenter(Vec3(0, 1, 0));
    controller.SetStepOffset(0.3f);
    // Settles the capsule before the observer is set. This move therefore goes unrecorded, and the
    // next one starts grounded, which the length of its downward sweep depends on.
    controller.Move(Vec3(0, -0.1f, 0));
    ASSERT_TRUE(controller.isGrounded());
    // Read before the walking step, because that step moves the capsule and the recorded origins
    // are relative to where it began.
    const Vec3 centre = controller.worldCenter();

    Physics::SetQueryObserver(&recorder);
    controller.Move(Vec3(0.1f, -0.05f, 0));  // a walking step on the floor
    // Out of anything it was pushed into; up by a step; across; down onto the floor.
    ASSERT_EQ(recorder.begun.size(), 4u);
    EXPECT_EQ(recorder.ended.size(), 4u);
    // Taken from the controller, so the expected lengths hold for whatever skin width it uses.
    const float skin = controller.skinWidth();
    const struct {
        PhysicsQueryKind kind;
        Vec3 direction;
        float length;
    } expected[] = {
        {PhysicsQueryKind::CapsuleOverlap, Vec3(0), 0.0f},
        {PhysicsQueryKind::CapsuleSweep, Vec3(0, 1, 0), 0.3f + skin},
        {PhysicsQueryKind::CapsuleSweep, Vec3(1, 0, 0), 0.1f + skin},
        // The step's rise, the fall, and the 0.3 m the grounded capsule follows the ground down.
        {PhysicsQueryKind::CapsuleSweep, Vec3(0, -1, 0), 0.3f + 0.05f + 0.3f + skin},
    };
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const PhysicsQuery& q = recorder.begun[i];
        EXPECT_EQ(q.kind, expected[i].kind);
        ExpectNear(q.direction, expected[i].direction);
        EXPECT_NEAR(q.length, expected[i].length, 1e-4f);
        EXPECT_FLOAT_EQ(q.radius, 0.4f);
        // Half of the straight part between the round ends: 2.0 / 2 - 0.4 = 0.6.
        EXPECT_FLOAT_EQ(q.halfHeight, 0.6f);
        // The mask comes from the collision matrix row of the player's layer, so the controller is
        // stopped only by layers that layer 30 collides with.
        EXPECT_EQ(q.mask, engine::Layers::CollisionMask(kPlayer));
        EXPECT_FALSE(q.triggers);
        EXPECT_NE(q.ignored, nullptr);
        EXPECT_EQ(q.ignored, recorder.begun[0].ignored);  // its own capsule
    }
    // Nothing overlaps the capsule, so it is not pushed, and the upward sweep starts from the same
    // centre as the overlap.
    ExpectNear(recorder.begun[0].origin, centre);
    ExpectNear(recorder.begun[1].origin, centre);
    ExpectNear(recorder.begun[2].origin, centre + Vec3(0, 0.3f, 0));  // raised by the step
}

// Setting a second observer replaces the first instead of adding to it, and null turns the telling
// off for direct queries, character moves and world steps alike.
TEST_F(PhysicsQueryObserverTest, OnlyTheObserverSetHearsAndNoneOnceItIsRemoved) {
    Recorder other;
    Physics::SetQueryObserver(&recorder);
    Physics::SetQueryObserver(&other);
    EXPECT_EQ(Physics::queryObserver(), &other);
    Physics::Raycast(Vec3(0, 1, 0), Vec3(0, 0, 1));
    EXPECT_TRUE(recorder.begun.empty());
    EXPECT_EQ(other.begun.size(), 1u);

    Physics::SetQueryObserver(nullptr);
    EXPECT_EQ(Physics::queryObserver(), nullptr);
    physics_test::Floor();
    engine::GameObject& go = engine::GameObject::Create("Player");
    go.transform().SetPosition(Vec3(0, 0.5f, 0));
    // Only the fact that Move runs its queries matters here, so the capsule keeps its default size
    // and where it ends up is not checked.
    go.AddComponent<engine::CharacterController>().Move(Vec3(0.1f, -0.1f, 0));
    Physics::Raycast(Vec3(0, 1, 0), Vec3(0, 0, 1));
    Physics::CheckSphere(Vec3(0, 1, 4), 0.5f);
    world.StepFrames(2);
    EXPECT_TRUE(recorder.begun.empty());
    EXPECT_EQ(other.begun.size(), 1u);
    EXPECT_EQ(other.ended.size(), 1u);
}

// Calls Simulate directly to control the time passed in. The zero-length call has to overwrite the
// earlier measurement with exactly 0 and not leave the old value standing.
TEST_F(PhysicsQueryObserverTest, StepTimeIsTheLastSimulatesAndZeroWhenNoTimePasses) {
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Get();
    physics.Simulate(1.0f / 60.0f);
    EXPECT_GT(physics.lastStepSeconds(), 0.0);
    physics.Simulate(0.0f);
    EXPECT_EQ(physics.lastStepSeconds(), 0.0);
}

}  // namespace
