// The navigation system of a world: the mesh baked from the map's static colliders when a
// scene loads, and the cache across loads and runs.

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "support/ContentDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using engine::Vec3;

engine::GameObject& Box(const char* name, const char* layer, const Vec3& at, const Vec3& size,
                        engine::Scene* scene = nullptr) {
    engine::GameObject& go = engine::GameObject::Create(name, scene);
    go.SetLayer(engine::Layers::NameToLayer(layer));
    go.transform().SetPosition(at);
    // Added through the type registry, as scene loading does.
    static_cast<engine::BoxCollider&>(go.AddComponent(engine::BoxCollider::StaticType())).SetSize(size);
    return go;
}

// Builds a floor with a wall across it, and the pieces that must not count as ground.
void BuildMap(engine::Scene* scene = nullptr) {
    Box("Floor", "MapMod", Vec3(0, -0.5f, 0), Vec3(20, 1, 20), scene);
    Box("Wall", "MapMod", Vec3(0, 1.5f, 0), Vec3(0.4f, 3, 12), scene);
    Box("Crate", "Default", Vec3(-5, 0.5f, 5), Vec3(2, 1, 2), scene);  // not map geometry
    Box("Zone", "MapMod", Vec3(5, 0.5f, 5), Vec3(2, 1, 2), scene).GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    const engine::ComponentType* rigidbody = engine::ComponentType::Find("Rigidbody");
    ASSERT_NE(rigidbody, nullptr);
    Box("Barrel", "MapMod", Vec3(5, 0.5f, -5), Vec3(2, 1, 2), scene).AddComponent(*rigidbody);
}

// A scene source that builds the same small map under any name.
class MapLoader final : public engine::SceneLoader {
public:
    std::shared_ptr<const void> Parse(const std::string&) override { return std::make_shared<int>(0); }
    float Build(const std::shared_ptr<const void>&, engine::Scene& scene, size_t& cursor, int) override {
        BuildMap(&scene);
        cursor = 1;
        return 1.0f;
    }
};

class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(engine::Layers::Load(testsupport::ContentDir() / "config/layers.json")); }
    void TearDown() override { engine::Layers::Reset(); }

    testsupport::TempDir dir;
};

TEST_F(NavigationTest, MeshComesFromStaticSolidCollidersOfTheMapLayerOnly) {
    engine::World world;
    BuildMap();
    engine::Navigation& nav = engine::Navigation::Get();
    ASSERT_TRUE(nav.BuildFromScenes());
    engine::NavMeshHit hit;
    // The crate (other layer), the trigger and the rigid body stand on open floor.
    for (const Vec3& p : {Vec3(-5, 0, 5), Vec3(5, 0, 5), Vec3(5, 0, -5)}) {
        ASSERT_TRUE(nav.SamplePosition(p, hit, 0.1f)) << p.x << "," << p.z;
        EXPECT_NEAR(hit.position.y, 0.0f, 0.05f);
    }
    EXPECT_FALSE(nav.SamplePosition(Vec3(0, 0, 0), hit, 0.5f));  // under the wall
    // Without any map collider there is no mesh.
    engine::Destroy(engine::GameObject::Find("Floor"));
    engine::Destroy(engine::GameObject::Find("Wall"));
    world.Step(1.0f / 60);
    EXPECT_FALSE(nav.BuildFromScenes());
    EXPECT_FALSE(nav.hasNavMesh());
}

TEST_F(NavigationTest, SceneLoadBakesOnceThenKeepsTheMeshAndANewRunLoadsItFromTheCache) {
    MapLoader loader;
    engine::NavigationOptions options;
    options.cacheFolder = dir.Path() / "navcache";
    {
        engine::World world;
        world.scenes().SetLoader(&loader);
        engine::Navigation& nav = engine::Navigation::Get();
        nav.Configure(options);
        ASSERT_TRUE(world.scenes().LoadScene("Dust2"));
        ASSERT_TRUE(nav.hasNavMesh());
        EXPECT_EQ(nav.cache().bakeCount(), 1);
        ASSERT_TRUE(world.scenes().LoadScene("Dust2"));  // the next level on the same map
        EXPECT_TRUE(nav.hasNavMesh());
        EXPECT_EQ(nav.cache().bakeCount(), 1);
        EXPECT_EQ(nav.cache().loadCount(), 0);
    }
    engine::World world;  // a new run
    world.scenes().SetLoader(&loader);
    engine::Navigation& nav = engine::Navigation::Get();
    nav.Configure(options);
    ASSERT_TRUE(world.scenes().LoadScene("Dust2"));
    EXPECT_EQ(nav.cache().bakeCount(), 0);
    EXPECT_EQ(nav.cache().loadCount(), 1);

    // Agents of the loaded scene walk on it.
    engine::GameObject& soldier = engine::GameObject::Create("Soldier");
    soldier.transform().SetPosition(Vec3(-5, 0, -8));
    auto& agent = soldier.AddComponent<engine::NavMeshAgent>();
    ASSERT_TRUE(agent.SetDestination(Vec3(5, 0, -8)));
    world.StepFrames(60 * 5);
    EXPECT_LT(agent.remainingDistance(), 0.1f);
}

TEST_F(NavigationTest, SystemFirstNeededAfterItsSceneLoadedBuildsAtItsFirstStep) {
    engine::World world;
    BuildMap();  // the scene is up; nobody has asked for navigation yet
    engine::GameObject& zombie = engine::GameObject::Create("Zombie");
    zombie.transform().SetPosition(Vec3(-5, 0, 8));
    auto& agent = zombie.AddComponent<engine::NavMeshAgent>();  // creates the system
    EXPECT_FALSE(agent.isOnNavMesh());
    world.Step(1.0f / 60);
    EXPECT_TRUE(engine::Navigation::Get().hasNavMesh());
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(agent.SetDestination(Vec3(5, 0, 8)));
}

}  // namespace
