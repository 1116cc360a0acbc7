// Tweens set up on scene objects: play by themselves or on demand, pause, restart, and go
// with their object.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

namespace {

// Exercises a tween component through a world that is stepped by hand. Make switches the object
// off, adds the component, fills in its fields and switches the object on again, so activation
// finds a complete setup. The tests then step frames and compare the local x position or the
// playing state. Expected values assume 60 frames to a second, so the 0.5 s move takes 30 frames.
// The last test has no fixture and registers no manager.
class TweenAnimationTest : public ::testing::Test {
protected:
    engine::TweenAnimation& Make(bool autoPlay) {
        go.SetActive(false);
        auto& a = go.AddComponent<engine::TweenAnimation>();
        a.animationType = engine::TweenKind::LocalMoveX;
        a.endValue = engine::Vec3(-600.0f, 0.0f, 0.0f);
        a.duration = 0.5f;
        a.ease = engine::Ease::Linear;
        a.autoPlay = autoPlay;
        go.SetActive(true);
        return a;
    }

    engine::World world;
    engine::TweenManager& tweens = world.AddService<engine::TweenManager>();
    engine::GameObject& go = engine::GameObject::Create("MiniMap");
};

TEST_F(TweenAnimationTest, AutoPlayStartsWhenActiveAndRestartRunsItAgainFromTheFirstStart) {
    auto& a = Make(true);
    world.StepFrames(30);
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, -600.0f);
    EXPECT_FALSE(a.IsPlaying());
    a.Restart();
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, 0.0f);
    // 15 of the 30 frames is half the linear way from 0 to -600.
    world.StepFrames(15);
    EXPECT_NEAR(go.transform().localPosition().x, -300.0f, 0.5f);
    EXPECT_TRUE(a.IsPlaying());
}

TEST_F(TweenAnimationTest, WithoutAutoPlayItWaitsForPlayAndPauseHoldsIt) {
    auto& a = Make(false);
    world.StepFrames(30);
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, 0.0f);
    a.Play();
    world.StepFrames(15);
    a.Pause();
    const float held = go.transform().localPosition().x;
    world.StepFrames(30);
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, held);
    a.Play();
    // The 30 paused frames do not count: 15 frames ran before the pause, so 15 more finish the
    // move.
    world.StepFrames(15);
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, -600.0f);
}

TEST_F(TweenAnimationTest, EndlessPulseStopsWhileItsObjectIsInactiveAndEndsWithIt) {
    go.SetActive(false);
    auto& a = go.AddComponent<engine::TweenAnimation>();
    a.endValue = engine::Vec3(1.2f);
    a.duration = 0.4f;
    // One 0.4 s pass is 24 frames, so 100 frames lie well inside the fifth pass.
    a.loops = -1;
    a.loopType = engine::LoopType::Yoyo;
    go.SetActive(true);
    world.StepFrames(100);
    EXPECT_TRUE(a.IsPlaying());
    go.SetActive(false);
    EXPECT_FALSE(a.IsPlaying());
    // A copy of the handle is kept because the component goes away with its object.
    const engine::Tween handle = a.tween();
    go.SetActive(true);
    EXPECT_TRUE(a.IsPlaying());
    engine::Destroy(&go);
    world.Step(1.0f / 60);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(TweenAnimationAlone, WithoutAManagerItWarnsAndStaysPut) {
    engine::World world;
    engine::log::Capture capture;
    auto& go = engine::GameObject::Create("Orphan");
    auto& a = go.AddComponent<engine::TweenAnimation>();
    a.Play();
    EXPECT_TRUE(capture.Contains("no tween manager"));
    EXPECT_FALSE(a.IsPlaying());
}

}  // namespace
