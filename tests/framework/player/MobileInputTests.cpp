// The player's controls read through the input state the way a person's input arrives: keys,
// the floating move stick, look drags with smoothing, and the buttons that reach the hub.

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/inventory/Inventory.h"
#include "framework/player/InputState.h"
#include "framework/player/MobileInput.h"
#include "framework/player/PlayerEventHub.h"
#include "framework/weapons/Weapon.h"
#include "framework/weapons/WeaponHandler.h"

#include <gtest/gtest.h>

namespace {

using namespace framework;
using engine::Vec2;

// Feeds MobileInput from the shared InputState instead of the engine's Input, then steps a frame
// and reads the resulting vectors and hub activities. Changes made to the state between two frames
// are seen together by the next Frame(), so the tests set up each situation first and step
// afterwards. On this screen two screen pixels make one design pixel.
class MobileInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        hub = &player.AddComponent<PlayerEventHub>();
        input = &player.AddComponent<MobileInput>();
        input->MouseLookSmoothWeight = 0.0f;
        input->SetInputSource(&state());
        state().SetScreenSize(Vec2(1920, 1280));  // twice the design height
    }
    InputState& state() { return InputState::Get(); }
    void Frame() { world.StepFrames(1); }

    engine::World world;
    engine::GameObject& player = engine::GameObject::Create("Player");
    PlayerEventHub* hub = nullptr;
    MobileInput* input = nullptr;
};

TEST_F(MobileInputTest, KeysMoveAtUnitLengthAndReleaseStops) {
    state().SetKey(InputKey::W, true);
    state().SetKey(InputKey::D, true);
    Frame();
    // Two keys give (1, 1), whose length is about 1.414. Scaled to length 1, each axis is 0.7071,
    // so a diagonal is no faster than a straight line.
    EXPECT_NEAR(input->moveVector().x, 0.7071f, 1e-3f);
    EXPECT_NEAR(input->moveVector().y, 0.7071f, 1e-3f);
    state().SetKey(InputKey::W, false);
    state().SetKey(InputKey::D, false);
    state().SetKey(InputKey::S, true);
    Frame();
    EXPECT_EQ(input->moveVector(), Vec2(0, -1));
    state().SetKey(InputKey::S, false);
    Frame();
    EXPECT_EQ(input->moveVector(), Vec2(0, 0));
}

TEST_F(MobileInputTest, ATouchInTheLeftThirdBecomesAFloatingStickAndOneElsewhereLooks) {
    state().TouchDown(1, Vec2(300, 300));   // left third of 1920: the stick's centre
    state().TouchDown(2, Vec2(1500, 600));  // right side: look
    Frame();
    EXPECT_TRUE(input->stickActive());
    EXPECT_EQ(input->stickOrigin(), Vec2(300, 300));
    // The stick is centred where the finger lands, so touching down causes no movement by itself.
    EXPECT_EQ(input->moveVector(), Vec2(0, 0));

    // 80 design pixels (160 screen pixels on this screen) is full deflection; more is cut to 1.
    state().TouchMove(1, Vec2(300, 380));
    state().TouchMove(2, Vec2(1520, 600));
    Frame();
    // 80 screen pixels are 40 design pixels, half of the 80 needed for full deflection.
    EXPECT_NEAR(input->moveVector().y, 0.5f, 1e-4f);
    EXPECT_NEAR(input->lookDelta().x, 10.0f, 1e-4f);  // 20 screen pixels are 10 design pixels
    // The finger is now 400 screen pixels right of the stick's centre, or 200 design pixels. That
    // would be 2.5 times full deflection and is cut to 1.
    state().TouchMove(1, Vec2(700, 300));
    Frame();
    EXPECT_NEAR(input->moveVector().x, 1.0f, 1e-4f);
    // The look delta covers one frame's movement, unlike the stick, which keeps its deflection
    // while the finger rests.
    EXPECT_EQ(input->lookDelta(), Vec2(0, 0));  // the look finger held still

    state().TouchUp(1, Vec2(700, 300));
    Frame();
    // A lifted touch is still reported as ended for one frame, so the second frame is the first
    // without it.
    Frame();
    EXPECT_FALSE(input->stickActive());
    EXPECT_EQ(input->moveVector(), Vec2(0, 0));
}

