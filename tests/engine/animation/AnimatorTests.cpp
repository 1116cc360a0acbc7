// The animator: transitions on parameters, triggers, damped floats, clip events and their
// timing, cross-fades, pausing, and what it does with bad calls.

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllers.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

/// Records the animation events that reach its object.
class AnimEventProbe final : public engine::Component {
    ORLO_COMPONENT(AnimEventProbe)
public:
    // One received event: the handler's name, the frame it arrived in and its argument. Handlers
    // without a numeric argument store 0, and Count turns its int into a float so that one field
    // serves both kinds.
    struct Hit {
        std::string name;
        uint64_t frame;
        float arg;
    };
    std::vector<Hit> hits;
    // Not owned. Null leaves Step as a plain recorder.
    engine::Animator* playOnStep = nullptr;  // when set, "Step" switches the animator to "Idle"

    // The hit is recorded before the switch, so the event that triggers Play is itself counted.
    void Step() {
        hits.push_back({"Step", engine::Time::frameCount(), 0.0f});
        if (playOnStep) playOnStep->Play("Idle");
    }
    void Land() { hits.push_back({"Land", engine::Time::frameCount(), 0.0f}); }
    void Shot(float power) { hits.push_back({"Shot", engine::Time::frameCount(), power}); }
    void Count(int n) { hits.push_back({"Count", engine::Time::frameCount(), static_cast<float>(n)}); }
    // Takes no parameter and reads the text from the event being delivered. "Say:?" would show up
    // in the hits if no event were current during the call.
    void Say() {
        const engine::AnimationEvent* e = engine::CurrentAnimationEvent();
        hits.push_back({"Say:" + (e ? e->stringParameter : std::string("?")), engine::Time::frameCount(), 0.0f});
    }

    // The handlers differ in signature: Shot receives the event's "float" value, Count its "int"
    // value and the others nothing. The names must match the "function" entries in the controller
    // text below.
    static constexpr auto Messages = engine::MessageList{
        engine::Message{"Step", &AnimEventProbe::Step},   engine::Message{"Land", &AnimEventProbe::Land},
        engine::Message{"Shot", &AnimEventProbe::Shot},   engine::Message{"Count", &AnimEventProbe::Count},
        engine::Message{"Say", &AnimEventProbe::Say},
    };

    // Counts exact name matches, so a Say hit has to be asked for with its text, as in
    // "Say:reloading".
    int CountOf(const std::string& name) const {
        int n = 0;
        for (const Hit& h : hits) n += h.name == name ? 1 : 0;
        return n;
    }
};
ORLO_DEFINE_COMPONENT(AnimEventProbe)

// A soldier-like controller: idle, walk (looping, a step event per loop), a short fire clip
// from any state on a trigger, crouching on a bool, and a run blend on a float.
constexpr const char* kSoldier = R"json({
  "parameters": [
    { "name": "Moving", "type": "Bool" },
    { "name": "Crouching", "type": "Bool" },
    { "name": "Forwards", "type": "Float", "default": 0.25 },
    { "name": "WeaponID", "type": "Int", "default": 2 },
    { "name": "Fire", "type": "Trigger" },
    { "name": "Damage", "type": "Trigger" }
  ],
  "clips": [
    { "name": "idle", "length": 2.0, "wrapMode": "Loop" },
    { "name": "walk", "length": 1.0, "wrapMode": "Loop",
      "events": [ { "time": 0.5, "function": "Step" } ] },
    { "name": "run", "length": 0.2, "wrapMode": "Loop",
      "events": [ { "time": 0.05, "function": "Step" } ] },
    { "name": "fire", "length": 0.3,
      "events": [ { "time": 0.0, "function": "Shot", "float": 2.5 },
                  { "time": 0.1, "function": "Count", "int": 7 },
                  { "time": 0.2, "function": "Say", "string": "reloading" },
                  { "time": 0.3, "function": "Land" } ] },
    { "name": "crouch", "length": 1.0, "wrapMode": "Loop" },
    { "name": "hit", "length": 0.5 }
  ],
  "states": [
    { "name": "Idle", "clip": "idle" },
    { "name": "Walk", "clip": "walk" },
    { "name": "Run", "clip": "run" },
    { "name": "Fire", "clip": "fire" },
    { "name": "Crouch", "clip": "crouch" },
    { "name": "Hit", "clip": "hit" }
  ],
  "defaultState": "Idle",
  "transitions": [
    { "from": "Any", "to": "Fire", "conditions": [ { "parameter": "Fire" } ] },
    { "from": "Idle", "to": "Walk", "conditions": [ { "parameter": "Moving", "mode": "If" } ] },
    { "from": "Walk", "to": "Idle", "conditions": [ { "parameter": "Moving", "mode": "IfNot" } ] },
    { "from": "Walk", "to": "Run", "conditions": [ { "parameter": "Forwards", "mode": "Greater", "threshold": 0.5 } ] },
    { "from": "Walk", "to": "Hit", "conditions": [ { "parameter": "Damage" } ] },
    { "from": "Idle", "to": "Crouch", "conditions": [ { "parameter": "Crouching", "mode": "If" },
                                                       { "parameter": "WeaponID", "mode": "Equals", "threshold": 2 } ],
      "duration": 0.2 },
    { "from": "Fire", "to": "Idle", "hasExitTime": true, "exitTime": 1 },
    { "from": "Hit", "to": "Walk", "hasExitTime": true, "exitTime": 1 }
  ]
})json";

