// The zombie from the real template on a small ground: where it appears, when it notices the
// player, how it chases, attacks, waits out the player's death and stops at the level's end,
// and how it dies.

#include "EnemyFixture.h"

#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"
#include "game/enemies/AiDamageHandler.h"
#include "game/enemies/PatrolNode.h"
#include "game/enemies/PatrolNodeCtrl.h"
#include "game/enemies/Zombie.h"

namespace {

using enemytest::EnemyTest;
using enemytest::Flat;
using engine::GameObject;
using engine::Vec3;
using game::Zombie;
using State = game::Zombie::ZombieState;

/// A floor with the player at the origin, one patrol point hidden from the player behind a
/// block, and zombies that do not walk on their rounds unless a test lets them (walkSpeed 0), so
/// that where they stand and face is the test's.
class ZombieTest : public EnemyTest {
protected:
    static constexpr Vec3 kHiddenPoint{20.0f, 0.0f, 20.0f};

    void SetUp() override {
        EnemyTest::SetUp();
        Floor(80);
        MapBox("Block", Vec3(17, 1.5f, 17), Vec3(4, 3, 4));
        Player(Vec3(0, 0, 0));
    }
    /// The patrol container (tagged "PatrolCtrl") with one point per position.
    void PatrolPoints(const std::vector<Vec3>& points) {
        GameObject& root = GameObject::Create("PatrolCtrl");
        root.SetTag("PatrolCtrl");
        for (const Vec3& p : points) {
            GameObject& point = GameObject::Create("Patrol");
            point.transform().SetParent(&root.transform(), false);
            point.transform().SetPosition(p);
            point.AddComponent<game::PatrolNode>();
        }
        ctrl = &root.AddComponent<game::PatrolNodeCtrl>();
    }
    /// A zombie from the real template, made in a far corner (out of every sight line) as the
    /// level controller makes them at the map's origin.
    Zombie& Spawn(bool walks = false) {
        GameObject* go = game::QX_Utility::Instantiate(engine::Templates::Get("Zombie"), Vec3(30, 0, -30),
                                                       engine::QuatIdentity(), nullptr);
        EXPECT_NE(go, nullptr);
        Zombie* z = go->GetComponent<Zombie>();
        EXPECT_NE(z, nullptr);
        if (!walks) z->walkSpeed = 0.0f;
        return *z;
    }
    /// A zombie placed and patrolling, then moved to `at` facing `yaw` degrees (0 is +z).
    Zombie& PatrollingAt(const Vec3& at, float yaw) {
        if (!ctrl) PatrolPoints({kHiddenPoint});
        Bake();
        Zombie& z = Spawn();
        Run(1.05f);
        Face(z, at, yaw);
        return z;
    }
    void Face(Zombie& z, const Vec3& at, float yaw) {
        z.transform().SetPosition(at);
        z.transform().SetRotation(engine::AngleAxis(yaw, engine::vec3::up));
        world.StepFrames(1);
    }
    /// The player's health.
    float Health() const { return playerHealth->CurrentHealth; }

    game::PatrolNodeCtrl* ctrl = nullptr;
};

TEST_F(ZombieTest, AppearsOneSecondAfterActivationOnAFreePatrolPointHiddenFromThePlayer) {
    // Two points in plain sight and two behind blocks: the two zombies take one hidden point each.
    MapBox("Block West", Vec3(-17, 1.5f, 17), Vec3(4, 3, 4));
    const Vec3 otherHidden(-20, 0, 20);
    PatrolPoints({Vec3(0, 0, 12), kHiddenPoint, Vec3(-12, 0, 0), otherHidden});
    Bake();
    Zombie& first = Spawn();
    Zombie& second = Spawn();

    Run(0.9f);
    for (const auto& node : ctrl->patrolNodes) EXPECT_FALSE(node->IsOccupied());
    Run(0.2f);
    const Vec3 a = first.transform().position();
    const Vec3 b = second.transform().position();
    EXPECT_TRUE(Flat(a, kHiddenPoint) < 0.6f || Flat(a, otherHidden) < 0.6f);
    EXPECT_TRUE(Flat(b, kHiddenPoint) < 0.6f || Flat(b, otherHidden) < 0.6f);
    EXPECT_GT(Flat(a, b), 10.0f);  // never the same point
    EXPECT_TRUE(ctrl->patrolNodes[1]->IsOccupied());
    EXPECT_TRUE(ctrl->patrolNodes[3]->IsOccupied());
    EXPECT_EQ(first.zombieState, State::Patrol);
    Run(0.2f);
    EXPECT_TRUE(first.GetComponent<engine::NavMeshAgent>()->isOnNavMesh());
}

TEST_F(ZombieTest, TheFirstZombieNoticesThePlayerOnlyWithinHalfItsViewAngle) {
    // The player is at the origin, the zombie 8 m up +z: facing yaw 180 looks straight at them.
    struct Case { float offDegrees; bool notices; };
    const Case cases[] = {{0.0f, true}, {55.0f, true}, {65.0f, false}, {180.0f, false}};
    PatrolPoints({kHiddenPoint});
    Bake();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offDegrees << " degrees off");
        game::GameData::CurrentEnemyCountWhoFindPlayer = 0;
        ctrl->patrolNodes[0]->SetOccupied(false);
        Zombie& z = Spawn();
        Run(1.05f);
        Face(z, Vec3(0, 0, 8), 180.0f + c.offDegrees);
        Run(0.5f);
        EXPECT_EQ(z.zombieState, c.notices ? State::Trace : State::Patrol);
        EXPECT_EQ(z.currentEnemyFindPlayer, c.notices);
        EXPECT_EQ(game::GameData::CurrentEnemyCountWhoFindPlayer, c.notices ? 1 : 0);
        game::QX_Utility::Destroy(&z.gameObject());
        world.StepFrames(1);
    }
}

