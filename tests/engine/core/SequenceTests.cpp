// Timed sequences: waits on both clocks, stopping by name and with the owner, nesting.

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

// Runs coroutines on a component in a stepped world and checks in which frame each one resumes,
// finishes or is ended. The sequence methods report through plain members that the tests read
// between frames. StartSequence ties a coroutine to a name, by which it is later queried or
// stopped, and it runs at once up to its first wait. Frame counts mostly sit one frame to either
// side of the expected moment, which leaves room for rounding in the summed time.
class Runner final : public engine::Component {
    ORLO_COMPONENT(Runner)
public:
    int steps = 0;
    bool finished = false;
    bool localsDestroyed = false;

    struct Guard {
        bool* flag;
        // Runs when the coroutine's frame is destroyed, whether it finished or was ended at a
        // wait, so the flag shows that locals are cleaned up in both cases.
        ~Guard() { *flag = true; }
    };

    engine::Sequence WaitGame(float s) {
        Guard g{&localsDestroyed};
        co_await engine::Wait(s);
        finished = true;
    }
    engine::Sequence WaitReal(float s) {
        co_await engine::WaitRealtime(s);
        finished = true;
    }
    engine::Sequence Count() {
        for (;;) {
            // Counts before waiting, so the start itself gives 1 and three frames later the total
            // is 4.
            ++steps;
            co_await engine::NextFrame();
        }
    }
    engine::Sequence Inner() {
        co_await engine::Wait(0.5f);
        ++steps;
    }
    engine::Sequence Outer() {
        // Holds this sequence until the inner one has finished, so the two waits of half a second
        // add up to one second.
        co_await Inner();
        co_await Inner();
        finished = true;
    }
    engine::Sequence StopsItself() {
        ++steps;
        // The name must match the one the test starts it under. The stop arrives while the
        // sequence is running, so the code goes on to the next co_await and ends there.
        StopSequence("Self");
        co_await engine::NextFrame();
        ++steps;  // never reached
    }
};
ORLO_DEFINE_COMPONENT(Runner)

class SequenceTest : public ::testing::Test {
protected:
    engine::World world;
    // Members are initialised in the order they are declared: the world must exist before the
    // object, and the object before its component.
    engine::GameObject& go = engine::GameObject::Create("A");
    Runner& r = go.AddComponent<Runner>();
};

TEST_F(SequenceTest, GameTimeWaitEndsAfterItsSecondsNotBefore) {
    r.StartSequence("W", r.WaitGame(1.0f));
    // 59 frames are about 0.983 s, and the two that follow bring it to about 1.017 s.
    world.StepFrames(59);
    EXPECT_FALSE(r.finished);
    world.StepFrames(2);
    EXPECT_TRUE(r.finished);
    EXPECT_FALSE(r.IsSequenceRunning("W"));
}

TEST_F(SequenceTest, GameTimeWaitsFreezeAtTimeScaleZeroWhileRealTimeWaitsRun) {
    auto& other = engine::GameObject::Create("B").AddComponent<Runner>();
    r.StartSequence("G", r.WaitGame(0.5f));
    other.StartSequence("R", other.WaitReal(0.5f));
    engine::Time::SetTimeScale(0.0f);
    // Two seconds of real time pass and no game time, so only the real-time wait of 0.5 s can end.
    world.StepFrames(120);
    EXPECT_FALSE(r.finished);
    EXPECT_TRUE(other.finished);
    engine::Time::SetTimeScale(1.0f);
    world.StepFrames(31);
    EXPECT_TRUE(r.finished);
}

