// The interface drawn over the world: placement on the 960 x 640 design, sprites, slicing,
// fills, pressed buttons, texts in several scripts, world-space canvases and the readout.

#include "RenderFixture.h"

#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace rendertest {
namespace {

// 240 screen pixels for 640 design units.
constexpr float kScale = float(kHeight) / 640.0f;

// Fixture for interface tests: a camera with a black background and one empty canvas, to which the
// tests add their widgets. Pixels that no widget covers therefore read as black. Sizes are given
// in design units and multiplied by kScale (0.375) to find pixels. The scale follows the height,
// so the 320 pixel wide screen spans about 853 design units, not 960; tests measure from an edge
// or from the middle for that reason.
class RenderUi : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The base SetUp makes no world when it skips, and a skip there does not end this
        // function.
        if (IsSkipped()) return;
        Camera& cam = MakeCamera({0, 0, -5}, {0, 0, 0});
        cam.clearFlags = CameraClearFlags::SolidColor;
        cam.backgroundColor = Color(0, 0, 0, 1);
        ui::RectTransform& root = ui::RectTransform::CreateObject("Canvas");
        root.gameObject().AddComponent<ui::Canvas>();
        canvas_ = &root;
    }

    /// A rectangle anchored at a corner or edge of the canvas (design units).
    ui::RectTransform& Rect(Vec2 anchor, Vec2 pos, Vec2 size, Transform* parent = nullptr) {
        // The same point serves as both anchors and as pivot, so pos moves that point of the
        // widget away from the same point of its parent, with y upwards. For example, anchor (1,
        // 0), pos (-20, 20) and size (120, 120) cover 20 to 140 units in from the right and bottom
        // edges.
        return ui::RectTransform::CreateObject("Widget", parent ? parent : &canvas_->transform(), anchor, anchor, anchor,
                                               pos, size);
    }
    ui::Image& MakeImage(Vec2 anchor, Vec2 pos, Vec2 size, Color color, std::string_view sprite = "") {
        ui::Image& img = Rect(anchor, pos, size).gameObject().AddComponent<ui::Image>();
        img.color = color;
        img.sprite = std::string(sprite);
        return img;
    }
    ui::Text& MakeLabel(Vec2 anchor, Vec2 pos, Vec2 size, std::string_view text, int fontSize = 48) {
        ui::Text& t = Rect(anchor, pos, size).gameObject().AddComponent<ui::Text>();
        t.SetText(text);
        t.fontSize = fontSize;
        t.alignment = ui::TextAnchor::MiddleCenter;
        return t;
    }
    /// Pixels brighter than `level` inside a screen rectangle (pixels from the top-left).
    static int Ink(const render::PixelImage& img, int x0, int y0, int x1, int y1, float level = 0.5f) {
        int n = 0;
        // The rectangle is clipped to the image, so callers may pass one that sticks out. A pixel
        // counts once if its red or green is above the level; blue alone does not count.
        for (int y = std::max(y0, 0); y < std::min(y1, img.height); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, img.width); ++x) n += img.At(x, y).g > level || img.At(x, y).r > level;
        return n;
    }

    ui::RectTransform* canvas_ = nullptr;
};

TEST_F(RenderUi, ImagesLandWhereTheDesignLayoutPutsThem) {
    MakeImage({0, 1}, {20, -20}, {200, 100}, Color(1, 0, 0, 1));   // top-left (like the minimap)
    MakeImage({1, 0}, {-20, 20}, {120, 120}, Color(0, 1, 0, 1));   // bottom-right (like fire)
    const render::PixelImage img = Frame();
    // Top-left image: design (20..220, 20..120 from the top) x 0.375.
    EXPECT_GT(img.At(int(60 * kScale), int(60 * kScale)).r, 0.95f);
    // The image ends at 220 x 0.375 = 82.5 pixels across and 120 x 0.375 = 45 down. Column 90 is
    // just past its right side, and row 52 in the next check is just below it.
    EXPECT_LT(img.At(int(240 * kScale), int(60 * kScale)).r, 0.05f);
    EXPECT_LT(img.At(int(60 * kScale), int(140 * kScale)).r, 0.05f);
    // Bottom-right image, from the right and bottom edges.
    EXPECT_GT(img.At(kWidth - int(80 * kScale), kHeight - int(80 * kScale)).g, 0.95f);
    // The image ends 140 x 0.375 = 52.5 pixels from the right edge, and this sample is 60 pixels
    // from it.
    EXPECT_LT(img.At(kWidth - int(160 * kScale), kHeight - int(80 * kScale)).g, 0.05f);
    EXPECT_LT(img.At(kWidth / 2, kHeight / 2).g + img.At(kWidth / 2, kHeight / 2).r, 0.05f) << "nothing in the middle";
}

