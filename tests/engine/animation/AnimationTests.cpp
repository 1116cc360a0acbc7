// The legacy clip player: play by name, once clips that end, loops, events, restarts.

#include "engine/animation/Animation.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps the names of the clip events that arrive, in order of arrival, so a test can compare both
// which events fired and their sequence.
class ClipEventProbe final : public engine::Component {
    ORLO_COMPONENT(ClipEventProbe)
public:
    std::vector<std::string> calls;
    void ClipIn() { calls.push_back("ClipIn"); }
    void ClipOut() { calls.push_back("ClipOut"); }
    void Done() { calls.push_back("Done"); }
    // Clip events carry a function name as text. This list ties each such name to a method, so an
    // event whose functionName is "ClipIn" ends up in ClipIn().
    static constexpr auto Messages = engine::MessageList{
        engine::Message{"ClipIn", &ClipEventProbe::ClipIn},
        engine::Message{"ClipOut", &ClipEventProbe::ClipOut},
        engine::Message{"Done", &ClipEventProbe::Done},
    };
};
ORLO_DEFINE_COMPONENT(ClipEventProbe)

engine::AnimationClip MakeClip(const char* name, float length, engine::WrapMode wrap,
                               std::vector<std::pair<float, const char*>> events = {}) {
    // Events are stored in the order given, without sorting, which lets tests hand over unsorted
    // lists on purpose.
    engine::AnimationClip c;
    c.name = name;
    c.length = length;
    c.wrapMode = wrap;
    for (auto& [t, f] : events) {
        engine::AnimationEvent e;
        e.time = t;
        e.functionName = f;
        c.events.push_back(e);
    }
    return c;
}

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The object is switched off before the components are added, so that playback starts at
        // the test's own SetActive(true), when the clips and the default clip name are already in
        // place.
        go.SetActive(false);
        anim = &go.AddComponent<engine::Animation>();
        probe = &go.AddComponent<ClipEventProbe>();
        anim->clips.push_back(MakeClip("draw", 0.5f, engine::WrapMode::Default));
        // The times are out of order on purpose: 0.6, 0.2, 1.0. Played correctly they arrive as
        // ClipOut, ClipIn, Done. The last one lies exactly on the clip's end.
        anim->clips.push_back(MakeClip("reload", 1.0f, engine::WrapMode::Once,
                                       {{0.6f, "ClipIn"}, {0.2f, "ClipOut"}, {1.0f, "Done"}}));
        anim->clips.push_back(MakeClip("idle", 0.5f, engine::WrapMode::Loop, {{0.25f, "ClipIn"}}));
        anim->clips.push_back(MakeClip("aim", 0.5f, engine::WrapMode::ClampForever));
        anim->clip = "draw";
    }

    // Members are initialised in declaration order, so the world exists before the object is
    // created in it, and it is destroyed after the members below. The reference and the two
    // pointers own nothing.
    engine::World world;
    engine::GameObject& go = engine::GameObject::Create("M4A1");
    engine::Animation* anim = nullptr;
    ClipEventProbe* probe = nullptr;
};

TEST_F(AnimationTest, PlaysTheDefaultClipWhenEnabledAndAOnceClipEndsAfterItsLength) {
    go.SetActive(true);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_TRUE(anim->IsPlaying("draw"));
    world.StepFrames(29);  // 0.483 s of 0.5 s
    EXPECT_TRUE(anim->IsPlaying("draw"));
    // 31 frames are 0.517 s, past the 0.5 s length. A clip with the Default wrap mode therefore
    // ends just as a Once clip does.
    world.StepFrames(2);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FALSE(anim->IsPlaying("draw"));
    EXPECT_EQ(anim->playingClipName(), "");
}

TEST_F(AnimationTest, PlayByNameStopsTheOtherClipAndFiresItsEventsInTimeOrder) {
    // This must be off before the object is activated, or "draw" would start by itself.
    anim->playAutomatically = false;
    go.SetActive(true);
    EXPECT_FALSE(anim->isPlaying());
    ASSERT_TRUE(anim->Play("reload"));
    EXPECT_FALSE(anim->IsPlaying("draw"));
    // 61 frames are 1.017 s, one frame more than the clip, so the event at 1.0 s has surely been
    // passed despite rounding in the summed frame times.
    world.StepFrames(61);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"ClipOut", "ClipIn", "Done"}));
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(anim->GetClipLength("reload"), 1.0f);
    EXPECT_FLOAT_EQ(anim->GetClipLength("none"), 0.0f);
}

