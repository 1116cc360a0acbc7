// How a soldier finds the player: within its level's sight range (strictly), inside half its
// field of view, with nothing of the map in between; or by being shot.

#include "EnemyFixture.h"

#include "engine/navigation/NavMeshAgent.h"

namespace {

using enemytest::EnemyTest;
using engine::Vec3;
using game::Enemy;

TEST(EnemySightRange, GrowsWithTheLevelInBandsOfFive) {
    struct Case { int level; int range; };
    const Case cases[] = {{1, 20}, {4, 20}, {5, 25}, {9, 25}, {10, 30}, {14, 30}, {15, 35},
                          {19, 35}, {20, 40}, {24, 40}, {25, 45}, {29, 45}, {30, 50}, {61, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        EXPECT_EQ(Enemy::ViewRangeForLevel(c.level), c.range);
    }
}

/// A soldier held at the origin facing +z on an open floor; a wall far behind it hides the
/// player's starting place, so that it is found only where a case puts the player.
class EnemySight : public EnemyTest {
protected:
    Enemy& Setup(int level) {
        game::GameData::CurrentSelectLevelCount = level;
        Floor(80);
        MapBox("Wall behind", Vec3(0, 2, -15), Vec3(40, 4, 1));
        CoverPoints({Vec3(0, 0, 0)});
        Player(Vec3(0, 0, -25));
        Bake();
        Enemy& e = HeldSoldier(Vec3(0, 0, 0));
        EXPECT_FALSE(e.hasFindPlayer);
        return e;
    }
    /// Puts the player `distance` metres from the soldier, `degrees` off its forward, at its height.
    void PlacePlayer(const Enemy& e, float distance, float degrees) {
        const Vec3 at = e.transform().position();
        const float r = degrees * engine::kDeg2Rad;
        MovePlayer(at + Vec3(distance * std::sin(r), 0.0f, distance * std::cos(r)));
    }
};

TEST_F(EnemySight, SetsTheRangeFromTheLevelOnActivation) {
    Enemy& e = Setup(5);
    EXPECT_EQ(e.viewRange, 25);
    EXPECT_EQ(e.viewRangeSqrd, 625);
}

struct SightCase {
    int level;
    float distance;
    float degrees;
    bool seen;
    friend std::ostream& operator<<(std::ostream& os, const SightCase& c) {
        return os << "level " << c.level << ", " << c.distance << " m at " << c.degrees << " degrees";
    }
};

class EnemySightCases : public EnemySight, public ::testing::WithParamInterface<SightCase> {};

TEST_P(EnemySightCases, FindsThePlayerOnlyInRangeAndInView) {
    const SightCase c = GetParam();
    Enemy& e = Setup(c.level);
    const Vec3 at = e.transform().position();
    ASSERT_EQ(at.x, 0.0f);
    ASSERT_EQ(at.z, 0.0f);
    PlacePlayer(e, c.distance, c.degrees);
    Run(1.0f);
    EXPECT_EQ(e.hasFindPlayer, c.seen);
    if (c.seen) {
        EXPECT_EQ(e.currentState, Enemy::State::CombatShoot);
        EXPECT_TRUE(e.lookAtPlayer);
        EXPECT_FALSE(e.isMoving);
    } else {
        EXPECT_EQ(e.currentState, Enemy::State::HoldFire);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EnemySightCases,
                         ::testing::Values(SightCase{4, 20.0f, 0, false},   // exactly the range: not seen
                                           SightCase{4, 19.9f, 0, true},
                                           SightCase{5, 25.0f, 0, false},
                                           SightCase{5, 24.9f, 0, true},   // level 5 sees farther
                                           SightCase{1, 10.0f, 180, false},  // right behind
                                           SightCase{1, 10.0f, 44, true},    // inside half of 90
                                           SightCase{1, 10.0f, -44, true},
                                           SightCase{1, 10.0f, 46, false}));

TEST_F(EnemySight, AWallBetweenHidesThePlayer) {
    Enemy& e = Setup(1);
    MapBox("Wall ahead", Vec3(0, 2, 5), Vec3(6, 4, 0.5f));
    engine::Physics::SyncTransforms();
    PlacePlayer(e, 10.0f, 0.0f);
    Run(1.0f);
    EXPECT_FALSE(e.hasFindPlayer);
}

TEST_F(EnemySight, APlayerBehindIsFoundOnceTheSoldierIsHit) {
    Enemy& e = Setup(1);
    PlacePlayer(e, 5.0f, 180.0f);
    Run(1.0f);
    ASSERT_FALSE(e.hasFindPlayer);
    e.Damage(20.0f);
    EXPECT_TRUE(e.hasFindPlayer);
    EXPECT_EQ(e.currentState, Enemy::State::CombatShoot);
}

TEST_F(EnemySight, TheFindingTakesAFurtherFifthOfASecond) {
    Enemy& e = Setup(1);
    PlacePlayer(e, 10.0f, 0.0f);
    // Tested every 0.2 s, then confirmed 0.2 s later: never within the first 0.2 s.
    Run(0.19f);
    EXPECT_FALSE(e.hasFindPlayer);
    Run(0.45f);
    EXPECT_TRUE(e.hasFindPlayer);
}

}  // namespace