// One frame at 60 per second, the same length that StepFrames advances by in these tests, where 30
// frames make half a second.
constexpr float kFrame = 1.0f / 60.0f;

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The controller registry outlives a single test, so it is emptied before and after each
        // one to keep tests independent of their order.
        engine::AnimatorControllers::Clear();
        auto controller = engine::AnimatorController::Parse(kSoldier, "soldier test", "Soldier");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on an
        // animator whose controller text failed to parse.
        ASSERT_NE(controller, nullptr);
        animator.SetController(controller);
    }
    void TearDown() override { engine::AnimatorControllers::Clear(); }

    // The world comes first because the object is created in it, and the components come last
    // because they are added to the object. All three references are non-owning.
    engine::World world;
    engine::GameObject& go = engine::GameObject::Create("Soldier");
    AnimEventProbe& probe = go.AddComponent<AnimEventProbe>();
    engine::Animator& animator = go.AddComponent<engine::Animator>();
};

// No frame has been stepped yet: assigning the controller is enough to enter the default state and
// load the parameter defaults. "Moving" has no default in the text and reads as false.
TEST_F(AnimatorTest, StartsInTheDefaultStateWithDefaultParameters) {
    EXPECT_EQ(animator.GetCurrentStateName(), "Idle");
    EXPECT_TRUE(animator.IsInState("Idle"));
    EXPECT_FLOAT_EQ(animator.GetFloat("Forwards"), 0.25f);
    EXPECT_EQ(animator.GetInteger("WeaponID"), 2);
    EXPECT_FALSE(animator.GetBool("Moving"));
    EXPECT_FLOAT_EQ(animator.GetCurrentClipLength(), 2.0f);
}

