// The player's spawn point: a random point below the spawn root, never the root itself.

#include "game/battle/PlayerBornPos.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using engine::GameObject;
using engine::Vec3;

// Places a player by PlayerBornPos in a headless world with a fixed seed, so the random draws
// repeat from run to run. Root builds the tagged spawn root with its points, Player makes an
// object carrying the component, and the next world step lets the component move it. The root must
// therefore exist before that step.
class PlayerBornPosTest : public ::testing::Test {
protected:
    GameObject& Root(int children) {
        GameObject& root = GameObject::Create("PlayerBornPosRoot");
        root.SetTag("PlayerBornPosRoot");
        // The root stands far from its points, so a player put on it by mistake would be noticed.
        root.transform().SetPosition(Vec3(100, 0, 100));
        for (int i = 0; i < children; ++i) {
            GameObject& point = GameObject::Create("Point");
            point.transform().SetParent(&root.transform(), false);
            // Set after parenting, this is a world position. Point i stands at x = i + 1 and is
            // turned by 90 * x degrees, so the rotation expected can be worked out from x alone.
            point.transform().SetPosition(Vec3(float(i + 1), 0, 0));
            point.transform().SetEulerAngles(Vec3(0, 90.0f * float(i + 1), 0));
        }
        return root;
    }
    GameObject& Player() {
        GameObject& player = GameObject::Create("Player");
        player.AddComponent<game::PlayerBornPos>();
        return player;
    }
    engine::World world{{.seed = 3, .headless = true}};
};

TEST_F(PlayerBornPosTest, APlayerAlwaysStartsOnOneOfTheChildrenOfTheSpawnRoot) {
    Root(2);
    std::set<float> seen;
    for (int run = 0; run < 40; ++run) {
        GameObject& player = Player();
        world.Step(1.0f / 60);
        const Vec3 p = player.transform().position();
        ASSERT_TRUE(p == Vec3(1, 0, 0) || p == Vec3(2, 0, 0)) << p.x << " " << p.z;
        const auto* born = player.GetComponent<game::PlayerBornPos>();
        EXPECT_EQ(born->PlayerRandomBornTransforms.size(), 3u) << "the root and its two children";
        EXPECT_GE(born->randomX, 1);
        const engine::Quat expected = engine::Euler(Vec3(0, 90.0f * p.x, 0));
        // A quaternion and its negative are the same rotation, hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(player.transform().rotation(), expected)), 1.0f, 1e-5f)
            << "the point's rotation comes with it";
        seen.insert(p.x);
        engine::Destroy(&player);
        // The step lets the destruction finish before the next player is made.
        world.Step(1.0f / 60);
    }
    EXPECT_EQ(seen.size(), 2u) << "both points come up";
}

TEST_F(PlayerBornPosTest, WithNoPointBelowTheRootThePlayerStaysWhereTheSceneSetIt) {
    Root(0);
    // The capture must be open before the step that logs the message.
    engine::log::Capture log;
    GameObject& player = Player();
    player.transform().SetPosition(Vec3(-8, 0, -42));
    world.Step(1.0f / 60);
    EXPECT_EQ(player.transform().position(), Vec3(-8, 0, -42));
    EXPECT_TRUE(log.Contains("no spawn point"));
}

}  // namespace
