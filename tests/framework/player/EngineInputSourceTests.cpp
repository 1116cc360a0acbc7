// The player's controls on the engine's input, the route of a person and of the autoplay bot:
// fingers the UI takes (the fire button) stay out of the look and move controls.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "framework/player/KeyBindings.h"
#include "framework/player/MobileInput.h"
#include "framework/player/PlayerEventHub.h"
#include "framework/player/TouchButton.h"

#include <gtest/gtest.h>

namespace {

using namespace framework;
using engine::Input;
using engine::Vec2;

class EngineInputSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ui::Reset();
        Input::Reset();
        Input::Attach(world);
        hub = &player.AddComponent<PlayerEventHub>();
        input = &player.AddComponent<MobileInput>();
        // With no smoothing, a finger's travel shows up in full in the same frame, so a test can
        // expect 20 units of movement as a look delta of 20.
        input->MouseLookSmoothWeight = 0.0f;
        // The comma expression counts the shot and then returns true as the handler's result.
        hub->Fire.AddHandler([this] { return ++fires, true; });

        auto& canvas = engine::ui::RectTransform::CreateObject("Hud");
        canvas.gameObject().AddComponent<engine::ui::Canvas>();
        // The fire button in the lower right of the 960 x 640 screen.
        auto& rect = engine::ui::RectTransform::CreateObject("FireBtn", &canvas.transform(), Vec2(0.5f), Vec2(0.5f),
                                                             Vec2(0.5f), Vec2(380, -220), Vec2(140, 140));
        rect.gameObject().AddComponent<engine::ui::Image>();
        fireButton = &rect.gameObject().AddComponent<TouchButton>();
        world.StepFrames(1);
    }
    void TearDown() override {
        // Main() is one table shared by all tests, so a key bound in one would otherwise carry
        // over into the next.
        KeyBindings::Main().ResetToDefaults();
        Input::Reset();
        engine::ui::Reset();
    }

    // Members are built in the order they are declared, so the world exists before
    // GameObject::Create runs for the player below it.
    engine::World world;
    engine::GameObject& player = engine::GameObject::Create("Player");
    PlayerEventHub* hub = nullptr;
    MobileInput* input = nullptr;
    TouchButton* fireButton = nullptr;
    int fires = 0;
};

TEST_F(EngineInputSourceTest, AFingerOnTheFireButtonFiresAndNeitherLooksNorSteers) {
    // The button is anchored to the screen centre (480, 320) and offset by (380, -220), which puts
    // its centre at (860, 100). At 140 units wide it spans x 790 to 930, so the later move to x
    // 890 stays on it.
    const Vec2 fire(480 + 380, 320 - 220);
    Input::InjectTouch(1, engine::TouchPhase::Began, fire);
    world.StepFrames(3);
    EXPECT_TRUE(fireButton->held());
    EXPECT_GE(fires, 1);
    Input::InjectTouch(1, engine::TouchPhase::Moved, fire + Vec2(30, 0));
    world.StepFrames(1);
    EXPECT_EQ(input->lookDelta(), Vec2(0, 0));
    EXPECT_FALSE(input->stickActive());

    Input::InjectTouch(1, engine::TouchPhase::Ended, fire);
    world.StepFrames(3);
    // The count is taken three frames after the finger lifts, so a shot still under way at the
    // release is not mistaken for continued fire.
    const int afterRelease = fires;
    world.StepFrames(5);
    EXPECT_EQ(fires, afterRelease);
    EXPECT_FALSE(fireButton->held());
}

TEST_F(EngineInputSourceTest, FreeFingersSteerAndLookAndKeysMove) {
    Input::InjectTouch(7, engine::TouchPhase::Began, Vec2(150, 150));  // left third: the stick
    Input::InjectTouch(8, engine::TouchPhase::Began, Vec2(600, 400));  // elsewhere: look
    // Both touches get a frame at their starting points before they move, so the next frame
    // measures travel from there: 40 units up gives the stick half its range, and 20 units right
    // gives the look delta.
    world.StepFrames(1);
    EXPECT_TRUE(input->stickActive());
    Input::InjectTouch(7, engine::TouchPhase::Moved, Vec2(150, 190));
    Input::InjectTouch(8, engine::TouchPhase::Moved, Vec2(620, 400));
    world.StepFrames(1);
    EXPECT_NEAR(input->moveVector().y, 0.5f, 1e-3f);
    EXPECT_NEAR(input->lookDelta().x, 20.0f, 1e-3f);
    Input::InjectTouch(7, engine::TouchPhase::Ended, Vec2(150, 190));
    Input::InjectTouch(8, engine::TouchPhase::Ended, Vec2(620, 400));
    Input::InjectKey(engine::KeyCode::A, true);
    world.StepFrames(1);
    // The exact (-1, 0) also shows that the lifted stick finger left nothing of its 0.5 upward
    // push behind.
    EXPECT_EQ(input->moveVector(), Vec2(-1, 0));
    EXPECT_EQ(fires, 0);
}

TEST_F(EngineInputSourceTest, ARemappedKeyDrivesItsControlAndTheOldKeyNoLongerDoes) {
    int nexts = 0;
    hub->SetNextWeapon.AddHandler([&] { return ++nexts, true; });
    // InputKey values are named after a control's default key, so InputKey::Q stays the
    // next-weapon control even when another key drives it.
    KeyBindings::Main().Bind(InputKey::Q, engine::KeyCode::E);
    // Press and release each get a frame of their own, so every tap is seen as a separate press.
    const auto tap = [this](engine::KeyCode key) {
        Input::InjectKey(key, true);
        world.StepFrames(1);
        Input::InjectKey(key, false);
        world.StepFrames(1);
    };
    tap(engine::KeyCode::Q);
    EXPECT_EQ(nexts, 0) << "the old key";
    tap(engine::KeyCode::E);
    EXPECT_EQ(nexts, 1) << "the new key";

    // Jump takes E from the next-weapon control, which gets Jump's old key, Space.
    EXPECT_EQ(KeyBindings::Main().Bind(InputKey::Space, engine::KeyCode::E), InputKey::Q);
    EXPECT_EQ(KeyBindings::Main().Get(InputKey::Q), engine::KeyCode::Space);
    Input::InjectKey(engine::KeyCode::E, true);
    world.StepFrames(1);
    EXPECT_TRUE(hub->Jump.Active());
    Input::InjectKey(engine::KeyCode::E, false);
    tap(engine::KeyCode::Space);
    // The count goes from 1 to 2 through the Space tap alone, so the E press above raised Jump
    // without also switching the weapon.
    EXPECT_EQ(nexts, 2);
}

}  // namespace
