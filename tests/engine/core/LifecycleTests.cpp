// The order in which the engine calls components, across activation, deactivation and
// destruction, and the deferred destroy.

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Components here append "label.Callback" strings to one shared log, and the tests compare that
// log with an exact expected sequence, so a missing, extra or reordered engine call fails. Tests
// build objects in the fixture's world, drive it with Step and then read the log. The log is a
// global that outlives each fixture, so SetUp empties it, and tests that care only about later
// calls clear it again after their own preparation. A frame hook and a call observer write to the
// same log, which shows where their work falls among the component calls.
std::vector<std::string> g_calls;

class Recorder final : public engine::Component {
    ORLO_COMPONENT(Recorder)
public:
    // The default serves tests with a single recorder. A label set after AddComponent comes too
    // late for Awake and OnEnable on an active object, which are logged under "r".
    std::string label = "r";
    void Awake() override { g_calls.push_back(label + ".Awake"); }
    void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
    void Start() override { g_calls.push_back(label + ".Start"); }
    void Update() override { g_calls.push_back(label + ".Update"); }
    void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
};
ORLO_DEFINE_COMPONENT(Recorder)

// Classes that override only some of the per-frame callbacks, in the ways component classes do.
class UpdateOnly : public engine::Component {
    ORLO_COMPONENT(UpdateOnly)
public:
    std::string label;
    void Update() override { g_calls.push_back(label + ".Update"); }
};
ORLO_DEFINE_COMPONENT(UpdateOnly)

class LateOnly final : public engine::Component {
    ORLO_COMPONENT(LateOnly)
public:
    std::string label;
    void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
};
ORLO_DEFINE_COMPONENT(LateOnly)

class PrivateUpdate final : public engine::Component {
    ORLO_COMPONENT(PrivateUpdate)
public:
    std::string label;

private:
    // C++ checks access against the class a call is made through, so a virtual call through
    // Component still lands here, while outside code that names PrivateUpdate::Update would not
    // compile. The frame-order test expects this override to be called like a public one.
    void Update() override { g_calls.push_back(label + ".Update"); }
};
ORLO_DEFINE_COMPONENT(PrivateUpdate)

class LateBase : public engine::Component {
public:
    std::string label;
    void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
};
// Has a component record but no callback of its own: LateUpdate comes from LateBase, which has no
// record. The override must be found although it sits one level up.
class InheritedLate final : public LateBase {
    ORLO_COMPONENT(InheritedLate)
};
ORLO_DEFINE_COMPONENT(InheritedLate)

// A subclass without a record of its own reports its base's.
struct UpdateAndLate final : UpdateOnly {
    // This object reports UpdateOnly's record and still has to receive LateUpdate, so the record
    // alone cannot tell which callbacks a component overrides.
    void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
};

class AppListener final : public engine::Component {
    ORLO_COMPONENT(AppListener)
public:
    std::string label;
    // One callback serves both directions and the flag picks the suffix: false logs "x.Blur", true
    // logs "x.Focus".
    void OnApplicationFocus(bool focus) override { g_calls.push_back(label + (focus ? ".Focus" : ".Blur")); }
};
ORLO_DEFINE_COMPONENT(AppListener)

class LifecycleTest : public ::testing::Test {
protected:
    // Runs after the new world is constructed, so anything logged while an earlier test's world
    // was torn down is dropped too.
    void SetUp() override { g_calls.clear(); }
    engine::World world;
};

