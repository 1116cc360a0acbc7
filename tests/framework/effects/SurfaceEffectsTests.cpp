// The surface table and the surface-effect manager: which effect, sound and decal an impact
// gets, how a collider's surface is found, and the decal limit.

#include "engine/content/Content.h"
#include "engine/content/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "framework/effects/SurfaceEffects.h"
#include "framework/effects/SurfaceTable.h"
#include "framework/effects/SurfaceType.h"
#include "support/ContentDir.h"
#include "support/TempDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace framework;
using engine::Vec3;

// Covers the way from an impact to its effect, sound and decal. The table tests read the game's
// real configuration and a deliberately broken one. The manager tests use a tiny table and
// templates in a temporary folder, spawn impacts on box colliders and follow the decals as they
// are created, moved, kept as spares or removed with what they sit on. Layers and the content root
// are static state, so they are loaded before use and reset afterwards.
TEST(SurfaceTableTest, TheGamesTableGivesEveryBulletHitOnEverySurfaceASound) {
    ASSERT_TRUE(engine::Layers::Load(testsupport::ContentDir() / "config/layers.json"));
    // The count is a running total that other tests may have raised, so only its change is
    // compared.
    const int before = engine::Content::WarningCount();
    const SurfaceTable t = SurfaceTable::Load(testsupport::ContentDir() / "config/surfaces.json");
    EXPECT_EQ(engine::Content::WarningCount(), before);
    EXPECT_EQ(t.warnings(), 0);
    // Goes through every pairing by number, so a surface added to the enumeration without table
    // entries fails here, and the trace names the pair.
    for (ImpactEvent e : {ImpactEvent::Bullet, ImpactEvent::EnemyBullet}) {
        for (int s = 0; s < kSurfaceCount; ++s) {
            SCOPED_TRACE(std::string(ImpactEventName(e)) + " on " + std::string(SurfaceName(Surface(s))));
            EXPECT_FALSE(t.Find(e, Surface(s)).sound.empty());
            EXPECT_FALSE(t.Footsteps(Surface(s)).empty());
        }
    }
    EXPECT_EQ(t.Find(ImpactEvent::Bullet, Surface::Sand).sound, "impact_sand");
    EXPECT_TRUE(t.Find(ImpactEvent::Bullet, Surface::Flesh).decal.empty());  // no holes in people
    EXPECT_EQ(t.Find(ImpactEvent::Rocket, Surface::Ice).decal, "Decal_Scorch");  // from "Default"
    EXPECT_EQ(t.SurfaceOfLayer(engine::Layers::NameToLayer("Enemy")), Surface::Flesh);
    EXPECT_EQ(t.SurfaceOfLayer(engine::Layers::NameToLayer("MapMod")), Surface::Stone);

    // That every effect and decal it names loads cleanly is the game's own test: its effects carry
    // game components.
    engine::Layers::Reset();
}

TEST(SurfaceTableTest, BadEntriesAreWarnedAboutByKeyAndLeftEmpty) {
    // Ten faults, one warning each: the unknown default surface, the negative limit, the unknown
    // layer, the number used as a surface, "Laser", the numeric effect, "colour", "Glass", the
    // number among the footsteps, and "extra".
    const auto j = nlohmann::json::parse(R"({
        "defaultSurface": "Lava",
        "maxDecals": -3,
        "layerSurfaces": { "Nowhere": "Sand", "Default": 7 },
        "impacts": { "Laser": {}, "Bullet": { "Sand": { "effect": 5, "sound": "impact_sand", "colour": "red" },
                                              "Glass": {} } },
        "footsteps": { "Sand": ["footstep_1", 3] },
        "extra": true })");
    // Must be in place before the table is read, since the warnings are written during that call.
    engine::log::Capture log;
    const SurfaceTable t = SurfaceTable::FromJson(j, "surfaces.json");
    EXPECT_EQ(t.warnings(), 10);
    EXPECT_TRUE(log.Contains("surfaces.json: impacts.Bullet.Sand.effect"));
    EXPECT_TRUE(log.Contains("surfaces.json: layerSurfaces.Nowhere"));
    EXPECT_EQ(t.defaultSurface, Surface::Stone);
    EXPECT_EQ(t.maxDecals, SurfaceTable::kDefaultMaxDecals);
    // A bad field costs only itself: the sound beside the rejected effect is still read, and
    // below, the valid footstep beside the rejected number is kept.
    EXPECT_EQ(t.Find(ImpactEvent::Bullet, Surface::Sand).sound, "impact_sand");
    EXPECT_TRUE(t.Find(ImpactEvent::Bullet, Surface::Sand).effect.empty());
    EXPECT_EQ(t.Footsteps(Surface::Sand).size(), 1u);
    EXPECT_TRUE(t.Find(ImpactEvent::Count, Surface::Sand).sound.empty());  // outside the lists

    // A missing file counts as a single warning and still gives a table to work with.
    EXPECT_EQ(SurfaceTable::Load("no/such/surfaces.json").warnings(), 1);
}

