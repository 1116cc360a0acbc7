// Scene queries: rays, line tests, sphere overlaps and sweeps, filtered by layer, on small
// scenes of boxes.

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

#include "PhysicsScene.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::GameObject;
using engine::LayerMask;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using engine::Vec3;
using physics_test::Box;
using physics_test::Sphere;

// Layer numbers, not masks: Box and SetLayer take them as they are, while queries need them turned
// into bits by Mask.
constexpr int kMapMod = 8;
constexpr int kEnemy = 9;

// Sets one bit per layer number, so Mask({8, 9}) has the value 256 + 512 = 768. The shift is done
// on an unsigned 1, which keeps layer 31 valid; numbers must stay within 0 to 31.
LayerMask Mask(std::initializer_list<int> layers) {
    LayerMask m;
    for (int l : layers) m.value |= 1u << l;
    return m;
}

// Each test gets a fresh world, but the query settings and the layer table are static, so TearDown
// puts them back for the next test, even after a failed assertion has ended this one early.
class PhysicsQueryTest : public ::testing::Test {
protected:
    void TearDown() override {
        Physics::SetQueriesHitTriggers(true);
        Physics::SetAutoSyncTransforms(false);
        engine::Layers::Reset();
    }
    engine::World world;
};

// A collider off the mask must be passed through, not end the ray. The boxes are 1 m thick, so
// their near faces lie half a metre before their centres: 4.5 for the enemy wall and 9.5 for the
// map wall behind it.
TEST_F(PhysicsQueryTest, RaycastFindsTheNearestColliderOnTheMaskLayers) {
    GameObject& enemyWall = Box("EnemyWall", Vec3(0, 0, 5), Vec3(4, 4, 1), kEnemy);
    GameObject& mapWall = Box("MapWall", Vec3(0, 0, 10), Vec3(4, 4, 1), kMapMod);
    struct Case {
        const char* name;
        LayerMask mask;
        GameObject* expected;
        float distance;
    };
    const Case cases[] = {
        {"every layer", LayerMask::All(), &enemyWall, 4.5f},
        {"map only", Mask({kMapMod}), &mapWall, 9.5f},
        {"enemy and map", Mask({kMapMod, kEnemy}), &enemyWall, 4.5f},
        {"default only", Mask({0}), nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        // The direction is 3 long on purpose. The distance must still come out in metres, 4.5 and
        // not 1.5, so the query has to normalise it.
        const bool found = Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 3), hit, 100.0f, c.mask);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.gameObject(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The ray starts at the origin and runs along +z, so the z of the hit point equals the
        // distance.
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    }
}

// The wall's near face is at 4.5, between the two lengths tried, 4 and 5. The box named Around
// spans -0.5 to 0.5 and holds the ray's origin, so it must not be reported, even though it is
// nearer than the wall.
TEST_F(PhysicsQueryTest, RaycastStopsAtMaxDistanceAndIgnoresWhatItStartsIn) {
    Box("Wall", Vec3(0, 0, 5), Vec3(4, 4, 1));
    Box("Around", Vec3(0, 0, 0), Vec3(1, 1, 1));
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 4.0f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), hit, 5.0f));
    EXPECT_EQ(hit.gameObject()->name(), "Wall");
}

// The trigger sphere's near side is at z = 2 and the wall's at 7.5. An ignored trigger lets the
// ray go on to the wall, and an explicit Ignore or Collide wins over the global setting in either
// direction.
TEST_F(PhysicsQueryTest, TriggersAreReportedOnlyWhenTheQueryOrTheGlobalSettingSaysSo) {
    GameObject& trigger = Sphere("Zone", Vec3(0, 0, 3), 1.0f);
    trigger.GetComponent<engine::SphereCollider>()->SetIsTrigger(true);
    Box("Wall", Vec3(0, 0, 8), Vec3(4, 4, 1));
    struct Case {
        bool global;
        QueryTriggerInteraction query;
        const char* expected;
    };
    const Case cases[] = {
        {true, QueryTriggerInteraction::UseGlobal, "Zone"},
        {false, QueryTriggerInteraction::UseGlobal, "Wall"},
        {true, QueryTriggerInteraction::Ignore, "Wall"},
        {false, QueryTriggerInteraction::Collide, "Zone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "global " << c.global << " query " << int(c.query));
        Physics::SetQueriesHitTriggers(c.global);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 20.0f, LayerMask::All(), c.query));
        EXPECT_EQ(hit.gameObject()->name(), c.expected);
        Physics::SetQueriesHitTriggers(true);
    }
}