TEST_F(RenderUi, APressedButtonShowsItsPressedTint) {
    // The image is white, so the pixel read back shows the button's tint itself.
    ui::Image& img = MakeImage({0.5f, 0.5f}, {0, 0}, {200, 200}, Color(1, 1, 1, 1));
    img.gameObject().AddComponent<ui::Button>();
    const Color normal = Frame().At(kWidth / 2, kHeight / 2);
    EXPECT_GT(normal.r, 0.98f);
    // The press and the release use the same pointer id, 7. Each takes effect in the frame drawn
    // after it.
    ui::PointerDown(7, Vec2(kWidth / 2.0f, kHeight / 2.0f));
    const Color pressed = Frame().At(kWidth / 2, kHeight / 2);
    EXPECT_NEAR(pressed.r, 0.784f, 0.02f);
    ui::PointerUp(7, Vec2(kWidth / 2.0f, kHeight / 2.0f));
    EXPECT_GT(Frame().At(kWidth / 2, kHeight / 2).r, 0.98f);
}

TEST_F(RenderUi, ANineSlicedPanelKeepsRoundCornersAtAnySize) {
    ui::Image& panel = MakeImage({0.5f, 0.5f}, {0, 0}, {600, 400}, Color(1, 1, 1, 1), "rounded");
    panel.type = ui::ImageType::Sliced;
    const render::PixelImage img = Frame();
    // The panel is 225 x 150 pixels, so its top-left corner is at about (47, 45). The samples
    // below are offsets from there.
    const int left = int(kWidth / 2 - 300 * kScale), top = int(kHeight / 2 - 200 * kScale);
    EXPECT_LT(img.At(left, top).r, 0.3f) << "the corner is cut round";
    EXPECT_GT(img.At(left + 6, top + 6).r, 0.9f) << "a few pixels in, the panel is solid";
    // The same small inset that would still be near the rounding at a corner must be solid
    // half-way down the side.
    EXPECT_GT(img.At(left + 2, kHeight / 2).r, 0.9f) << "edges are straight";
    EXPECT_GT(img.At(kWidth / 2, kHeight / 2).r, 0.9f);
}

TEST_F(RenderUi, FilledImagesShowTheirShare) {
    ui::Image& bar = MakeImage({0.5f, 0.75f}, {0, 0}, {400, 60}, Color(1, 0, 0, 1));
    bar.type = ui::ImageType::Filled;
    bar.fillMethod = ui::FillMethod::Horizontal;
    bar.SetFillAmount(0.5f);
    ui::Image& ring = MakeImage({0.5f, 0.3f}, {0, 0}, {200, 200}, Color(0, 1, 0, 1));
    ring.type = ui::ImageType::Filled;
    ring.fillMethod = ui::FillMethod::Radial360;
    ring.fillOrigin = 2;  // from the top, clockwise: a quarter covers the upper right
    ring.SetFillAmount(0.25f);
    const render::PixelImage img = Frame();
    // Anchors count from the bottom and rows from the top, so height 0.75 becomes row 240 x 0.25 =
    // 60. The bar spans columns 85 to 235, and half of it ends at column 160, between the two
    // samples.
    const int barY = int(kHeight * 0.25f);
    EXPECT_GT(img.At(kWidth / 2 - int(100 * kScale), barY).r, 0.9f);
    EXPECT_LT(img.At(kWidth / 2 + int(100 * kScale), barY).r, 0.1f);
    // Row 168 is the ring's anchor, not its middle. With the pivot also at 0.3, the 75 pixel
    // square reaches from about row 115 to row 190 and has its centre near row 153. The samples at
    // rows 150 and 186 therefore lie just above the centre and well below it; a change of d or of
    // the anchor can move them into another quarter.
    const int ringY = int(kHeight * 0.7f);
    const int d = int(50 * kScale);
    EXPECT_GT(img.At(kWidth / 2 + d, ringY - d).g, 0.9f) << "upper right";
    EXPECT_LT(img.At(kWidth / 2 - d, ringY - d).g, 0.1f) << "upper left";
    EXPECT_LT(img.At(kWidth / 2 + d, ringY + d).g, 0.1f) << "lower right";
}