// Gives each test a world and a private content folder with three templates and a table limited to
// three decals, small enough to reach in a few impacts. Effects and sounds pass through hooks that
// record their names, so the tests can see what was asked for.
class SurfaceEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::Layers::Load(testsupport::ContentDir() / "config/layers.json"));
        engine::Content::SetRoot(dir.Path());
        // Opening a file for writing does not create its folders, so these come before the first
        // write.
        std::filesystem::create_directories(dir.Path() / "templates");
        std::filesystem::create_directories(dir.Path() / "config");
        Write("templates/Spark.json", R"({"name":"Spark"})");
        Write("templates/Hole.json", R"({"name":"Hole","children":[{"name":"Mark"}]})");
        Write("templates/Scorch.json", R"({"name":"Scorch"})");
        Write("config/surfaces.json", R"({
            "defaultSurface": "Stone", "maxDecals": 3,
            "layerSurfaces": { "Enemy": "Flesh" },
            "impacts": { "Bullet": { "Default": { "effect": "Spark", "sound": "", "decal": "Hole" },
                                     "Metal": { "effect": "Spark", "decal": "" },
                                     "Flesh": { "effect": "" } },
                         "Rocket": { "Default": { "decal": "Scorch" } } } })");
        // Only effects come this way. Decals are made by the manager itself and do not appear in
        // the recorded names, which is why the first bullet impact records "Spark" but not "Hole".
        SurfaceEffects::SetCreationHook([this](engine::GameObject* prefab, const Vec3& p, const engine::Quat& r) {
            created.push_back(prefab->name());
            return engine::Instantiate(*prefab, p, r);
        });
        SurfaceEffects::SetSoundPlayer([this](const std::string& clip, const Vec3&) { sounds.push_back(clip); });
    }
    void TearDown() override {
        // Both hooks capture this fixture, so they have to go before it is destroyed.
        SurfaceEffects::SetCreationHook({});
        SurfaceEffects::SetSoundPlayer({});
        engine::Content::SetRoot("content");
        engine::Layers::Reset();
    }
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir.Path() / rel) << text; }
    // Makes an object with a box collider at the root of the scene, on layer 0 unless told
    // otherwise, with no surface mark of its own.
    engine::BoxCollider& Wall(const char* name, int layer = 0) {
        auto& go = engine::GameObject::Create(name);
        go.SetLayer(layer);
        return go.AddComponent<engine::BoxCollider>();
    }

    testsupport::TempDir dir;
    engine::World world;
    std::vector<std::string> created, sounds;
};

TEST_F(SurfaceEffectsTest, TheSurfaceComesFromTheNearestMarkThenTheLayer) {
    SurfaceEffects& fx = SurfaceEffects::Get();
    // The crate has no mark and takes Sand from its parent. The container has the same parent, but
    // its own Metal mark is nearer. The enemy has no mark anywhere above it, so its layer decides,
    // and without a collider the table's default is left.
    auto& map = engine::GameObject::Create("Map");
    map.AddComponent<SurfaceType>().surface = Surface::Sand;
    auto& crate = Wall("Crate");
    crate.transform().SetParent(&map.transform());
    auto& container = Wall("Container");
    container.transform().SetParent(&map.transform());
    container.gameObject().AddComponent<SurfaceType>().surface = Surface::Metal;
    auto& enemy = Wall("Enemy", 9);

    EXPECT_EQ(fx.SurfaceOf(&crate), Surface::Sand);
    EXPECT_EQ(fx.SurfaceOf(&container), Surface::Metal);
    EXPECT_EQ(fx.SurfaceOf(&enemy), Surface::Flesh);  // the "Enemy" layer's default
    EXPECT_EQ(fx.SurfaceOf(nullptr), Surface::Stone);
}

