// Scenes and templates from JSON files: sync and async loads, objects that survive loads.

#include "engine/content/Content.h"
#include "engine/content/JsonSceneLoader.h"
#include "engine/content/Templates.h"
#include "engine/core/Log.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerInstall.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Writes small scene and template files into a temporary content folder, loads them through the
// world's scene manager and inspects the objects that result. Marker is the component those files
// name: its fields cover a plain number, a reference to an object and a reference to a template,
// and its static counter tells how many instances woke. The fixture sets the content root, writes
// the files, attaches the loader and registers Marker before a test body runs. Tests then load at
// once, from inside a frame, or step by step with an async operation.
class Marker final : public engine::Component {
    ORLO_COMPONENT(Marker)
public:
    int value = 0;
    engine::Ref<engine::GameObject> target;
    engine::TemplateRef spawn;
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
    static constexpr auto Fields = engine::FieldList{
        engine::Field{"value", &Marker::value},
        engine::Field{"target", &Marker::target},
        engine::Field{"spawn", &Marker::spawn},
    };
};
ORLO_DEFINE_COMPONENT(Marker)

class SceneLoadTest : public ::testing::Test {
protected:
    // Runs before each test. The loader and Marker must both be in place before the first
    // LoadScene, since Arena and the Bullet template name Marker by its type string.
    void SetUp() override {
        engine::Content::SetRoot(dir.Path());
        std::filesystem::create_directories(dir.Path() / "scenes");
        std::filesystem::create_directories(dir.Path() / "templates");
        Write("templates/Bullet.json",
              R"({"name":"Bullet","components":[{"type":"Marker","value":7,"target":"Tip"}],
                  "children":[{"name":"Tip","position":[0,0,1]}]})");
        std::string objects;
        // Every box ends with a comma because Player follows them in the same list. Box1, from
        // this run, is later used as an object that must not survive a scene change.
        for (int i = 0; i < 60; ++i) objects += R"({"name":"Box)" + std::to_string(i) + R"("},)";
        Write("scenes/Arena.json",
              R"({"name":"Arena","objects":[)" + objects +
                  R"({"name":"Player","tag":"Player","layer":0,"position":[1,2,3],
                      "components":[{"type":"Marker","value":3,"target":"Player/Camera","spawn":"Bullet"}],
                      "children":[{"name":"Camera","tag":"MainCamera"}]},
                     {"template":"Bullet","name":"PlacedBullet","position":[5,0,0]}]})");
        Write("scenes/Other.json", R"({"name":"Other","objects":[{"name":"Thing"}]})");
        // Holds exactly two faults, a component type nobody registered and a key that objects do
        // not have. BadContentIsWarnedAboutAndSkipped counts on that number.
        Write("scenes/Broken.json", R"({"name":"Broken","objects":[{"name":"A", "components":[{"type":"Nope"}], "colour":1}]})");
        world.scenes().SetLoader(&loader);
        testTypes.Components<Marker>();
        // The counter is static and keeps its value between tests, so it starts again from zero
        // here.
        Marker::awakes = 0;
    }
    // The root is set through a static call and would otherwise still point at this test's folder
    // when other tests run.
    void TearDown() override { engine::Content::SetRoot("content"); }
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir.Path() / rel) << text; }

    testsupport::TempDir dir;
    engine::LayerInstall testTypes{"tests", {}};  // the scenes here name Marker
    engine::World world;
    engine::JsonSceneLoader loader;
};