// The wall's near face is at 9.5, so a segment ending at 9 falls short and one ending at 12
// crosses it. The distance is in metres from the start, not a fraction of the segment. A segment
// whose ends coincide has no direction and finds nothing.
TEST_F(PhysicsQueryTest, LinecastTestsOnlyTheSegment) {
    Box("Wall", Vec3(0, 0, 10), Vec3(4, 4, 1));
    EXPECT_FALSE(Physics::Linecast(Vec3(0), Vec3(0, 0, 9)));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Linecast(Vec3(0), Vec3(0, 0, 12), hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_FALSE(Physics::Linecast(Vec3(0, 0, 12), Vec3(0, 0, 12)));
}

// The boxes are created out of order, C then A then B, so results left in creation order would
// fail. Their near faces are at 2.5 (A), 5.5 (B) and 8.5 (C).
TEST_F(PhysicsQueryTest, RaycastAllListsEveryColliderNearestFirstAndKeepsTheNearestWhenFull) {
    Box("C", Vec3(0, 0, 9), Vec3(1, 1, 1));
    Box("A", Vec3(0, 0, 3), Vec3(1, 1, 1));
    Box("B", Vec3(0, 0, 6), Vec3(1, 1, 1));
    std::vector<RaycastHit> all;
    ASSERT_EQ(Physics::RaycastAll(Vec3(0), Vec3(0, 0, 1), all, 20.0f), 3);
    EXPECT_EQ(all[0].gameObject()->name(), "A");
    EXPECT_EQ(all[1].gameObject()->name(), "B");
    EXPECT_EQ(all[2].gameObject()->name(), "C");

    RaycastHit two[2];
    // Three boxes are in range but there is room for two. The count returned is what was written,
    // and the farthest, C, is the one dropped.
    ASSERT_EQ(Physics::RaycastNonAlloc(Vec3(0), Vec3(0, 0, 1), two, 2, 20.0f), 2);
    EXPECT_EQ(two[0].gameObject()->name(), "A");
    EXPECT_EQ(two[1].gameObject()->name(), "B");
    EXPECT_NEAR(two[1].distance, 5.5f, 1e-3f);
}

TEST_F(PhysicsQueryTest, OverlapSphereTestsTheShapesNotTheirBoxes) {
    Box("Crate", Vec3(0), Vec3(2, 2, 2));
    engine::Collider* found[4] = {};
    // The sphere's box reaches the crate's corner region; the sphere itself does not.
    EXPECT_EQ(Physics::OverlapSphere(Vec3(1.5f, 1.5f, 0), 0.6f, found, 4), 0);
    EXPECT_FALSE(Physics::CheckSphere(Vec3(1.5f, 1.5f, 0), 0.6f));
    ASSERT_EQ(Physics::OverlapSphere(Vec3(1.5f, 1.5f, 0), 0.8f, found, 4), 1);
    EXPECT_EQ(found[0]->gameObject().name(), "Crate");
    EXPECT_TRUE(Physics::CheckSphere(Vec3(1.5f, 1.5f, 0), 0.8f));
}

TEST_F(PhysicsQueryTest, OverlapSphereFiltersByLayerAndFillsAtMostTheCallersArray) {
    Box("Map", Vec3(0, 0, 0), Vec3(1, 1, 1), kMapMod);
    Box("Enemy1", Vec3(1, 0, 0), Vec3(1, 1, 1), kEnemy);
    Box("Enemy2", Vec3(-1, 0, 0), Vec3(1, 1, 1), kEnemy);
    std::vector<engine::Collider*> found;
    EXPECT_EQ(Physics::OverlapSphere(Vec3(0), 3.0f, found), 3);
    // Reuses the list that still holds three colliders from the call above. The query must replace
    // its contents: had it appended, the loop would meet the Map box and fail.
    EXPECT_EQ(Physics::OverlapSphere(Vec3(0), 3.0f, found, Mask({kEnemy})), 2);
    for (engine::Collider* c : found) EXPECT_EQ(c->gameObject().layer(), kEnemy);
    engine::Collider* one[1] = {};
    // With room for one, the result is the number stored, not the three colliders that overlap.
    EXPECT_EQ(Physics::OverlapSphere(Vec3(0), 3.0f, one, 1), 1);
    EXPECT_EQ(Physics::OverlapSphere(Vec3(0), 3.0f, found, Mask({0})), 0);
}

// Two colliders on different layers share one rigidbody, so the mask has to be tested against each
// collider's own layer and not against the body as a whole.
TEST_F(PhysicsQueryTest, LayerMasksApplyToEachPartOfABodyAndFollowLayerChanges) {
    GameObject& body = GameObject::Create("Body");
    // Kept inactive while the parts are attached, so that activating it brings the colliders into
    // the world with the rigidbody already above them.
    body.SetActive(false);
    body.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    GameObject& armour = Box("Armour", Vec3(0, 0, 4), Vec3(2, 2, 0.2f), kMapMod);
    GameObject& flesh = Box("Flesh", Vec3(0, 0, 5), Vec3(2, 2, 1), kEnemy);
    armour.transform().SetParent(&body.transform());
    flesh.transform().SetParent(&body.transform());
    body.SetActive(true);
    RaycastHit hit;
    // The armour's near face, at 3.9, lies in front of the flesh's at 4.5, so the flesh is found
    // only if the armour is filtered out on its own.
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 20.0f, Mask({kEnemy})));
    EXPECT_EQ(hit.gameObject(), &flesh);
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 20.0f, Mask({kMapMod})));
    EXPECT_EQ(hit.gameObject(), &armour);

    // Put on another layer, a collider is filtered by it from the next step on.
    armour.SetLayer(kEnemy);
    // The same layer change on a collider without a rigidbody. After the step nothing is left on
    // the map layer, which is why the last raycast has to miss both objects.
    GameObject& wall = Box("Wall", Vec3(0, 0, 10), Vec3(4, 4, 1), kMapMod);
    wall.SetLayer(kEnemy);
    world.StepFrames(1);
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 20.0f, Mask({kEnemy})));
    EXPECT_EQ(hit.gameObject(), &armour);
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 20.0f, Mask({kMapMod})));
}