TEST_F(SurfaceEffectsTest, AnImpactCreatesItsEffectThroughTheHookAndDecalsOnLayer29ParentedToTheHit) {
    auto& wall = Wall("Wall");
    wall.transform().SetPosition(Vec3(0, 0, 5));
    // The normal points towards negative z, so the decal is lifted by 0.01 from the hit at 4.5 to
    // 4.49, which keeps it from coinciding with the wall's face.
    SurfaceEffects::SpawnImpact(Vec3(0, 1, 4.5f), Vec3(0, 0, -1), &wall, ImpactEvent::Bullet);
    EXPECT_EQ(created, std::vector<std::string>{"Spark"});
    engine::GameObject* spark = engine::GameObject::Find("Spark(Clone)");
    ASSERT_NE(spark, nullptr);
    EXPECT_NEAR(glm::dot(spark->transform().forward(), Vec3(0, 0, -1)), 1.0f, 1e-4f);  // faces out

    ASSERT_EQ(SurfaceEffects::Get().decalCount(), 1);
    ASSERT_EQ(wall.transform().childCount(), 1u);
    engine::GameObject& hole = wall.transform().GetChild(0)->gameObject();
    EXPECT_EQ(hole.name(), "Hole(Clone)");
    EXPECT_EQ(hole.layer(), 29);
    // The layer has to reach the children too, because a template may carry its visible part in
    // one.
    EXPECT_EQ(hole.transform().GetChild(0)->gameObject().layer(), 29);
    EXPECT_NEAR(hole.transform().position().z, 4.49f, 1e-4f);  // just off the surface

    // No decal when not allowed, on metal (none in the table) or without a collider.
    SurfaceEffects::SpawnImpact(Vec3(0), Vec3(0, 1, 0), &wall, ImpactEvent::Bullet, false);
    // The surface passed here takes precedence over what the wall itself would give.
    SurfaceEffects::SpawnImpact(Vec3(0), Vec3(0, 1, 0), &wall, ImpactEvent::Bullet, true, Surface::Metal);
    SurfaceEffects::SpawnImpact(Vec3(0), Vec3(0, 1, 0), nullptr, ImpactEvent::Bullet);
    EXPECT_EQ(SurfaceEffects::Get().decalCount(), 1);
    // The effect is independent of the decal: all four impacts created one, though only the first
    // left a mark.
    EXPECT_EQ(created.size(), 4u);
}

TEST_F(SurfaceEffectsTest, DecalsAreLimitedAndTheOldestIsReused) {
    auto& a = Wall("A");
    auto& b = Wall("B");
    std::vector<engine::GameObject*> holes;
    for (int i = 0; i < 3; ++i) {
        SurfaceEffects::SpawnImpact(Vec3(float(i), 0, 0), Vec3(0, 1, 0), &a, ImpactEvent::Bullet);
        // A new decal becomes the wall's last child, so index i is the one just made and the list
        // runs from oldest to newest.
        holes.push_back(&a.transform().GetChild(static_cast<size_t>(i))->gameObject());
    }
    EXPECT_EQ(SurfaceEffects::Get().decalCount(), 3);
    // With three already placed, the fourth impact takes the very object of the first, moves it to
    // x 9 and hangs it on the other wall.
    SurfaceEffects::SpawnImpact(Vec3(9, 0, 0), Vec3(0, 1, 0), &b, ImpactEvent::Bullet);
    EXPECT_EQ(SurfaceEffects::Get().decalCount(), 3);
    ASSERT_EQ(b.transform().childCount(), 1u);
    EXPECT_EQ(&b.transform().GetChild(0)->gameObject(), holes[0]);  // the oldest moved
    EXPECT_EQ(a.transform().childCount(), 2u);
    EXPECT_NEAR(holes[0]->transform().position().x, 9.0f, 1e-4f);

    // A decal of another kind replaces the oldest with a fresh copy.
    SurfaceEffects::SpawnImpact(Vec3(0), Vec3(0, 1, 0), &b, ImpactEvent::Rocket);
    world.StepFrames(1);
    EXPECT_EQ(SurfaceEffects::Get().decalCount(), 3);
    EXPECT_EQ(a.transform().childCount(), 1u);
    EXPECT_NE(engine::GameObject::Find("Scorch(Clone)"), nullptr);

    // Decals go with the object they sit on.
    engine::Destroy(&b.gameObject());
    world.StepFrames(1);
    EXPECT_EQ(SurfaceEffects::Get().decalCount(), 1);
}

/// The objects of the active scenes named `name`.
int CountNamed(const char* name) {
    int n = 0;
    std::vector<engine::Scene*> scenes;
    engine::World::Current().scenes().GetLoadedScenes(scenes);
    for (engine::Scene* scene : scenes) {
        // Inactive spares and decals parented to a wall are counted as well, so the number tells
        // how many copies exist and not how many are visible.
        for (const auto& go : scene->objects()) n += go->name() == name ? 1 : 0;
    }
    return n;
}

