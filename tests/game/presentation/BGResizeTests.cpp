// Background cover: the image covers the canvas at its own shape, whichever side overflows.

#include "game/presentation/BGResize.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using game::BGResize;

TEST(BGResizeCover, CoversTheAreaAtTheImagesShape) {
    struct Case { Vec2 area, image, expected; };
    const Case cases[] = {
        {{960, 640}, {1920, 1280}, {960, 640}},  // same shape
        {{960, 640}, {2048, 1024}, {1280, 640}},  // wider image: full height, sides cut
        {{960, 640}, {1024, 1024}, {960, 960}},   // taller image: full width, top and bottom cut
        {{1136, 640}, {1920, 1080}, {1137.7778f, 640}},
        {{960, 640}, {0, 100}, {960, 640}},       // no size: left as the area
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.image.x << " x " << c.image.y);
        const Vec2 size = BGResize::CoverSize(c.area, c.image);
        EXPECT_NEAR(size.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(size.y, c.expected.y, 1e-3f);
    }
}

TEST(BGResizeComponent, SizesItsImageFromTheCanvasAndTheSprite) {
    engine::World world{{.seed = 1, .headless = true}};
    engine::ui::Sprites::Register("test_backdrop", {2048, 1024});
    engine::ui::RectTransform& canvas = engine::ui::RectTransform::CreateObject("Canvas");
    canvas.gameObject().AddComponent<engine::ui::Canvas>();
    engine::ui::RectTransform& bg = engine::ui::RectTransform::CreateObject("BG", &canvas.transform());
    bg.gameObject().AddComponent<engine::ui::Image>().sprite = "test_backdrop";
    auto& cover = bg.gameObject().AddComponent<BGResize>();
    cover.canvas = &canvas;
    world.Step(1.0f / 60);
    EXPECT_NEAR(bg.rect().width, cover.canvasH * 2.0f, 1e-3f);
    EXPECT_NEAR(bg.rect().height, cover.canvasH, 1e-3f);
    EXPECT_EQ(cover.imgW, 2048.0f);
}

}  // namespace
