// The player's body on its capsule: crouching under a low ceiling, jumping from the ground
// only, and footsteps that follow the speed and the surface underfoot.

#include "engine/audio/AudioClips.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "framework/effects/SurfaceType.h"
#include "framework/player/FPCamera.h"
#include "framework/player/InputState.h"
#include "framework/player/MobileInput.h"
#include "framework/player/PlayerBody.h"
#include "framework/player/PlayerEventHub.h"
#include "support/ContentDir.h"

#include <gtest/gtest.h>

namespace {

using namespace framework;
using engine::Vec3;

class PlayerBodyTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Content::SetRoot(testsupport::ContentDir());
        ASSERT_TRUE(engine::Layers::Load(testsupport::ContentDir() / "config/layers.json"));
        if (!engine::AudioClips::Main().Contains("footstep_1"))
            engine::AudioClips::Main().LoadFile(testsupport::ContentDir() / "audio/impacts.json");
        floor = &Box("Floor", Vec3(0, -0.5f, 0), Vec3(60, 1, 60));
        player.SetLayer(30);
        player.transform().SetPosition(Vec3(0, 0.02f, 0));
        hub = &player.AddComponent<PlayerEventHub>();
        controller = &player.AddComponent<engine::CharacterController>();
        controller->SetRadius(0.4f);
        player.AddComponent<MobileInput>().SetInputSource(&InputState::Get());
        body = &player.AddComponent<PlayerBody>();
        cameraObject.transform().SetParent(&player.transform());
        cameraObject.transform().SetLocalPosition(Vec3(0, 1.6f, 0));
        camera = &cameraObject.AddComponent<FPCamera>();
        world.StepFrames(10);  // settle on the floor
    }
    void TearDown() override {
        engine::Content::SetRoot("content");
        engine::Layers::Reset();
    }

    engine::GameObject& Box(const char* name, const Vec3& position, const Vec3& size) {
        auto& go = engine::GameObject::Create(name);
        go.transform().SetPosition(position);
        go.AddComponent<engine::BoxCollider>().SetSize(size);
        return go;
    }
    /// Holds W (and Shift when running) for `seconds`.
    void Walk(float seconds, bool run = false) {
        InputState::Get().SetKey(InputKey::W, true);
        InputState::Get().SetKey(InputKey::LeftShift, run);
        world.StepFrames(static_cast<int>(seconds * 60.0f));
        InputState::Get().SetKey(InputKey::W, false);
        InputState::Get().SetKey(InputKey::LeftShift, false);
        world.StepFrames(2);
    }
    Vec3 Feet() const { return player.transform().position(); }

    engine::World world;
    engine::GameObject* floor = nullptr;
    engine::GameObject& player = engine::GameObject::Create("Player");
    engine::GameObject& cameraObject = engine::GameObject::Create("FPSCamera");
    PlayerEventHub* hub = nullptr;
    engine::CharacterController* controller = nullptr;
    PlayerBody* body = nullptr;
    FPCamera* camera = nullptr;
};

TEST_F(PlayerBodyTest, WalksWhereTheStickPointsRelativeToTheHeading) {
    ASSERT_TRUE(body->isGrounded());
    camera->Look(90.0f, 0.0f);  // face +x
    Walk(1.0f);
    EXPECT_NEAR(Feet().x, body->walkSpeed * 1.0f, 0.2f);
    EXPECT_NEAR(Feet().z, 0.0f, 0.01f);
    EXPECT_NEAR(Feet().y, 0.0f, 0.05f);
}

TEST_F(PlayerBodyTest, CrouchLowersViewAndCapsuleAndStandingUpWaitsForRoomUnderALowCeiling) {
    // A slab whose underside is 1.4 m up: room for a crouched body (1.1 m), not a standing one (1.8 m).
    Box("Ceiling", Vec3(6, 1.65f, 0), Vec3(4, 0.5f, 4));
    world.StepFrames(1);
    ASSERT_TRUE(hub->QXCrouch.TryStart());
    EXPECT_FLOAT_EQ(controller->height(), body->crouchHeight);
    world.StepFrames(30);
    EXPECT_NEAR(camera->viewHeight(), body->crouchViewHeight, 1e-4f);

    camera->Look(90.0f, 0.0f);
    Walk(3.0f);  // crouched at 2 m/s: about 6 m, under the slab
    ASSERT_NEAR(Feet().x, 6.0f, 0.5f);
    EXPECT_FALSE(body->CanStand());
    EXPECT_FALSE(hub->QXCrouch.TryStop());
    EXPECT_TRUE(hub->QXCrouch.Active());
    EXPECT_FLOAT_EQ(controller->height(), body->crouchHeight);
    EXPECT_FALSE(hub->Jump.TryStart());  // no jumping while crouched either

    Walk(3.0f);  // out the other side
    ASSERT_GT(Feet().x, 8.5f);
    EXPECT_TRUE(hub->QXCrouch.TryStop());
    EXPECT_FLOAT_EQ(controller->height(), body->standingHeight);
    world.StepFrames(30);
    EXPECT_NEAR(camera->viewHeight(), body->viewHeight, 1e-4f);
}

TEST_F(PlayerBodyTest, JumpsOnlyFromTheGroundToAboutItsHeight) {
    ASSERT_TRUE(hub->Jump.TryStart());
    float top = 0.0f;
    for (int i = 0; i < 90 && hub->Jump.Active(); ++i) {
        world.StepFrames(1);
        top = std::max(top, Feet().y);
    }
    EXPECT_NEAR(top, body->jumpHeight, 0.1f);
    EXPECT_FALSE(hub->Jump.Active());  // landing ends it
    EXPECT_TRUE(body->isGrounded());

    // Once in the air, a second jump is refused until the feet are down again.
    ASSERT_TRUE(hub->Jump.TryStart());
    world.StepFrames(10);
    hub->Jump.Stop();
    EXPECT_GT(Feet().y, 0.3f);
    EXPECT_FALSE(hub->Jump.TryStart());
    world.StepFrames(60);
    EXPECT_TRUE(body->isGrounded());
    EXPECT_TRUE(hub->Jump.TryStart());
}

TEST_F(PlayerBodyTest, FootstepsFollowTheSpeedAndTheSurfaceUnderfoot) {
    floor->AddComponent<SurfaceType>().surface = Surface::Sand;
    Walk(3.0f);
    const int walking = body->footstepCount();
    // 4 m/s for 3 s with a step every 1.8 m: six or seven steps.
    EXPECT_GE(walking, 6);
    EXPECT_LE(walking, 7);
    EXPECT_TRUE(body->lastFootstep() == "footstep_1" || body->lastFootstep() == "footstep_2");  // sand's clips

    world.StepFrames(60);
    EXPECT_EQ(body->footstepCount(), walking);  // standing still is silent
    Walk(3.0f, true);
    EXPECT_GE(body->footstepCount() - walking, 10);  // 6.5 m/s: about eleven
}

}  // namespace