TEST_F(SurfaceEffectsTest, PreloadMakesAFullSetOfDecalsOfEachKindAndHitsOnlyUseThem) {
    SurfaceEffects& fx = SurfaceEffects::Get();
    // The limit is three and the table names two kinds of decal, so six are made ahead and none is
    // in use yet.
    fx.Preload();
    EXPECT_EQ(fx.spareDecalCount(), 6);  // three of each kind the table names
    EXPECT_EQ(fx.decalCount(), 0);
    EXPECT_EQ(CountNamed("Hole(Clone)"), 3);
    auto& wall = Wall("Wall");
    // Five bullets exceed the limit by two, so the holes are reused in turn. The rocket then sends
    // one hole back to the spares, which leaves two holes and one scorch mark placed, and one hole
    // and two scorch marks spare.
    for (int i = 0; i < 5; ++i)
        SurfaceEffects::SpawnImpact(Vec3(float(i), 0, 0), Vec3(0, 1, 0), &wall, ImpactEvent::Bullet);
    SurfaceEffects::SpawnImpact(Vec3(0), Vec3(0, 1, 0), &wall, ImpactEvent::Rocket);
    world.StepFrames(1);
    EXPECT_EQ(fx.decalCount(), 3);
    EXPECT_EQ(fx.spareDecalCount(), 3);
    EXPECT_EQ(CountNamed("Hole(Clone)"), 3) << "no copy made after the preload";
    EXPECT_EQ(CountNamed("Scorch(Clone)"), 3);
    EXPECT_EQ(wall.transform().childCount(), 3u);
    // A second preload only tops up.
    fx.Preload();
    EXPECT_EQ(CountNamed("Hole(Clone)"), 3);
}

TEST_F(SurfaceEffectsTest, ADecalOnStaticGeometrySitsInItsSceneAndIsPutAwayWhenTheGeometryGoes) {
    SurfaceEffects& fx = SurfaceEffects::Get();
    fx.Preload();
    auto& wall = Wall("Wall");
    // A static object gets no decal as a child. The decal is placed in the object's scene by world
    // position, so the manager has to notice by other means when the wall disappears.
    wall.gameObject().SetStatic(true);
    SurfaceEffects::SpawnImpact(Vec3(0, 1, 4.5f), Vec3(0, 0, -1), &wall, ImpactEvent::Bullet);
    ASSERT_EQ(fx.decalCount(), 1);
    EXPECT_EQ(wall.transform().childCount(), 0u);
    engine::GameObject* hole = nullptr;
    for (const auto& go : wall.gameObject().scene()->objects()) {
        // The spare holes have the same name, and being active is what tells the placed one from
        // them.
        if (go->name() == "Hole(Clone)" && go->activeSelf()) hole = go.get();
    }
    ASSERT_NE(hole, nullptr) << "placed in the wall's scene";
    EXPECT_EQ(hole->layer(), 29);
    EXPECT_NEAR(hole->transform().position().z, 4.49f, 1e-4f);
    // The decal is not destroyed with the wall but switched off and returned to the spares, which
    // makes six again. The pointer held here therefore stays valid for the last check.
    engine::Destroy(&wall.gameObject());
    world.StepFrames(1);
    EXPECT_EQ(fx.decalCount(), 0);
    EXPECT_EQ(fx.spareDecalCount(), 6);
    EXPECT_FALSE(hole->activeSelf());
}

TEST_F(SurfaceEffectsTest, AMissingTemplateIsWarnedAboutOnce) {
    // Overwrites the fixture's table, and the explicit load that follows makes the manager use the
    // new text.
    Write("config/surfaces.json", R"({"impacts": {"Bullet": {"Default": {"effect": "Nope"}}}})");
    SurfaceEffects::Get().LoadTable(dir.Path() / "config/surfaces.json");
    engine::log::Capture log;
    // The failed lookup has to be remembered, or each of the three impacts would log it again. The
    // hook must not be called either, since it reads the template's name without checking for
    // null.
    for (int i = 0; i < 3; ++i) SurfaceEffects::SpawnImpact(Vec3(0), Vec3(0, 1, 0), nullptr, ImpactEvent::Bullet);
    EXPECT_EQ(log.Count("Nope"), 1);
    EXPECT_TRUE(created.empty());
}

}  // namespace
