// Queries on the mesh: nearest point within a true distance, random points, line tests.

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/Navigation.h"
#include "NavTestMaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::NavMesh;
using engine::Vec3;

// Runs the static NavMesh queries on a floor with a wall: nearest point, random points and line
// tests. The queries take no Navigation object but use the current world's, so SetUp must build
// the mesh through the nav reference before a test asks anything. The world's seed fixes the
// random sequence, which one test restarts to get the same points again. The test at the end has
// no fixture and asks before any mesh exists.
class NavMeshTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(nav.Build(navtest::FloorWithWall())); }
    engine::World world{{.seed = 7}};
    engine::Navigation& nav = engine::Navigation::Get();
};

TEST_F(NavMeshTest, SamplePositionFindsTheNearestPointOnlyWithinTheRealDistance) {
    // The walkable floor ends 0.6 m inside its 10 m edge (agent radius plus the ledge cell): x, z in [-9.4, 9.4].
    struct Case {
        Vec3 point;
        float maxDistance;
        bool found;
        // Read only when found is true; the misses leave it at its default.
        Vec3 expected;
    };
    const Case cases[] = {
        {{-5, 3, 3}, 1.0f, false, {}},            // 3 m above the floor
        {{-5, 3, 3}, 5.0f, true, {-5, 0, 3}},
        {{-5, 3, 3}, 3.05f, true, {-5, 0, 3}},
        {{-5, -0.5f, 3}, 1.0f, true, {-5, 0, 3}}, // inside the floor slab
        // Diagonally off the edge: inside the search box of half size 3, but 3.54 m away.
        {{11.9f, 2.5f, 0}, 3.0f, false, {}},
        {{11.9f, 2.5f, 0}, 3.6f, true, {9.4f, 0, 0}},
        {{-5, 0, 3}, 0.0f, false, {}},            // no distance at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << "," << c.point.z << " within "
                                        << c.maxDistance);
        engine::NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.point, hit, c.maxDistance), c.found);
        // The flag in the result must agree with the return value on a miss too, so a caller may
        // test either.
        EXPECT_EQ(hit.hit, c.found);
        if (!c.found) continue;
        EXPECT_NEAR(hit.position.x, c.expected.x, 0.15f);
        EXPECT_NEAR(hit.position.y, c.expected.y, 0.05f);
        EXPECT_NEAR(hit.position.z, c.expected.z, 0.15f);
        // The distance runs in 3D from the point asked about to the point returned, so height
        // counts as well.
        EXPECT_NEAR(hit.distance, glm::distance(c.point, hit.position), 1e-4f);
        EXPECT_LE(hit.distance, c.maxDistance);
        EXPECT_EQ(hit.mask, 1);
    }
}

TEST_F(NavMeshTest, RandomPointsLieOnTheMeshAndRepeatWithTheSeed) {
    std::vector<Vec3> first;
    for (int i = 0; i < 50; ++i) {
        Vec3 p;
        ASSERT_TRUE(NavMesh::RandomPoint(p));
        engine::NavMeshHit hit;
        EXPECT_TRUE(NavMesh::SamplePosition(p, hit, 0.05f));
        // The margin of 0.3 m is below the 0.4 m agent radius, which leaves 0.1 m of slack for the
        // grid.
        EXPECT_FALSE(navtest::InsideWall(p, 0.3f));
        first.push_back(p);
    }
    // The same seed as the fixture's world. The first loop also sampled positions and this one
    // does not, so the points can match only if building and sampling draw no random numbers.
    engine::Random::InitState(7);
    for (int i = 0; i < 50; ++i) {
        Vec3 p;
        ASSERT_TRUE(NavMesh::RandomPoint(p));
        EXPECT_EQ(p, first[static_cast<size_t>(i)]);
    }
}

TEST_F(NavMeshTest, RandomPointInRadiusStaysWithinTheRadius) {
    const Vec3 center(-5.0f, 0.0f, 0.0f);
    for (int i = 0; i < 100; ++i) {
        Vec3 p;
        ASSERT_TRUE(NavMesh::RandomPointInRadius(center, 2.0f, p));
        // Height is dropped, since the mesh may lie slightly off y = 0 and only the horizontal
        // distance is under test.
        EXPECT_LE(glm::distance(Vec3(p.x, 0, p.z), center), 2.0f + 1e-4f);
    }
    Vec3 p;
    // Far beyond the floor's edge at 10 m, so there is no mesh near the centre to start from.
    EXPECT_FALSE(NavMesh::RandomPointInRadius(Vec3(50, 0, 50), 2.0f, p));
}

TEST_F(NavMeshTest, RaycastStopsAtTheWallAndPassesInTheOpen) {
    engine::NavMeshHit hit;
    // True means the line was blocked, not that it got through.
    EXPECT_TRUE(NavMesh::Raycast(Vec3(-5, 0, 0), Vec3(5, 0, 0), hit));
    // The line stops where the mesh ends: 0.2 m of half wall plus 0.4 m of agent radius before x =
    // 0. From x = -5 that makes the 4.4 m checked below, and the normal points back towards the
    // start.
    EXPECT_NEAR(hit.position.x, -0.6f, 0.15f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 0.01f);
    EXPECT_NEAR(hit.distance, 4.4f, 0.15f);
    // At z = -8 the line passes beyond the wall's end at z = -6. Nothing is hit, and the position
    // is then the line's end.
    EXPECT_FALSE(NavMesh::Raycast(Vec3(-5, 0, -8), Vec3(5, 0, -8), hit));
    EXPECT_NEAR(hit.position.x, 5.0f, 0.01f);
}

TEST(NavMeshWithoutNavigation, QueriesFindNothing) {
    engine::World world;
    engine::NavMeshHit hit;
    Vec3 p;
    engine::NavMeshPath path;
    // Without a navigation system the queries must answer false rather than fail.
    EXPECT_FALSE(NavMesh::SamplePosition(Vec3(0), hit, 10.0f));
    EXPECT_FALSE(NavMesh::RandomPoint(p));
    EXPECT_FALSE(NavMesh::CalculatePath(Vec3(0), Vec3(1), path));
    engine::Navigation::Get();  // a system, but no mesh yet
    EXPECT_FALSE(NavMesh::SamplePosition(Vec3(0), hit, 10.0f));
    EXPECT_FALSE(NavMesh::Raycast(Vec3(0), Vec3(1), hit));
}

}  // namespace