TEST_F(AnimatorTest, BoolParameterMovesBetweenStatesBothWays) {
    world.StepFrames(3);
    EXPECT_TRUE(animator.IsInState("Idle"));
    animator.SetBool("Moving", true);
    // A transition without a duration completes within the step that finds its condition true.
    world.Step(kFrame);
    EXPECT_TRUE(animator.IsInState("Walk"));
    world.StepFrames(5);
    EXPECT_TRUE(animator.IsInState("Walk"));
    // The hash overload addresses the same parameter as the name used above.
    animator.SetBool(engine::Animator::StringToHash("Moving"), false);
    world.Step(kFrame);
    EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorTest, FloatAndIntConditionsCompareWithTheirThresholds) {
    animator.SetBool("Moving", true);
    world.Step(kFrame);
    ASSERT_TRUE(animator.IsInState("Walk"));
    // Greater is a strict comparison, so a value equal to the threshold does not pass.
    animator.SetFloat("Forwards", 0.5f);  // not above 0.5
    world.StepFrames(2);
    EXPECT_TRUE(animator.IsInState("Walk"));
    animator.SetFloat("Forwards", 0.51f);
    world.Step(kFrame);
    EXPECT_TRUE(animator.IsInState("Run"));

    // Play switches at once, without needing a transition from Run to Idle. Moving is cleared as
    // well, since otherwise the next step would leave for Walk.
    animator.Play("Idle");
    animator.SetBool("Moving", false);
    animator.SetInteger("WeaponID", 3);
    animator.SetBool("Crouching", true);
    world.StepFrames(2);
    EXPECT_TRUE(animator.IsInState("Idle")) << "WeaponID 3 fails the Equals 2 condition";
    animator.SetInteger("WeaponID", 2);
    world.Step(kFrame);
    // Both conditions now hold. The transition lasts 0.2 s, so after one frame the fade is under
    // way and the state is not yet Crouch.
    EXPECT_TRUE(animator.IsInTransition());
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatUsesItAndFiresOnce) {
    animator.SetTrigger("Fire");
    EXPECT_TRUE(animator.IsTriggerSet(engine::Animator::StringToHash("Fire")));
    world.Step(kFrame);
    EXPECT_TRUE(animator.IsInState("Fire"));
    // Taking the transition clears the trigger. If it stayed set, the "Any" transition could fire
    // again after the return to Idle.
    EXPECT_FALSE(animator.IsTriggerSet(engine::Animator::StringToHash("Fire")));
    // The fire clip (0.3 s) plays to its end and the exit-time transition returns to Idle;
    // the consumed trigger does not send it back to Fire.
    world.StepFrames(30);
    EXPECT_TRUE(animator.IsInState("Idle"));
    world.StepFrames(30);
    EXPECT_TRUE(animator.IsInState("Idle"));
    // "Shot" sits at time 0 of the fire clip, so its count equals the number of times the state
    // was entered.
    EXPECT_EQ(probe.CountOf("Shot"), 1);
}

// A trigger has no expiry: it stays set through frames in which no transition out of the current
// state looks at it.
TEST_F(AnimatorTest, UnusedTriggerWaitsUntilATransitionTestsIt) {
    animator.SetTrigger("Damage");  // only Walk -> Hit tests it
    world.StepFrames(10);
    EXPECT_TRUE(animator.IsInState("Idle"));
    EXPECT_TRUE(animator.IsTriggerSet(engine::Animator::StringToHash("Damage")));
    animator.SetBool("Moving", true);
    // One transition is taken per step here. The trigger is already set when Walk is entered, but
    // Hit is reached in the following step.
    world.Step(kFrame);  // Idle -> Walk
    world.Step(kFrame);  // Walk -> Hit, trigger consumed
    EXPECT_TRUE(animator.IsInState("Hit"));
    EXPECT_FALSE(animator.IsTriggerSet(engine::Animator::StringToHash("Damage")));

    animator.Play("Idle");
    animator.SetBool("Moving", false);
    animator.SetTrigger("Damage");
    // ResetTrigger withdraws a trigger before a transition has used it.
    animator.ResetTrigger("Damage");
    EXPECT_FALSE(animator.IsTriggerSet(engine::Animator::StringToHash("Damage")));
}

