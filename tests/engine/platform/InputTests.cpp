// The per-frame input snapshot: key and button edges, names, mouse motion, fingers and
// their route to the UI, the back key and the game controller, fed through queued events.

#include "engine/platform/Input.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// Input and the UI keep their state in statics, so it is reset before and after each test. The
// Inject calls only queue events; a test sees their effect after Frame().
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Reset();
        Input::Reset();
        // The hook makes the world's frames apply the queued events. Its number is kept so that
        // TearDown can remove it while the world still exists.
        hook_ = Input::Attach(world_);
    }
    void TearDown() override {
        world_.RemoveHook(hook_);
        Input::Reset();
        ui::Reset();
    }
    // One step applies what was queued since the last one and ends the previous frame's down and
    // up edges.
    void Frame() { world_.StepFrames(1); }

    World world_;
    uint64_t hook_ = 0;
};

TEST_F(InputTest, AKeyIsDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
    Input::InjectKey(KeyCode::W, true);
    EXPECT_FALSE(Input::GetKey(KeyCode::W)) << "queued events apply at the next frame";
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::anyKeyDown());
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    Input::InjectKey(KeyCode::W, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::W));
}

// The key ends the frame released, so code that compared only the states at the frame's two ends
// would miss the tap. Both edges are kept beside the held state.
TEST_F(InputTest, ATapWithinOneFrameStillCountsAsDownAndUp) {
    Input::InjectKey(KeyCode::Space, true);
    Input::InjectKey(KeyCode::Space, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(InputTest, KeysAreFoundByName) {
    const struct {
        const char* name;
        KeyCode key;
    } cases[] = {{"w", KeyCode::W},           {"R", KeyCode::R},       {"space", KeyCode::Space},
                 {"left shift", KeyCode::LeftShift}, {"escape", KeyCode::Escape}, {"esc", KeyCode::Escape},
                 {"f3", KeyCode::F3},         {"F11", KeyCode::F11},   {"1", KeyCode::Alpha1},
                 {"[1]", KeyCode::Keypad1},   {"up", KeyCode::UpArrow}, {"nonsense", KeyCode::None}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Input::KeyFromName(c.name), c.key);
        // None is the answer for an unknown name, so it is left out of the round trip. Keys are
        // compared rather than names, since "esc" and "escape" both give Escape.
        if (c.key != KeyCode::None) {
            EXPECT_EQ(Input::KeyFromName(Input::KeyName(c.key)), c.key);
        }
    }
    log::Capture capture;
    Input::InjectKey(KeyCode::C, true);
    Frame();
    EXPECT_TRUE(Input::GetKey("c"));
    EXPECT_TRUE(Input::GetKeyDown("C"));
    // Asked twice on purpose: a single lookup could not tell a report made once from one made at
    // every call.
    EXPECT_FALSE(Input::GetKey("no such key"));
    EXPECT_FALSE(Input::GetKey("no such key"));
    EXPECT_EQ(capture.Count("no such key"), 1) << "an unknown name is reported once";
}

TEST_F(InputTest, EscapeAndThePadsBackButtonAreTheBackKey) {
    Input::InjectKey(KeyCode::Escape, true);
    Frame();
    EXPECT_TRUE(Input::BackPressed());
    // Escape is still held here, which shows that the back key follows the press and not the held
    // state. It also means that the true further down comes from the pad's button.
    Frame();
    EXPECT_FALSE(Input::BackPressed()) << "only in the frame it was pressed";
    Input::InjectGamepadConnected(true);
    Input::InjectGamepadButton(GamepadButton::Back, true);
    Frame();
    EXPECT_TRUE(Input::BackPressed());
}

TEST_F(InputTest, MouseMotionAddsUpOverAFrameAndButtonsHaveEdges) {
    // The motion is the sum of the reported deltas, 3 + 2 and -1 + 1, and not the difference of
    // the positions, which would be (2, 1). The position is that of the last event.
    Input::InjectMouseMove({10, 10}, {3, -1});
    Input::InjectMouseMove({12, 11}, {2, 1});
    Input::InjectMouseButton(1, true, {12, 11});
    Frame();
    EXPECT_EQ(Input::mouseDelta(), Vec2(5, 0));
    EXPECT_EQ(Input::mousePosition(), Vec2(12, 11));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    Frame();
    EXPECT_EQ(Input::mouseDelta(), Vec2(0, 0));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
}

TEST_F(InputTest, FingersGoThroughTheirPhasesAndWidgetsTakeTheFingersThatLandOnThem) {
    ui::SetScreenSize(960, 640);
    ui::RectTransform& root = ui::RectTransform::CreateObject("Canvas");
    root.gameObject().AddComponent<ui::Canvas>();
    // Anchored to the middle of a 960 by 640 screen and moved 200 to the right, the button has its
    // centre at (680, 320), where the first finger lands.
    ui::RectTransform& rt = ui::RectTransform::CreateObject("Fire", &root.transform(), Vec2(0.5f), Vec2(0.5f),
                                                            Vec2(0.5f), Vec2(200, 0), Vec2(100, 100));
    rt.gameObject().AddComponent<ui::Image>();
    int clicks = 0;
    rt.gameObject().AddComponent<ui::Button>().onClick.Subscribe([&] { ++clicks; });

    Input::InjectTouch(501, TouchPhase::Began, {680, 320});  // on the button
    Input::InjectTouch(502, TouchPhase::Began, {100, 100});  // on empty screen: the game's
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetTouch(0).heldByUi);
    EXPECT_FALSE(Input::GetTouch(1).heldByUi);
    // The injected numbers are not expected back as they were; the test asks only that two fingers
    // can be told apart.
    EXPECT_NE(Input::GetTouch(0).fingerId, Input::GetTouch(1).fingerId);

    // Finger 501 sends nothing this frame and so becomes Stationary. For 502 the delta is (130 -
    // 100, 90 - 100).
    Input::InjectTouch(502, TouchPhase::Moved, {130, 90});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vec2(30, -10));

    // Lifting the finger on the button makes the click. The finger stays in the list for this
    // frame, so the game can see its Ended phase.
    Input::InjectTouch(501, TouchPhase::Ended, {680, 320});
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1) << "a lifted finger leaves after its last frame";
    // The remaining finger has moved from index 1 to index 0. An index is therefore good for one
    // frame; to follow a finger, use fingerId.
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(130, 90));
}