TEST_F(RenderUi, ASliderFillsUpToItsValue) {
    ui::Image& track = MakeImage({0.5f, 0.5f}, {0, 0}, {600, 60}, Color(0.2f, 0.2f, 0.2f, 1));
    // Anchors from 0 to 1 with no extra size stretch the fill over the whole track, and the slider
    // then limits it to its value.
    ui::RectTransform& fillRect = ui::RectTransform::CreateObject("Fill", &track.transform(), Vec2(0), Vec2(1), Vec2(0.5f),
                                                                  Vec2(0), Vec2(0));
    fillRect.gameObject().AddComponent<ui::Image>().color = Color(0, 1, 0, 1);
    ui::Slider& slider = track.gameObject().AddComponent<ui::Slider>();
    slider.fillRect = &fillRect;
    slider.SetValue(0.25f);
    render::PixelImage img = Frame();
    const int left = int(kWidth / 2 - 300 * kScale);
    const int width = int(600 * kScale);
    // The track covers 225 pixels from column 47. At 0.25 the fill ends near column 103, between
    // the samples at 75 and 159; at 0.75 it ends near 216, between 159 and 243.
    EXPECT_GT(img.At(left + width / 8, kHeight / 2).g, 0.9f);
    // The limit is 0.3 and not close to 0 because the bare track has a green of 0.2.
    EXPECT_LT(img.At(left + width / 2, kHeight / 2).g, 0.3f);
    slider.SetValue(0.75f);
    img = Frame();
    EXPECT_GT(img.At(left + width / 2, kHeight / 2).g, 0.9f);
    EXPECT_LT(img.At(left + width * 7 / 8, kHeight / 2).g, 0.3f);
}

TEST_F(RenderUi, LabelsInArabicThaiAndChinesePutInkInTheirRectangles) {
    const struct {
        const char* text;
        float y;  // top edge, design units from the top
    } labels[] = {{"مرحبا بالعالم", 40}, {"สวัสดีชาวโลก", 240}, {"你好世界", 440}};
    for (const auto& l : labels) MakeLabel({0.5f, 1}, {0, -l.y}, {700, 120}, l.text);
    const render::PixelImage img = Frame();
    int total = 0;
    for (const auto& l : labels) {
        SCOPED_TRACE(l.text);
        // The same design units that placed the label give its pixel rows. The first label, 40 to
        // 160 units down, covers rows 15 to 60. The three bands do not overlap, so no pixel is
        // counted twice in the total.
        const int y0 = int(l.y * kScale), y1 = int((l.y + 120) * kScale);
        const int ink = Ink(img, kWidth / 2 - int(350 * kScale), y0, kWidth / 2 + int(350 * kScale), y1);
        EXPECT_GT(ink, 150);
        total += ink;
    }
    // Equal counts for the whole screen and for the three rectangles mean that no glyph spills
    // over.
    EXPECT_EQ(Ink(img, 0, 0, kWidth, kHeight), total) << "no ink outside the labels";
}

TEST_F(RenderUi, ArabicTextStartsAtTheRight) {
    // The first letter in red: its ink is the rightmost of the word.
    MakeLabel({0.5f, 0.5f}, {0, 0}, {800, 200}, "<color=#ff0000>م</color>رحبا", 96);
    const render::PixelImage img = Frame();
    // The starting values lie outside the image or at its far end, so the first matching pixel
    // replaces them, and -1 still means that the colour was not found.
    int redRight = -1, whiteRight = -1, whiteLeft = kWidth;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Color c = img.At(x, y);
            // Blended pixels at the glyph edges that match neither colour test are ignored.
            if (c.r > 0.5f && c.g < 0.2f) redRight = std::max(redRight, x);
            if (c.r > 0.5f && c.g > 0.5f) {
                whiteRight = std::max(whiteRight, x);
                whiteLeft = std::min(whiteLeft, x);
            }
        }
    }
    ASSERT_GE(redRight, 0) << "the red letter is drawn";
    ASSERT_GE(whiteRight, 0);
    EXPECT_GT(redRight, whiteRight) << "the first letter is on the right";
    // The rest of the word must reach more than 20 pixels to the left, so letters piled up in one
    // place would fail.
    EXPECT_LT(whiteLeft, redRight - 20);
}