// The hierarchy is Enemy, then Spine with the rigidbody, then Head with the collider. A hit has to
// tell the three apart: the object struck, the body that owns it and the top of the hierarchy,
// which here is not the body.
TEST_F(PhysicsQueryTest, HitsOnABodyPartNameItsBodyAndTheRootOfTheHierarchy) {
    GameObject& enemy = GameObject::Create("Enemy");
    enemy.transform().SetPosition(Vec3(0, 0, 5));
    GameObject& spine = GameObject::Create("Spine");
    spine.transform().SetParent(&enemy.transform(), false);
    auto& body = spine.AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    GameObject& head = Box("Head", Vec3(0, 1, 5), Vec3(0.4f, 0.4f, 0.4f), kEnemy);
    // Parented without the false passed for the spine, so the head keeps its world position; the
    // bounds check at z = 5 relies on that.
    head.transform().SetParent(&spine.transform());
    head.SetTag("Head");
    // The head joined the world before it was parented; re-enable it to join the body.
    head.SetActive(false);
    head.SetActive(true);
    engine::Physics::SyncTransforms();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), hit, 20.0f));
    EXPECT_EQ(hit.gameObject(), &head);
    EXPECT_TRUE(hit.collider()->CompareTag("Head"));
    EXPECT_EQ(hit.rigidbody(), &body);
    EXPECT_EQ(hit.root(), &enemy.transform());
    EXPECT_NEAR(hit.bounds().center.z, 5.0f, 1e-4f);
    // Extents are half sizes, so the 0.4 m box gives 0.2.
    EXPECT_NEAR(hit.bounds().extents.x, 0.2f, 1e-4f);

    // A hit kept past the collider's end reads empty.
    engine::DestroyImmediate(&enemy);
    EXPECT_FALSE(hit);
    EXPECT_EQ(hit.gameObject(), nullptr);
}