TEST_F(SequenceTest, HeldGameTimeStandsStillAndThenGoesOnAtTheScaleTheGameSetMeanwhile) {
    r.StartSequence("G", r.WaitGame(0.5f));
    engine::Time::HoldGameTime();
    engine::Time::HoldGameTime();  // holds nest
    engine::Time::SetTimeScale(2.0f);
    // While held, the effective scale reads 0, and the scale the game asked for is kept apart, to
    // take effect once the last hold is released.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(engine::Time::gameTimeScale(), 2.0f);
    world.StepFrames(120);
    EXPECT_EQ(engine::Time::time(), 0.0);
    EXPECT_FALSE(r.finished);
    engine::Time::ReleaseGameTime();
    world.StepFrames(10);
    EXPECT_FALSE(r.finished) << "one hold is left";
    engine::Time::ReleaseGameTime();
    // If the count could fall below zero, a later hold would fail to stop the time.
    engine::Time::ReleaseGameTime();  // one too many changes nothing
    EXPECT_EQ(engine::Time::timeScale(), 2.0f);
    // At scale 2 a frame brings 1/30 s, so 15 frames make 0.5 s and the sixteenth allows for
    // rounding.
    world.StepFrames(16);
    EXPECT_TRUE(r.finished) << "0.5 s of game time at scale 2 in 16 frames";
}

TEST_F(SequenceTest, ZeroWaitStillTakesAFrame) {
    r.StartSequence("W", r.WaitGame(0.0f));
    EXPECT_FALSE(r.finished);
    world.Step(1.0f / 60);
    EXPECT_TRUE(r.finished);
}

TEST_F(SequenceTest, StartedSequenceRunsToItsFirstWaitAtOnce) {
    r.StartSequence("C", r.Count());
    EXPECT_EQ(r.steps, 1);
    world.StepFrames(3);
    EXPECT_EQ(r.steps, 4);
}

TEST_F(SequenceTest, DeactivatingTheObjectEndsItsSequencesAndDestroysTheirLocals) {
    r.StartSequence("W", r.WaitGame(1.0f));
    go.SetActive(false);
    EXPECT_TRUE(r.localsDestroyed);
    go.SetActive(true);
    // Twice the length of the wait: reactivating the object must not bring the ended sequence
    // back.
    world.StepFrames(120);
    EXPECT_FALSE(r.finished);
}

TEST_F(SequenceTest, DestroyingTheObjectEndsItsSequences) {
    r.StartSequence("C", r.Count());
    engine::Destroy(&go);
    world.StepFrames(3);
    EXPECT_EQ(world.sequences().RunningCount(), 0u);
}

TEST_F(SequenceTest, StopByNameLeavesOtherNamesRunning) {
    r.StartSequence("A", r.Count());
    r.StartSequence("B", r.WaitGame(10.0f));
    r.StopSequence("A");
    EXPECT_FALSE(r.IsSequenceRunning("A"));
    EXPECT_TRUE(r.IsSequenceRunning("B"));
}

TEST_F(SequenceTest, NestedSequencesRunInTurn) {
    r.StartSequence("O", r.Outer());
    // After 31 frames the first inner wait is over and the second has begun; 31 more end that one
    // as well.
    world.StepFrames(31);
    EXPECT_EQ(r.steps, 1);
    EXPECT_FALSE(r.finished);
    world.StepFrames(31);
    EXPECT_EQ(r.steps, 2);
    EXPECT_TRUE(r.finished);
}

TEST_F(SequenceTest, SequenceMayStopItself) {
    r.StartSequence("Self", r.StopsItself());
    world.StepFrames(3);
    EXPECT_EQ(r.steps, 1);
    EXPECT_EQ(world.sequences().RunningCount(), 0u);
}

TEST_F(SequenceTest, SequenceOnAnInactiveObjectIsRefused) {
    go.SetActive(false);
    // An id of 0 means that nothing was started.
    EXPECT_EQ(r.StartSequence("W", r.WaitGame(1.0f)), 0u);
    EXPECT_EQ(world.sequences().RunningCount(), 0u);
}

TEST_F(SequenceTest, InvokeFiresOnceAfterItsDelayAndCanBeCancelled) {
    int fired = 0, cancelled = 0;
    r.Invoke("Hit", [&] { ++fired; }, 0.25f);
    r.Invoke("Miss", [&] { ++cancelled; }, 0.25f);
    r.CancelInvoke("Miss");
    // The delay of 0.25 s is 15 frames, so it is checked after 14 and after 16. The 30 frames
    // after that show that the call does not repeat.
    world.StepFrames(14);
    EXPECT_EQ(fired, 0);
    world.StepFrames(2);
    EXPECT_EQ(fired, 1);
    world.StepFrames(30);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(cancelled, 0);
}

}  // namespace