TEST_F(AnimatorTest, DampedFloatApproachesItsTargetExponentiallyWhateverTheFrameRate) {
    // After t seconds with damp time d the value has covered 1 - exp(-t / d) of the way,
    // whether the time came in frames of 1/60 s or 1/30 s.
    struct Case {
        float frame;
        int frames;
    };
    // The frame and count pairs give 0.1 s, 0.5 s, 0.1 s, 0.5 s and 1 s in total. With a damp time
    // of 0.1 s the first should reach 1 - exp(-1), about 0.632, and the third the same value in
    // half as many frames.
    const Case cases[] = {{1.0f / 60, 6}, {1.0f / 60, 30}, {1.0f / 30, 3}, {1.0f / 30, 15}, {0.25f, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames of " << c.frame << " s");
        animator.SetFloat("Forwards", 0.0f);
        // The arguments are target, damp time and elapsed time. The elapsed time is passed in, so
        // the value moves on each call without the world being stepped.
        for (int i = 0; i < c.frames; ++i) animator.SetFloat("Forwards", 1.0f, 0.1f, c.frame);
        const float t = c.frame * c.frames;
        EXPECT_NEAR(animator.GetFloat("Forwards"), 1.0f - std::exp(-t / 0.1f), 1e-4f);
    }
    // It keeps approaching (until float precision reaches the target) and never overshoots.
    animator.SetFloat("Forwards", 0.0f);
    float last = 0.0f;
    for (int i = 0; i < 120; ++i) {
        animator.SetFloat("Forwards", 1.0f, 0.1f, kFrame);
        const float v = animator.GetFloat("Forwards");
        // Equality is allowed because, close to the target, a step can become too small to change
        // a float.
        EXPECT_GE(v, last);
        EXPECT_LE(v, 1.0f);
        last = v;
    }
    EXPECT_NEAR(last, 1.0f, 1e-5f);
    // No damping time or no time passing.
    animator.SetFloat("Forwards", 0.3f, 0.0f, kFrame);
    // A damp time of zero jumps straight to the target, which also has to avoid dividing by zero.
    EXPECT_FLOAT_EQ(animator.GetFloat("Forwards"), 0.3f);
    animator.SetFloat("Forwards", 1.0f, 0.1f, 0.0f);
    // With no time elapsed the value stays where it was, however far off the target is.
    EXPECT_FLOAT_EQ(animator.GetFloat("Forwards"), 0.3f);
}

TEST_F(AnimatorTest, EventFiresWhenItsTimeIsPassedAndOncePerLoop) {
    animator.SetBool("Moving", true);  // Walk goes back to Idle without it
    animator.Play("Walk");             // 1 s loop with "Step" at 0.5 s
    world.StepFrames(29);   // 0.483 s
    EXPECT_EQ(probe.CountOf("Step"), 0);
    world.StepFrames(2);  // past 0.5 s
    ASSERT_EQ(probe.CountOf("Step"), 1);
    // Together that makes 211 frames, or 3.517 s. The step at 3.5 s is close to the end, so the
    // checks accept a count of 3 or 4.
    world.StepFrames(60 * 3);  // to 3.5 s: passes 1.5, 2.5, 3.5 (just)
    EXPECT_GE(probe.CountOf("Step"), 3);
    EXPECT_LE(probe.CountOf("Step"), 4);
    // Exactly once per loop over a long run.
    const int before = probe.CountOf("Step");
    // 600 frames are 10 s, ten whole loops. The run starts just after a step time and ends just
    // after another, so exactly ten lie in between.
    world.StepFrames(600);
    EXPECT_EQ(probe.CountOf("Step") - before, 10);
}

TEST_F(AnimatorTest, EventsJumpedOverInOneLongFrameStillFireOnceEachInOrder) {
    animator.Play("Fire");  // events at 0, 0.1, 0.2 and 0.3 (the end) of a 0.3 s clip
    world.Step(0.3f);
    ASSERT_EQ(probe.hits.size(), 4u);
    EXPECT_EQ(probe.hits[0].name, "Shot");
    EXPECT_FLOAT_EQ(probe.hits[0].arg, 2.5f);
    EXPECT_EQ(probe.hits[1].name, "Count");
    EXPECT_FLOAT_EQ(probe.hits[1].arg, 7.0f);
    EXPECT_EQ(probe.hits[2].name, "Say:reloading");
    EXPECT_EQ(probe.hits[3].name, "Land");
    // All four were delivered within the single long frame, so they share its frame number.
    for (const auto& h : probe.hits) EXPECT_EQ(h.frame, engine::Time::frameCount());
    // In these frames the exit-time transition leaves Fire, which must not deliver the end event a
    // second time.
    world.StepFrames(5);
    EXPECT_EQ(probe.hits.size(), 4u) << "nothing fires twice";
}

// The clip wraps inside a frame here, so events have to be found by walking through the loops
// passed. Comparing just the clip time before and after the frame would miss some: 0.3 s is one
// and a half loops.
TEST_F(AnimatorTest, LoopingClipShorterThanAFrameFiresOncePerLoopPassed) {
    animator.Play("Run");  // 0.2 s loop, "Step" at 0.05 s
    world.Step(0.3f);      // passes 0.05 and 0.25
    EXPECT_EQ(probe.CountOf("Step"), 2);
    world.Step(0.1f);  // 0.3 .. 0.4: no step time inside
    EXPECT_EQ(probe.CountOf("Step"), 2);
    world.Step(0.1f);  // 0.4 .. 0.5: passes 0.45
    EXPECT_EQ(probe.CountOf("Step"), 3);
}

TEST_F(AnimatorTest, NormalizedTimeCountsPassesAndTheRendererPhaseWraps) {
    // Without this the condition from Walk to Idle would hold and the state would change on the
    // first step.
    animator.SetBool("Moving", true);
    animator.Play("Walk");
    world.StepFrames(90);  // 1.5 s of a 1 s loop
    const engine::AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Walk"));
    EXPECT_EQ(info.clip, "walk");
    // Normalized time keeps the whole loops in front of the fraction: 1.5 s over a 1 s clip is
    // 1.5, while Phase() drops the 1 and gives 0.5.
    EXPECT_NEAR(info.normalizedTime, 1.5f, 1e-3f);
    EXPECT_NEAR(info.Phase(), 0.5f, 1e-3f);
    EXPECT_NEAR(animator.GetCurrentNormalizedTime(), 1.5f, 1e-3f);
    EXPECT_TRUE(info.loop);

    // The second argument is a fraction of the clip, not seconds: 0.5 of 0.5 s starts at 0.25 s.
    // Twelve frames later the clip is at 0.45 s, and 0.45 / 0.5 gives the 0.9 below.
    animator.Play("Hit", 0.5f);  // once clip, 0.5 s, started half-way
    world.StepFrames(12);        // 0.25 + 0.2 s
    const auto hit = animator.GetCurrentAnimatorStateInfo();
    EXPECT_NEAR(hit.normalizedTime, 0.9f, 1e-3f);
    EXPECT_NEAR(hit.clipTime, 0.45f, 1e-3f);
}

// The transition from Fire to Idle has no conditions, so the exit time alone holds it back. A
// value of 1 means one full pass of the clip.
TEST_F(AnimatorTest, ExitTimeTransitionLeavesWhenTheClipHasPlayed) {
    animator.Play("Fire");  // 0.3 s, exit time 1 -> Idle
    world.StepFrames(17);   // 0.283 s
    EXPECT_TRUE(animator.IsInState("Fire"));
    world.StepFrames(2);    // reaches 0.3 s, leaves on the next evaluation
    world.Step(kFrame);
    EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorTest, CrossFadeBlendsThenSettlesInTheNewState) {
    animator.SetBool("Crouching", true);  // Idle -> Crouch fades over 0.2 s
    world.Step(kFrame);
    ASSERT_TRUE(animator.IsInTransition());
    // While a fade runs, the state being left remains the current one and the target is reported
    // as the next one.
    EXPECT_EQ(animator.GetCurrentStateName(), "Idle");
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo().IsName("Crouch"));
    const float w1 = animator.GetTransitionWeight();
    // Six frames, or 0.1 s, have now been stepped, about half of the 0.2 s fade, so the weight
    // must lie strictly between 0 and 1.
    world.StepFrames(5);
    const float w2 = animator.GetTransitionWeight();
    EXPECT_GT(w1, 0.0f);
    EXPECT_GT(w2, w1);
    EXPECT_LT(w2, 1.0f);
    // 16 frames are 0.267 s, beyond the end of the fade. Crouch becomes the current state, the
    // weight returns to 0 rather than staying at 1, and the next state is empty.
    world.StepFrames(10);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_TRUE(animator.IsInState("Crouch"));
    EXPECT_FLOAT_EQ(animator.GetTransitionWeight(), 0.0f);
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo().name.empty());
}

