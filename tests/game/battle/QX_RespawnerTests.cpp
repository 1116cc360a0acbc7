// The respawner: a dead object comes back where it is after a random delay in its range.

#include "game/battle/QX_Respawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using game::QX_Respawner;
using game::RespawnMode;

// Measures how long QX_Respawner leaves a dead object inactive. Target builds an object with a
// given mode and delay range; a test switches it off, reports the death, and SecondsUntilBack
// steps the world until it is active again. The fixed seed makes the drawn delays repeatable.
class RespawnerTest : public ::testing::Test {
protected:
    GameObject& Target(RespawnMode mode, float minTime, float maxTime) {
        GameObject& go = GameObject::Create("Turret");
        auto& r = go.AddComponent<QX_Respawner>();
        r.respawnMode = mode;
        r.MinRespawnTime = minTime;
        r.MaxRespawnTime = maxTime;
        go.transform().SetPosition(engine::Vec3(4, 0, 2));
        return go;
    }
    /// Seconds until the object is active again, at most `limit`.
    double SecondsUntilBack(GameObject& go, double limit) {
        for (int frame = 1; frame <= int(limit * 60); ++frame) {
            world.Step(1.0f / 60);
            if (go.activeSelf()) return frame / 60.0;
        }
        // A negative result means the limit passed with the object still down; it cannot be
        // mistaken for a time.
        return -1.0;
    }
    engine::World world{{.seed = 5, .headless = true}};
};

TEST_F(RespawnerTest, SamePositionBringsTheObjectBackWithinItsDelayRange) {
    for (int i = 0; i < 10; ++i) {
        GameObject& go = Target(RespawnMode::SamePosition, 2.0f, 3.0f);
        // The object is inactive before the death is reported, so the respawner has to count its
        // delay while its own object is off.
        go.SetActive(false);
        go.SendMessage("OnDie");
        const double back = SecondsUntilBack(go, 5.0);
        EXPECT_GE(back, 2.0);
        // Two frames of slack allow for the delay ending between steps.
        EXPECT_LE(back, 3.0 + 2.0 / 60);
        EXPECT_EQ(go.transform().position(), engine::Vec3(4, 0, 2));
        engine::Destroy(&go);
    }
}

TEST_F(RespawnerTest, DontRespawnLeavesTheObjectDown) {
    // With a delay of zero, a wrong respawn would show at once.
    GameObject& go = Target(RespawnMode::DontRespawn, 0.0f, 0.0f);
    go.SetActive(false);
    go.GetComponent<QX_Respawner>()->OnDie();
    EXPECT_EQ(SecondsUntilBack(go, 2.0), -1.0);
}

}  // namespace