// Covers the three ways a moved transform reaches the queries: a step, an explicit sync and
// automatic syncing. The crate goes to a different z each time, so a stale position would give the
// previous distance: 7.5, then 2.5, then 11.5.
TEST_F(PhysicsQueryTest, ATransformMovedByCodeIsSeenAfterTheNextStepOrAnExplicitSync) {
    GameObject& crate = Box("Crate", Vec3(0, 0, 5), Vec3(1, 1, 1));
    world.StepFrames(1);
    crate.transform().SetPosition(Vec3(0, 0, 8));
    RaycastHit hit;

    world.StepFrames(1);
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 20.0f));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);

    crate.transform().SetPosition(Vec3(0, 0, 3));
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 20.0f));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);

    // From here the query itself has to pick up the move, with neither a step nor a sync call in
    // between.
    Physics::SetAutoSyncTransforms(true);
    crate.transform().SetPosition(Vec3(0, 0, 12));
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 20.0f));
    EXPECT_NEAR(hit.distance, 11.5f, 1e-3f);
}

// The parent's scale of 2 applies to both the child's offset and its size: local z = 5 becomes 10
// and the 1 m cube becomes 2 m wide.
TEST_F(PhysicsQueryTest, ScaleAndRotationOfTheObjectShapeTheCollider) {
    GameObject& parent = GameObject::Create("Parent");
    parent.transform().SetLocalScale(Vec3(2.0f));
    GameObject& wall = Box("Wall", Vec3(0), Vec3(1, 1, 1));
    wall.transform().SetParent(&parent.transform(), false);
    wall.transform().SetLocalPosition(Vec3(0, 0, 5));  // world z = 10, 2 m thick
    wall.transform().SetLocalRotation(engine::Euler(0, 45, 0));
    world.StepFrames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 30.0f));
    // A 2 m cube turned 45 degrees: its near edge is sqrt(2) m in front of its centre.
    EXPECT_NEAR(hit.distance, 10.0f - std::sqrt(2.0f), 1e-3f);
    const engine::Bounds b = wall.GetComponent<engine::BoxCollider>()->bounds();
    // Bounds are aligned to the world axes, so they grow with the turn: a half width of 1 gives
    // cos 45 + sin 45, or sqrt(2), on x. The height lies along the turning axis and stays at 1.
    EXPECT_NEAR(b.extents.x, std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(b.extents.y, 1.0f, 1e-4f);
}

TEST_F(PhysicsQueryTest, DisabledInactiveAndDestroyedCollidersLeaveTheWorld) {
    GameObject& crate = Box("Crate", Vec3(0, 0, 5), Vec3(1, 1, 1));
    auto* collider = crate.GetComponent<engine::BoxCollider>();
    // Asks the world anew on each call, so the same ray can be tried after every change of state.
    const auto blocked = [] { return Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 20.0f); };
    EXPECT_TRUE(blocked());
    crate.SetActive(false);
    EXPECT_FALSE(blocked());
    crate.SetActive(true);
    EXPECT_TRUE(blocked());
    collider->SetEnabled(false);
    EXPECT_FALSE(blocked());
    collider->SetEnabled(true);
    EXPECT_TRUE(blocked());
    engine::Destroy(&crate);
    // Destroy, unlike DestroyImmediate, is given a step to take effect before the result is
    // checked.
    world.StepFrames(1);
    EXPECT_FALSE(blocked());
    // A missed ray alone could mean the collider was merely skipped. The count shows that no
    // object of its own is left behind in the physics world.
    EXPECT_EQ(engine::PhysicsWorld::Find()->ownObjectCount(), 0u);
}

