// The scene's enemy pool with its preload list and respawn points, and the components that
// make soldiers look different: a body model per activation, a texture per activation, and a
// texture once per life.

#include "EnemyFixture.h"

#include "engine/render/MeshRenderer.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/EnemyRespawn.h"
#include "game/enemies/QX_RadomEnemy.h"
#include "game/enemies/QX_RadomMaterials.h"
#include "game/enemies/RandomEnemyTex.h"

#include <map>

namespace {

using enemytest::EnemyTest;
using engine::GameObject;
using engine::Vec3;

// Two of the tests below build their pool through Manager(). The others set up their own objects,
// because they need a manager without a preload list, bare objects that can be switched on and off
// by hand, or complete soldiers.
class EnemySpawning : public EnemyTest {
protected:
    // The component goes onto an inactive object so that its list is filled before activation lets
    // it run. Added to an active object, it could start with the list still empty. A null prefab
    // leaves the list empty.
    game::EnemyManager& Manager(GameObject* prefab, int amount) {
        GameObject& go = GameObject::Create("EnemyManager");
        go.SetActive(false);
        auto& manager = go.AddComponent<game::EnemyManager>();
        manager.EnemyCount = 0;
        // The entry is named after the prefab, which is why the tests can ask for
        // AvailableCount("Grunt").
        if (prefab) manager.m_PoolManager.push_back({engine::TemplateRef{prefab->name(), prefab}, amount});
        go.SetActive(true);
        world.StepFrames(1);  // the scene starts
        return manager;
    }
};

TEST_F(EnemySpawning, APreloadEntryMakesInactiveNamedInstancesUnderTheManager) {
    GameObject& grunt = GameObject::Create("Grunt", &world.scenes().templateScene());
    game::EnemyManager& manager = Manager(&grunt, 4);
    EXPECT_EQ(game::EnemyManager::Instance(), &manager);
    EXPECT_EQ(manager.AvailableCount("Grunt"), 4u);
    // Asserted, not expected: with no children the loop below would check nothing and still pass.
    ASSERT_EQ(manager.transform().childCount(), 4u);
    for (const engine::Transform* t : manager.transform().children()) {
        EXPECT_EQ(t->gameObject().name(), "Grunt");
        EXPECT_FALSE(t->gameObject().activeSelf());
    }
}

// The first four spawns empty the preloaded stock, and the fifth has to make a new instance
// instead of failing or taking back one in use.
TEST_F(EnemySpawning, FiveSpawnsFromFourMakeOneMore) {
    GameObject& grunt = GameObject::Create("Grunt", &world.scenes().templateScene());
    game::EnemyManager& manager = Manager(&grunt, 4);
    std::vector<GameObject*> out;
    for (int i = 0; i < 5; ++i) {
        // Positions differ by one metre per spawn, so an instance left where it was preloaded, or
        // placed with another's position, would be noticed.
        out.push_back(manager.SpawnObj(&grunt, Vec3(float(i), 0, 0), engine::QuatIdentity()));
        ASSERT_NE(out.back(), nullptr);
        EXPECT_TRUE(out.back()->activeSelf());
        EXPECT_EQ(out.back()->transform().position(), Vec3(float(i), 0, 0));
        EXPECT_EQ(out.back()->transform().parent(), &manager.transform());  // the parent stays
    }
    // Four preloaded plus one made. If spawning ignored the stock there would be nine children
    // here.
    EXPECT_EQ(manager.transform().childCount(), 5u);
    EXPECT_EQ(manager.AvailableCount("Grunt"), 0u);
    EXPECT_EQ(manager.SpawnObj(nullptr, Vec3(0), engine::QuatIdentity()), nullptr);
}

TEST_F(EnemySpawning, RespawnPointsAreCollectedAndDrawnButNothingIsSpawned) {
    for (int i = 0; i < 4; ++i) {
        GameObject& p = GameObject::Create("Respawn " + std::to_string(i));
        p.SetTag("EnemyRespawnPoint");
        p.transform().SetPosition(Vec3(float(i), 0, 0));
        p.AddComponent<game::EnemyRespawn>().respawnTr = &p.transform();
    }
    // The capture is opened before the manager exists, so that what it logs while starting is
    // counted.
    engine::log::Capture log;
    GameObject& go = GameObject::Create("EnemyManager");
    auto& manager = go.AddComponent<game::EnemyManager>();
    world.StepFrames(1);
    // All four points are collected, although the draws checked below never reach index 3.
    EXPECT_EQ(manager.EnemyRespawnPoints.size(), 4u);
    EXPECT_EQ(log.Count("idx:"), 3);
    EXPECT_EQ(log.Count("enemyRTr:"), 3);
    EXPECT_FALSE(log.Contains("idx:3"));  // the last point is never drawn
    // This manager has no preload entry, so a child here could only come from a draw that spawned
    // something.
    EXPECT_EQ(go.transform().childCount(), 0u);
    auto* marker = manager.EnemyRespawnPoints[0]->GetComponent<game::EnemyRespawn>();
    // Being collected and drawn does not mark a point as taken; that happens when OnCreateEnemy is
    // called.
    EXPECT_FALSE(marker->hasEnemy);
    marker->OnCreateEnemy();
    EXPECT_TRUE(marker->hasEnemy);
}

TEST_F(EnemySpawning, EachActivationShowsExactlyOneOfThreeModelsAboutEquallyOften) {
    GameObject& root = GameObject::Create("Enemy");
    root.SetActive(false);
    auto& looks = root.AddComponent<game::QX_RadomEnemy>();
    GameObject* models[3];
    const char* names[3] = {"guerilla", "arctic", "terror"};
    for (int i = 0; i < 3; ++i) {
        models[i] = &GameObject::Create(names[i]);
        models[i]->transform().SetParent(&root.transform(), false);
    }
    looks.guerilla = models[0];
    looks.arctic = models[1];
    looks.terror = models[2];
    int shown[3] = {};
    constexpr int kSpawns = 600;
    for (int n = 0; n < kSpawns; ++n) {
        // No frame is stepped before the models are read, so the choice has to be made during the
        // activation itself.
        root.SetActive(true);
        int on = 0;
        for (int i = 0; i < 3; ++i) {
            if (models[i]->activeInHierarchy()) {
                ++on;
                ++shown[i];
            }
        }
        ASSERT_EQ(on, 1);
        // Switching the root off makes the next SetActive(true) a real activation. On a root that
        // is still active it would change nothing, and no new model would be drawn.
        root.SetActive(false);
    }
    for (int i = 0; i < 3; ++i) {
        // An even draw gives 200 of 600 to each model, with a standard deviation of about 11.5.
        // The open band from 140 to 260 is therefore more than five deviations wide on either
        // side, yet still catches a model that is clearly favoured.
        EXPECT_GT(shown[i], kSpawns / 3 - 60) << names[i];
        EXPECT_LT(shown[i], kSpawns / 3 + 60) << names[i];
    }
}

TEST_F(EnemySpawning, ATextureIsDrawnOnEveryActivationOrOnceForTheLife) {
    GameObject& a = GameObject::Create("Body A");
    a.SetActive(false);
    auto& renderA = a.AddComponent<engine::MeshRenderer>();
    a.AddComponent<game::RandomEnemyTex>().enemyTextures = {"camouflage", "cloth", "snow", "sand"};
    GameObject& b = GameObject::Create("Body B");
    b.SetActive(false);
    auto& renderB = b.AddComponent<engine::MeshRenderer>();
    b.AddComponent<game::QX_RadomMaterials>().radomTextures = {"camouflage", "cloth", "snow", "sand"};
    std::map<std::string, int> everyTime;
    std::string once;
    for (int n = 0; n < 40; ++n) {
        a.SetActive(true);
        b.SetActive(true);
        // The frame lets a component that does its work on its first frame, and not on activation,
        // set its texture before it is read.
        world.StepFrames(1);
        ++everyTime[renderA.material.texture];
        // Body B's first texture is kept, and the later 39 activations must show the same one.
        if (n == 0) once = renderB.material.texture;
        EXPECT_EQ(renderB.material.texture, once);
        a.SetActive(false);
        b.SetActive(false);
    }
    // With even draws, the chance that 40 activations miss one of four textures is about 4 in
    // 100,000.
    EXPECT_EQ(everyTime.size(), 4u);
    EXPECT_NE(once, "plain");
}

TEST_F(EnemySpawning, SpawnedSoldiersWearDifferentLooks) {
    Floor();
    CoverPoints({Vec3(0, 0, 0)});
    Bake();
    std::map<std::string, int> looks;
    for (int n = 0; n < 12; ++n) {
        game::Enemy& e = Soldier();
        const auto* pick = e.GetComponent<game::QX_RadomEnemy>();
        int shown = 0;
        // The list holds the addresses of the three fields, hence the double dereference in the
        // loop.
        for (const auto* model : {&pick->guerilla, &pick->arctic, &pick->terror}) {
            if ((*model)->activeInHierarchy()) {
                ++shown;
                ++looks[(*model)->name()];
            }
        }
        EXPECT_EQ(shown, 1);
    }
    // The map is keyed by model name, so a size of three means that each look was worn at least
    // once among the twelve soldiers.
    EXPECT_EQ(looks.size(), 3u);
}

}  // namespace
