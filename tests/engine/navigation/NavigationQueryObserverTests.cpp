// The navigation query observer: each query told once with what it searches, the agents'
// lookups of the mesh told, a query inside another told as the outer one only, nothing told
// once the observer is removed; and the time of the crowd's update.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/Navigation.h"
#include "NavTestMaps.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using engine::NavigationQuery;
using engine::NavigationQueryKind;
using engine::NavMesh;
using engine::Vec3;

// Keeps what Navigation reports about its queries, so the tests can compare it with what was
// asked. The begin callback stores the whole query and the end callback only its kind, so equal
// counts show that each begin had its end. The fixture builds the mesh first and a test then
// registers the recorder, runs queries and reads the two lists. The observer is registered for
// Navigation as a whole, not for one object, so each test has to leave it cleared.
class Recorder final : public engine::NavigationQueryObserver {
public:
    void OnQueryBegin(const NavigationQuery& q) override { begun.push_back(q); }
    void OnQueryEnd(const NavigationQuery& q) override { ended.push_back(q.kind); }

    std::vector<NavigationQuery> begun;
    std::vector<NavigationQueryKind> ended;
};

void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class NavigationQueryObserverTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(nav.Build(navtest::FloorWithWall())); }
    // The recorder is a member of the fixture and is destroyed before the world, so the pointer
    // must be cleared here. TearDown also runs after a failed assertion, when a test has returned
    // early.
    void TearDown() override { engine::Navigation::SetQueryObserver(nullptr); }

    engine::NavMeshAgent& Spawn(const Vec3& at) {
        engine::GameObject& go = engine::GameObject::Create("Soldier");
        // The position is set before the agent is added, because adding it looks for the nearest
        // mesh at the object's position at that moment.
        go.transform().SetPosition(at);
        return go.AddComponent<engine::NavMeshAgent>();
    }

    engine::World world{{.seed = 3}};
    engine::Navigation& nav = engine::Navigation::Get();
    Recorder recorder;
};

TEST_F(NavigationQueryObserverTest, EachQueryIsToldOnceWithWhatItSearches) {
    const Vec3 box = nav.options().searchExtents;
    const Vec3 a(-5, 0, 2), b(5, 0, -2);
    engine::NavMeshHit hit;
    engine::NavMeshPath path;
    Vec3 point;
    // Filled in by the case that spawns an agent and used by the one after it, so those two must
    // stay in this order.
    engine::NavMeshAgent* agent = nullptr;
    struct Case {
        const char* name;
        std::function<void()> query;
        NavigationQuery expected;
    };
    // The expected values are kind, from, to, extents, maximum distance, radius and area mask;
    // what a query does not use is zero. SamplePosition searches a box with its own distance as
    // half size, here 1.5 on each axis, while the path, line, radius and agent queries use the
    // configured extents.
    const Case cases[] = {
        {"SamplePosition", [&] { NavMesh::SamplePosition(a, hit, 1.5f, 1); },
         {NavigationQueryKind::SamplePosition, a, Vec3(0), Vec3(1.5f), 1.5f, 0, 1}},
        {"CalculatePath", [&] { NavMesh::CalculatePath(a, b, path); },
         {NavigationQueryKind::CalculatePath, a, b, box, 0, 0, NavMesh::AllAreas}},
        {"Raycast", [&] { NavMesh::Raycast(a, b, hit, 3); },
         {NavigationQueryKind::Raycast, a, b, box, 0, 0, 3}},
        {"RandomPoint", [&] { NavMesh::RandomPoint(point); },
         {NavigationQueryKind::RandomPoint, Vec3(0), Vec3(0), Vec3(0), 0, 0, NavMesh::AllAreas}},
        {"RandomPointInRadius", [&] { NavMesh::RandomPointInRadius(a, 2.5f, point); },
         {NavigationQueryKind::RandomPointInRadius, a, Vec3(0), box, 0, 2.5f, NavMesh::AllAreas}},
        {"an agent joining the crowd", [&] { agent = &Spawn(a + Vec3(0, 0.5f, 0)); },
         {NavigationQueryKind::AgentNearest, a + Vec3(0, 0.5f, 0), Vec3(0), box, 0, 0, NavMesh::AllAreas}},
        {"an agent's destination", [&] { agent->SetDestination(b); },
         {NavigationQueryKind::AgentNearest, b, Vec3(0), box, 0, 0, NavMesh::AllAreas}},
    };
    engine::Navigation::SetQueryObserver(&recorder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the lists in place. The object keeps its address, so the registered pointer
        // stays valid.
        recorder = Recorder{};
        c.query();
        // Asserted, since the first entry is read below. A second entry would mean that an inner
        // lookup was told as well.
        ASSERT_EQ(recorder.begun.size(), 1u);
        ASSERT_EQ(recorder.ended.size(), 1u);
        const NavigationQuery& q = recorder.begun[0];
        EXPECT_EQ(q.kind, c.expected.kind);
        EXPECT_EQ(recorder.ended[0], c.expected.kind);
        ExpectNear(q.from, c.expected.from);
        ExpectNear(q.to, c.expected.to);
        ExpectNear(q.extents, c.expected.extents);
        EXPECT_FLOAT_EQ(q.maxDistance, c.expected.maxDistance);
        EXPECT_FLOAT_EQ(q.radius, c.expected.radius);
        EXPECT_EQ(q.areaMask, c.expected.areaMask);
    }
}

