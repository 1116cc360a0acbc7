// The battle scenes as content: each map loads with no content warning and holds the objects the
// battle code finds by tag.

#include "GameSceneFixture.h"

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

#include <vector>

namespace {

using engine::GameObject;
using contenttest::GameSceneTest;

class BattleSceneTest : public GameSceneTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BattleSceneTest, LoadsWithoutWarningsAndHoldsWhatTheBattleLooksUp) {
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
        if (go.layer() != mapLayer) continue;
        ++pieces;
        EXPECT_TRUE(go.isStatic()) << go.name();
    }
    EXPECT_GT(pieces, 30);
    engine::Physics::SyncTransforms();
    engine::RaycastHit floor;
    ASSERT_TRUE(engine::Physics::Raycast(player->transform().position() + engine::Vec3(0, 1, 0), engine::vec3::down,
                                         floor, 2.0f, engine::LayerMask{1u << mapLayer}));
    EXPECT_NEAR(floor.point.y, player->transform().position().y, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Maps, BattleSceneTest, ::testing::Values("Dust2", "IceWorld", "Awp"));

}  // namespace