// The winding of the indices decides the front. For 0, 2, 1 the edges (2, 2, 0) and (2, 0, 0) have
// the cross product (0, 0, -4), so the face looks towards -z. The ray from z = 0 meets it; the one
// coming back from z = 10 meets the rear and passes through.
TEST_F(PhysicsQueryTest, MeshCollidersBlockRaysFromTheFrontOnly) {
    GameObject& go = GameObject::Create("Panel");
    go.transform().SetPosition(Vec3(0, 0, 5));
    auto& mesh = go.AddComponent<engine::MeshCollider>();
    // A square facing -z.
    mesh.SetMesh({Vec3(-1, -1, 0), Vec3(1, -1, 0), Vec3(1, 1, 0), Vec3(-1, 1, 0)}, {0, 2, 1, 0, 3, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 20.0f));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, 10), Vec3(0, 0, -1), 20.0f));
}

TEST_F(PhysicsQueryTest, AMeshWithBadIndicesKeepsItsGoodTrianglesAndSaysSo) {
    // Has to exist before SetMesh runs, since the message is logged during that call.
    engine::log::Capture log;
    GameObject& go = GameObject::Create("Broken");
    go.transform().SetPosition(Vec3(0, 0, 5));
    go.AddComponent<engine::MeshCollider>().SetMesh(
        {Vec3(-1, -1, 0), Vec3(1, -1, 0), Vec3(1, 1, 0), Vec3(-1, 1, 0)}, {0, 2, 1, 0, 3, 7});
    EXPECT_TRUE(log.Contains("missing vertices"));
    // The good triangle 0, 2, 1 covers the half of the square where x is greater than y, so (0.5,
    // -0.5) hits. The other triangle names vertex 7 of a list that ends at 3; it is dropped, which
    // leaves a hole at (-0.5, 0.5).
    EXPECT_TRUE(Physics::Raycast(Vec3(0.5f, -0.5f, 0), Vec3(0, 0, 1), 20.0f));
    EXPECT_FALSE(Physics::Raycast(Vec3(-0.5f, 0.5f, 0), Vec3(0, 0, 1), 20.0f));
}

// The distance is how far the sphere's centre travels: it stops a radius before the face, at 9.5 -
// 0.5 = 9. The hit point is on the wall itself, at 9.5. The tolerance on both is wider than for
// rays.
TEST_F(PhysicsQueryTest, SphereCastStopsWhereTheSphereTouches) {
    Box("Wall", Vec3(0, 0, 10), Vec3(4, 4, 1));
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Vec3(0), 0.5f, Vec3(0, 0, 1), hit, 20.0f));
    EXPECT_NEAR(hit.distance, 9.0f, 0.02f);
    EXPECT_NEAR(hit.point.z, 9.5f, 0.02f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // Passing beside the wall misses it.
    EXPECT_FALSE(Physics::SphereCast(Vec3(3, 0, 0), 0.5f, Vec3(0, 0, 1), hit, 20.0f));
}

// Bad input gives a plain false or 0: a zero direction, a negative or NaN distance, a negative
// radius, an array with no room. Infinity, in contrast, is a valid distance and has to find the
// crate.
TEST_F(PhysicsQueryTest, QueriesWithoutAPhysicsWorldOrWithBadArgumentsFindNothing) {
    RaycastHit hit;
    // Comes before the first collider is created, so the query has to cope without any physics set
    // up.
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit));
    Box("Crate", Vec3(0, 0, 5), Vec3(1, 1, 1));
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0), hit));
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, -1.0f));
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, std::nanf("")));
    EXPECT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, Physics::kInfinity));
    engine::Collider* out[2];
    EXPECT_EQ(Physics::OverlapSphere(Vec3(0, 0, 5), -1.0f, out, 2), 0);
    EXPECT_EQ(Physics::OverlapSphere(Vec3(0, 0, 5), 1.0f, out, 0), 0);
}

}  // namespace