TEST_F(RenderUi, AWorldSpaceCanvasIsDrawnInTheSceneAndHiddenBehindWalls) {
    ui::RectTransform& bar = ui::RectTransform::CreateObject("HealthBar");
    ui::Canvas& c = bar.gameObject().AddComponent<ui::Canvas>();
    c.SetRenderMode(ui::RenderMode::WorldSpace);
    bar.SetSizeDelta({2, 1});
    bar.transform().SetPosition({0, 0, 0});
    ui::RectTransform& fill = ui::RectTransform::CreateObject("Fill", &bar.transform(), Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
    fill.gameObject().AddComponent<ui::Image>().color = Color(1, 0, 0, 1);
    // The frame without the wall comes first, to show that the bar is drawn at all before its
    // absence is checked.
    EXPECT_GT(Frame().At(kWidth / 2, kHeight / 2).r, 0.9f);
    // The wall is at z = -2, between the camera at z = -5 and the canvas at z = 0. Its emission
    // makes it plain blue without a light.
    MeshRenderer& wall = MakeBox({0, 0, -2}, {4, 4, 0.2f}, Color(0, 0, 1, 1));
    wall.material.emission = 1;
    const Color hidden = Frame().At(kWidth / 2, kHeight / 2);
    EXPECT_LT(hidden.r, 0.1f);
    EXPECT_GT(hidden.b, 0.9f);
}

TEST_F(RenderUi, F3TogglesTheFrameTimeReadout) {
    // The world needs this hook for the injected keys, and it is removed below while the world
    // still exists.
    const uint64_t hook = Input::Attach(*world_);
    const int before = Ink(Frame(), kWidth / 2, 0, kWidth, kHeight / 4, 0.3f);
    EXPECT_EQ(before, 0);
    Input::InjectKey(KeyCode::F3, true);
    Input::InjectKey(KeyCode::F3, false);
    // This frame takes in the key press, and the readout is looked for in the next one.
    Frame();
    const int shown = Ink(Frame(), kWidth / 2, 0, kWidth, kHeight / 4, 0.3f);
    EXPECT_GT(shown, 50);
    // Only the press is injected here, as the toggle does not wait for the release.
    Input::InjectKey(KeyCode::F3, true);
    Frame();
    EXPECT_EQ(Ink(Frame(), kWidth / 2, 0, kWidth, kHeight / 4, 0.3f), 0);
    world_->RemoveHook(hook);
    // The renderer is shared by the tests of this program, so the readout must be off again for
    // those that follow.
    EXPECT_FALSE(renderer_->frameStatsVisible());
}

TEST_F(RenderUi, TheReadoutFitsTheScreenBelowItsTopCorners) {
    renderer_->SetFrameStatsVisible(true);
    const render::PixelImage img = Frame();
    // Switched off before the checks, because a failed ASSERT leaves the test at once and would
    // leave the readout on in the shared renderer.
    renderer_->SetFrameStatsVisible(false);
    // The ink of the two lines (the backing is dark): its extent across and down the screen.
    int x0 = kWidth, x1 = -1, y0 = kHeight, y1 = -1;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // A rectangle of one pixel makes Ink a test of that pixel, with a level low enough to
            // catch thin strokes.
            if (Ink(img, x, y, x + 1, y + 1, 0.3f) == 0) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    // With no ink found, x1 is still -1, and the extents below would mean nothing.
    ASSERT_GE(x1, 0) << "no readout drawn";
    EXPECT_GT(x0, 4) << "past the left edge";
    EXPECT_LT(x1, kWidth - 5) << "past the right edge";
    // Under the top band (15 % of the height), where a HUD keeps its minimap and pause button.
    EXPECT_GE(y0, int(kHeight * 0.15f));
    EXPECT_LT(y1, kHeight / 2) << "down over the crosshair";
}

}  // namespace
}  // namespace rendertest
