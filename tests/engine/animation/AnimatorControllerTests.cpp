// Reading animator controllers: faulty content is warned about and dropped, controllers are
// found by name in the controller folder, and exit times behave on looping states.

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorControllers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Parses text that is expected to give a controller, under the fixed name "Test". EXPECT_NE
// records a failure but still returns the null pointer, so a caller that dereferences the result
// has to assert on it first.
std::shared_ptr<const engine::AnimatorController> ParseOk(const char* text) {
    auto c = engine::AnimatorController::Parse(text, "test.json", "Test");
    EXPECT_NE(c, nullptr);
    return c;
}

TEST(AnimatorController, NameHashIsThe32BitFnv1aOfTheText) {
    // Empty text runs no hashing rounds, so the result is the starting value of FNV-1a. The cast
    // compares the bits as unsigned, since this constant is above the largest positive 32-bit int.
    EXPECT_EQ(static_cast<uint32_t>(engine::AnimatorStringToHash("")), 0x811c9dc5u);
    EXPECT_EQ(static_cast<uint32_t>(engine::AnimatorStringToHash("a")), 0xe40c292cu);
    EXPECT_EQ(static_cast<uint32_t>(engine::AnimatorStringToHash("foobar")), 0xbf9cf968u);
    // Both functions must agree, because a parameter can be addressed by its text or by its hash.
    EXPECT_EQ(engine::Animator::StringToHash("Forwards"), engine::AnimatorStringToHash("Forwards"));
}

TEST(AnimatorController, FaultyEntriesAreWarnedAboutAndDroppedWhileTheRestWorks) {
    // The capture has to exist before the parse, since the warnings checked at the end are logged
    // during it.
    engine::log::Capture capture;
    auto c = ParseOk(R"json({
      "parameters": [ { "name": "Moving", "type": "Bool" }, { "name": "Moving", "type": "Float" },
                      { "name": "Speed", "type": "Float" }, { "name": "" } ],
      "clips": [ { "name": "walk", "length": 1.0, "wrapMode": "Loop",
                   "events": [ { "time": 1.5, "function": "Late" }, { "time": 0.2 },
                               { "time": 0.1, "function": "Early", "colour": "red" } ] },
                 { "name": "bad", "length": -2 } ],
      "states": [ { "name": "Idle", "clip": "nothing" }, { "name": "Walk", "clip": "walk" },
                  { "name": "Walk", "clip": "walk" }, { "name": "Any", "clip": "walk" } ],
      "defaultState": "Sleep",
      "transitions": [
        { "from": "Idle", "to": "Walk", "conditions": [ { "parameter": "Moving" } ] },
        { "from": "Idle", "to": "Nowhere", "conditions": [ { "parameter": "Moving" } ] },
        { "from": "Walk", "to": "Idle", "conditions": [ { "parameter": "Jumping" } ] },
        { "from": "Walk", "to": "Idle", "conditions": [ { "parameter": "Speed", "mode": "Equals" } ] },
        { "from": "Walk", "to": "Idle", "conditions": [ { "parameter": "Moving", "mode": "Greater" } ] },
        { "from": "Walk", "to": "Idle" },
        { "from": "Walk", "to": "Idle", "conditions": [ { "parameter": "Moving", "mode": "IfNot" } ] }
      ],
      "colour": "blue"
    })json");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name, "Test");
    // Of four entries two remain: the second Moving is a duplicate and the last has an empty name.
    // The first definition wins, so Moving stays a Bool and does not become a Float.
    ASSERT_EQ(c->parameters.size(), 2u);
    EXPECT_EQ(c->parameters[0].type, engine::AnimatorParameterType::Bool);
    // The second Walk is a duplicate, and Any is reserved for transitions that start from every
    // state, which leaves Idle and Walk.
    ASSERT_EQ(c->states.size(), 2u);
    // The default state names no known state, so the first state takes its place.
    EXPECT_EQ(c->defaultStateIndex, 0);
    // Idle's missing clip became a one-second placeholder; the bad length fell back to its default.
    EXPECT_FLOAT_EQ(c->ClipOf(c->states[0]).length, 1.0f);
    const engine::AnimationClip& walk = c->ClipOf(c->states[1]);
    // The event without a function is dropped. Early stays although it has an unknown key, and it
    // now comes before Late, because events are sorted by time.
    ASSERT_EQ(walk.events.size(), 2u);
    EXPECT_EQ(walk.events[0].functionName, "Early");
    EXPECT_EQ(walk.events[1].functionName, "Late");
    EXPECT_FLOAT_EQ(walk.events[1].time, 1.0f) << "pulled back to the clip's end";
    // Of seven transitions only the first and the last survive. The five between them fail on an
    // unknown target, an unknown parameter, Equals on a Float, Greater on a Bool, and having
    // nothing that could ever trigger them. The first gives no mode, which is accepted for a Bool.
    ASSERT_EQ(c->transitions.size(), 2u);
    EXPECT_EQ(c->states[0].transitions.size(), 1u);
    EXPECT_EQ(c->states[1].transitions.size(), 1u);

    // Each text is part of one expected warning, so a fault that is dropped silently fails here
    // and is named in the output.
    for (const char* text : {"defined twice", "unknown clip 'nothing'", "no state 'Sleep'", "unknown state",
                             "unknown parameter 'Jumping'", "a mode its type does not have",
                             "neither conditions nor an exit time", "lies outside the clip", "needs a function name",
                             "colour", "length", "other than 'Any'"}) {
        EXPECT_TRUE(capture.Contains(text)) << text;
    }
}

