// The touch look turns the view from the look motion: vertical inversion, and the aim assist
// that slows finger drags but never mouse look.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/player/FPCamera.h"
#include "framework/player/InputState.h"
#include "framework/player/MobileInput.h"
#include "framework/player/PlayerEventHub.h"
#include "framework/player/TouchLook.h"

#include <gtest/gtest.h>

namespace {

using namespace framework;
using engine::Vec2;

class TouchLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        player.AddComponent<PlayerEventHub>();
        input = &player.AddComponent<MobileInput>();
        input->MouseLookSmoothWeight = 0.0f;
        input->SetInputSource(&state());
        state().SetScreenSize(Vec2(960, 640));  // the design size: a pixel is a design pixel
        look = &player.AddComponent<TouchLook>();
        look->RotationSensitivity = Vec2(0.1f, 0.1f);
        engine::GameObject& eye = engine::GameObject::Create("Eye");
        eye.transform().SetParent(&player.transform(), false);
        camera = &eye.AddComponent<FPCamera>();
        Frame();
    }
    void TearDown() override { TouchLook::SetAimAssistProvider({}); }
    InputState& state() { return InputState::Get(); }
    void Frame() { world.StepFrames(1); }
    /// A finger drag in the look area by `by` pixels over one frame; returns the turn it gave.
    Vec2 Drag(Vec2 by) {
        const float yaw = camera->yaw(), pitch = camera->pitch();
        state().TouchDown(7, Vec2(700, 300));
        Frame();
        state().TouchMove(7, Vec2(700, 300) + by);
        Frame();
        state().TouchUp(7, Vec2(700, 300) + by);
        Frame();
        return Vec2(Turned(yaw, camera->yaw()), camera->pitch() - pitch);
    }
    Vec2 MouseMove(Vec2 by) {
        const float yaw = camera->yaw(), pitch = camera->pitch();
        state().SetCursorLocked(true);
        state().AddMouseMotion(by);
        Frame();
        state().SetCursorLocked(false);
        return Vec2(Turned(yaw, camera->yaw()), camera->pitch() - pitch);
    }
    static float Turned(float from, float to) {
        float d = to - from;
        if (d > 180.0f) d -= 360.0f;
        if (d < -180.0f) d += 360.0f;
        return d;
    }

    engine::World world;
    engine::GameObject& player = engine::GameObject::Create("Player");
    MobileInput* input = nullptr;
    TouchLook* look = nullptr;
    FPCamera* camera = nullptr;
};

TEST_F(TouchLookTest, InvertedLookTiltsTheOtherWayAndLeavesTheHeadingAlone) {
    const Vec2 normal = Drag(Vec2(40, 50));
    EXPECT_NEAR(normal.x, 4.0f, 1e-3f);
    EXPECT_NEAR(normal.y, 5.0f, 1e-3f);
    look->invertVertical = true;
    const Vec2 inverted = Drag(Vec2(40, 50));
    EXPECT_NEAR(inverted.x, 4.0f, 1e-3f);
    EXPECT_NEAR(inverted.y, -5.0f, 1e-3f);
}

TEST_F(TouchLookTest, TheAimAssistSlowsFingerDragsButNeverMouseLook) {
    float factor = 0.5f;
    int asked = 0;
    TouchLook::SetAimAssistProvider([&] {
        ++asked;
        return factor;
    });
    EXPECT_NEAR(Drag(Vec2(40, 0)).x, 2.0f, 1e-3f);
    EXPECT_GT(asked, 0);

    asked = 0;
    EXPECT_NEAR(MouseMove(Vec2(40, 0)).x, 4.0f, 1e-3f);
    EXPECT_EQ(asked, 0) << "mouse look never asks the assist";

    // A factor above 1 cannot speed the view up nor one below 0 turn it backwards; not a number is ignored.
    const std::pair<float, float> cases[] = {{3.0f, 4.0f}, {-1.0f, 0.0f}, {NAN, 4.0f}};
    for (auto [given, turned] : cases) {
        factor = given;
        EXPECT_NEAR(Drag(Vec2(40, 0)).x, turned, 1e-3f) << "factor " << given;
    }
}

}  // namespace
