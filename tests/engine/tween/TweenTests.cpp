// Tweens: timing on both clocks, easing, delay, loops, completion, kill, targets that go away,
// and handles that outlive their tween.

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Runs tweens in a world stepped by hand and reads the target's Transform, the handle and the
// manager's count after a known number of frames. The fixture sets up the world, its tween manager
// and one object in that order; the tween functions are not told which manager to use, so one has
// to be registered beforehand. Expected values are frame arithmetic at 60 frames to a second, and
// a counter in the completion callback shows whether and how often a tween completed. The last
// test builds its own worlds, because there a handle has to outlive its manager.
constexpr float kFrame = 1.0f / 60.0f;

class TweenTest : public ::testing::Test {
protected:
    engine::World world;
    engine::TweenManager& tweens = world.AddService<engine::TweenManager>();
    engine::GameObject& go = engine::GameObject::Create("Label");
    engine::Transform& t = go.transform();
};

TEST_F(TweenTest, ScaleReachesItsEndAfterItsDurationAndCompletesOnce) {
    int completed = 0;
    // Linear is set because the value is read midway: 15 of 30 frames from 1 to 2 gives 1.5. The
    // single number 2 scales the axes alike, which is why z is read at the end as well.
    engine::TweenScale(t, 2.0f, 0.5f).SetEase(engine::Ease::Linear).OnComplete([&] { ++completed; });
    world.StepFrames(15);
    EXPECT_NEAR(t.localScale().x, 1.5f, 1e-3f);
    EXPECT_EQ(completed, 0);
    world.StepFrames(15);
    EXPECT_FLOAT_EQ(t.localScale().x, 2.0f);
    EXPECT_FLOAT_EQ(t.localScale().z, 2.0f);
    EXPECT_EQ(completed, 1);
    world.StepFrames(30);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, GameTimeTweenStandsStillAtTimeScaleZeroAndRealTimeTweenRunsOn) {
    engine::GameObject& other = engine::GameObject::Create("Menu");
    engine::Time::SetTimeScale(0.0f);
    engine::Tween game = engine::TweenLocalMoveX(t, 10.0f, 0.5f).SetEase(engine::Ease::Linear);
    // SetUpdate(true) puts this tween on the real clock. It is otherwise the same as the one
    // above, so any difference in position comes from the clock.
    engine::Tween real = engine::TweenLocalMoveX(other.transform(), 10.0f, 0.5f).SetEase(engine::Ease::Linear).SetUpdate(true);
    world.StepFrames(15);
    EXPECT_FLOAT_EQ(t.localPosition().x, 0.0f);
    EXPECT_TRUE(game.IsPlaying());
    EXPECT_NEAR(other.transform().localPosition().x, 5.0f, 1e-3f);
    world.StepFrames(15);
    EXPECT_FALSE(real.IsActive());
    EXPECT_FLOAT_EQ(other.transform().localPosition().x, 10.0f);
    // None of the 30 frames spent at scale zero counted for the game-time tween, so it still needs
    // its full 30 frames from here.
    engine::Time::SetTimeScale(1.0f);
    world.StepFrames(30);
    EXPECT_FLOAT_EQ(t.localPosition().x, 10.0f);
    EXPECT_FALSE(game.IsActive());
}

TEST_F(TweenTest, HalfTimeScaleTakesTwiceAsManyFrames) {
    engine::Time::SetTimeScale(0.5f);
    engine::Tween tw = engine::TweenMove(t, engine::Vec3(0, 4, 0), 0.5f);
    // At half scale a 60th of a second adds 1/120 s of game time, so 0.5 s takes 60 frames.
    // Checking at 59 and again at 60 pins the end to the exact frame.
    world.StepFrames(59);
    EXPECT_TRUE(tw.IsActive());
    world.StepFrames(1);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_FLOAT_EQ(t.position().y, 4.0f);
}

