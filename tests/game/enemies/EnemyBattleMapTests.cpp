// Soldiers on the real battle maps: each hides at a cover point out of the player's sight,
// stands on the navigation mesh, starts guarding two seconds later and walks its rounds.

#include "EnemyFixture.h"

#include "engine/content/JsonSceneLoader.h"
#include "engine/navigation/NavMeshAgent.h"

namespace {

using enemytest::EnemyTest;
using enemytest::Flat;
using engine::GameObject;
using engine::Vec3;
using game::Enemy;

class EnemyOnBattleMap : public EnemyTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        world.scenes().SetLoader(&loader);
        ASSERT_TRUE(world.scenes().LoadScene(GetParam()));
        // The level's controller and sound player come with the battle scene's own objects.
        if (!game::GameUI::Instance()) ui = &GameObject::Create("GameUI").AddComponent<game::GameUI>();
        else ui = game::GameUI::Instance();
        if (!game::SoundManager::Instance()) GameObject::Create("SoundManager").AddComponent<game::SoundManager>();
        player = GameObject::FindWithTag("Player");
        ASSERT_NE(player, nullptr);
    }
    engine::JsonSceneLoader loader;
};

TEST_P(EnemyOnBattleMap, SoldiersHideAtCoverPointsOutOfSightAndGuard) {
    world.StepFrames(1);  // the map's mesh is baked at the first step
    const GameObject* cover = GameObject::FindWithTag("CoverNode");
    ASSERT_NE(cover, nullptr);
    const engine::Transform* camera = nullptr;
    if (auto* fp = player->GetComponentInChildren<framework::FPCamera>()) camera = &fp->transform();
    ASSERT_NE(camera, nullptr);

    std::vector<Enemy*> soldiers;
    for (int n = 0; n < 5; ++n) soldiers.push_back(&Soldier());
    for (Enemy* e : soldiers) {
        // Put next to a cover point (never the container), with a wall between the point and
        // the player's eyes.
        float nearest = 1e9f;
        const engine::Transform* point = nullptr;
        for (const engine::Transform* t : cover->transform().children()) {
            const float d = Flat(t->position(), e->myTargetPos);
            if (d < nearest) {
                nearest = d;
                point = t;
            }
        }
        ASSERT_NE(point, nullptr);
        EXPECT_LE(nearest, 2.2f);
        EXPECT_TRUE(engine::Physics::Linecast(point->position() + Vec3(0, 2, 0), camera->position(), e->mapLayerMask));
    }
    Run(2.2f);
    for (Enemy* e : soldiers) {
        EXPECT_TRUE(e->agent()->isOnNavMesh());
        EXPECT_TRUE(e->IsSequenceRunning("DoAIAction"));
        EXPECT_TRUE(e->isMoving || e->hasFindPlayer);
    }
    // Ten seconds later they are on their rounds (or fighting), all still on the mesh.
    const Vec3 start = soldiers[0]->transform().position();
    Run(10.0f);
    for (Enemy* e : soldiers) EXPECT_TRUE(e->agent()->isOnNavMesh());
    EXPECT_GT(Flat(soldiers[0]->transform().position(), start), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Maps, EnemyOnBattleMap, ::testing::Values("Dust2", "IceWorld", "Awp"));

}  // namespace
