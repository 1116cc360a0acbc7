// The move stick on the HUD: faint at its resting place until a finger lands in the move area,
// then under the finger, its knob following up to the stick's reach.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "framework/player/InputState.h"
#include "framework/player/MobileInput.h"
#include "framework/player/MoveStickView.h"
#include "framework/player/PlayerEventHub.h"

#include <gtest/gtest.h>

namespace {

using namespace framework;
using engine::Vec2;
using engine::ui::RectTransform;

// Drives the move stick through simulated touches and checks where it ends up in screen pixels.
// SetUp builds a player that reads the shared InputState and a canvas holding the ring and its
// knob. The test then puts touches into InputState, calls Frame, and reads rectangles and alphas
// back. Touch state and UI state live outside the fixture, so SetUp resets the UI and the test
// lifts its finger before ending.
class MoveStickViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ui::Reset();
        engine::ui::SetScreenSize(1920, 1280);  // the canvas doubles its 960 x 640 design
        // Must match the UI's screen size above, because the test compares touch positions
        // directly with rectangle centres.
        InputState::Get().SetScreenSize(Vec2(1920, 1280));
        engine::GameObject& player = engine::GameObject::Create("Player");
        player.SetTag("Player");
        player.AddComponent<PlayerEventHub>();
        player.AddComponent<MobileInput>().SetInputSource(&InputState::Get());

        RectTransform& canvas = RectTransform::CreateObject("Canvas");
        canvas.gameObject().AddComponent<engine::ui::Canvas>();
        RectTransform& hud = RectTransform::CreateObject("GameUi", &canvas.transform(), Vec2(0), Vec2(1), Vec2(0.5f),
                                                         Vec2(0), Vec2(0));
        stick = &RectTransform::CreateObject("MoveStick", &hud.transform(), Vec2(0), Vec2(0), Vec2(0.5f),
                                             Vec2(150, 140), Vec2(160, 160));
        // Kept inactive while it is assembled, so the view already has its knob when the object
        // becomes active.
        stick->gameObject().SetActive(false);
        ring = &stick->gameObject().AddComponent<engine::ui::Image>();
        knob = &RectTransform::CreateObject("Knob", &stick->transform(), Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0),
                                            Vec2(72, 72));
        knobImage = &knob->gameObject().AddComponent<engine::ui::Image>();
        stick->gameObject().AddComponent<MoveStickView>().knob = knob;
        stick->gameObject().SetActive(true);
        Frame();
    }
    void TearDown() override { engine::ui::Reset(); }
    void Frame() {
        world.StepFrames(1);
        // Layout runs after the step, so the rectangles a test reads reflect what the components
        // set in that frame.
        engine::ui::UpdateLayout();
    }
    static Vec2 Centre(const RectTransform& r) { return r.screenRect().center(); }

    engine::World world;
    RectTransform* stick = nullptr;
    RectTransform* knob = nullptr;
    engine::ui::Image* ring = nullptr;
    engine::ui::Image* knobImage = nullptr;
};

TEST_F(MoveStickViewTest, RestsFaintlyOnTheLeftThenFollowsTheThumbAndReturns) {
    // The anchor is the canvas corner, so the design position (150, 140) doubles to (300, 280).
    EXPECT_EQ(Centre(*stick), Vec2(300, 280)) << "its resting place, in screen pixels";
    EXPECT_FLOAT_EQ(ring->color.a, 0.35f);
    EXPECT_FLOAT_EQ(knobImage->color.a, 0.35f);

    InputState::Get().TouchDown(1, Vec2(500, 400));
    Frame();
    EXPECT_EQ(Centre(*stick), Vec2(500, 400)) << "under the finger";
    EXPECT_EQ(Centre(*knob), Vec2(500, 400));
    EXPECT_FLOAT_EQ(ring->color.a, 0.9f);

    // 80 design pixels (160 on this screen) is the stick's reach: the knob stops there.
    InputState::Get().TouchMove(1, Vec2(560, 400));
    Frame();
    // The finger is 60 pixels from where it landed, within the reach of 160, so the knob sits
    // exactly under it.
    EXPECT_EQ(Centre(*knob), Vec2(560, 400));
    InputState::Get().TouchMove(1, Vec2(500, 900));
    Frame();
    // The finger is now 500 pixels from its landing point, so the knob stops at 400 + 160 = 560.
    EXPECT_EQ(Centre(*knob), Vec2(500, 560));

    InputState::Get().TouchUp(1, Vec2(500, 900));
    Frame();
    Frame();
    EXPECT_EQ(Centre(*stick), Vec2(300, 280)) << "back at rest";
    EXPECT_EQ(Centre(*knob), Vec2(300, 280));
    EXPECT_FLOAT_EQ(knobImage->color.a, 0.35f);
}

}  // namespace