TEST_F(NavigationQueryObserverTest, QueriesInsideAnotherAreToldAsTheOuterOneOnly) {
    engine::Navigation::SetQueryObserver(&recorder);
    NavigationQuery outer;
    outer.kind = NavigationQueryKind::RandomPoint;
    // A mask that neither inner query passes, so finding it in the record proves that the outer
    // description was the one told.
    outer.areaMask = 5;
    engine::NavMeshPath path;
    // The first function gives the description and the second does the work, whose result is
    // handed back. Both queries inside would be told if they were made on their own.
    const bool found = engine::Navigation::ObserveQuery([&] { return outer; }, [&] {
        engine::NavMeshHit hit;
        NavMesh::SamplePosition(Vec3(-5, 0, 0), hit, 1.0f);
        return NavMesh::CalculatePath(Vec3(-5, 0, 0), Vec3(5, 0, 0), path);
    });
    EXPECT_TRUE(found);
    ASSERT_EQ(recorder.begun.size(), 1u);
    EXPECT_EQ(recorder.begun[0].areaMask, 5);
    EXPECT_EQ(recorder.ended.size(), 1u);
}

TEST_F(NavigationQueryObserverTest, NothingIsToldOnceTheObserverIsRemoved) {
    engine::Navigation::SetQueryObserver(&recorder);
    engine::Navigation::SetQueryObserver(nullptr);
    EXPECT_EQ(engine::Navigation::queryObserver(), nullptr);
    // Spawning, setting a destination, finding a path and picking a random point are each told
    // while an observer is set, so the empty lists below cover several kinds.
    engine::NavMeshAgent& agent = Spawn(Vec3(-5, 0.5f, 0));
    agent.SetDestination(Vec3(5, 0, 0));
    engine::NavMeshPath path;
    NavMesh::CalculatePath(Vec3(-5, 0, 0), Vec3(5, 0, 0), path);
    Vec3 point;
    NavMesh::RandomPoint(point);
    // Steps the world too, so that the agent's movement gets its chance to report something.
    world.StepFrames(3);
    EXPECT_TRUE(recorder.begun.empty());
    EXPECT_TRUE(recorder.ended.empty());
}

TEST_F(NavigationQueryObserverTest, CrowdTimeIsTheLastTicksAndZeroWhilePaused) {
    engine::NavMeshAgent& agent = Spawn(Vec3(-5, 0.5f, 0));
    ASSERT_TRUE(agent.SetDestination(Vec3(5, 0, 0)));
    // Ticks the system directly, so the time read next belongs to this one update with an agent
    // under way.
    nav.Tick(1.0f / 60.0f);
    EXPECT_GT(nav.lastCrowdSeconds(), 0.0);
    // A step of zero seconds is what a paused game gives. The time must drop to exactly zero and
    // not keep the value of the tick before.
    nav.Tick(0.0f);
    EXPECT_EQ(nav.lastCrowdSeconds(), 0.0);
}

}  // namespace