TEST_F(TweenTest, EasedValuesAtQuarterHalfAndThreeQuarters) {
    struct Case {
        engine::Ease ease;
        float quarter, half, threeQuarters;
    };
    // The values are the eased fraction of the way at a quarter, half and three quarters of the
    // time. OutQuad at a quarter is 1 - 0.75 * 0.75 = 0.4375; InOutQuad there is 2 * 0.25 * 0.25 =
    // 0.125. OutBack goes past 1 before it settles, so a value above 1 is right.
    const Case cases[] = {
        {engine::Ease::Linear, 0.25f, 0.5f, 0.75f},
        {engine::Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
        {engine::Ease::InQuad, 0.0625f, 0.25f, 0.5625f},
        {engine::Ease::InOutQuad, 0.125f, 0.5f, 0.875f},
        {engine::Ease::OutBack, 0.8174f, 1.0877f, 1.0641f},
        {engine::Ease::OutBounce, 0.4727f, 0.7656f, 0.9727f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease));
        // Going from scale 0 to 1 makes the scale equal to the eased fraction, so it can be
        // compared with the table directly. The reset is needed because the previous case leaves
        // the object at 1.
        t.SetLocalScale(engine::vec3::zero);
        engine::Tween tw = engine::TweenScale(t, 1.0f, 1.0f).SetEase(c.ease);
        world.StepFrames(15);
        EXPECT_NEAR(t.localScale().x, c.quarter, 2e-3f);
        world.StepFrames(15);
        EXPECT_NEAR(t.localScale().x, c.half, 2e-3f);
        world.StepFrames(15);
        EXPECT_NEAR(t.localScale().x, c.threeQuarters, 2e-3f);
        world.StepFrames(15);
        EXPECT_FLOAT_EQ(t.localScale().x, 1.0f);
        EXPECT_FALSE(tw.IsActive());
    }
}

TEST_F(TweenTest, DelayWaitsBeforeMovingAndTheStartIsTakenWhenItEnds) {
    // The delay lasts 30 frames, and the object is put at 2 after 20 of them. Since the start is
    // read at the end of the delay, half the move is 2 + (6 - 2) / 2 = 4; a start read at creation
    // would give 3.
    engine::Tween tw = engine::TweenLocalMove(t, engine::Vec3(6, 0, 0), 0.5f).SetEase(engine::Ease::Linear).SetDelay(0.5f);
    world.StepFrames(20);
    t.SetLocalPosition(engine::Vec3(2, 0, 0));  // moved by someone else during the delay
    world.StepFrames(10);
    EXPECT_NEAR(t.localPosition().x, 2.0f, 1e-4f);
    EXPECT_TRUE(tw.IsPlaying());
    world.StepFrames(15);
    EXPECT_NEAR(t.localPosition().x, 4.0f, 1e-3f);
    world.StepFrames(15);
    EXPECT_FLOAT_EQ(t.localPosition().x, 6.0f);
}

