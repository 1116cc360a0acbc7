// Agents on the crowd: reaching a destination around an obstacle, what they report on the
// way, stopping, warping, and leaving the crowd with their object.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/Navigation.h"
#include "NavTestMaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::NavMeshAgent;
using engine::Vec3;

// Steps agents over a test floor, with and without a wall, and checks where they go and what they
// report on the way. The fixture builds the mesh first, so an agent can join the crowd as soon as
// its component is added. SetDestination only files a request: the path is there after the next
// Step, and further Steps move the transform. Mesh and crowd are shared through Navigation, so
// unloading or rebuilding the mesh reaches agents that are already spawned.
constexpr float kFrame = 1.0f / 60.0f;

class NavMeshAgentTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on a
    // missing mesh.
    void SetUp() override { ASSERT_TRUE(nav.Build(navtest::FloorWithWall())); }

    NavMeshAgent& Spawn(const Vec3& at, const char* name = "Soldier") {
        engine::GameObject& go = engine::GameObject::Create(name);
        // Position comes before the component, because the agent looks for its place on the mesh
        // while it is being added.
        go.transform().SetPosition(at);
        return go.AddComponent<NavMeshAgent>();
    }

    engine::World world;
    // Initialised after the world, so the world already exists when Navigation is fetched.
    engine::Navigation& nav = engine::Navigation::Get();
};

TEST_F(NavMeshAgentTest, ReachesADestinationAroundTheWallReportingRemainingDistanceOnTheWay) {
    NavMeshAgent& agent = Spawn(Vec3(-5.0f, 0.5f, 0.0f));
    agent.speed = 4.0f;
    agent.stoppingDistance = 0.5f;
    ASSERT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.05f);  // snapped onto the floor
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);

    ASSERT_TRUE(agent.SetDestination(Vec3(5.0f, 0.0f, 0.0f)));
    // Set this frame, not yet planned by the crowd.
    EXPECT_TRUE(agent.pathPending());
    // Infinity stands for a distance not yet known. A zero here would look like arrival to code
    // that compares it with stoppingDistance; zero is what an agent without any destination
    // reports.
    EXPECT_EQ(agent.remainingDistance(), std::numeric_limits<float>::infinity());
    EXPECT_NEAR(agent.destination().x, 5.0f, 0.01f);

    world.Step(kFrame);
    ASSERT_FALSE(agent.pathPending());
    ASSERT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.pathStatus(), engine::NavMeshPathStatus::PathComplete);
    const float first = agent.remainingDistance();
    // The straight line is 10 long, so more than 14 can only be a path that goes round.
    EXPECT_GT(first, 14.0f);  // around the wall, not through it
    EXPECT_LT(first, 20.0f);

    float last = first;
    int frames = 0;
    // Fifteen seconds at speed 4 would cover 60 units, three times the longest path accepted
    // above, so running out of frames means the agent is stuck. The counter lives outside the loop
    // to tell the two endings apart.
    for (; frames < 60 * 15; ++frames) {
        world.Step(kFrame);
        const Vec3 p = agent.transform().position();
        ASSERT_FALSE(navtest::InsideWall(p, 0.2f)) << "walked into the wall at " << p.x << ", " << p.z;
        const float remaining = agent.remainingDistance();
        // True at frames 29, 59, 89 and so on. Comparing over half a second lets the distance
        // waver from one frame to the next.
        if (frames % 30 == 29) {
            EXPECT_LT(remaining, last) << "frame " << frames;  // shrinking over each half second
            last = remaining;
        }
        // Being close enough is not the end: the agent may still be braking, and the check on
        // resting below needs it to be still.
        if (remaining <= agent.stoppingDistance && glm::length(agent.velocity()) < 0.05f) break;
    }
    ASSERT_LT(frames, 60 * 15) << "never arrived; remaining " << agent.remainingDistance();
    EXPECT_LE(agent.remainingDistance(), agent.stoppingDistance);
    EXPECT_LE(glm::distance(agent.transform().position(), Vec3(5.0f, 0.0f, 0.0f)), agent.stoppingDistance + 0.05f);
    EXPECT_TRUE(agent.hasPath());
    // Arrived agents stay put.
    const Vec3 resting = agent.transform().position();
    world.StepFrames(30);
    EXPECT_LT(glm::distance(agent.transform().position(), resting), 0.05f);
}

TEST_F(NavMeshAgentTest, FacesItsDirectionOfTravelTurningNoFasterThanItsAngularSpeed) {
    NavMeshAgent& agent = Spawn(Vec3(-5.0f, 0.0f, -8.0f));
    agent.angularSpeed = 90.0f;
    ASSERT_TRUE(agent.SetDestination(Vec3(5.0f, 0.0f, -8.0f)));  // straight along +x, clear of the wall
    world.Step(kFrame);
    world.Step(kFrame);
    // Facing +z at first: after two frames at most 3 degrees of the 90 needed.
    EXPECT_LE(agent.transform().eulerAngles().y, 3.0f + 0.01f);
    // At 90 degrees a second a frame turns it by 1.5, so 62 frames in all allow 93 degrees, just
    // enough for the quarter turn.
    world.StepFrames(60);
    EXPECT_NEAR(agent.transform().eulerAngles().y, 90.0f, 2.0f);
}