TEST(AnimatorController, TextThatIsNotAControllerGivesNoneAndAWarning) {
    engine::log::Capture capture;
    EXPECT_EQ(engine::AnimatorController::Parse("{ not json", "broken.json", "Broken"), nullptr);
    // This is valid JSON, but its top level is a list and not an object. Both warnings carry the
    // source name passed as the second argument, so a bad file can be found from the log.
    EXPECT_EQ(engine::AnimatorController::Parse("[1, 2]", "list.json", "List"), nullptr);
    EXPECT_TRUE(capture.Contains("broken.json"));
    EXPECT_TRUE(capture.Contains("list.json"));
    // An empty controller is valid; its animators stay still.
    auto empty = engine::AnimatorController::Parse("{}", "empty.json", "Empty");
    ASSERT_NE(empty, nullptr);
    // An index of -1 means there is no state to start in, so code using the index must check it
    // before looking up a state.
    EXPECT_EQ(empty->defaultStateIndex, -1);
}

// The controller registry is static and shared by the whole process. It is cleared before and
// after each test, so that neither the folder nor a loaded controller carries over into another
// one.
class ControllerFolderTest : public ::testing::Test {
protected:
    void SetUp() override { engine::AnimatorControllers::Clear(); }
    void TearDown() override { engine::AnimatorControllers::Clear(); }
    void Write(const char* name, const char* text) {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file, so it is complete before anything reads it.
        std::ofstream(dir.Path() / name) << text;
    }

    testsupport::TempDir dir;
    engine::World world;
};

TEST_F(ControllerFolderTest, AnimatorFindsItsControllerFileByNameOnceActive) {
    Write("Guard.json", R"json({ "parameters": [ { "name": "IsRun", "type": "Bool" } ],
                                 "clips": [ { "name": "idle", "length": 1 } ],
                                 "states": [ { "name": "Idle", "clip": "idle" } ] })json");
    engine::AnimatorControllers::SetFolder(dir.Path());
    auto& go = engine::GameObject::Create("Guard");
    // The object is inactive until the controller's name is set, because the lookup happens when
    // the animator becomes active.
    go.SetActive(false);
    auto& animator = go.AddComponent<engine::Animator>();
    animator.controller = "Guard";
    go.SetActive(true);
    EXPECT_TRUE(animator.IsInState("Idle"));
    EXPECT_TRUE(animator.HasParameter("IsRun"));
    // The same pointer comes back, so animators with the same controller name share one loaded
    // controller instead of parsing it again.
    EXPECT_EQ(engine::AnimatorControllers::Find("Guard").get(), animator.GetController());
    // The folder holds one file, and it is counted although it was loaded already.
    EXPECT_EQ(engine::AnimatorControllers::LoadAll(), 1);
}

TEST_F(ControllerFolderTest, MissingOrUnsafeNamesAreWarnedAboutOnceAndGiveNoController) {
    engine::AnimatorControllers::SetFolder(dir.Path());
    engine::log::Capture capture;
    EXPECT_EQ(engine::AnimatorControllers::Find("Ghost"), nullptr);
    // The failed lookup is remembered: the second call also gives null but adds no second warning,
    // so objects that keep asking do not flood the log.
    EXPECT_EQ(engine::AnimatorControllers::Find("Ghost"), nullptr);
    EXPECT_EQ(capture.Count("no animator controller 'Ghost'"), 1);
    // A name containing a path is refused with a warning of its own, different from the one for a
    // missing file.
    EXPECT_EQ(engine::AnimatorControllers::Find("../Ghost"), nullptr);
    EXPECT_TRUE(capture.Contains("not a plain name"));

    // Here the file exists but its JSON is cut short, which gives null just as a missing file
    // does, with a warning that tells the two apart.
    Write("Broken.json", "{ \"states\": [ ");
    EXPECT_EQ(engine::AnimatorControllers::Find("Broken"), nullptr);
    EXPECT_TRUE(capture.Contains("not valid JSON"));
}

TEST_F(ControllerFolderTest, ExitTimeBelowOneComesRoundOnEveryLoop) {
    auto c = ParseOk(R"json({
      "parameters": [ { "name": "Stop", "type": "Bool" } ],
      "clips": [ { "name": "loop", "length": 1.0, "wrapMode": "Loop" }, { "name": "end", "length": 1.0 } ],
      "states": [ { "name": "Loop", "clip": "loop" }, { "name": "End", "clip": "end" } ],
      "transitions": [ { "from": "Loop", "to": "End", "hasExitTime": true, "exitTime": 0.5,
                         "conditions": [ { "parameter": "Stop" } ] } ]
    })json");
    auto& go = engine::GameObject::Create("Looper");
    auto& animator = go.AddComponent<engine::Animator>();
    animator.SetController(c);
    // The first chance to leave, at 0.5 s, went by while Stop was still false.
    world.StepFrames(72);  // 1.2 s: into the second loop, before its exit time
    animator.SetBool("Stop", true);
    // At 1.4 s the condition holds and the total time is far beyond 0.5 passes, yet the state must
    // stay. The exit time is compared within the current loop, so the next chance is at 1.5 s.
    world.StepFrames(12);  // 1.4 s
    EXPECT_TRUE(animator.IsInState("Loop"));
    // 92 frames are 1.533 s, which leaves two frames after the exit time for the transition to be
    // taken.
    world.StepFrames(8);  // past 1.5 s
    EXPECT_TRUE(animator.IsInState("End"));
}

}  // namespace
