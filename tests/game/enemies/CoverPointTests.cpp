// Cover and patrol markers: a cover point hides from a target and lets an AI shoot at it, the
// cover control numbers the points tagged "Cover", and the patrol control collects its points.

#include "EnemyFixture.h"

#include "game/enemies/CoverDate.h"
#include "game/enemies/CoverNodeScript.h"
#include "game/enemies/PatrolNode.h"
#include "game/enemies/PatrolNodeCtrl.h"
#include "game/enemies/QX_CoverControl.h"
#include "game/enemies/QX_CoverNode.h"

namespace {

using enemytest::EnemyTest;
using engine::GameObject;
using engine::Vec3;

class CoverPoints : public EnemyTest {
protected:
    /// A cover point at the origin with a wall of `height` metres 1 m in front (+z); the
    /// target stands 10 m ahead at 1.5 m.
    game::QX_CoverNode& Cover(float wallHeight) {
        // A box is placed by its centre, so half the height puts its foot on the ground at y = 0.
        MapBox("Wall", Vec3(0, wallHeight / 2, 1), Vec3(3, wallHeight, 0.3f));
        // Makes the new wall visible to physics queries without waiting for a simulation step.
        engine::Physics::SyncTransforms();
        GameObject& go = GameObject::Create("Cover");
        go.SetTag("Cover");
        go.transform().SetPosition(Vec3(0, 0.5f, 0));
        auto& node = go.AddComponent<game::QX_CoverNode>();
        node.myWeaponSightPositionOffset = Vec3(0, 1.2f, 0);
        // Only the map layer blocks the node's lines of sight.
        node.myLayerMask = engine::LayerMask{1u << kMapMod};
        world.StepFrames(1);  // positions are taken when the scene starts
        return node;
    }
    // Seen from the point at 0.5 m, the line to the target passes the wall at 0.6 m. From the
    // sight position at 1.7 m it passes at 1.68 m. A 1.2 m wall therefore blocks only the first
    // line, a 3 m wall both.
    const Vec3 target{0, 1.5f, 10};
};

TEST_F(CoverPoints, ALowWallHidesTheCoverPointAndLetsItShootOver) {
    game::QX_CoverNode& node = Cover(1.2f);
    EXPECT_EQ(node.GetPostion(), Vec3(0, 0.5f, 0));
    EXPECT_EQ(node.GetSightPosition(), Vec3(0, 1.7f, 0));
    EXPECT_TRUE(node.CheckForSafety(target));
    EXPECT_TRUE(node.CheckValidCover(target));
}

TEST_F(CoverPoints, AWallOverTheShootingSpotIsSafeButNoValidCover) {
    game::QX_CoverNode& node = Cover(3.0f);
    EXPECT_TRUE(node.CheckForSafety(target));
    // Valid cover needs both a blocked line to the hiding place and a clear one from the sight
    // position; here the second is blocked too.
    EXPECT_FALSE(node.CheckValidCover(target));
}

TEST_F(CoverPoints, AnInactivePointIsNoValidCoverUntilItIsActiveAgain) {
    game::QX_CoverNode& node = Cover(1.2f);
    node.DeActiveNode();
    EXPECT_FALSE(node.CheckValidCover(target));
    // Activation takes effect after the given delay: not yet at 1.9 s, but by 1.9 + 0.2 = 2.1 s.
    node.OnActiveNode(2.0f);
    Run(1.9f);
    EXPECT_FALSE(node.CheckValidCover(target));
    Run(0.2f);
    EXPECT_TRUE(node.CheckValidCover(target));
    EXPECT_FALSE(node.IsOccupied());
    node.SetOccupied(true);
    EXPECT_TRUE(node.IsOccupied());
}

TEST_F(CoverPoints, TheControlNumbersEveryPointTaggedCover) {
    // The markers come first because the control collects them as soon as it is added; no frame is
    // stepped before the count is read. Cover() is not used here, as its own tagged point would
    // make six.
    for (int i = 0; i < 5; ++i) {
        GameObject& go = GameObject::Create("Marker");
        go.SetTag("Cover");
        go.AddComponent<game::QX_CoverNode>();
    }
    auto& control = GameObject::Create("Control").AddComponent<game::QX_CoverControl>();
    EXPECT_EQ(game::QX_CoverControl::Instance(), &control);
    EXPECT_EQ(control.GetCoverNodesLength(), 5);
    EXPECT_EQ(control.validNodeCount, 5);
    // Collecting also renames the objects, from "Marker" to a name whose number matches their
    // place in the array.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(control.myQX_CoverNodes[i]->gameObject().name(), "CoverNode " + std::to_string(i));
    auto& second = GameObject::Create("Control 2").AddComponent<game::QX_CoverControl>();
    EXPECT_EQ(game::QX_CoverControl::Instance(), &control);  // the first one stays
    // Not being the shared instance doesn't stop the second control from keeping its own state.
    second.SetPickingTarget(true);
    EXPECT_TRUE(second.IsPickingTarget());
}

TEST_F(CoverPoints, TheSecondKindPlacesItsFiringSpotInItsOwnAxes) {
    GameObject& go = GameObject::Create("Marker");
    go.transform().SetPosition(Vec3(2, 0, 0));
    go.transform().SetRotation(engine::Euler(0, 90, 0));  // forward is +x, right is -z
    auto& node = go.AddComponent<game::CoverNodeScript>();
    node.fireNodeOffSet = Vec3(1, 1, 2);  // 1 forward, 1 up, 2 right
    world.StepFrames(1);
    EXPECT_EQ(node.GetHideNodePosition(), Vec3(2, 0, 0));
    const Vec3 fire = node.GetFireNodePosition();
    // From (2, 0, 0), 1 forward adds 1 to x, 1 up adds 1 to y and 2 right takes 2 from z. The
    // rotation leaves rounding errors, hence the tolerance.
    EXPECT_NEAR(fire.x, 3.0f, 1e-5f);
    EXPECT_NEAR(fire.y, 1.0f, 1e-5f);
    EXPECT_NEAR(fire.z, -2.0f, 1e-5f);
    // Nothing in the way: not safe, so no cover; inactive, neither.
    EXPECT_FALSE(node.CheckForSafe_b(Vec3(20, 1, 0)));
    EXPECT_FALSE(node.AvaliableCoverCheck(Vec3(20, 1, 0)));
    node.DeActiveNode();
    // Called after a deactivation, with a 1 s delay that the 1.1 s run outlasts.
    node.ActiveNode(1.0f);
    Run(1.1f);
    EXPECT_TRUE(node.isActive_b);

    const game::CoverDate none;
    EXPECT_FALSE(none.foundCover);
    const game::CoverDate found(true, node.GetHideNodePosition(), fire, &node);
    EXPECT_TRUE(found.foundCover);
    EXPECT_EQ(found.coverNodeScript.Get(), &node);
}

TEST_F(CoverPoints, ThePatrolControlCollectsThePointsOfItsActiveObjects) {
    GameObject& root = GameObject::Create("PatrolCtrl");
    root.SetTag("PatrolCtrl");
    // Kept inactive while the children and the control are added, so that collecting starts with
    // SetActive(true), when everything is in place.
    root.SetActive(false);
    for (int i = 0; i < 4; ++i) {
        GameObject& p = GameObject::Create("Patrol " + std::to_string(i));
        p.transform().SetParent(&root.transform(), false);
        p.AddComponent<game::PatrolNode>();
        // The last of the four points is switched off and must be left out, which gives the three
        // expected below.
        if (i == 3) p.SetActive(false);
    }
    auto& control = root.AddComponent<game::PatrolNodeCtrl>();
    root.SetActive(true);
    ASSERT_EQ(control.patrolNodes.size(), 3u);
    game::PatrolNode& first = *control.patrolNodes[0];
    EXPECT_FALSE(first.IsOccupied());
    first.SetOccupied(true);
    EXPECT_TRUE(first.IsOccupied());
    // Nothing here sets the two stop distances, so these are the component's defaults.
    EXPECT_FLOAT_EQ(first.miniStopDistance, 1.0f);
    EXPECT_FLOAT_EQ(first.maxStopDistance, 4.0f);
}

}  // namespace
