// The small screen components: a grid strip as wide as its cells, a screen swap that lets the
// game run again, an object that switches itself off, the frame-rate readout's labels, the
// turning gradient and the shading switch.

#include "game/presentation/Content.h"
#include "game/presentation/GradientAni.h"
#include "game/presentation/ObjDisable.h"
#include "game/presentation/QX_ModifyShader.h"
#include "game/presentation/QX_UIDisplay.h"
#include "game/presentation/ShowFPS.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGradient.h"
#include "framework/player/PauseUtility.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;

class ScreenComponents : public ::testing::Test {
protected:
    // PauseUtility is static, so a pause set in one test would still hold in the next. The swap
    // test pauses on purpose, and a check that fails there must not leave the game stopped for
    // later tests.
    void TearDown() override { framework::PauseUtility::Pause(false); }
    engine::World world{{.seed = 1, .headless = true}};
};

TEST_F(ScreenComponents, AStripIsAsWideAsItsCells) {
    engine::ui::RectTransform& strip = engine::ui::RectTransform::CreateObject("Strip");
    strip.SetSizeDelta({10, 90});
    strip.gameObject().AddComponent<engine::ui::GridLayoutGroup>().SetCellSize({120, 80});
    for (const char* n : {"a", "b", "c", "d"}) engine::ui::RectTransform::CreateObject(n, &strip.transform());
    // Content comes last, when the cell size and the four children are in place. No frame is
    // stepped before the checks, so the width must hold at once: 4 x 120 = 480. The height keeps
    // the strip's own 90 and does not take the cell's 80.
    strip.gameObject().AddComponent<game::Content>();
    EXPECT_FLOAT_EQ(strip.rect().width, 480.0f);
    EXPECT_FLOAT_EQ(strip.rect().height, 90.0f);
}

TEST_F(ScreenComponents, ASwapHidesShowsAndUnpauses) {
    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B");
    b.SetActive(false);
    auto& swap = GameObject::Create("Swap").AddComponent<game::QX_UIDisplay>();
    // The null entry is an empty slot: the swap has to pass over it and still hide A.
    swap.hide = {&a, nullptr};
    swap.show = {&b};
    // Paused beforehand, so that the last check passes only if the swap itself lifts the pause.
    framework::PauseUtility::Pause(true);
    swap.gameObject().SendMessage("UIHideAndShow");
    EXPECT_FALSE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
    EXPECT_FALSE(framework::PauseUtility::IsPaused());

    GameObject& flash = GameObject::Create("Flash");
    flash.AddComponent<game::ObjDisable>();
    flash.SendMessage("DisableObj");
    EXPECT_FALSE(flash.activeSelf());
}

TEST_F(ScreenComponents, TheReadoutShowsFramesPerSecondAndTheScreensSize) {
    EXPECT_EQ(game::ShowFPS::FpsText(59.876f), "FPS:59.88");
    GameObject& go = GameObject::Create("ShowFPS");
    go.AddComponent<game::ShowFPS>();
    world.Step(1.0f / 60);
    const auto* fps = go.transform().Find("FPS")->gameObject().GetComponent<engine::ui::Text>();
    // After a single frame the rate still reads zero, while the two size labels are already filled
    // in.
    EXPECT_EQ(fps->text(), "FPS:0.00");
    EXPECT_EQ(fps->fontSize, game::ShowFPS::kFontSize);
    EXPECT_EQ(go.transform().Find("Height")->gameObject().GetComponent<engine::ui::Text>()->text(), "height: 640");
    EXPECT_EQ(go.transform().Find("Width")->gameObject().GetComponent<engine::ui::Text>()->text(), "kuang: 960");
}

TEST_F(ScreenComponents, TheGradientTurnsWhileEnabledAndGoesOnFromItsAngle) {
    // A step adds 5 degrees and reaching 180 wraps round: 170 gives 175, but 175 gives -180.
    EXPECT_EQ(game::GradientAni::NextAngle(170.0f), 175.0f);
    EXPECT_EQ(game::GradientAni::NextAngle(175.0f), -180.0f);
    GameObject& go = GameObject::Create("Shine");
    auto& gradient = go.AddComponent<engine::ui::UIGradient>();
    auto& turn = go.AddComponent<game::GradientAni>();
    world.Step(0.05f);  // Start; the first wait
    world.StepFrames(10, 0.01f);
    const float turned = gradient.rotation;
    EXPECT_GE(turned, 40.0f);
    turn.SetEnabled(false);
    world.StepFrames(10, 0.01f);
    EXPECT_EQ(gradient.rotation, turned) << "no turning while disabled";
    // Going off and on must leave one turner running from the old angle. The upper bound below
    // checks this: four frames may add at most four steps, where two turners at once could add
    // eight.
    go.SetActive(false);
    go.SetActive(true);
    turn.SetEnabled(true);
    world.StepFrames(4, 0.01f);
    EXPECT_GT(gradient.rotation, turned);
    EXPECT_LE(gradient.rotation, turned + 4 * game::GradientAni::kStepDegrees);
}

TEST_F(ScreenComponents, TheGradientRunsFromItsFirstColourToItsSecond) {
    engine::ui::UIGradient g;
    g.color1 = {1, 0, 0, 1};
    g.color2 = {0, 0, 1, 1};
    const engine::ui::Rect r{0, 0, 200, 100};
    struct Case { float rotation; engine::Vec2 point; float red; };
    // Red is 1 in the first colour and 0 in the second, so it measures the first colour's share.
    // At 0 degrees the blend runs along x: 1 at x = 0, 0.5 at 100, 0 at 200. At 90 it runs along
    // y, and at 180 the left edge shows the second colour.
    const Case cases[] = {{0, {0, 50}, 1.0f}, {0, {200, 50}, 0.0f}, {0, {100, 0}, 0.5f},
                          {90, {100, 0}, 1.0f}, {90, {100, 100}, 0.0f}, {180, {0, 50}, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rotation << " degrees at " << c.point.x << ", " << c.point.y);
        g.rotation = c.rotation;
        EXPECT_NEAR(g.ColorAt(r, c.point).r, c.red, 1e-4f);
    }
}

TEST_F(ScreenComponents, EachPressSwitchesTheShadingFirstToUnlit) {
    GameObject& go = GameObject::Create("Crate");
    auto& mesh = go.AddComponent<engine::MeshRenderer>();
    auto& press = go.AddComponent<game::QX_ModifyShader>();
    EXPECT_FALSE(mesh.material.unlit());
    press.ModifyShader();
    EXPECT_TRUE(mesh.material.unlit());
    go.SendMessage("ModifyShader");
    EXPECT_FALSE(mesh.material.unlit());
    EXPECT_EQ(press.x, 2);
}

}  // namespace