// Awake and OnEnable run inside AddComponent, while Start waits for the next Step and comes just
// before the first Update. The second Step adds only Update and LateUpdate, which shows that Start
// is not repeated.
TEST_F(LifecycleTest, ActiveObjectAwakesAndEnablesAtOnceThenStartsBeforeFirstUpdate) {
    auto& go = engine::GameObject::Create("A");
    go.AddComponent<Recorder>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    world.Step(1.0f / 60);
    world.Step(1.0f / 60);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update",
                                                 "r.LateUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnlyWhenFirstActivated) {
    auto& go = engine::GameObject::Create("A");
    // Deactivated before the component is added; otherwise AddComponent would run Awake at once.
    go.SetActive(false);
    go.AddComponent<Recorder>();
    world.Step(1.0f / 60);
    EXPECT_TRUE(g_calls.empty());
    go.SetActive(true);
    // Going off and on again separates the two callbacks: the second activation logs OnEnable
    // alone, because Awake has already run.
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesActiveChildrenOnly) {
    auto& parent = engine::GameObject::Create("P");
    auto& child = engine::GameObject::Create("C");
    auto& hidden = engine::GameObject::Create("H");
    child.transform().SetParent(&parent.transform());
    hidden.transform().SetParent(&parent.transform());
    // This object is off by its own flag, so it stays inactive whatever the parent does, and its
    // recorder never logs anything under "h".
    hidden.SetActive(false);
    child.AddComponent<Recorder>().label = "c";
    hidden.AddComponent<Recorder>().label = "h";
    // Drops the Awake and OnEnable that the child's recorder logged before it got its label.
    g_calls.clear();

    parent.SetActive(false);
    // The parent's state changes only what the child counts as in the hierarchy. The child's own
    // flag stays set, and that is why it comes back together with the parent.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    parent.SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndRunsDisableThenDestroy) {
    auto& go = engine::GameObject::Create("A");
    go.AddComponent<Recorder>();
    // The handle watches the object without keeping it alive. After the destroying Step the plain
    // reference go must no longer be used, but the handle can still be asked.
    engine::Ref<engine::GameObject> ref(&go);
    // Gets Awake, OnEnable and Start out of the way, so that after the clear the log holds only
    // the frame of the destroy.
    world.Step(1.0f / 60);
    g_calls.clear();

    engine::Destroy(&go);
    EXPECT_TRUE(ref);  // still there until the frame ends
    world.Step(1.0f / 60);
    EXPECT_FALSE(ref);
    // The object still takes part in the frame it was destroyed in.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyWithDelayWaitsInGameTime) {
    auto& go = engine::GameObject::Create("A");
    engine::Ref<engine::GameObject> ref(&go);
    engine::Destroy(&go, 0.5f);
    // At sixty frames a second 0.5 s is 30 frames. Checking after 29 and after 31 leaves one frame
    // on either side for rounding in the summed time.
    world.StepFrames(29);
    EXPECT_TRUE(ref);
    world.StepFrames(2);
    EXPECT_FALSE(ref);
}

// OnDisable and OnDestroy answer to an earlier OnEnable and Awake. This component sat on an
// inactive object from the start and had neither, so destroying it logs nothing.
TEST_F(LifecycleTest, NeverAwokenComponentGetsNoDestroyCallback) {
    auto& go = engine::GameObject::Create("A");
    go.SetActive(false);
    go.AddComponent<Recorder>();
    engine::Destroy(&go);
    world.Step(1.0f / 60);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdateButStillAwakes) {
    auto& go = engine::GameObject::Create("A");
    go.SetActive(false);
    auto& r = go.AddComponent<Recorder>();
    // Disabled before the object is first activated. Awake depends on the object being active,
    // while OnEnable, Start and the frame callbacks also need the component enabled, so only
    // "r.Awake" appears.
    r.SetEnabled(false);
    go.SetActive(true);
    world.Step(1.0f / 60);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake"}));
    r.SetEnabled(true);
    world.Step(1.0f / 60);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner final : engine::Component {
        // A struct local to a test has no ORLO_DEFINE_COMPONENT record, so it reports Recorder's.
        const engine::ComponentType& Type() const override { return Recorder::StaticType(); }
        bool done = false;
        void Update() override {
            // Without this guard the second Step would add another Recorder and log a further
            // Awake and OnEnable.
            if (done) return;
            done = true;
            // Awake and OnEnable run within this call, in the middle of the update pass. Start and
            // LateUpdate wait for the next frame, even though this frame's late pass is still to
            // come.
            gameObject().AddComponent<Recorder>();
        }
    };
    auto& go = engine::GameObject::Create("A");
    go.AddComponent<Spawner>();
    world.Step(1.0f / 60);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    world.Step(1.0f / 60);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

// Components are added alternately to two objects, so order by object and order by addition
// differ. By object "f" would update before "c"; the expected log has c, e, f, and the whole
// update pass comes before the late pass.
TEST_F(LifecycleTest, FrameCallsReachEveryOverriderInTheOrderComponentsWereAdded) {
    auto& go = engine::GameObject::Create("A");
    auto& other = engine::GameObject::Create("B");
    go.AddComponent<LateOnly>().label = "a";
    auto& late = go.AddComponent<UpdateOnly>();
    late.label = "b";
    // Disabled only after it was added, so it keeps its place between "a" and "c" and still counts
    // as one of the six components.
    late.SetEnabled(false);
    other.AddComponent<PrivateUpdate>().label = "c";
    go.AddComponent<InheritedLate>().label = "d";
    other.AddComponent<UpdateAndLate>().label = "e";
    go.AddComponent<UpdateOnly>().label = "f";
    EXPECT_EQ(world.componentCount(), 6u);

    world.Step(1.0f / 60);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Update", "e.Update", "f.Update", "a.LateUpdate", "d.LateUpdate",
                                                 "e.LateUpdate"}));
    // Enabled later, it takes its place by when it was added.
    g_calls.clear();
    late.SetEnabled(true);
    world.Step(1.0f / 60);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.Update", "c.Update", "e.Update", "f.Update", "a.LateUpdate",
                                                 "d.LateUpdate", "e.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectDestroyedDuringTheFrameIsNotCalledAgain) {
    struct Remover final : engine::Component {
        const engine::ComponentType& Type() const override { return Recorder::StaticType(); }
        engine::Ref<engine::GameObject> victim;
        // The handle reads null once the victim is gone, so from the second frame on this passes a
        // null pointer.
        void Update() override { engine::DestroyImmediate(victim.Get()); }
    };
    auto& killer = engine::GameObject::Create("K");
    auto& victim = engine::GameObject::Create("V");
    auto& survivor = engine::GameObject::Create("S");
    // Added first, so its Update runs ahead of the victim's. Both "v.Update" and "w.LateUpdate"
    // were still due in that frame and must not be logged.
    killer.AddComponent<Remover>().victim = &victim;
    victim.AddComponent<UpdateOnly>().label = "v";
    victim.AddComponent<LateOnly>().label = "w";
    survivor.AddComponent<UpdateOnly>().label = "s";
    survivor.AddComponent<LateOnly>().label = "t";
    EXPECT_EQ(world.componentCount(), 5u);
    world.Step(1.0f / 60);
    world.Step(1.0f / 60);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"s.Update", "t.LateUpdate", "s.Update", "t.LateUpdate"}));
    // Five less the victim's two leaves the remover and the survivor's pair.
    EXPECT_EQ(world.componentCount(), 3u);
}

