// What a soldier does once it has found the player: shoot, close in, run away when hurt and too
// close, burst by level, hold fire while the player is dead, pause and resume.

#include "EnemyFixture.h"

#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"

namespace {

using enemytest::EnemyTest;
using enemytest::Flat;
using engine::Vec3;
using game::Enemy;

TEST(EnemyBurstBand, FollowsTheLevelBands) {
    struct Case { int level; int count; float maxRate; float chance; };
    const Case cases[] = {{1, 1, 3, 0.0f},   {10, 1, 3, 0.0f},  {11, 2, 3, 0.1f},  {20, 2, 3, 0.1f},
                          {21, 2, 2, 0.2f},  {30, 2, 2, 0.2f},  {31, 3, 2, 0.3f},  {40, 3, 2, 0.3f},
                          {41, 3, 2, 0.4f},  {61, 3, 2, 0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        const Enemy::BurstBand band = Enemy::BurstBandForLevel(c.level);
        EXPECT_EQ(band.shootMoreCount, c.count);
        EXPECT_FLOAT_EQ(band.minFiringRate, 1.0f);
        EXPECT_FLOAT_EQ(band.maxFiringRate, c.maxRate);
        EXPECT_FLOAT_EQ(band.shootMoreRate, c.chance);
    }
}

/// A soldier at the origin facing +z that finds the player where a test puts them; the player
/// starts hidden behind a wall far behind the soldier and cannot die.
class EnemyCombat : public EnemyTest {
protected:
    static constexpr float kPlayerHealth = 100000.0f;

    /// The floor, the wall and the hidden player, for a soldier of `level`.
    void Arena(int level = 1) {
        game::GameData::CurrentSelectLevelCount = level;
        Floor(120);
        MapBox("Wall behind", Vec3(0, 2, -15), Vec3(40, 4, 1));
        CoverPoints({Vec3(0, 0, 0)});
        Player(Vec3(0, 0, -25));
        playerHealth->MaxHealth = kPlayerHealth;
        playerHealth->SetCurrentHealth(kPlayerHealth);
        Bake();
    }
    Enemy& Setup(int level = 1) {
        Arena(level);
        return HeldSoldier(Vec3(0, 0, 0));
    }
    /// The player `distance` metres straight ahead of the soldier.
    void PlayerAhead(const Enemy& e, float distance) { MovePlayer(e.transform().position() + Vec3(0, 0, distance)); }
    /// Game times of the soldier's shots over `seconds`.
    std::vector<double> ShotTimes(const Enemy& e, float seconds) {
        std::vector<double> times;
        int seen = e.usedBulletCount;
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            world.StepFrames(1);
            while (seen < e.usedBulletCount) {
                ++seen;
                times.push_back(engine::Time::time());
            }
        }
        return times;
    }
};

TEST_F(EnemyCombat, AtFiftyHealthASoldierFiveMetresAwayKeepsShooting) {
    Enemy& e = Setup();
    e.currentHealth = 50;
    PlayerAhead(e, 5.0f);
    ASSERT_TRUE(RunUntil([&] { return e.usedBulletCount > 0; }, 2.0f));
    EXPECT_EQ(e.currentState, Enemy::State::CombatShoot);
    EXPECT_FALSE(e.runAway);
    Run(4.0f);
    EXPECT_EQ(e.currentState, Enemy::State::CombatShoot);
    EXPECT_GE(e.usedBulletCount, 2);
    EXPECT_LT(Flat(e.transform().position(), Vec3(0, 0, 0)), 0.1f);  // it stood its ground
    EXPECT_LT(playerHealth->CurrentHealth, kPlayerHealth);                   // and its bullets arrived
}

TEST_F(EnemyCombat, AtFortyNineHealthItFiresOnceAndRunsAway) {
    Enemy& e = Setup();
    e.currentHealth = 49;
    PlayerAhead(e, 5.0f);
    ASSERT_TRUE(RunUntil([&] { return e.usedBulletCount > 0; }, 2.0f));
    EXPECT_EQ(e.usedBulletCount, 1);
    EXPECT_EQ(e.currentState, Enemy::State::CombatRun);
    EXPECT_TRUE(e.runAway);
    EXPECT_FALSE(e.runNear);
    // The run takes it to a point no nearer the player than it was.
    const Vec3 playerAt = player->transform().position();
    const float before = engine::Distance(e.transform().position(), playerAt);
    Run(0.5f);
    EXPECT_FALSE(e.runAway);
    EXPECT_TRUE(e.isMoving);
    EXPECT_GE(engine::Distance(e.myTargetPos, playerAt), before - 0.01f);
}

TEST_F(EnemyCombat, FartherThanTwentyFiveMetresItClosesIn) {
    Enemy& e = Setup(30);  // sees 50 m
    PlayerAhead(e, 30.0f);
    ASSERT_TRUE(RunUntil([&] { return e.currentState == Enemy::State::CombatRun; }, 2.0f));
    EXPECT_EQ(e.usedBulletCount, 0);
    Run(0.5f);
    EXPECT_TRUE(e.currentIsRunNear || e.randomRun);
    const Vec3 playerAt = player->transform().position();
    EXPECT_LE(engine::Distance(e.myTargetPos, playerAt), 30.0f + 0.01f);
}

TEST_F(EnemyCombat, WithoutALineOfFireCloserThanEightMetresItWaitsAndTestsAgain) {
    Enemy& e = Setup();
    MapBox("Wall ahead", Vec3(0, 2, 3), Vec3(6, 4, 0.5f));
    engine::Physics::SyncTransforms();
    PlayerAhead(e, 6.0f);
    e.Damage(1.0f);  // shot from behind the wall: it knows where the player is
    ASSERT_EQ(e.currentState, Enemy::State::CombatShoot);
    Run(3.0f);
    EXPECT_EQ(e.currentState, Enemy::State::CombatShoot);
    EXPECT_EQ(e.usedBulletCount, 0);
    // Once the player is 8 m or more away behind the wall, it moves.
    PlayerAhead(e, 9.0f);
    EXPECT_TRUE(RunUntil([&] { return e.currentState == Enemy::State::CombatRun; }, 1.0f));
}

TEST_F(EnemyCombat, WhileThePlayerIsDeadNobodyFiresButSoldiersStillMove) {
    Enemy& e = Setup(30);
    game::QX_Data::isPlayerDie = true;
    PlayerAhead(e, 30.0f);
    Run(6.0f);
    EXPECT_TRUE(e.hasFindPlayer);
    EXPECT_EQ(e.usedBulletCount, 0);
    EXPECT_GT(Flat(e.transform().position(), Vec3(0, 0, 0)), 1.0f);
    EXPECT_FALSE(e.CanFire());
}

/// A soldier left to its own behaviour and shot at a given second of its life; the player
/// stands in the open behind it, out of its sight.
class EnemyHit : public EnemyCombat, public ::testing::WithParamInterface<float> {};

TEST_P(EnemyHit, ASoldierHitAtAnyTimeFightsBack) {
    const float hitAt = GetParam();
    Arena();
    Enemy& e = Soldier();
    Run(hitAt);
    MovePlayer(e.transform().position() + Vec3(0, 0, -9));
    e.Damage(20.0f);
    ASSERT_TRUE(RunUntil([&] { return e.usedBulletCount > 0; }, 4.0f)) << "it never fired";
    EXPECT_TRUE(e.lookAtPlayer);
    Run(3.0f);
    EXPECT_NE(e.currentState, Enemy::State::Guard) << "it went back to guarding";
}

// Before its behaviour starts (two seconds after activation), and while it guards.
INSTANTIATE_TEST_SUITE_P(Times, EnemyHit, ::testing::Values(0.5f, 1.9f, 2.5f, 4.0f));

TEST_F(EnemyCombat, AtLevelTenItNeverBursts) {
    Enemy& e = Setup(10);
    PlayerAhead(e, 12.0f);
    const std::vector<double> shots = ShotTimes(e, 30.0f);
    ASSERT_GE(shots.size(), 8u);
    for (size_t i = 1; i < shots.size(); ++i) EXPECT_GE(shots[i] - shots[i - 1], 1.0) << "shot " << i;
    EXPECT_TRUE(e.shootOne);
}

TEST_F(EnemyCombat, AtLevelFortyOneASingleShotIsFollowedByAThreeShotBurstAboutTwoTimesInFive) {
    Enemy& e = Setup(41);
    PlayerAhead(e, 12.0f);
    const std::vector<double> shots = ShotTimes(e, 120.0f);
    ASSERT_GE(shots.size(), 40u);
    // Shots of a burst follow each other within half a second; the pause after a single shot
    // or a burst lasts 1 to 2 s. A burst comes only after a single shot.
    int singles = 0, bursts = 0;
    bool lastWasSingle = false;
    size_t i = 0;
    while (i < shots.size()) {
        size_t run = 1;
        while (i + run < shots.size() && shots[i + run] - shots[i + run - 1] < 0.5) ++run;
        if (i + run >= shots.size()) break;  // cut off at the end
        ASSERT_TRUE(run == 1 || run == 3) << "shot " << i << ": a run of " << run;
        if (run == 3) {
            EXPECT_TRUE(lastWasSingle) << "shot " << i;
            ++bursts;
        } else {
            ++singles;
        }
        lastWasSingle = run == 1;
        const double pause = shots[i + run] - shots[i + run - 1];
        EXPECT_GE(pause, 1.0);
        EXPECT_LE(pause, 2.0 + 0.25);
        i += run;
    }
    ASSERT_GT(singles, 20);
    const double share = static_cast<double>(bursts) / singles;
    EXPECT_GT(share, 0.25);
    EXPECT_LT(share, 0.55);
}

TEST_F(EnemyCombat, TwoPausesAndOneResumeLeaveTheSoldierHoldingFire) {
    Enemy& e = Setup();
    e.ResumeActions();  // undo the fixture's hold
    ASSERT_EQ(e.currentState, Enemy::State::Guard);
    e.PauseActions();
    e.PauseActions();
    e.ResumeActions();
    EXPECT_EQ(e.currentState, Enemy::State::HoldFire);
    EXPECT_FALSE(e.isActionPaused);
    EXPECT_FALSE(e.isMoving);
    e.ResumeActions();  // not paused any more: nothing
    EXPECT_EQ(e.currentState, Enemy::State::HoldFire);
}

TEST_F(EnemyCombat, APauseRestoresStateAndMovementOnResume) {
    Enemy& e = Setup();
    e.ResumeActions();
    ASSERT_TRUE(e.isMoving);
    e.PauseActions();
    EXPECT_EQ(e.currentState, Enemy::State::HoldFire);
    EXPECT_TRUE(e.needChangeState);
    EXPECT_TRUE(e.agent()->isStopped());
    e.ResumeActions();
    EXPECT_EQ(e.currentState, Enemy::State::Guard);
    EXPECT_TRUE(e.isMoving);
    EXPECT_FALSE(e.agent()->isStopped());
}

TEST_F(EnemyCombat, RunTargetsKeepTheirDistanceRulesAndFailToZero) {
    Enemy& e = Setup();
    PlayerAhead(e, 10.0f);
    const Vec3 self = e.transform().position();
    const float toPlayer = engine::Distance(self, player->transform().position());
    for (int i = 0; i < 50; ++i) {
        const Vec3 p = e.RandomPoint(self);
        EXPECT_GE(engine::Distance(p, self), 3.0f - 1e-4f);
        EXPECT_LE(engine::Distance(p, self), 8.0f + 1e-4f);
        Vec3 away, near;
        if (e.PickRandomWalkableAndRunAwayPos(self, away)) {
            EXPECT_GE(engine::Distance(away, player->transform().position()), toPlayer - 1e-3f);
        }
        if (e.PickRandomWalkableAndRunNearPos(self, near)) {
            EXPECT_LE(engine::Distance(near, player->transform().position()), toPlayer + 1e-3f);
        }
    }
    // Far from any walkable ground every attempt fails: false, and the zero vector.
    Vec3 result{1, 1, 1};
    EXPECT_FALSE(e.PickRandomWalkablePos(Vec3(0, 500, 0), result));
    EXPECT_EQ(result, Vec3(0, 0, 0));
}

class EnemyOnAnIsland : public EnemyTest {};

TEST_F(EnemyOnAnIsland, WhenNoRandomPointIsWalkableItRunsStraightAtThePlayer) {
    // A platform too small for any run target 3 to 8 m away.
    MapBox("Island", Vec3(0, -0.5f, 0), Vec3(2.5f, 1, 2.5f));
    MapBox("Screen", Vec3(0, 2, -3), Vec3(6, 4, 0.5f));
    CoverPoints({Vec3(0, 0, 0)});
    Player(Vec3(0, 0, -20));
    Bake();
    Enemy& e = HeldSoldier(Vec3(0, 0, 0));
    e.hasFindPlayer = true;
    e.randomRun = true;
    e.currentState = Enemy::State::CombatRun;
    // The decision routine first ends the guard step it was waiting in.
    ASSERT_TRUE(RunUntil([&] { return !e.randomRun; }, 2.0f));
    EXPECT_TRUE(e.currentIsRandomRun);
    EXPECT_EQ(e.myTargetPos, player->transform().position());
}

}  // namespace
