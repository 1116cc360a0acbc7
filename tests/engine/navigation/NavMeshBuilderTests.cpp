// Baking: what ends up walkable, and how bad input is refused.

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/Navigation.h"
#include "NavTestMaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::Vec3;

// Bakes small maps and checks which surfaces end up walkable, how bad geometry and settings are
// handled, and when the cache key changes. Tests that need positions or paths hand the mesh to the
// Navigation object, either with Load on data already baked or with Build straight from geometry,
// and then query it. The other tests stop at the optional that Bake returns, at the validated
// settings or at the key. The world is declared before the Navigation reference because members
// are initialised in that order, so it exists when Get() runs.
class NavMeshBuilderTest : public ::testing::Test {
protected:
    engine::World world;
    engine::Navigation& nav = engine::Navigation::Get();
};

TEST_F(NavMeshBuilderTest, FloorWithAWallBakesAroundTheWallAndKeepsTheAgentRadiusFromIt) {
    const std::optional<engine::NavMeshData> data = engine::NavMeshBuilder::Bake(navtest::FloorWithWall(), {});
    ASSERT_TRUE(data);
    EXPECT_GT(data->polygonCount, 0);
    ASSERT_TRUE(nav.Load(*data));

    engine::NavMeshHit hit;
    // Open floor is on the mesh, at floor height.
    ASSERT_TRUE(nav.SamplePosition(Vec3(-5.0f, 0.0f, 3.0f), hit, 0.2f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.05f);
    // Under the wall and within an agent radius (0.4 m) of its faces there is no mesh; the
    // wall's thin top is eroded away too.
    EXPECT_FALSE(nav.SamplePosition(Vec3(0.0f, 0.0f, 0.0f), hit, 0.5f));
    // The wall's top is at y = 3 and only 0.4 m wide, so taking 0.4 m off each side leaves nothing
    // to stand on.
    EXPECT_FALSE(nav.SamplePosition(Vec3(0.0f, 3.0f, 0.0f), hit, 0.5f));
    // The same point as the first miss with a larger reach: the nearest mesh is about 0.6 m away
    // along x, which 0.5 misses and 1.5 finds.
    ASSERT_TRUE(nav.SamplePosition(Vec3(0.0f, 0.0f, 0.0f), hit, 1.5f));
    // Half the wall's thickness plus the agent radius, less 0.1 m for the grid: at least 0.5 m.
    // The absolute value is needed because both sides of the wall are equally near.
    EXPECT_GE(std::abs(hit.position.x), 0.2f + 0.4f - 0.1f);
    // The floor's edge is eroded as well.
    EXPECT_FALSE(nav.SamplePosition(Vec3(9.9f, 0.0f, 9.9f), hit, 0.2f));
}

TEST_F(NavMeshBuilderTest, PathAroundTheWallTurnsAtItsEndAndIsComplete) {
    ASSERT_TRUE(nav.Build(navtest::FloorWithWall()));
    engine::NavMeshPath path;
    ASSERT_TRUE(nav.CalculatePath(Vec3(-5.0f, 0.0f, 0.0f), Vec3(5.0f, 0.0f, 0.0f), path));
    EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathComplete);
    // Start, at least one turn and end. Asserted, since the checks below read the first and last
    // corner.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, -5.0f, 0.01f);
    EXPECT_NEAR(path.corners.back().x, 5.0f, 0.01f);
    // Straight through would be 10 m; around an end of the wall (|z| >= 6.4) at least 2 * sqrt(5² + 6.4²).
    EXPECT_GT(path.Length(), 2.0f * std::sqrt(25.0f + 6.4f * 6.4f) - 0.2f);
    // Skips the first and last corner, which are the start and target at z = 0. Writing i + 1 <
    // size() instead of i < size() - 1 keeps the unsigned size from wrapping on an empty list.
    for (size_t i = 1; i + 1 < path.corners.size(); ++i) EXPECT_GE(std::abs(path.corners[i].z), 6.0f);
}

TEST_F(NavMeshBuilderTest, UnreachableTargetGivesAPartialPathEndingNearIt) {
    engine::NavMeshGeometry g = navtest::Floor();
    g.AddBox(Vec3(30.0f, -0.5f, 0.0f), Vec3(6.0f, 1.0f, 6.0f));  // an island 17 m away
    ASSERT_TRUE(nav.Build(g));
    engine::NavMeshPath path;
    engine::NavMeshHit onIsland;
    // Shows that the island has mesh of its own, so the partial path below comes from the gap and
    // not from a target without ground.
    ASSERT_TRUE(nav.SamplePosition(Vec3(30.0f, 0.0f, 0.0f), onIsland, 0.5f));
    // A partial path still returns true; only the status tells it from a complete one, so callers
    // have to look at both.
    ASSERT_TRUE(nav.CalculatePath(Vec3(0.0f, 0.0f, 0.0f), Vec3(30.0f, 0.0f, 0.0f), path));
    EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathPartial);
    EXPECT_NEAR(path.corners.back().x, 9.4f, 0.25f);  // the floor's walkable edge
}