TEST_F(NavMeshAgentTest, StoppedAgentHoldsStillKeepsItsPathAndMovesOnWhenLetGo) {
    NavMeshAgent& agent = Spawn(Vec3(-5.0f, 0.0f, -8.0f));
    ASSERT_TRUE(agent.SetDestination(Vec3(5.0f, 0.0f, -8.0f)));
    world.StepFrames(30);
    agent.SetIsStopped(true);
    world.StepFrames(60);  // brakes to a halt
    const Vec3 held = agent.transform().position();
    world.StepFrames(30);
    EXPECT_LT(glm::distance(agent.transform().position(), held), 0.01f);
    EXPECT_LT(glm::length(agent.velocity()), 0.01f);
    EXPECT_TRUE(agent.hasPath());
    // The walk is 10 units long, so more than 3 left shows that it was held on the way and did not
    // simply arrive.
    EXPECT_GT(agent.remainingDistance(), 3.0f);
    agent.SetIsStopped(false);
    world.StepFrames(30);
    EXPECT_GT(agent.transform().position().x, held.x + 0.5f);
}

TEST_F(NavMeshAgentTest, ResetPathDropsTheDestinationAndWarpPlacesAtOnce) {
    NavMeshAgent& agent = Spawn(Vec3(-5.0f, 0.0f, -8.0f));
    ASSERT_TRUE(agent.SetDestination(Vec3(5.0f, 0.0f, -8.0f)));
    world.StepFrames(10);
    agent.ResetPath();
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    // With no path, the agent's own position stands in as its destination, in keeping with a
    // remaining distance of zero.
    EXPECT_EQ(agent.destination(), agent.transform().position());

    // Placed without a Step in between, and the height of 1 is brought down to the floor.
    ASSERT_TRUE(agent.Warp(Vec3(6.0f, 1.0f, 6.0f)));
    EXPECT_NEAR(agent.transform().position().x, 6.0f, 0.01f);
    EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.05f);
    EXPECT_FALSE(agent.hasPath());
    // Far from any mesh: refused, and the agent stays where it was.
    EXPECT_FALSE(agent.Warp(Vec3(50.0f, 0.0f, 50.0f)));
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(agent.transform().position().x, 6.0f, 0.01f);
}

TEST_F(NavMeshAgentTest, MovingTheTransformFromOutsidePlacesTheAgentThereAndKeepsItsDestination) {
    NavMeshAgent& agent = Spawn(Vec3(-5.0f, 0.0f, -8.0f));
    ASSERT_TRUE(agent.SetDestination(Vec3(5.0f, 0.0f, -8.0f)));
    world.StepFrames(5);
    // Written straight to the transform, not through Warp. The agent notices it in the next Step,
    // moves over in the crowd and is brought down to the floor.
    agent.transform().SetPosition(Vec3(-5.0f, 0.5f, 8.0f));
    world.Step(kFrame);
    EXPECT_NEAR(agent.transform().position().z, 8.0f, 0.1f);
    EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.05f);
    // One more frame for the path from the new place. Even the straight line from there to the
    // destination is about 18.9 long.
    world.Step(kFrame);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_GT(agent.remainingDistance(), 18.0f);  // from z = 8 around the wall's end to z = -8
}

TEST_F(NavMeshAgentTest, DeactivatedOrDestroyedAgentsLeaveTheCrowdAndRejoinWhenActivated) {
    NavMeshAgent& agent = Spawn(Vec3(-5.0f, 0.0f, -8.0f));
    EXPECT_EQ(nav.agentCount(), 1u);
    agent.gameObject().SetActive(false);
    // Leaving the crowd takes effect at once, without a Step.
    EXPECT_EQ(nav.agentCount(), 0u);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination(Vec3(5.0f, 0.0f, -8.0f)));
    // Off the mesh the distance reads infinity, not zero, so an agent that cannot move does not
    // seem to have arrived.
    EXPECT_EQ(agent.remainingDistance(), std::numeric_limits<float>::infinity());

    agent.gameObject().SetActive(true);
    EXPECT_TRUE(agent.isOnNavMesh());
    agent.SetEnabled(false);
    EXPECT_EQ(nav.agentCount(), 0u);
    agent.SetEnabled(true);
    EXPECT_EQ(nav.agentCount(), 1u);

    // A second agent keeps moving after the first is destroyed mid-walk.
    NavMeshAgent& other = Spawn(Vec3(-5.0f, 0.0f, 8.0f), "Other");
    ASSERT_TRUE(agent.SetDestination(Vec3(5.0f, 0.0f, -8.0f)));
    ASSERT_TRUE(other.SetDestination(Vec3(5.0f, 0.0f, 8.0f)));
    world.StepFrames(10);
    engine::Destroy(&agent.gameObject());
    // Destroy waits for the end of the frame, so the agent leaves the crowd only with this Step.
    world.Step(kFrame);
    EXPECT_EQ(nav.agentCount(), 1u);
    const float x = other.transform().position().x;
    world.StepFrames(10);
    EXPECT_GT(other.transform().position().x, x + 0.2f);
}