TEST_F(AnimatorTest, StandsStillAtTimeScaleZero) {
    animator.SetBool("Moving", true);
    animator.Play("Walk");
    world.StepFrames(10);
    const float t = animator.GetCurrentNormalizedTime();
    engine::Time::SetTimeScale(0.0f);
    // Two seconds at normal speed would pass "Step" twice, so a count of zero shows that events
    // stand still along with the clip.
    world.StepFrames(120);
    EXPECT_FLOAT_EQ(animator.GetCurrentNormalizedTime(), t);
    EXPECT_EQ(probe.CountOf("Step"), 0);
    engine::Time::SetTimeScale(1.0f);
    // Playback resumes from the held position: 10 + 30 frames are 0.667 s of Walk, which passes
    // the step at 0.5 s once.
    world.StepFrames(30);
    EXPECT_EQ(probe.CountOf("Step"), 1);
}

TEST_F(AnimatorTest, SpeedScalesPlayback) {
    animator.speed = 2.0f;
    animator.SetBool("Moving", true);
    animator.Play("Walk");
    world.StepFrames(30);
    // Half a second at double speed covers the 1 s clip once, giving a normalized time of 1.
    EXPECT_NEAR(animator.GetCurrentNormalizedTime(), 1.0f, 1e-3f);
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsPoseAndReenablingStartsOver) {
    animator.SetBool("Moving", true);
    world.StepFrames(10);
    ASSERT_TRUE(animator.IsInState("Walk"));
    animator.SetEnabled(false);
    // Taken after disabling, so the comparison also shows that the state can still be read while
    // the animator is off.
    const float t = animator.GetCurrentNormalizedTime();
    world.StepFrames(60);
    EXPECT_FLOAT_EQ(animator.GetCurrentNormalizedTime(), t);
    EXPECT_EQ(probe.CountOf("Step"), 0);
    animator.SetEnabled(true);
    // Enabling resets at once, without a step, and it resets the parameters too. A "Moving" left
    // true would send the animator straight back to Walk.
    EXPECT_TRUE(animator.IsInState("Idle"));
    EXPECT_FALSE(animator.GetBool("Moving"));

    // Pools re-activate objects: same reset.
    animator.SetBool("Moving", true);
    world.Step(kFrame);
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_TRUE(animator.IsInState("Idle"));
}