TEST_F(SceneLoadTest, SyncLoadBuildsObjectsResolvesPathsAndTemplates) {
    ASSERT_TRUE(world.scenes().LoadScene("Arena"));
    engine::GameObject* player = engine::GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->transform().position(), engine::Vec3(1, 2, 3));
    auto* m = player->GetComponent<Marker>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->value, 3);
    // The file gives the target as the path "Player/Camera", and the child found there is the one
    // tagged MainCamera.
    EXPECT_EQ(m->target.Get(), engine::GameObject::FindWithTag("MainCamera"));
    ASSERT_TRUE(m->spawn);
    EXPECT_FALSE(m->spawn.Get()->activeInHierarchy());  // templates never run

    engine::GameObject* placed = engine::GameObject::Find("PlacedBullet");
    ASSERT_NE(placed, nullptr);
    auto* pm = placed->GetComponent<Marker>();
    // The 7 comes from the Bullet template, while the scene entry supplies only the name and
    // position of the placed copy.
    EXPECT_EQ(pm->value, 7);
    ASSERT_TRUE(pm->target);
    // "Tip" must resolve inside the placed copy. Pointing at the Tip of the template itself would
    // fail this check.
    EXPECT_TRUE(pm->target->transform().IsChildOf(placed->transform()));
    // One awake for the Marker on Player and one for PlacedBullet. The Marker inside the template
    // that spawn refers to must not add a third.
    EXPECT_EQ(Marker::awakes, 2);
}

TEST_F(SceneLoadTest, ATemplateThatHoldsItselfAsAChildIsBuiltOnceWithAWarning) {
    // Directly, and through another template; a field naming its own template stays allowed.
    Write("templates/Loop.json", R"({"name":"Loop","children":[{"name":"Inner","template":"Loop"}]})");
    Write("templates/Ping.json",
          R"({"name":"Ping","components":[{"type":"Marker","spawn":"Ping"}],"children":[{"template":"Pong"}]})");
    Write("templates/Pong.json", R"({"name":"Pong","children":[{"template":"Ping"}]})");
    // Loop holds itself directly; Ping holds Pong, which holds Ping again. Either way the build
    // has to end with a usable root and a single warning.
    for (const char* name : {"Loop", "Ping"}) {
        engine::log::Capture logs;
        engine::GameObject* root = engine::Templates::Get(name);
        ASSERT_NE(root, nullptr) << name;
        EXPECT_EQ(logs.Count("holds itself as a child"), 1) << name;
    }
    // Naming its own template in a field is a reference, not a child, so it leads back to the very
    // object that Get returns.
    EXPECT_EQ(engine::Templates::Get("Ping")->GetComponent<Marker>()->spawn.Get(), engine::Templates::Get("Ping"));
}

TEST_F(SceneLoadTest, LoadingAnotherSceneDestroysTheOldOneButKeepsSurvivors) {
    ASSERT_TRUE(world.scenes().LoadScene("Arena"));
    engine::GameObject* player = engine::GameObject::FindWithTag("Player");
    // A Ref, unlike a raw pointer, can be tested after its object is destroyed, which is what the
    // check after the second load does.
    engine::Ref<engine::GameObject> box(engine::GameObject::Find("Box1"));
    engine::DontDestroyOnLoad(*player);
    ASSERT_TRUE(world.scenes().LoadScene("Other"));
    EXPECT_FALSE(box);
    // The same address is expected, so the survivor is the original object and not a rebuilt one;
    // Other has no Player of its own.
    EXPECT_EQ(engine::GameObject::FindWithTag("Player"), player);
    EXPECT_NE(engine::GameObject::Find("Thing"), nullptr);
}

TEST_F(SceneLoadTest, LoadRequestedInsideAFrameHappensAtItsEnd) {
    // Asks for another scene from its own Update, so the request arrives while the objects of the
    // current scene are being stepped. It answers with Marker's type instead of declaring one.
    struct Loader final : engine::Component {
        const engine::ComponentType& Type() const override { return Marker::StaticType(); }
        void Update() override { World().scenes().LoadScene("Other"); }
        static engine::World& World() { return engine::World::Current(); }
    };
    ASSERT_TRUE(world.scenes().LoadScene("Arena"));
    engine::GameObject::FindWithTag("Player")->AddComponent<Loader>();
    // A single step covers both the request made in Update and the switch, so Other is already
    // active when Step returns.
    world.Step(1.0f / 60);
    EXPECT_EQ(world.scenes().activeScene().name(), "Other");
}