// Both runs last 0.5 s. If the second Play had let the clip carry on, it would have reached 1.0 s
// and ClipIn at 0.6 s would be in the list.
TEST_F(AnimationTest, PlayAgainRestartsFromTheBeginning) {
    go.SetActive(true);
    anim->Play("reload");
    world.StepFrames(30);  // ClipOut fired at 0.2 s
    anim->Play("reload");
    world.StepFrames(30);  // 0.2 s again: a second ClipOut, no ClipIn yet
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"ClipOut", "ClipOut"}));
    EXPECT_TRUE(anim->IsPlaying("reload"));
}

TEST_F(AnimationTest, LoopingClipKeepsPlayingAndFiresOncePerLoop) {
    go.SetActive(true);
    anim->Play("idle");
    world.StepFrames(150);  // 2.5 s = 5 loops, events at 0.25, 0.75, ... 2.25
    EXPECT_EQ(probe->calls.size(), 5u);
    EXPECT_TRUE(anim->IsPlaying("idle"));
    EXPECT_NEAR(anim->playingPhase(), 0.0f, 0.05f);
}

TEST_F(AnimationTest, ClampForeverHoldsTheEndAndStaysPlaying) {
    go.SetActive(true);
    anim->Play("aim");
    // One second is twice the clip's length. The time stays clamped at 0.5 s and the phase at 1,
    // where a loop would have wrapped back towards 0.
    world.StepFrames(60);
    EXPECT_TRUE(anim->IsPlaying("aim"));
    EXPECT_FLOAT_EQ(anim->playingClipTime(), 0.5f);
    EXPECT_FLOAT_EQ(anim->playingPhase(), 1.0f);
}

TEST_F(AnimationTest, StopAndDeactivationEndPlayback) {
    go.SetActive(true);
    anim->Play("idle");
    // Stop with a name acts on that clip alone, so naming another one leaves playback untouched.
    anim->Stop("reload");  // not the one playing
    EXPECT_TRUE(anim->IsPlaying("idle"));
    anim->Stop("idle");
    EXPECT_FALSE(anim->isPlaying());
    anim->Play("idle");
    go.SetActive(false);
    EXPECT_FALSE(anim->isPlaying());
    // A second of frames would pass the "idle" event at 0.25 s if the clip were still running on
    // the inactive object.
    world.StepFrames(60);
    EXPECT_TRUE(probe->calls.empty());
}

TEST_F(AnimationTest, FrozenAtTimeScaleZero) {
    go.SetActive(true);
    anim->Play("reload");
    engine::Time::SetTimeScale(0.0f);
    // Two seconds' worth of frames would finish "reload" at normal speed. With scaled time at zero
    // the clip neither advances nor ends, and no event fires.
    world.StepFrames(120);
    EXPECT_TRUE(anim->IsPlaying("reload"));
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_FLOAT_EQ(anim->playingClipTime(), 0.0f);
}

TEST_F(AnimationTest, UnknownClipIsWarnedAboutAndRefused) {
    go.SetActive(true);
    engine::log::Capture capture;
    EXPECT_FALSE(anim->Play("detach_silencer"));
    EXPECT_TRUE(capture.Contains("no clip 'detach_silencer'"));
    // A refused Play leaves the current clip running instead of stopping it first.
    EXPECT_TRUE(anim->IsPlaying("draw"));
    // Play() without a name falls back to this default clip name, and with that empty there is
    // nothing to start.
    anim->clip.clear();
    EXPECT_FALSE(anim->Play());
}

TEST_F(AnimationTest, AddedClipReplacesOneOfTheSameNameAndCanBePlayed) {
    go.SetActive(true);
    anim->AddClip(MakeClip("detach_silencer", 0.4f, engine::WrapMode::Once, {{0.3f, "Done"}, {0.1f, "ClipOut"}}));
    // "draw" is the clip playing at this moment, so the replacement happens during playback. The
    // new length of 0.2 s, not the old 0.5 s, is reported afterwards.
    anim->AddClip(MakeClip("draw", 0.2f, engine::WrapMode::Once));
    EXPECT_FLOAT_EQ(anim->GetClipLength("draw"), 0.2f);
    ASSERT_TRUE(anim->Play("detach_silencer"));
    // 30 frames are 0.5 s, longer than the 0.4 s clip, so both events are passed. They were added
    // as 0.3 then 0.1 and still arrive by time.
    world.StepFrames(30);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"ClipOut", "Done"}));
}

}  // namespace