TEST_F(TweenTest, TweenMadeDuringAFrameCountsItsDurationFromThatFrame) {
    // One made between frames moves in the next frame; one made inside a frame (here by a
    // completion callback) first moves in the frame after. Both take 30 frames of 0.5 s.
    engine::Tween second;
    // Records the frame in which the callback ran. Comparing it with the current frame count after
    // 30 steps shows that the first tween ended in the thirtieth frame and not earlier.
    uint64_t firstEnd = 0;
    engine::TweenLocalMoveY(t, 1.0f, 0.5f).SetEase(engine::Ease::Linear).OnComplete([&] {
        firstEnd = engine::Time::frameCount();
        second = engine::TweenLocalMoveY(t, 0.0f, 0.5f).SetEase(engine::Ease::Linear);
    });
    world.StepFrames(30);
    EXPECT_EQ(firstEnd, engine::Time::frameCount());
    EXPECT_FLOAT_EQ(t.localPosition().y, 1.0f) << "the new tween did not move in its own frame";
    // The second tween was made in frame 30 and moves in frames 31 to 60, so it is still active
    // after 29 more steps and ends with the next one.
    world.StepFrames(29);
    EXPECT_TRUE(second.IsActive());
    world.StepFrames(1);
    EXPECT_FALSE(second.IsActive());
    EXPECT_FLOAT_EQ(t.localPosition().y, 0.0f);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutTheCallbackAndKillCompleteJumpsToTheEnd) {
    int completed = 0;
    engine::Tween a = engine::TweenScale(t, 3.0f, 1.0f).SetEase(engine::Ease::Linear).OnComplete([&] { ++completed; });
    world.StepFrames(30);
    a.Kill();
    EXPECT_NEAR(t.localScale().x, 2.0f, 1e-3f);
    // Steps well past the time at which the tween would have ended, to show that the killed tween
    // neither moves the object on nor reports completion later.
    world.StepFrames(60);
    EXPECT_NEAR(t.localScale().x, 2.0f, 1e-3f);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(a.IsActive());

    engine::Tween b = engine::TweenScale(t, 5.0f, 1.0f).OnComplete([&] { ++completed; });
    world.StepFrames(10);
    // With true the end value is written at once and the completion callback runs inside the call,
    // without another step. That accounts for the one completion counted in this test.
    b.Kill(true);
    EXPECT_FLOAT_EQ(t.localScale().x, 5.0f);
    EXPECT_EQ(completed, 1);
    b.Kill(true);  // stale handle: nothing
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillTweensOfATargetLeavesOthersRunning) {
    engine::GameObject& other = engine::GameObject::Create("Other");
    engine::Tween mine1 = engine::TweenScale(t, 2.0f, 1.0f);
    engine::Tween mine2 = engine::TweenRotate(t, engine::Vec3(0, 90, 0), 1.0f);
    engine::Tween theirs = engine::TweenScale(other.transform(), 2.0f, 1.0f);
    world.StepFrames(5);
    // The return value is the number of tweens killed. The tweens were made on the Transform, yet
    // asking by its object finds both of them.
    EXPECT_EQ(engine::KillTweens(go), 2) << "the object's tweens are its transform's";
    EXPECT_FALSE(mine1.IsActive());
    EXPECT_FALSE(mine2.IsActive());
    EXPECT_TRUE(theirs.IsActive());
    EXPECT_EQ(engine::KillTweens(other.transform()), 1);
}

TEST_F(TweenTest, DestroyedTargetDropsTheTweenSilently) {
    int completed = 0;
    engine::Tween tw = engine::TweenMove(t, engine::Vec3(0, 0, 9), 0.5f).OnComplete([&] { ++completed; });
    world.StepFrames(10);
    engine::Destroy(&go);
    world.StepFrames(40);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(completed, 0);
    tw.Kill(true);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, FloatTweenEndsWithItsTargetObject) {
    float alpha = 1.0f;
    engine::GameObject& image = engine::GameObject::Create("Image");
    // The tween works on a plain float through a getter and a setter, so it has no Transform that
    // would tie it to an object. The first argument does that: once the image is destroyed, the
    // setter is no longer called and alpha stays where it was.
    engine::Tween fade = engine::TweenFloat(&image, [&] { return alpha; }, [&](float v) { alpha = v; }, 0.0f, 1.0f)
                             .SetEase(engine::Ease::Linear);
    world.StepFrames(30);
    EXPECT_NEAR(alpha, 0.5f, 1e-3f);
    engine::Destroy(&image);
    world.StepFrames(30);
    EXPECT_FALSE(fade.IsActive());
    // The wider tolerance leaves room for one more update around the destruction: one frame of a 1
    // s fade changes alpha by 1/60, about 0.017.
    EXPECT_NEAR(alpha, 0.5f, 0.02f);
}