TEST_F(SceneLoadTest, AsyncLoadReportsProgressAndWaitsForActivation) {
    auto op = world.scenes().LoadSceneAsync("Arena");
    // Cleared before the first step, so the load has no chance to activate the scene early.
    op->allowSceneActivation = false;
    float last = -1.0f;
    int rising = 0;
    // Twenty steps are more than the load needs to reach its waiting point. Progress may pause but
    // never fall, and since last starts at -1 the first reading already counts as a rise.
    for (int i = 0; i < 20; ++i) {
        world.Step(1.0f / 60);
        if (op->progress() > last) ++rising;
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    EXPECT_GE(rising, 3);  // progress moves over several frames
    // With activation held back, progress stops at 0.9 and the operation is not done. Until then
    // the scene's objects cannot be found by tag.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine::GameObject::FindWithTag("Player"), nullptr);

    op->allowSceneActivation = true;
    world.Step(1.0f / 60);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_NE(engine::GameObject::FindWithTag("Player"), nullptr);
}

TEST_F(SceneLoadTest, BadContentIsWarnedAboutAndSkipped) {
    engine::log::Capture logs;
    // The count is shared by the whole process, so only the difference across this load says
    // anything about Broken.json.
    const int before = engine::Content::WarningCount();
    ASSERT_TRUE(world.scenes().LoadScene("Broken"));
    EXPECT_NE(engine::GameObject::Find("A"), nullptr);
    EXPECT_TRUE(logs.Contains("scenes/Broken.json"));
    EXPECT_EQ(engine::Content::WarningCount() - before, 2);
}

TEST_F(SceneLoadTest, MissingOrUnsafeSceneNamesFailCleanly) {
    EXPECT_FALSE(world.scenes().LoadScene("Nowhere"));
    EXPECT_FALSE(world.scenes().LoadScene("../etc/passwd"));
    Write("scenes/Bad.json", "{ not json");
    EXPECT_FALSE(world.scenes().LoadScene("Bad"));
}

}  // namespace

namespace {

TEST_F(SceneLoadTest, AHostilelyDeepFileIsRefusedWithAClearMessage) {
    // A million nested arrays: refused before anything is built or printed.
    Write("scenes/Deep.json", R"({"name":"Deep","objects":[{"name":"A","colour":)" + std::string(1000000, '[') +
                                  std::string(1000000, ']') + "}]}");
    engine::log::Capture capture;
    EXPECT_FALSE(world.scenes().LoadScene("Deep"));
    EXPECT_TRUE(capture.Contains("nested deeper than 100 levels; refused"));
}

TEST_F(SceneLoadTest, ATreeAsDeepAsTheLimitAllowsLoadsWithItsWarningsNamingTheWholePath) {
    // Each level of objects is two levels of JSON (the object and its children list).
    constexpr int kLevels = 40;
    std::string tree;
    // The scene object and its objects list are two levels, the 40 nested objects with their
    // children lists add 80, and Leaf is one more: 83 in all, under the limit of 100. Raising
    // kLevels to 49 would pass it.
    for (int i = 0; i < kLevels; ++i) tree += R"({"name":"N)" + std::to_string(i) + R"(","children":[)";
    tree += R"({"name":"Leaf","colour":1})";
    for (int i = 0; i < kLevels; ++i) tree += "]}";
    Write("scenes/Tall.json", R"({"name":"Tall","objects":[)" + tree + "]}");
    engine::log::Capture capture;
    ASSERT_TRUE(world.scenes().LoadScene("Tall"));
    EXPECT_NE(engine::GameObject::Find("Leaf"), nullptr);
    EXPECT_TRUE(capture.Contains("N0/N1/N2/"));
    // The warning for the unknown key has to give the full chain of object names down to Leaf,
    // with the key after a dot.
    EXPECT_TRUE(capture.Contains("N39/Leaf.colour"));
}

}  // namespace