TEST_F(LifecycleTest, ApplicationEventsReachLiveListenersOnly) {
    auto& go = engine::GameObject::Create("A");
    go.AddComponent<Recorder>();
    go.AddComponent<AppListener>().label = "x";
    go.AddComponent<AppListener>().label = "y";
    // Disabled and without a label: if it were reached, the log would have an extra entry in each
    // round.
    go.AddComponent<AppListener>().SetEnabled(false);
    g_calls.clear();
    world.SendApplicationFocus(false);
    world.SendApplicationFocus(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"x.Blur", "y.Blur", "x.Focus", "y.Focus"}));
}

// Notes each piece of work as "(" when it begins and "name)" when it ends.
class CallNotes final : public engine::FrameCallObserver {
public:
    void OnCallBegin() override { g_calls.push_back("("); }
    void OnCallEnd(const engine::FrameCall& call) override {
        // A piece of work done for a component goes by that component's type name; the others,
        // such as hooks and the engine's own passes, go by their work text.
        g_calls.push_back((call.component ? call.component->Type().name : std::string(call.work)) + ")");
    }
};

TEST_F(LifecycleTest, CallObserverHearsEachPieceOfTheFrameAroundItsWorkUntilRemoved) {
    auto& go = engine::GameObject::Create("A");
    go.AddComponent<Recorder>();
    world.AddHook(engine::FramePhase::AfterUpdate, [] { g_calls.push_back("tick"); }, "ticker");
    // An unobserved frame first, which uses up Start. In the observed frame the "starts" piece is
    // therefore empty, yet it is still reported.
    world.Step(1.0f / 60);
    g_calls.clear();

    CallNotes notes;
    world.SetCallObserver(&notes);
    world.Step(1.0f / 60);
    // The observer is a local and dies before the fixture's world, so it is taken out here. The
    // last Step then logs the bare calls without brackets.
    world.SetCallObserver(nullptr);
    world.Step(1.0f / 60);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"(", "starts)", "(", "r.Update", "Recorder)", "(", "tick", "ticker)",
                                                 "(", "sequences)", "(", "r.LateUpdate", "Recorder)", "(",
                                                 "end-of-frame sequences)", "(", "destroys)", "(", "scene switches)",
                                                 "r.Update", "tick", "r.LateUpdate"}));
}

}  // namespace