TEST_F(TweenTest, LoopsRestartYoyoAndRunForEver) {
    int completed = 0;
    // Two loops count single passes, so a Yoyo pair is once there and once back: z is 1 after 30
    // frames, 0.5 after 45 and 0 after 60. Completion is reported once, after the last pass.
    engine::TweenLocalMoveZ(t, 1.0f, 0.5f).SetEase(engine::Ease::Linear).SetLoops(2, engine::LoopType::Yoyo).OnComplete([&] {
        ++completed;
    });
    world.StepFrames(30);
    EXPECT_NEAR(t.localPosition().z, 1.0f, 1e-3f);
    world.StepFrames(15);
    EXPECT_NEAR(t.localPosition().z, 0.5f, 1e-3f);
    world.StepFrames(15);
    EXPECT_FLOAT_EQ(t.localPosition().z, 0.0f);
    EXPECT_EQ(completed, 1);

    engine::Tween forever = engine::TweenLocalMoveZ(t, 1.0f, 0.25f).SetLoops(-1);
    // A pass of 0.25 s is 15 frames, so this runs 40 passes.
    world.StepFrames(600);
    EXPECT_TRUE(forever.IsPlaying());
    forever.Kill();
}

TEST_F(TweenTest, PauseRestartAndAKeptTweenThatCanBeReplayed) {
    int completed = 0;
    // Without SetAutoKill(false) the tween would end on completion and leave nothing to restart.
    // Kept, it reads as complete and active at once, until it is killed by hand.
    engine::Tween tw = engine::TweenScale(t, 2.0f, 0.5f).SetEase(engine::Ease::Linear).SetAutoKill(false).OnComplete([&] {
        ++completed;
    });
    world.StepFrames(15);
    tw.Pause();
    EXPECT_FALSE(tw.IsPlaying());
    world.StepFrames(30);
    EXPECT_NEAR(t.localScale().x, 1.5f, 1e-3f);
    tw.Play();
    world.StepFrames(15);
    EXPECT_TRUE(tw.IsComplete());
    EXPECT_TRUE(tw.IsActive());
    EXPECT_EQ(completed, 1);
    // Restart puts the start value back immediately; the scale is 1 before a frame is stepped. The
    // second run reports its completion again.
    tw.Restart();
    EXPECT_FLOAT_EQ(t.localScale().x, 1.0f);
    world.StepFrames(30);
    EXPECT_FLOAT_EQ(t.localScale().x, 2.0f);
    EXPECT_EQ(completed, 2);
    tw.Kill();
}

TEST_F(TweenTest, RelativeAndFromTweens) {
    t.SetPosition(engine::Vec3(1, 2, 3));
    // Relative makes the end value an offset from the start: y ends at 2 + 10 = 12, and x with an
    // offset of 0 stays at 1.
    engine::TweenMove(t, engine::Vec3(0, 10, 0), 0.2f).SetRelative();
    world.StepFrames(12);
    EXPECT_FLOAT_EQ(t.position().y, 12.0f);
    EXPECT_FLOAT_EQ(t.position().x, 1.0f);

    t.SetLocalScale(engine::vec3::one);
    // From swaps the direction: the scale runs from the given 0 to the 1 it had. In 0.2 s there
    // are 12 frames, so the first step already shows 1/12.
    engine::TweenScale(t, 0.0f, 0.2f).From().SetEase(engine::Ease::Linear);
    world.Step(kFrame);
    EXPECT_NEAR(t.localScale().x, 1.0f / 12.0f, 1e-3f);
    world.StepFrames(11);
    EXPECT_FLOAT_EQ(t.localScale().x, 1.0f);
}