TEST_F(NavMeshAgentTest, AgentFarFromTheMeshWarnsOnceStaysOffItAndJoinsWhenMovedOnto) {
    // Capturing starts before the agent is spawned, so that a warning given while the component is
    // added is counted too.
    engine::log::Capture capture;
    NavMeshAgent& agent = Spawn(Vec3(40.0f, 0.0f, 40.0f), "Lost");
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination(Vec3(0.0f, 0.0f, -8.0f)));
    // The agent is still off the mesh during these frames, and the warning must not be repeated in
    // each of them.
    world.StepFrames(3);
    EXPECT_EQ(capture.Count("NavMeshAgent on 'Lost'"), 1);
    // Without a place on the mesh there is no position to give as a destination, so it reads as
    // infinite.
    EXPECT_TRUE(std::isinf(agent.destination().x));
    agent.transform().SetPosition(Vec3(-5.0f, 0.0f, -8.0f));
    // No call asks it to join: the Step finds the moved transform close to the mesh and places the
    // agent.
    world.Step(kFrame);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(agent.SetDestination(Vec3(0.0f, 0.0f, -8.0f)));
}

TEST_F(NavMeshAgentTest, DestinationOffTheMeshIsMovedToTheNearestMeshPointOrRefused) {
    NavMeshAgent& agent = Spawn(Vec3(-5.0f, 0.0f, -8.0f));
    // 1.5 m above the floor: the floor point below.
    ASSERT_TRUE(agent.SetDestination(Vec3(3.0f, 1.5f, -8.0f)));
    EXPECT_NEAR(agent.destination().y, 0.0f, 0.05f);
    // Nowhere near the mesh: refused, the old destination stays.
    EXPECT_FALSE(agent.SetDestination(Vec3(60.0f, 0.0f, 0.0f)));
    EXPECT_NEAR(agent.destination().x, 3.0f, 0.01f);
}

TEST_F(NavMeshAgentTest, PausedGameHoldsTheCrowd) {
    NavMeshAgent& agent = Spawn(Vec3(-5.0f, 0.0f, -8.0f));
    ASSERT_TRUE(agent.SetDestination(Vec3(5.0f, 0.0f, -8.0f)));
    world.StepFrames(10);
    engine::Time::SetTimeScale(0.0f);
    // Taken after the scale is set to zero and compared exactly, since a paused crowd must not
    // shift the agent at all.
    const Vec3 p = agent.transform().position();
    world.StepFrames(10);
    EXPECT_EQ(agent.transform().position(), p);
    engine::Time::SetTimeScale(1.0f);
    world.StepFrames(10);
    EXPECT_GT(agent.transform().position().x, p.x);
}

TEST_F(NavMeshAgentTest, NewMeshPlacesEnabledAgentsAgainAndDroppingItTakesThemOff) {
    NavMeshAgent& agent = Spawn(Vec3(-5.0f, 0.0f, -8.0f));
    ASSERT_TRUE(agent.SetDestination(Vec3(5.0f, 0.0f, -8.0f)));
    nav.Unload();
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    // Frames without a mesh must run while an enabled agent is waiting for one.
    world.StepFrames(2);
    ASSERT_TRUE(nav.Build(navtest::Floor()));
    // Build itself puts the agent back, before any Step, but the destination set on the old mesh
    // is gone and has to be given again.
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    // Without the wall a straight walk through x = 0 is possible now.
    ASSERT_TRUE(agent.SetDestination(Vec3(5.0f, 0.0f, 0.0f)));
    world.Step(kFrame);
    // The direct way is 10 long and the way round the wall was over 14, so 13 separates the two.
    EXPECT_LT(agent.remainingDistance(), 13.0f);
}

TEST_F(NavMeshAgentTest, TwoAgentsCrossingKeepApart) {
    NavMeshAgent& a = Spawn(Vec3(-5.0f, 0.0f, -8.0f), "A");
    NavMeshAgent& b = Spawn(Vec3(5.0f, 0.0f, -8.0f), "B");
    ASSERT_TRUE(a.SetDestination(Vec3(5.0f, 0.0f, -8.0f)));
    ASSERT_TRUE(b.SetDestination(Vec3(-5.0f, 0.0f, -8.0f)));
    // Any start value above the first distance of 10 will do, as only the minimum is kept.
    float closest = 100.0f;
    for (int i = 0; i < 60 * 6; ++i) {
        world.Step(kFrame);
        closest = std::min(closest, glm::distance(a.transform().position(), b.transform().position()));
    }
    EXPECT_GT(closest, 0.6f);  // radii 0.4 + 0.4; the crowd lets them brush at most
    // Keeping apart is not enough: both must also get past each other and reach the far side.
    EXPECT_LT(a.remainingDistance(), 0.5f);
    EXPECT_LT(b.remainingDistance(), 0.5f);
}

}  // namespace