// A handler may call Play on the animator that is delivering the event. The rest of the old clip's
// events for that frame are then dropped: the step at 0.25 s belongs to a state that has been
// left.
TEST_F(AnimatorTest, HandlerThatSwitchesStateEndsThePassItCameFrom) {
    animator.Play("Run");  // Step at 0.05 of a 0.2 s loop
    probe.playOnStep = &animator;
    world.Step(0.3f);  // would pass two steps, but the first one switches to Idle
    EXPECT_EQ(probe.CountOf("Step"), 1);
    EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorTest, UnknownParametersAndStatesAreWarnedAboutOnceAndIgnored) {
    engine::log::Capture capture;
    for (int i = 0; i < 10; ++i) {
        animator.SetBool("Jumping", true);
        animator.Play("Dance");
    }
    // The rejected SetBool does not create the parameter. Reading an unknown one gives false.
    EXPECT_FALSE(animator.GetBool("Jumping"));
    EXPECT_EQ(capture.Count("no parameter 'Jumping'"), 1);
    EXPECT_EQ(capture.Count("no state 'Dance'"), 1);
    EXPECT_TRUE(animator.IsInState("Idle"));

    // Setters do not convert between types: a float written to a bool parameter is warned about
    // and leaves the bool unchanged.
    animator.SetFloat("Moving", 1.0f);  // a bool
    EXPECT_EQ(capture.Count("'Moving' is of another type"), 1);
    EXPECT_FALSE(animator.GetBool("Moving"));
}

// Objects may have an animator whose controller could not be found. Stepping, setting triggers and
// playing states must then do nothing, and the getters return empty or zero values.
TEST(AnimatorWithoutController, StaysStillAndAnswersWithZeroes) {
    engine::World world;
    engine::AnimatorControllers::Clear();
    engine::log::Capture capture;
    auto& go = engine::GameObject::Create("Nobody");
    auto& animator = go.AddComponent<engine::Animator>();
    animator.SetController("Missing");
    EXPECT_TRUE(capture.Contains("controller 'Missing' not found"));
    world.StepFrames(3);
    animator.SetTrigger("Fire");
    animator.Play("Idle");
    EXPECT_EQ(animator.GetCurrentStateName(), "");
    // The current state name is empty here, but an empty name must not count as a match when there
    // is no state at all.
    EXPECT_FALSE(animator.IsInState(""));
    EXPECT_EQ(animator.GetCurrentClipLength(), 0.0f);
    EXPECT_EQ(animator.GetFloat("Forwards"), 0.0f);
}

}  // namespace