TEST_F(InputTest, TheLeftMouseButtonPressesWidgetsLikeAFinger) {
    ui::SetScreenSize(960, 640);
    ui::RectTransform& root = ui::RectTransform::CreateObject("Canvas");
    root.gameObject().AddComponent<ui::Canvas>();
    ui::RectTransform& rt = ui::RectTransform::CreateObject("Pause", &root.transform(), Vec2(0.5f), Vec2(0.5f),
                                                            Vec2(0.5f), Vec2(0, 0), Vec2(100, 100));
    rt.gameObject().AddComponent<ui::Image>();
    int clicks = 0;
    rt.gameObject().AddComponent<ui::Button>().onClick.Subscribe([&] { ++clicks; });
    // Press and release arrive in the same frame and must still make one click. The button has no
    // offset, so its centre is the middle of the screen.
    Input::InjectMouseButton(0, true, {480, 320});
    Input::InjectMouseButton(0, false, {480, 320});
    Frame();
    EXPECT_EQ(clicks, 1);
    Input::SetCursorLocked(true);  // mouse look: the cursor presses nothing
    Input::InjectMouseButton(0, true, {480, 320});
    Input::InjectMouseButton(0, false, {480, 320});
    Frame();
    // The same press as before leaves the count at 1, because the cursor is locked when the frame
    // applies it.
    EXPECT_EQ(clicks, 1);
    Input::SetCursorLocked(false);
}

TEST_F(InputTest, TheControllerReportsSticksWithADeadZoneAndForgetsItAllWhenUnplugged) {
    Input::InjectGamepadConnected(true);
    Input::InjectGamepadAxis(GamepadAxis::LeftX, 0.1f);
    Input::InjectGamepadAxis(GamepadAxis::LeftY, 1.0f);
    Input::InjectGamepadAxis(GamepadAxis::RightTrigger, 0.5f);
    Input::InjectGamepadButton(GamepadButton::A, true);
    Frame();
    EXPECT_TRUE(Input::gamepadConnected());
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 0.0f) << "inside the dead zone";
    // The vector has the dead zone applied too: the small 0.1 on X is gone while the full travel
    // on Y stays 1. The trigger below reads back its 0.5 unchanged.
    EXPECT_EQ(Input::GetGamepadStick(false), Vec2(0.0f, 1.0f));
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::RightTrigger), 0.5f);
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::A));
    Input::Rumble(1.0f, 1.0f, 0.2f);  // no device behind the injected pad: nothing happens
    // Unplugged with A still held. The button gets an up edge in that frame, so code waiting for
    // the release is not left hanging.
    Input::InjectGamepadConnected(false);
    Frame();
    EXPECT_FALSE(Input::gamepadConnected());
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::A));
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::A));
    EXPECT_EQ(Input::GetGamepadStick(false), Vec2(0.0f));
}

TEST_F(InputTest, TheStickDeadZoneFollowsThePlayersSettingWithinItsLimits) {
    Input::InjectGamepadConnected(true);
    Input::InjectGamepadAxis(GamepadAxis::RightX, 0.65f);
    Input::InjectGamepadAxis(GamepadAxis::RightY, -0.25f);
    Frame();
    // No frame runs between this call and the reads, so the axis keeps its raw value and the dead
    // zone is applied when it is read.
    Input::SetStickDeadZone(0.3f);
    // (0.65 - 0.3) / (1 - 0.3) = 0.5. Without the stretch the stick would jump from 0 to 0.3 at
    // the edge of the zone.
    EXPECT_NEAR(Input::GetGamepadAxis(GamepadAxis::RightX), 0.5f, 1e-5f) << "the travel past it stretches to full";
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::RightY), 0.0f);
    Input::SetStickDeadZone(0.0f);
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::RightY), -0.25f);
    // Too large a value is cut to the maximum and a negative one to 0. NaN compares false with
    // everything, so a plain clamp could let it through; it has to end as 0.
    const std::pair<float, float> limits[] = {{0.9f, Input::kMaxStickDeadZone}, {-1.0f, 0.0f}, {NAN, 0.0f}};
    for (auto [given, kept] : limits) {
        Input::SetStickDeadZone(given);
        EXPECT_FLOAT_EQ(Input::stickDeadZone(), kept) << "given " << given;
    }
    // A reset also brings back the default, so one test's setting does not reach the next.
    Input::Reset();
    EXPECT_FLOAT_EQ(Input::stickDeadZone(), Input::kStickDeadZone);
}

TEST_F(InputTest, AFloodOfEventsIsCutAndReportedOnce) {
    log::Capture capture;
    // Every event moves the mouse by 1, so the summed delta counts the events that were taken. The
    // 50 past the limit add nothing and share one log line.
    for (int i = 0; i < Input::kMaxQueuedEvents + 50; ++i) Input::InjectMouseMove({float(i), 0}, {1, 0});
    Frame();
    EXPECT_EQ(Input::mouseDelta().x, float(Input::kMaxQueuedEvents));
    EXPECT_EQ(capture.Count("events in one frame"), 1);
}

}  // namespace