TEST_F(TweenTest, RotateTakesTheShortWayOrFullTurnsWhenAsked) {
    engine::TweenRotate(t, engine::Vec3(0, 270, 0), 0.5f).SetEase(engine::Ease::Linear);
    world.StepFrames(15);
    // The short way from 0 to 270 is -90: half-way is -45 (315).
    EXPECT_NEAR(t.eulerAngles().y, 315.0f, 0.1f);
    world.StepFrames(15);
    EXPECT_NEAR(t.eulerAngles().y, 270.0f, 0.1f);

    t.SetRotation(engine::QuatIdentity());
    engine::TweenLocalRotate(t, engine::Vec3(0, 0, 720), 1.0f, engine::RotateMode::FastBeyond360).SetEase(engine::Ease::Linear);
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product. The limit of 0.9999 lets the two differ by about 1.6 degrees.
    const auto sameTurn = [](const engine::Quat& a, const engine::Quat& b) { return std::abs(glm::dot(a, b)) > 0.9999f; };
    world.StepFrames(15);  // a quarter of two turns: half a turn
    EXPECT_TRUE(sameTurn(t.localRotation(), engine::Euler(0, 0, 180)));
    world.StepFrames(30);  // three quarters of two turns: 540, half a turn again
    EXPECT_TRUE(sameTurn(t.localRotation(), engine::Euler(0, 0, 180)));
    world.StepFrames(15);
    EXPECT_TRUE(sameTurn(t.localRotation(), engine::QuatIdentity()));
}

TEST_F(TweenTest, OneAxisMoveLeavesTheOtherAxesToOthers) {
    engine::TweenLocalMoveX(t, -600.0f, 0.3f).SetEase(engine::Ease::OutQuad);
    // Runs on the same Transform at the same time as the x move. If either tween wrote the whole
    // position from its own start, it would undo the other's axis.
    engine::TweenLocalMoveY(t, 50.0f, 0.3f).SetEase(engine::Ease::Linear);
    world.StepFrames(18);
    EXPECT_FLOAT_EQ(t.localPosition().x, -600.0f);
    EXPECT_FLOAT_EQ(t.localPosition().y, 50.0f);
}

TEST_F(TweenTest, HandlesOfEndedTweensStayHarmlessWhenTheirSlotIsReused) {
    engine::Tween old = engine::TweenScale(t, 2.0f, 0.1f);
    world.StepFrames(10);
    ASSERT_FALSE(old.IsActive());
    // The old tween took 6 frames and has ended, so its slot is free for this one. The calls
    // through the old handle below must leave the new tween playing, and the two handles must
    // compare unequal.
    engine::Tween fresh = engine::TweenScale(t, 3.0f, 1.0f);
    EXPECT_FALSE(old.IsActive());
    old.Kill();
    old.Pause();
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_FALSE(old == fresh);
    EXPECT_FALSE(engine::Tween{}.IsActive());
}

TEST_F(TweenTest, PoolIsReusedInSteadyState) {
    for (int round = 0; round < 5; ++round) {
        // Tweens of 0.1 s end after 6 of the 10 frames, so a round starts with the previous 20
        // finished. The pool therefore stays at 20 instead of growing to 100 over five rounds.
        for (int i = 0; i < 20; ++i) engine::TweenScale(t, 1.0f + i, 0.1f);
        world.StepFrames(10);
    }
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    EXPECT_EQ(tweens.PoolSize(), 20u);
}

TEST(TweenManagerLife, HandlesReadInactiveOnceTheirWorldIsGone) {
    engine::Tween tw;
    {
        engine::World world;
        world.AddService<engine::TweenManager>();
        // The handle is declared outside the block and the world inside it, so the manager is
        // destroyed first and the calls after the block go through a handle whose manager is gone.
        tw = engine::TweenScale(engine::GameObject::Create("A").transform(), 2.0f, 1.0f);
        EXPECT_TRUE(tw.IsActive());
    }
    EXPECT_FALSE(tw.IsActive());
    tw.Kill();
    engine::World world;
    world.AddService<engine::TweenManager>();
    engine::TweenScale(engine::GameObject::Create("B").transform(), 2.0f, 1.0f);
    world.StepFrames(2);
    EXPECT_FALSE(tw.IsActive()) << "a handle of the old manager never names a tween of the new one";
}

}  // namespace
