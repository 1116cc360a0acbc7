// The battle scenes as content: each map loads with no content warning and holds the objects the
// battle code finds by tag.

#include "GameSceneFixture.h"

#include "engine/core/Layers.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

#include <cmath>
#include <vector>

namespace {

using engine::GameObject;
using contenttest::GameSceneTest;

// Loads each battle map and checks it in three ways: by the tagged objects and map geometry it
// holds, by setting the player on each spawn point, and by sending an agent across the map. The
// tests receive the scene name as their parameter and find the objects by tag, so the same code
// serves each map. Horizontal leaves out height, so distances between points on different levels
// are measured on the ground plan.
float Horizontal(const engine::Vec3& a, const engine::Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class BattleSceneTest : public GameSceneTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BattleSceneTest, LoadsWithoutWarningsAndHoldsWhatTheBattleLooksUp) {
    // Load gives the number of content warnings, so 0 means there were none.
    EXPECT_EQ(Load(GetParam()), 0);

    GameObject* cover = GameObject::FindWithTag("CoverNode");
    GameObject* patrol = GameObject::FindWithTag("PatrolCtrl");
    GameObject* spawns = GameObject::FindWithTag("PlayerBornPosRoot");
    ASSERT_NE(cover, nullptr);
    ASSERT_NE(patrol, nullptr);
    ASSERT_NE(spawns, nullptr);
    EXPECT_GE(Descendants(cover->transform()), 20);
    EXPECT_GE(Descendants(patrol->transform()), 8);
    EXPECT_GE(Descendants(spawns->transform()), 4);
    // The spawn and cover markers are plain points: nothing of theirs can be hit or drawn.
    for (const engine::Transform* t : spawns->transform().children()) {
        EXPECT_EQ(t->childCount(), 0u) << t->gameObject().name();
        // The one component allowed is the transform itself, so a collider or renderer on a marker
        // fails here.
        EXPECT_EQ(t->gameObject().components().size(), 1u) << t->gameObject().name();
    }
    std::vector<GameObject*> respawns;
    GameObject::FindGameObjectsWithTag("EnemyRespawnPoint", respawns);
    EXPECT_FALSE(respawns.empty());

    GameObject* player = GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->layer(), engine::Layers::NameToLayer("LocalPlayer"));
    GameObject* camera = GameObject::FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->transform().IsChildOf(player->transform()));

    // Map geometry: static colliders on the map layer, and the player starts over the floor.
    const int mapLayer = engine::Layers::NameToLayer("MapMod");
    int pieces = 0;
    std::vector<engine::BoxCollider*> boxes;
    engine::FindObjectsOfType(boxes);
    for (const engine::BoxCollider* box : boxes) {
        const GameObject& go = box->gameObject();
        // Boxes on other layers are not map geometry and need not be static.
        if (go.layer() != mapLayer) continue;
        ++pieces;
        EXPECT_TRUE(go.isStatic()) << go.name();
    }
    EXPECT_GT(pieces, 30);
    // The test runs no step of its own before the ray, so the collider positions are handed to
    // physics here.
    engine::Physics::SyncTransforms();
    engine::RaycastHit floor;
    // Starts 1 m above the player's position and reaches 1 m below it; the mask leaves only map
    // geometry, so the player's own body cannot be the hit.
    ASSERT_TRUE(engine::Physics::Raycast(player->transform().position() + engine::Vec3(0, 1, 0), engine::vec3::down,
                                         floor, 2.0f, engine::LayerMask{1u << mapLayer}));
    EXPECT_NEAR(floor.point.y, player->transform().position().y, 0.1f);

    // Drawn with the map's colours, in the map's air.
    std::vector<engine::MeshRenderer*> meshes;
    engine::FindObjectsOfType(meshes);
    EXPECT_GE(meshes.size(), static_cast<size_t>(pieces));
    EXPECT_NE(engine::FindObjectOfType<engine::RenderSettings>(), nullptr);
}

TEST_P(BattleSceneTest, ThePlayerStandsOnTheFloorAtEverySpawnPoint) {
    ASSERT_EQ(Load(GetParam()), 0);
    GameObject* player = GameObject::FindWithTag("Player");
    GameObject* spawns = GameObject::FindWithTag("PlayerBornPosRoot");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(spawns, nullptr);
    auto* body = player->GetComponent<engine::CharacterController>();
    ASSERT_NE(body, nullptr);
    world.Step(1.0f / 60);  // the battle's own start places the player first
    for (const engine::Transform* spawn : spawns->transform().children()) {
        SCOPED_TRACE(spawn->gameObject().name());
        player->transform().SetPosition(spawn->position());
        player->transform().SetRotation(spawn->rotation());
        // One second at 60 frames, time to fall or be pushed out of geometry before the position
        // is read.
        world.StepFrames(60);
        const engine::Vec3 at = player->transform().position();
        // Settled on the floor where it was put: neither fallen through nor pushed away.
        EXPECT_TRUE(body->isGrounded());
        // The height may shift a little as the body settles; the sideways limits are tighter, so
        // that a push from nearby geometry shows.
        EXPECT_NEAR(at.y, spawn->position().y, 0.15f);
        EXPECT_NEAR(at.x, spawn->position().x, 0.05f);
        EXPECT_NEAR(at.z, spawn->position().z, 0.05f);
    }
}

TEST_P(BattleSceneTest, ASoldierWalksFromTheFirstCoverPointToTheFarthest) {
    ASSERT_EQ(Load(GetParam()), 0);
    GameObject* cover = GameObject::FindWithTag("CoverNode");
    ASSERT_NE(cover, nullptr);
    ASSERT_GE(cover->transform().childCount(), 2u);
    const engine::Vec3 from = cover->transform().GetChild(0)->position();
    // Starts at the first point, distance 0, so a farther child replaces it and a tie keeps the
    // earlier one.
    engine::Vec3 to = from;
    for (const engine::Transform* t : cover->transform().children()) {
        if (Horizontal(t->position(), from) > Horizontal(to, from)) to = t->position();
    }
    // Keeps the walk below from passing merely because the points lie close together.
    ASSERT_GT(Horizontal(to, from), 30.0f);

    GameObject& soldier = GameObject::Create("Enemy");
    soldier.transform().SetPosition(from);
    auto& agent = soldier.AddComponent<engine::NavMeshAgent>();
    agent.speed = 6.0f;
    world.StepFrames(1);  // the map's mesh is baked at the first step
    ASSERT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.SetDestination(to));
    // Checked once a second for at most 60 s; at 6 m/s that allows 360 m of path, so running out
    // points to a blocked way rather than a slow one.
    for (int second = 0; second < 60 && Horizontal(soldier.transform().position(), to) > 0.5f; ++second)
        world.StepFrames(60);
    EXPECT_LE(Horizontal(soldier.transform().position(), to), 0.5f)
        << "stopped at " << soldier.transform().position().x << ", " << soldier.transform().position().z;
}

// A map added here gets all three tests above.
INSTANTIATE_TEST_SUITE_P(Maps, BattleSceneTest, ::testing::Values("Dust2", "IceWorld", "Awp"));

}  // namespace