TEST_F(MobileInputTest, SmoothingSpreadsTheLookOverFramesButKeepsItsTotal) {
    input->MouseLookSmoothWeight = 0.5f;
    state().SetCursorLocked(true);
    state().AddMouseMotion(Vec2(100, 0));
    Frame();
    // A weight of 0.5 lets half of the motion through at once. The rest follows in shrinking
    // parts, as in 50 + 25 + 12.5, whose sum approaches 100. The 40 further frames leave a
    // remainder far below the tolerance.
    EXPECT_NEAR(input->lookDelta().x, 50.0f, 1e-3f);
    float total = input->lookDelta().x;
    for (int i = 0; i < 40; ++i) {
        Frame();
        total += input->lookDelta().x;
    }
    EXPECT_NEAR(total, 100.0f, 0.01f);

    // Without the cursor captured the mouse does not look (it points at the UI).
    state().SetCursorLocked(false);
    // Smoothing is switched off again so that the motion, if it were accepted, would appear in
    // full in the very next frame.
    input->MouseLookSmoothWeight = 0.0f;
    state().AddMouseMotion(Vec2(100, 0));
    Frame();
    EXPECT_EQ(input->lookDelta(), Vec2(0, 0));
}

TEST_F(MobileInputTest, ButtonsAndKeysReachTheHubsActivitiesAndAttempts) {
    int fires = 0, nexts = 0;
    hub->Fire.AddHandler([&] { return ++fires, true; });
    hub->SetNextWeapon.AddHandler([&] { return ++nexts, true; });

    state().SetButton(InputButton::Fire, true);
    world.StepFrames(3);
    EXPECT_EQ(fires, 3);  // held fire tries every frame; the weapon's rate limits it
    state().SetButton(InputButton::Fire, false);
    state().SetMouseButton(InputMouseButton::Left, true);
    // Press and release both happen before a frame looks at the button, so the press has to be
    // remembered after the button is up. It counts as one attempt, taking the total from 3 to 4.
    state().SetMouseButton(InputMouseButton::Left, false);  // a click between two frames
    Frame();
    EXPECT_EQ(fires, 4);

    // The case refers to the hub's own activity, so the loop checks the live object.
    struct Case { InputKey key; Activity& activity; };
    // Crouch comes last because it remains active after its key is released, and the toggle check
    // after the loop starts from that state.
    for (const Case& c : {Case{InputKey::R, hub->Reload}, Case{InputKey::Space, hub->Jump}, Case{InputKey::C, hub->QXCrouch}}) {
        SCOPED_TRACE(c.activity.name());
        state().SetKey(c.key, true);
        Frame();
        EXPECT_TRUE(c.activity.Active());
        Frame();  // held: no second start
        state().SetKey(c.key, false);
        Frame();
    }
    // The crouch key toggles.
    state().PressButton(InputButton::Crouch);
    Frame();
    EXPECT_FALSE(hub->QXCrouch.Active());

    state().PressButton(InputButton::NextWeapon);
    state().SetKey(InputKey::Q, true);
    Frame();
    // The NextWeapon button and Q arrive in one frame. Handled separately they would skip a
    // weapon, so they must make a single attempt.
    EXPECT_EQ(nexts, 1);  // the same frame's two presses are one

    state().SetKey(InputKey::Q, false);
    state().SetKey(InputKey::LeftShift, true);
    state().SetKey(InputKey::W, true);
    Frame();
    EXPECT_TRUE(hub->Run.Active());
    // Shift stays down here, so the loss of the forward push alone ends the run.
    state().SetKey(InputKey::W, false);
    Frame();
    EXPECT_FALSE(hub->Run.Active());  // running needs a push forward
}

