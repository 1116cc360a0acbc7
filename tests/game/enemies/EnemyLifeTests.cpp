// A soldier's life with the level controller and the pool: it joins the level's list while
// active, goes back to the pool on the recycle event, and a reused soldier starts a clean life
// that nothing of its last one reaches.

#include "EnemyFixture.h"

#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MinimapIcon.h"

#include <algorithm>

namespace {

using enemytest::EnemyTest;
using engine::GameObject;
using engine::Vec3;
using game::Enemy;

class EnemyLife : public EnemyTest {
protected:
    void Arena() {
        Floor(60);
        MapBox("Wall", Vec3(0, 2, -10), Vec3(30, 4, 1));
        CoverPoints({Vec3(-6, 0, 0), Vec3(0, 0, 4), Vec3(6, 0, 0)});
        Player(Vec3(0, 0, -20));
        Bake();
    }
    size_t Listed(const Enemy* e) const {
        return static_cast<size_t>(std::count_if(ui->Enemies.begin(), ui->Enemies.end(),
                                                 [e](const auto& entry) { return &*entry == e; }));
    }
};

TEST_F(EnemyLife, ActiveSoldiersAreListedByTheLevelAndRecycledOnItsEvent) {
    Arena();
    game::QX_PoolManager& pool = Pool();
    Enemy& a = Soldier();
    Enemy& b = Soldier();
    EXPECT_EQ(ui->Enemies.size(), 2u);
    EXPECT_EQ(Listed(&a), 1u);
    EXPECT_EQ(ui->OnRecycleObjEvent.ListenerCount(), 2u);
    Run(3.0f);
    ui->OnRecycleObjEvent.Raise();
    EXPECT_TRUE(ui->Enemies.empty());
    EXPECT_EQ(ui->OnRecycleObjEvent.ListenerCount(), 0u);
    EXPECT_FALSE(a.gameObject().activeSelf());
    EXPECT_FALSE(b.gameObject().activeSelf());
    EXPECT_EQ(pool.AvailableCount("Enemy"), 2u);
    EXPECT_FALSE(a.agent()->enabled());
}

TEST_F(EnemyLife, AReusedSoldierStartsCleanAndOldHandlesDoNotReachIt) {
    Arena();
    game::QX_PoolManager& pool = Pool();
    Enemy& first = Soldier();
    GameObject* object = &first.gameObject();
    const engine::Ref<Enemy> oldEnemy(&first);
    const engine::Ref<GameObject> oldObject(object);
    Run(2.5f);
    first.HeadShot(1000.0f);  // dies: the ragdoll falls, the gun is to drop, layers change
    Run(0.5f);
    ui->OnRecycleObjEvent.Raise();
    ASSERT_EQ(pool.AvailableCount("Enemy"), 1u);

    Enemy& second = Soldier();
    ASSERT_EQ(&second.gameObject(), object);  // the same object, from the pool
    EXPECT_EQ(oldEnemy.Get(), nullptr);
    EXPECT_EQ(oldObject.Get(), nullptr);
    EXPECT_EQ(Listed(&second), 1u);
    EXPECT_EQ(ui->OnRecycleObjEvent.ListenerCount(), 1u);

    // A clean life: full health, alive, on the enemy layer, kinematic bones in their places,
    // the gun back in the hand, the death marker hidden and the icon on the map.
    EXPECT_EQ(second.currentHealth, 100);
    EXPECT_FALSE(second.isDie);
    EXPECT_EQ(second.gameObject().layer(), kEnemy);
    std::vector<engine::Collider*> colliders;
    second.gameObject().GetComponentsInChildren(colliders);
    for (const engine::Collider* c : colliders) EXPECT_EQ(c->gameObject().layer(), kEnemy) << c->gameObject().name();
    for (const auto& body : second.ragdollRigidbodys) EXPECT_TRUE(body->isKinematic()) << body->gameObject().name();
    EXPECT_NEAR(second.enemyBodyRig->transform().localPosition().y, 0.95f, 1e-4f);
    EXPECT_EQ(second.GunObj->transform().parent(), second.GunPos.Get());
    EXPECT_FALSE(second.dieOver->gameObject().activeSelf());
    EXPECT_TRUE(second.GetComponent<engine::MinimapIcon>()->isShown());

    // The last life's gun drop (due a second after that death) does not take the new gun.
    Run(1.0f);
    EXPECT_EQ(second.GunObj->transform().parent(), second.GunPos.Get());
    EXPECT_TRUE(second.gunRigidbody->isKinematic());
    // It starts its actions two seconds after this spawn, and one recycle event returns it once.
    Run(1.2f);
    EXPECT_TRUE(second.IsSequenceRunning("DoAIAction"));
    ui->OnRecycleObjEvent.Raise();
    EXPECT_EQ(pool.AvailableCount("Enemy"), 1u);
}

TEST_F(EnemyLife, ASoldierRecycledBeforeItStartsDoesNotStartInItsNextLife) {
    Arena();
    Pool();
    Enemy& e = Soldier();
    Run(1.0f);
    ui->OnRecycleObjEvent.Raise();
    Enemy& again = Soldier();
    Run(1.5f);  // 2.5 s after the first spawn, 1.5 s after this one
    EXPECT_FALSE(again.IsSequenceRunning("DoAIAction"));
    Run(0.6f);
    EXPECT_TRUE(again.IsSequenceRunning("DoAIAction"));
    (void)e;
}

TEST_F(EnemyLife, ADeadSoldierStaysUntilTheLevelIsLeft) {
    Arena();
    Enemy& e = Soldier();
    Run(2.5f);
    e.HeadShot(1000.0f);
    Run(10.0f);
    EXPECT_TRUE(e.gameObject().activeSelf());
    EXPECT_EQ(Listed(&e), 1u);  // still in the level's list until it is recycled
}

/// Makes empty scenes of any name.
class EmptyScenes final : public engine::SceneLoader {
public:
    std::shared_ptr<const void> Parse(const std::string&) override { return std::make_shared<int>(0); }
    float Build(const std::shared_ptr<const void>&, engine::Scene&, size_t&, int) override { return 1.0f; }
};

TEST_F(EnemyLife, InTheHomeSceneTheSoldierDoesNothing) {
    EmptyScenes scenes;
    world.scenes().SetLoader(&scenes);
    ASSERT_TRUE(world.scenes().LoadScene("Home"));
    auto& home = GameObject::Create("GameUI").AddComponent<game::GameUI>();
    GameObject* prefab = engine::Templates::Get("Enemy");
    ASSERT_NE(prefab, nullptr);
    GameObject* go = engine::Instantiate(*prefab);
    ASSERT_NE(go, nullptr);
    ASSERT_EQ(go->scene()->name(), "Home");
    Enemy* e = go->GetComponent<Enemy>();
    Run(3.0f);
    EXPECT_FALSE(e->IsSequenceRunning("DoAIAction"));
    EXPECT_FALSE(e->agent()->enabled());
    EXPECT_TRUE(home.Enemies.empty());
    world.scenes().SetLoader(nullptr);
}

}  // namespace
