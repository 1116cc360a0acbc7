// A battle frame drawn offscreen: the world is not blank, and the HUD's fire button is drawn in
// the rectangle the layout gives it (the pixels there change when the HUD is hidden).

#include "RenderSceneFixture.h"

#include "engine/ui/RectTransform.h"

#include <cmath>

namespace {

namespace render = engine::render;

using BattleFrameRenderTest = contenttest::RenderSceneTest;
constexpr int kWidth = BattleFrameRenderTest::kWidth;
constexpr int kHeight = BattleFrameRenderTest::kHeight;

float Difference(const engine::Color& a, const engine::Color& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST_F(BattleFrameRenderTest, TheWorldIsDrawnAndTheFireButtonSitsWhereTheLayoutPutsIt) {
    ASSERT_EQ(Load("Dust2"), 0);
    world.StepFrames(20);
    const render::PixelImage withHud = Frame();
    ASSERT_FALSE(withHud.empty());

    // Not blank: a textured map under a sky has many colours.
    EXPECT_GT(Colours(withHud), 40u);

    engine::GameObject* fire = engine::GameObject::Find("FireBtn");
    ASSERT_NE(fire, nullptr);
    auto* rect = fire->GetComponent<engine::ui::RectTransform>();
    ASSERT_NE(rect, nullptr);
    const engine::ui::Rect r = rect->screenRect();
    // Bottom right, as the HUD layout has it.
    EXPECT_GT(r.x + r.width / 2, kWidth * 0.6f);
    EXPECT_LT(r.y + r.height / 2, kHeight * 0.5f);

    // Hide the HUD and draw the same frame again: the button's rectangle changes, the sky above
    // the middle of the screen does not.
    engine::GameObject* canvas = &fire->transform().root().gameObject();
    canvas->SetActive(false);
    engine::Time::SetTimeScale(0.0f);  // nothing in the world moves meanwhile
    const render::PixelImage withoutHud = Frame();
    engine::Time::SetTimeScale(1.0f);
    const int cx = static_cast<int>(r.x + r.width / 2);
    const int cy = kHeight - 1 - static_cast<int>(r.y + r.height / 2);  // image rows run top down
    EXPECT_GT(Difference(withHud.At(cx, cy), withoutHud.At(cx, cy)), 0.05f);
}

}  // namespace