// Rays against boxes take a direct slab test. Where Bullet's own ray test is exact (face hits
// away from edges, grazing rays parallel to faces, rays starting inside) the answers match it.
TEST_F(PhysicsQueryTest, RaysAgainstBoxesMatchBulletWhereBulletIsExact) {
    Box("Crate", Vec3(0, 1, 0), Vec3(2, 2, 2));
    GameObject& turned = Box("Turned", Vec3(8, 1.5f, 3), Vec3(3, 3, 1));
    turned.transform().SetRotation(engine::Euler(0, 30, 0));
    world.StepFrames(1);
    struct Case {
        const char* name;
        Vec3 origin, direction;
        float length;
    };
    // The cases sit on both sides of a limit where they can. The crate's top is at y = 2, grazed
    // at 1.99 and cleared at 2.01. The ray of 18.5 from x = -20 ends at -1.5, half a metre before
    // the face at -1.
    const Case cases[] = {
        {"straight at a face", Vec3(-20, 1, 0), Vec3(1, 0, 0), 30},
        {"oblique at a face", Vec3(-20, 4, 5), Vec3(19.2f, -3.2f, -4.9f), 30},
        {"down onto the top", Vec3(0.3f, 25, -0.2f), Vec3(0, -1, 0), 30},
        {"at a turned face", Vec3(8, 1.5f, -20), Vec3(-0.2f, 0, 1), 40},
        {"grazing just inside a face", Vec3(-20, 1.99f, 0), Vec3(1, 0, 0), 30},
        {"grazing just outside a face", Vec3(-20, 2.01f, 0), Vec3(1, 0, 0), 30},
        {"parallel beside the box", Vec3(-20, 1, 1.5f), Vec3(1, 0, 0), 30},
        {"starting inside", Vec3(0.2f, 1, 0), Vec3(1, 0.1f, 0), 30},
        {"stopping short", Vec3(-20, 1, 0), Vec3(1, 0, 0), 18.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At unit length the ray's end lies exactly c.length metres from its origin, which lets
        // Bullet's hit fraction be turned into a distance below by multiplying with that length.
        const Vec3 dir = glm::normalize(c.direction);
        const btVector3 from = engine::physics::ToBt(c.origin);
        const btVector3 to = engine::physics::ToBt(c.origin + dir * c.length);
        // Our broadphase entries carry layer bits, not Bullet's groups: accept every one.
        struct Everything final : btCollisionWorld::ClosestRayResultCallback {
            using ClosestRayResultCallback::ClosestRayResultCallback;
            bool needsCollision(btBroadphaseProxy*) const override { return true; }
        } bullet(from, to);
        bullet.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
        engine::PhysicsWorld::Find()->bullet().rayTest(from, to, bullet);
        RaycastHit hit;
        const bool found = Physics::Raycast(c.origin, dir, hit, c.length);
        // Whether there is a hit at all must agree first; the collider, distance, point and normal
        // are only compared when both found one.
        ASSERT_EQ(found, bullet.hasHit());
        EXPECT_EQ(Physics::Linecast(c.origin, c.origin + dir * c.length), found);
        if (!found) continue;
        EXPECT_EQ(hit.collider(), engine::physics::ColliderOf(*bullet.m_collisionObject, -1));
        EXPECT_NEAR(hit.distance, float(bullet.m_closestHitFraction) * c.length, 1e-4f);
        EXPECT_LT(glm::length(hit.point - engine::physics::ToVec3(bullet.m_hitPointWorld)), 1e-4f);
        EXPECT_LT(glm::length(hit.normal - glm::normalize(engine::physics::ToVec3(bullet.m_hitNormalWorld))), 1e-4f);
    }
}

// The line test without a hit stops at the first thing it accepts; it must answer as the
// closest-hit one does: past filtered-out layers and triggers, through both of the broadphase's
// trees (a moving body and the settled map), on boxes and on other shapes.
TEST_F(PhysicsQueryTest, LineTestWithoutAHitAgreesWithTheClosestHit) {
    // Walls stand at x = 0, 4, 8 and so on up to 44. Every third, starting with the first, is on
    // the enemy layer. The first map wall is therefore the one at x = 4, with its near face at
    // 3.5.
    for (int i = 0; i < 12; ++i) Box("Wall", Vec3(4.0f * i, 1, 0), Vec3(1, 2, 6), i % 3 == 0 ? kEnemy : kMapMod);
    Box("Trigger", Vec3(-3, 1, 0), Vec3(1, 2, 2)).GetComponent<engine::Collider>()->SetIsTrigger(true);
    // A body that moves stays in the tree of moving objects.
    Sphere("Ball", Vec3(2, 1, 0), 0.5f, kEnemy).AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    world.StepFrames(3);  // the walls settle into the broadphase's tree of resting objects
    struct Case {
        const char* name;
        Vec3 from, to;
        LayerMask mask;
        QueryTriggerInteraction triggers;
    };
    const auto ignore = QueryTriggerInteraction::Ignore, collide = QueryTriggerInteraction::Collide;
    // No expected answers are listed, because the test is about the two overloads agreeing. The
    // cases still mix hits and misses: the line at x = 2, z = 2 passes 1.5 m clear of the ball's
    // surface, and the one at y = 9 runs well over walls 2 m high.
    const Case cases[] = {
        {"along every wall", Vec3(-10, 1, 0), Vec3(50, 1, 0), Physics::kDefaultRaycastLayers, ignore},
        {"only map walls", Vec3(-10, 1, 0), Vec3(50, 1, 0), Mask({kMapMod}), ignore},
        {"short of the first map wall", Vec3(-1, 1, 0.1f), Vec3(3, 1, 0.1f), Mask({kMapMod}), ignore},
        {"onto the ball only", Vec3(2, 5, 0), Vec3(2, 1, 0), Mask({kEnemy}), ignore},
        {"past the ball", Vec3(2, 5, 2), Vec3(2, 1, 2), Mask({kEnemy}), ignore},
        {"the trigger ignored", Vec3(-3, 5, 0), Vec3(-3, -1, 0), Physics::kDefaultRaycastLayers, ignore},
        {"the trigger taken", Vec3(-3, 5, 0), Vec3(-3, -1, 0), Physics::kDefaultRaycastLayers, collide},
        {"above everything", Vec3(-10, 9, 0), Vec3(50, 9, 0), Physics::kDefaultRaycastLayers, collide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit closest;
        EXPECT_EQ(Physics::Linecast(c.from, c.to, c.mask, c.triggers), Physics::Linecast(c.from, c.to, closest, c.mask, c.triggers));
    }
}

// Near edges and corners Bullet's convex cast answers early and rounds the box by its margin;
// the slab test gives the exact entry point and the face it crosses.
TEST_F(PhysicsQueryTest, RaysAgainstBoxesHitTheExactFaceNearEdgesAndCorners) {
    Box("Crate", Vec3(0, 1, 0), Vec3(2, 2, 2));  // x and z in [-1, 1], y in [0, 2]
    world.StepFrames(1);
    // Each case names the point where the ray must enter the crate. The origin is worked out from
    // it by going back along the direction, so the exact distance, point and normal are known
    // beforehand.
    struct Case {
        const char* name;
        Vec3 entry, direction, normal;
    };
    // The entry points lie 3 to 5 mm from an edge, such as y = 1.995 under a top at 2, where a box
    // rounded even slightly would give another point or normal.
    const Case cases[] = {
        {"side face by its top edge", Vec3(-1, 1.995f, 0.3f), Vec3(1, -0.4f, 0.2f), Vec3(-1, 0, 0)},
        {"top face by its side edge", Vec3(-0.996f, 2, 0.5f), Vec3(0.3f, -1, 0.1f), Vec3(0, 1, 0)},
        {"front face by a corner", Vec3(0.997f, 1.996f, -1), Vec3(-0.5f, -0.6f, 1), Vec3(0, 0, -1)},
        {"far face by its bottom edge", Vec3(1, 0.004f, -0.9f), Vec3(-1, 0.3f, 0.4f), Vec3(1, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3 dir = glm::normalize(c.direction);
        const float travelled = 25.0f;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.entry - dir * travelled, dir, hit, 30.0f));
        EXPECT_NEAR(hit.distance, travelled, 1e-3f);
        EXPECT_LT(glm::length(hit.point - c.entry), 1e-3f);
        EXPECT_LT(glm::length(hit.normal - c.normal), 1e-4f);
        RaycastHit line;
        // Ends half a metre beyond the entry point, so the segment is 25.5 m long. The distance
        // must still be 25, measured in metres from its start.
        ASSERT_TRUE(Physics::Linecast(c.entry - dir * travelled, c.entry + dir * 0.5f, line));
        EXPECT_NEAR(line.distance, travelled, 1e-3f);
    }
}