TEST_F(ZombieTest, OnceOneZombieHasNoticedAnyWithAClearLineJoinsWhateverItFaces) {
    game::GameData::CurrentEnemyCountWhoFindPlayer = 1;  // an earlier zombie, even of an earlier battle
    Zombie& z = PatrollingAt(Vec3(0, 0, 8), 0.0f);       // its back to the player
    Run(0.3f);
    EXPECT_EQ(z.zombieState, State::Trace);
    EXPECT_EQ(game::GameData::CurrentEnemyCountWhoFindPlayer, 2);
}

TEST_F(ZombieTest, AWallOrAnotherEnemyBetweenHidesThePlayer) {
    game::GameData::CurrentEnemyCountWhoFindPlayer = 1;
    // Behind the block, facing the player: nothing of the player shows.
    Zombie& z = PatrollingAt(Vec3(19.5f, 0, 19.5f), 225.0f);
    Run(1.0f);
    EXPECT_EQ(z.zombieState, State::Patrol);
    EXPECT_FALSE(z.canSeePlayer);
    // In the open, but another zombie stands in the line.
    ctrl->patrolNodes[0]->SetOccupied(false);
    Zombie& screen = Spawn();
    Run(1.05f);
    Face(screen, Vec3(0, 0, 1.5f), 0.0f);
    screen.zombieState = State::None;  // only a body in the way
    Face(z, Vec3(0, 0, 5), 180.0f);
    EXPECT_FALSE(z.CanSeePlayer(Vec3(0, 1.0f, 5)));
    EXPECT_TRUE(z.CanSeePlayer(Vec3(3, 1.0f, 5)));
}

/// A zombie already chasing the player from `distance` metres up +z.
class ZombieChase : public ZombieTest {
protected:
    Zombie& Chasing(float distance) {
        game::GameData::CurrentEnemyCountWhoFindPlayer = 1;
        Zombie& z = PatrollingAt(Vec3(0, 0, distance), 180.0f);
        EXPECT_TRUE(RunUntil([&] { return z.zombieState == State::Trace; }, 0.5f));
        return z;
    }
};

TEST_F(ZombieChase, RunsToThePlayerAndAttacksWithinReachThroughItsAnimation) {
    Zombie& z = Chasing(15.0f);
    auto* agent = z.GetComponent<engine::NavMeshAgent>();
    Run(0.3f);
    EXPECT_FLOAT_EQ(agent->speed, z.runSpeed);
    EXPECT_FLOAT_EQ(agent->stoppingDistance, 2.5f);
    ASSERT_TRUE(RunUntil([&] { return z.zombieState == State::Attack; }, 6.0f));
    EXPECT_LE(glm::length(z.transform().position() - player->transform().position()), z.attackDist + 0.5f);
    // The first blow: the trigger AttackRate after the switch, the hit at the clip's event.
    const double attackStart = engine::Time::time();
    ASSERT_TRUE(RunUntil([&] { return Health() < 100.0f; }, 3.0f));
    const double hitAfter = engine::Time::time() - attackStart;
    EXPECT_GT(hitAfter, z.AttackRate);
    EXPECT_LT(hitAfter, z.AttackRate + 0.9f);
    EXPECT_FLOAT_EQ(Health(), 85.0f);
    EXPECT_TRUE(z.lookAtPlayer);
}