TEST_F(MobileInputTest, NothingReachesThePlayerWhileInputIsWithheldDeadOrPaused) {
    int fires = 0;
    hub->Fire.AddHandler([&] { return ++fires, true; });
    // W and Fire stay held through the three cases. Each case can then show that control returns
    // after the block without a new press.
    state().SetKey(InputKey::W, true);
    state().SetButton(InputButton::Fire, true);

    // Each case carries the way to undo its block, so the next one starts from normal play and
    // tests its own block alone.
    struct Case { const char* what; std::function<void()> block, unblock; };
    const Case cases[] = {
        {"input withheld", [&] { hub->SetAllowGameplayInput(false); }, [&] { hub->SetAllowGameplayInput(true); }},
        {"dead", [&] { hub->Dead.Start(); }, [&] { hub->Dead.Stop(); }},
        {"paused", [] { engine::Time::SetTimeScale(0.0f); }, [] { engine::Time::SetTimeScale(1.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fires = 0;
        c.block();
        // R goes down during the block and up before it ends, which gives each case a fresh press
        // that must not start a reload.
        state().SetKey(InputKey::R, true);
        Frame();
        EXPECT_EQ(input->moveVector(), Vec2(0, 0));
        EXPECT_EQ(fires, 0);
        EXPECT_FALSE(hub->Reload.Active());
        state().SetKey(InputKey::R, false);
        c.unblock();
        Frame();
        EXPECT_EQ(input->moveVector(), Vec2(0, 1));
        // One frame after the block gives exactly one attempt, so attempts missed while blocked
        // are not made up later.
        EXPECT_EQ(fires, 1);
    }
}

TEST_F(MobileInputTest, ZoomTogglesOnlyWithAScopedWeaponInHand) {
    auto& inventory = player.AddComponent<Inventory>();
    auto& handlerObject = engine::GameObject::Create("Weapons");
    handlerObject.transform().SetParent(&player.transform());
    auto& rifleObject = engine::GameObject::Create("7Barrett");
    rifleObject.transform().SetParent(&handlerObject.transform());
    auto& rifle = rifleObject.AddComponent<Weapon>();
    rifle.bank = UnitBankType{"7Barrett", 10, "7BarrettBullet"};
    auto& pistolObject = engine::GameObject::Create("1Beretta92Fs");
    pistolObject.transform().SetParent(&handlerObject.transform());
    auto& pistol = pistolObject.AddComponent<Weapon>();
    pistol.bank = UnitBankType{"1Beretta92Fs", 9, "1Beretta92FsBullet"};
    // The handler is added after both weapons hang under its object. They are then picked by
    // object name, so those names must match the strings passed to SetWeaponByName.
    auto& handler = handlerObject.AddComponent<WeaponHandler>();
    inventory.TryGiveUnitBank(pistol.bank, 9, 0);
    inventory.TryGiveUnitBank(rifle.bank, 10, 7);
    rifle.hasScope = true;
    // Asserted because the zoom checks depend on which weapon is in hand.
    ASSERT_TRUE(handler.SetWeaponByName("1Beretta92Fs"));

    state().SetMouseButton(InputMouseButton::Right, true);
    Frame();
    // The pistol was given no scope, so the right mouse button has no effect.
    EXPECT_FALSE(hub->Zoom.Active());
    state().SetMouseButton(InputMouseButton::Right, false);
    ASSERT_TRUE(handler.SetWeaponByName("7Barrett"));
    // The first press zooms in and the second zooms out. Each PressButton acts as a single press
    // and needs no release in between.
    state().PressButton(InputButton::Zoom);
    Frame();
    EXPECT_TRUE(hub->Zoom.Active());
    state().PressButton(InputButton::Zoom);
    Frame();
    EXPECT_FALSE(hub->Zoom.Active());
}

TEST(InputStateTest, TouchesReportEachPhaseOnceAndATapBetweenFramesStillBegins) {
    // A local InputState keeps these touches apart from the shared one. No world is running, so
    // the test calls BeginFrame itself.
    InputState s;
    s.TouchDown(7, Vec2(10, 10));
    s.TouchMove(7, Vec2(14, 13));
    s.TouchUp(7, Vec2(14, 13));  // all before the frame
    // The three events are spread over frames: the first reports the start with the movement so
    // far, (14 - 10, 13 - 10) = (4, 3), the second reports the end, and the third has no touch. A
    // quick tap therefore cannot vanish between frames.
    s.BeginFrame();
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(s.GetTouch(0).delta, Vec2(4, 3));
    s.BeginFrame();
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Ended);
    s.BeginFrame();
    EXPECT_EQ(s.touchCount(), 0);

    // Three more fingers than fit go down, each with its own id. The surplus is dropped and the
    // count stays at the limit.
    for (int i = 0; i < InputState::kMaxTouches + 3; ++i) s.TouchDown(i, Vec2(1, 1));
    s.BeginFrame();
    EXPECT_EQ(s.touchCount(), InputState::kMaxTouches);
    s.ReleaseAll();
    // ReleaseAll does not empty the list at once: as with a single touch, one frame is for the
    // ends and the next is empty.
    s.BeginFrame();
    s.BeginFrame();
    EXPECT_EQ(s.touchCount(), 0);
}

}  // namespace
