// Where a soldier appears: at a random cover point hidden from the player (never the cover
// container itself), a little off the point; then it walks from cover point to cover point.

#include "EnemyFixture.h"

#include "engine/navigation/NavMeshAgent.h"

namespace {

using enemytest::EnemyTest;
using enemytest::Flat;
using engine::Vec3;
using game::Enemy;

class EnemyPlacement : public EnemyTest {
protected:
    /// True when map geometry lies between the point (2 m up) and the player's camera.
    bool Hidden(const Vec3& point) const {
        const Vec3 camera = player->transform().position() + Vec3(0, 1.6f, 0);
        return engine::Physics::Linecast(point + Vec3(0, 2, 0), camera, engine::LayerMask{1u << kMapMod});
    }
};

TEST_F(EnemyPlacement, SoldiersAppearOnlyAtHiddenCoverPointsAndNeverAtTheContainer) {
    Floor(80);
    MapBox("Wall", Vec3(0, 2, 10), Vec3(30, 4, 1));
    // Two points in the open before the player, three behind the wall; the container itself
    // sits hidden too, far behind, and must never be used.
    const std::vector<Vec3> points = {Vec3(-5, 0, 0), Vec3(5, 0, 0), Vec3(-8, 0, 16), Vec3(0, 0, 18), Vec3(8, 0, 16)};
    engine::GameObject& container = CoverPoints(points);
    container.transform().SetPosition(Vec3(0, 0, 35));
    for (size_t i = 0; i < points.size(); ++i) container.transform().GetChild(i)->SetPosition(points[i]);
    Player(Vec3(0, 0, -10));
    Bake();
    ASSERT_FALSE(Hidden(points[0]));
    ASSERT_TRUE(Hidden(points[3]));

    int used[5] = {};
    for (int n = 0; n < 30; ++n) {
        SCOPED_TRACE(n);
        Enemy& e = Soldier();
        const Vec3 at = e.myTargetPos;  // where it was put
        int which = -1;
        for (size_t i = 0; i < points.size(); ++i) {
            const Vec3 d = at - points[i];
            if (d.x >= 0 && d.x <= 1.5f && d.z >= 0 && d.z <= 1.5f && std::abs(d.y - 0.5f) < 1e-4f) which = int(i);
        }
        ASSERT_GE(which, 0) << "at " << at.x << ", " << at.z;
        EXPECT_TRUE(Hidden(points[which]));
        ++used[which];
        EXPECT_TRUE(e.agent()->enabled());
        EXPECT_TRUE(e.agent()->isOnNavMesh());
        EXPECT_GT(Flat(e.transform().position(), container.transform().position()), 10.0f);
    }
    EXPECT_EQ(used[0] + used[1], 0);
    EXPECT_GT(used[2], 0);
    EXPECT_GT(used[3], 0);
    EXPECT_GT(used[4], 0);
}

TEST_F(EnemyPlacement, WithNoHiddenPointItTakesTheFarthestAndSaysSo) {
    Floor(80);
    CoverPoints({Vec3(-5, 0, 0), Vec3(0, 0, 25), Vec3(5, 0, 0)});
    Player(Vec3(0, 0, -10));
    Bake();
    engine::log::Capture log;
    Enemy& e = Soldier();
    EXPECT_LT(Flat(e.myTargetPos, Vec3(0, 0, 25)), 2.2f);
    EXPECT_TRUE(log.Contains("no cover point hidden from the player"));
}

TEST_F(EnemyPlacement, AGuardRunsFromCoverPointToCoverPoint) {
    Floor(80);
    MapBox("Wall", Vec3(0, 2, -10), Vec3(40, 4, 1));
    const std::vector<Vec3> points = {Vec3(-10, 0, 5), Vec3(10, 0, 5), Vec3(0, 0, 15)};
    CoverPoints(points);
    Player(Vec3(0, 0, -20));
    Bake();
    Enemy& e = Soldier();
    Run(2.1f);
    ASSERT_EQ(e.currentState, Enemy::State::Guard);
    EXPECT_TRUE(e.isMoving);
    // Each target is one of the cover points, exactly, and the soldier gets there.
    int reached = 0;
    Vec3 target = e.myTargetPos;
    for (int second = 0; second < 40 && reached < 3; ++second) {
        bool isPoint = false;
        for (const Vec3& p : points) isPoint = isPoint || (p == target);
        ASSERT_TRUE(isPoint);
        Run(1.0f);
        if (e.myTargetPos != target) {
            ++reached;
            target = e.myTargetPos;
        }
    }
    EXPECT_GE(reached, 2);
    EXPECT_EQ(e.currentState, Enemy::State::Guard);
    EXPECT_FALSE(e.hasFindPlayer);
}

}  // namespace