TEST_F(ZombieChase, AZombieAtTheEdgeOfItsReachAttacksAndOneBeyondItChasesAgain) {
    Zombie& z = Chasing(2.7f);
    Run(0.15f);
    EXPECT_EQ(z.zombieState, State::Attack);
    // The player steps away during the wait: after the blow the zombie runs again.
    MovePlayer(Vec3(0, 0, -6));
    ASSERT_TRUE(RunUntil([&] { return z.zombieState == State::Trace; }, 1.5f));
    Run(0.15f);
    EXPECT_FALSE(z.lookAtPlayer);
    EXPECT_FALSE(z.GetComponent<engine::NavMeshAgent>()->isStopped());
}

TEST_F(ZombieChase, WaitsWhileThePlayerIsDeadAndChasesAgainSoonAfterTheRevival) {
    Zombie& z = Chasing(12.0f);
    // The revival offer is the level controller's; here the player simply comes back.
    ui->SetEnabled(false);
    playerHealth->Damage(1000.0f);
    EXPECT_TRUE(z.isPlayerDie);
    ASSERT_TRUE(RunUntil([&] { return z.zombieState == State::PlayerDie; }, 0.5f));
    Run(0.5f);
    const Vec3 waited = z.transform().position();
    Run(2.0f);
    EXPECT_LT(Flat(z.transform().position(), waited), 0.3f);
    EXPECT_EQ(z.zombieState, State::PlayerDie);

    playerHealth->SetCurrentHealth(100.0f);
    ui->PlayerRebornEvent.Raise(nullptr);
    EXPECT_FALSE(z.isPlayerDie);
    EXPECT_TRUE(RunUntil([&] { return z.zombieState == State::Trace; }, 0.3f));
}

TEST_F(ZombieChase, StopsWhereItIsWhenTheLevelEnds) {
    Zombie& z = Chasing(15.0f);
    Run(0.5f);
    ui->GameOverEvent.Raise(nullptr);
    EXPECT_TRUE(z.isGameOver);
    EXPECT_FALSE(z.IsSequenceRunning("DoCombatAI"));
    EXPECT_FALSE(z.IsSequenceRunning("PlayZombieTalkSound"));
    const State state = z.zombieState;
    Run(2.0f);
    EXPECT_EQ(z.zombieState, state);
    EXPECT_FLOAT_EQ(Health(), 100.0f);
}

TEST_F(ZombieChase, DiesByTheDamageRulesAndOnlyAPushMakesARagdoll) {
    Pool();
    Zombie& z = Chasing(15.0f);
    auto* handler = z.GetComponent<game::AiDamageHandler>();
    z.gameObject().SendMessage("Damage", 100.0f);
    EXPECT_FALSE(z.isDie);
    EXPECT_TRUE(z.healthSlider->gameObject().activeSelf());
    z.gameObject().SendMessage("HeadShot", 1000.0f);
    EXPECT_TRUE(z.isDie);
    EXPECT_EQ(Kills(), 1);
    EXPECT_EQ(Headshots(), 1);
    EXPECT_FALSE(z.IsSequenceRunning("DoCombatAI"));
    EXPECT_TRUE(z.dieOver->gameObject().activeSelf());
    EXPECT_FALSE(z.healthSlider->gameObject().activeSelf());
    // No second death.
    z.gameObject().SendMessage("Damage", 100.0f);
    EXPECT_EQ(Kills(), 1);
    // Standing until pushed.
    Run(0.5f);
    for (const auto& body : z.ragdollRigidbodys) EXPECT_TRUE(body->isKinematic());
    game::GameData::bombPos = z.transform().position() + Vec3(0, 1, -2);
    z.gameObject().SendMessage("AddBodyForce", 500.0f);
    for (const auto& body : z.ragdollRigidbodys) EXPECT_FALSE(body->isKinematic());
    // The body goes back to the pool 4 to 6 s after the death, and its next life stands again.
    EXPECT_TRUE(RunUntil([&] { return !z.gameObject().activeSelf(); }, 6.0f));
    ctrl->patrolNodes[0]->SetOccupied(false);
    Zombie& again = Spawn();
    EXPECT_EQ(&again, &z);
    EXPECT_EQ(handler->currentHealth, 150);
    EXPECT_FALSE(again.isDie);
    EXPECT_EQ(again.gameObject().layer(), kEnemy);
    for (const auto& body : again.ragdollRigidbodys) EXPECT_TRUE(body->isKinematic());
}

}  // namespace