TEST_F(NavMeshBuilderTest, SteepAndDownFacingSurfacesAreNotWalkable) {
    engine::NavMeshGeometry g;
    // A 60-degree ramp only: nothing walkable.
    g.AddBox(glm::rotate(engine::Mat4(1.0f), 60.0f * engine::kDeg2Rad, Vec3(0, 0, 1)), Vec3(0.0f), Vec3(10, 0.2f, 10));
    EXPECT_FALSE(engine::NavMeshBuilder::Bake(g, {}));
    // A 20-degree ramp is walkable.
    g.Clear();
    g.AddBox(glm::rotate(engine::Mat4(1.0f), 20.0f * engine::kDeg2Rad, Vec3(0, 0, 1)), Vec3(0.0f), Vec3(10, 0.2f, 10));
    EXPECT_TRUE(engine::NavMeshBuilder::Bake(g, {}));
    // A single floor triangle wound the other way faces down: not walkable.
    g.Clear();
    // The cross product of the edges (10, 0, 0) and (0, 0, 10) is (0, -100, 0), so this winding
    // faces down. Swapping the last two corners below turns it to +100.
    g.AddTriangle(Vec3(-5, 0, -5), Vec3(5, 0, -5), Vec3(-5, 0, 5));
    EXPECT_FALSE(engine::NavMeshBuilder::Bake(g, {}));
    g.Clear();
    g.AddTriangle(Vec3(-5, 0, -5), Vec3(-5, 0, 5), Vec3(5, 0, -5));
    EXPECT_TRUE(engine::NavMeshBuilder::Bake(g, {}));
}

TEST_F(NavMeshBuilderTest, BadTrianglesAreLeftOutWithAWarningAndTheRestBakes) {
    engine::NavMeshGeometry g = navtest::Floor();
    // One index past the end of the vertices, then a negative one on the next line: each spoils a
    // single triangle.
    g.indices.insert(g.indices.end(), {0, 1, 9999});
    g.indices.insert(g.indices.end(), {0, -1, 2});
    g.vertices.push_back(Vec3(std::numeric_limits<float>::quiet_NaN(), 0, 0));
    const int nanIndex = static_cast<int>(g.vertices.size() - 1);
    // Four indices: the first three form a triangle with the NaN vertex, the third bad one, and
    // the 7 is left without a triangle, so it is reported by its own message.
    g.indices.insert(g.indices.end(), {0, 1, nanIndex, 7});  // and one stray index
    engine::log::Capture capture;
    const auto data = engine::NavMeshBuilder::Bake(g, {});
    ASSERT_TRUE(data);
    EXPECT_TRUE(capture.Contains("left out 3 triangles"));
    EXPECT_TRUE(capture.Contains("trailing indices"));
    // The floor is 20 m wide around x = 0, so its edge is exactly 10. A NaN taken into the bounds
    // would fail this comparison.
    EXPECT_EQ(data->bounds.Max().x, 10.0f);
}

TEST_F(NavMeshBuilderTest, NothingToBakeOrTooLargeIsRefusedWithALogLine) {
    engine::log::Capture capture;
    EXPECT_FALSE(engine::NavMeshBuilder::Bake(engine::NavMeshGeometry{}, {}));
    EXPECT_TRUE(capture.Contains("no triangles"));
    engine::NavMeshGeometry huge;
    huge.AddBox(Vec3(0.0f), Vec3(5000.0f, 1.0f, 5000.0f));
    EXPECT_FALSE(engine::NavMeshBuilder::Bake(huge, {}));
    EXPECT_TRUE(capture.Contains("too large"));
}

TEST_F(NavMeshBuilderTest, SettingsOutsideTheirLimitsAreClampedWithAWarning) {
    engine::NavMeshSettings s;
    s.cellSize = 0.0f;
    s.agentMaxSlope = std::numeric_limits<float>::quiet_NaN();
    s.maxVertsPerPoly = 12;
    engine::log::Capture capture;
    const engine::NavMeshSettings v = s.Validated();
    // Zero lies below the range and is raised to the lower limit.
    EXPECT_EQ(v.cellSize, 0.05f);
    // NaN has no nearest limit to be clamped to, so the default takes its place.
    EXPECT_EQ(v.agentMaxSlope, engine::NavMeshSettings{}.agentMaxSlope);
    EXPECT_EQ(v.maxVertsPerPoly, 6);
    // One warning for each of the three bad fields.
    EXPECT_EQ(capture.Count("navigation settings"), 3);
}

TEST_F(NavMeshBuilderTest, KeyChangesWithGeometryAndSettingsOnly) {
    const engine::NavMeshGeometry a = navtest::Floor();
    engine::NavMeshGeometry b = a;
    EXPECT_EQ(engine::NavMeshBuilder::KeyOf(a, {}), engine::NavMeshBuilder::KeyOf(b, {}));
    // One millimetre is enough to make another key, as the geometry is compared exactly and not
    // within a tolerance.
    b.vertices[0].x += 0.001f;
    EXPECT_NE(engine::NavMeshBuilder::KeyOf(a, {}), engine::NavMeshBuilder::KeyOf(b, {}));
    engine::NavMeshSettings s;
    s.agentRadius = 0.5f;
    EXPECT_NE(engine::NavMeshBuilder::KeyOf(a, {}), engine::NavMeshBuilder::KeyOf(a, s));
}

}  // namespace
