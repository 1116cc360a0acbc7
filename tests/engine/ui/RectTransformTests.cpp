// Rectangles from anchors, pivot and offsets on the scaled 960 x 640 canvas, and how moves of
// the Transform (tweens, re-parenting) are taken over by the layout.

#include "UiFixture.h"

#include <cmath>

namespace uitest {
namespace {

void ExpectRectNear(const Rect& got, const Rect& want, float tolerance = 0.01f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.width, want.width, tolerance);
    EXPECT_NEAR(got.height, want.height, tolerance);
}

TEST(CanvasScale, BlendsWidthAndHeightMatchInLogSpace) {
    struct Case { Vec2 screen; float match; float scale; };
    const Case cases[] = {
        {{960, 640}, 1.0f, 1.0f},         {{1920, 1280}, 0.3f, 2.0f},
        {{1920, 1080}, 1.0f, 1.6875f},    {{1920, 1080}, 0.0f, 2.0f},
        {{1920, 1080}, 0.5f, std::sqrt(2.0f * 1.6875f)},
        {{1024, 768}, 1.0f, 1.2f},        {{0, 640}, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y << " match " << c.match);
        EXPECT_NEAR(Canvas::ScaleFor(c.screen, Vec2(960, 640), c.match), c.scale, 1e-4f);
    }
}

class RectLayout : public UiTest {};

TEST_F(RectLayout, AnchorsPivotAndOffsetsPlaceRectanglesAtTwoScreenSizes) {
    Canvas& canvas = MakeCanvas("Canvas");
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, pos, size;
        Rect at960;   // in canvas units on a 960 x 640 screen
        float xGrow;  // share of the extra canvas width added to x on a wider screen
        float wGrow;  // share of the extra canvas width added to the width
    };
    const Case cases[] = {
        {"TopRightPause", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {80, 80}, {860, 540, 80, 80}, 1.0f, 0.0f},
        {"BottomBar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-88, 30}, {44, 10, 872, 30}, 0.0f, 1.0f},
        {"CentrePanel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300}, {280, 170, 400, 300}, 0.5f, 0.0f},
        {"LowerLeftStick", {0, 0}, {0, 0}, {0, 0}, {44, 44}, {120, 120}, {44, 44, 120, 120}, 0.0f, 0.0f},
        {"Stretched", {0, 0}, {1, 1}, {0.25f, 0.75f}, {-10, -10}, {-40, -60}, {0, 35, 920, 580}, 0.0f, 1.0f},
    };
    std::vector<RectTransform*> rects;
    for (const Case& c : cases) {
        rects.push_back(&RectTransform::CreateObject(c.name, &canvas.transform(), c.anchorMin, c.anchorMax,
                                                     c.pivot, c.pos, c.size));
    }
    RectTransform& corner = RectTransform::CreateObject("PanelCorner", &rects[2]->transform(), {1, 0}, {1, 0},
                                                        {0.5f, 0.5f}, {0, 0}, {50, 50});

    for (Vec2 screen : {Vec2(960, 640), Vec2(1920, 1080)}) {
        SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        const float scale = screen.y / 640.0f;
        const float extra = screen.x / scale - 960.0f;
        EXPECT_NEAR(canvas.size().x, 960.0f + extra, 0.01f);
        EXPECT_NEAR(canvas.size().y, 640.0f, 0.01f);
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(testing::Message() << c.name << " on " << screen.x << " x " << screen.y);
            const Rect want{c.at960.x + c.xGrow * extra, c.at960.y, c.at960.width + c.wGrow * extra, c.at960.height};
            ExpectRectNear(rects[i]->canvasRect(), want);
            const Rect px{want.x * scale, want.y * scale, want.width * scale, want.height * scale};
            ExpectRectNear(rects[i]->screenRect(), px, 0.05f);
            // The local rectangle has the pivot at its origin.
            EXPECT_NEAR(rects[i]->rect().x, -c.pivot.x * want.width, 0.01f);
        }
        SCOPED_TRACE("corner of the centre panel");
        ExpectRectNear(corner.canvasRect(), {280 + 0.5f * extra + 400 - 25, 145, 50, 50});
    }
}

TEST_F(RectLayout, OffsetsAndSizeSettersAgreeWithAnchoredPositionAndSizeDelta) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& rt = RectTransform::CreateObject("Bar", &canvas.transform(), {0, 0}, {1, 0}, {0.5f, 0},
                                                    {0, 10}, {-88, 30});
    EXPECT_EQ(rt.offsetMin(), Vec2(44, 10));
    EXPECT_EQ(rt.offsetMax(), Vec2(-44, 40));
    rt.SetOffsetMin({20, 5});
    rt.SetOffsetMax({-20, 45});
    ExpectRectNear(rt.canvasRect(), {20, 5, 920, 40});
    rt.SetSize({300, 60});  // whatever the anchors span
    ExpectRectNear(rt.canvasRect(), {330, 5, 300, 60});
}

TEST_F(RectLayout, TransformMovesAreTakenOverAsAnchoredPositionAndSurviveAResize) {
    Canvas& canvas = MakeCanvas("Canvas");
    SetScreenSize(1920, 1080);
    RectTransform& pause = RectTransform::CreateObject("Pause", &canvas.transform(), {1, 1}, {1, 1}, {1, 1},
                                                       {-20, -20}, {80, 80});
    UpdateLayout();
    // World positions of UI objects are screen pixels; a tween moves the pivot 16.875 px
    // (10 canvas units at this scale) to the right.
    const Vec3 before = pause.transform().position();
    EXPECT_NEAR(before.x, 1920.0f - 20.0f * 1.6875f, 0.01f);
    pause.transform().SetPosition(before + Vec3(16.875f, 0, 0));
    EXPECT_NEAR(pause.anchoredPosition().x, -10.0f, 1e-3f);

    SetScreenSize(960, 640);
    ExpectRectNear(pause.canvasRect(), {870, 540, 80, 80});
    EXPECT_NEAR(pause.anchoredPosition().x, -10.0f, 1e-3f);
}

TEST_F(RectLayout, ReparentingThatKeepsTheWorldPlaceKeepsTheRectangleOnScreen) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& panel = RectTransform::CreateObject("Panel", &canvas.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                                       {0, 0}, {100, 100}, {400, 300});
    RectTransform& icon = RectTransform::CreateObject("Icon", &canvas.transform(), {1, 1}, {1, 1}, {1, 1},
                                                      {-20, -20}, {80, 80});
    const Rect before = icon.screenRect();
    icon.transform().SetParent(&panel.transform(), true);
    MarkLayoutDirty();
    ExpectRectNear(icon.screenRect(), before);
    ExpectRectNear(icon.canvasRect(), {860, 540, 80, 80});
}

TEST_F(RectLayout, ScaleOfTheTransformScalesAboutThePivot) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& label = RectTransform::CreateObject("Coins", &canvas.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                                       {0.5f, 0.5f}, {0, 0}, {100, 40});
    label.transform().SetLocalScale(Vec3(2.0f));
    ExpectRectNear(label.canvasRect(), {380, 280, 200, 80});
    ExpectRectNear(label.rect(), {-50, -20, 100, 40});  // the layout itself ignores scale
}

TEST_F(RectLayout, APositionGivenBeforeTheRectangleWakesGivesWayToTheAnchoredPosition) {
    Canvas& canvas = MakeCanvas("Canvas");
    GameObject& go = GameObject::Create("Loaded");
    go.SetActive(false);
    go.transform().SetParent(&canvas.transform(), false);
    go.transform().SetLocalPosition(Vec3(123, 456, 0));  // as a file's "position" would
    RectTransform& rt = go.AddComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta({10, 10});
    rt.SetAnchoredPosition({44, 44});
    go.SetActive(true);
    ExpectRectNear(rt.canvasRect(), {44, 44, 10, 10});
}

TEST_F(RectLayout, ARectangleOutsideAnyCanvasHasItsOwnSizeAndNoCanvas) {
    RectTransform& rt = RectTransform::CreateObject("Loose");
    rt.SetSizeDelta({30, 20});
    EXPECT_EQ(rt.canvas(), nullptr);
    ExpectRectNear(rt.rect(), {-15, -10, 30, 20});
}

// The layout pass is the UI's largest cost: a read of a rectangle lays the UI out again only
// after something that places a rectangle changed, and reads the same as a fresh pass either
// way (turns and scales, and world-space canvases carried about, are read off the Transforms).
TEST_F(RectLayout, ARectangleReadLaysOutAgainOnlyAfterSomethingThatPlacesOneChanged) {
    Canvas& hud = MakeCanvas("Hud");
    RectTransform& panel = MakeRect(hud, "Panel", Vec2(0.5f), {0, 0}, {400, 300});
    RectTransform& icon = MakeRect(panel, "Icon", Vec2(0.5f), {100, 0}, {50, 50});
    RectTransform& other = MakeRect(hud, "Other", Vec2(0.5f), {-300, 0}, {50, 50});
    GameObject& carrier = GameObject::Create("Carrier");  // a world object with a label above it
    RectTransform& label = RectTransform::CreateObject("Label", &carrier.transform());
    label.gameObject().AddComponent<Canvas>().SetRenderMode(RenderMode::WorldSpace);
    label.SetSizeDelta({2, 1});
    GameObject& crate = GameObject::Create("Crate");

    struct Case {
        const char* what;
        void (*change)(RectTransform& panel, RectTransform& icon, RectTransform& other, GameObject& carrier,
                       GameObject& crate);
        bool laysOut;
    };
    const Case cases[] = {
        {"nothing", [](RectTransform&, RectTransform&, RectTransform&, GameObject&, GameObject&) {}, false},
        {"a world object moves",
         [](RectTransform&, RectTransform&, RectTransform&, GameObject&, GameObject& c) {
             c.transform().SetPosition({1, 2, 3});
         },
         false},
        {"the same anchored position again",
         [](RectTransform&, RectTransform& i, RectTransform&, GameObject&, GameObject&) {
             i.SetAnchoredPosition(i.anchoredPosition());
         },
         false},
        {"a tween moves the icon",
         [](RectTransform&, RectTransform& i, RectTransform&, GameObject&, GameObject&) {
             i.transform().SetLocalPosition(i.transform().localPosition() + Vec3(10, 0, 0));
         },
         true},
        {"the panel grows",
         [](RectTransform& p, RectTransform&, RectTransform&, GameObject&, GameObject&) {
             p.transform().SetLocalScale(Vec3(2, 2, 1));
         },
         false},
        {"the icon moves to another parent",
         [](RectTransform&, RectTransform& i, RectTransform& o, GameObject&, GameObject&) {
             i.transform().SetParent(&o.transform(), false);
         },
         true},
        {"a panel is switched off",
         [](RectTransform&, RectTransform&, RectTransform& o, GameObject&, GameObject&) {
             o.gameObject().SetActive(false);
         },
         true},
        {"the carrier of a world-space canvas moves",
         [](RectTransform&, RectTransform&, RectTransform&, GameObject& c, GameObject&) {
             c.transform().SetPosition({5, 0, 0});
             c.transform().SetEulerAngles({0, 90, 0});
         },
         false},
        {"the screen size", [](RectTransform&, RectTransform&, RectTransform&, GameObject&,
                               GameObject&) { SetScreenSize(1920, 1080); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UpdateLayout();
        const uint64_t before = LayoutPass::LastPass();
        c.change(panel, icon, other, carrier, crate);
        // What the pass would make of it now, against what the read gives.
        const Rect read = icon.screenRect();
        const Rect labelAt = label.screenRect();
        EXPECT_EQ(LayoutPass::LastPass() != before, c.laysOut);
        UpdateLayout();
        ExpectRectNear(read, icon.screenRect());
        ExpectRectNear(labelAt, label.screenRect());
    }
}

// A frame of taps lays the UI out at most once; a change before a tap is still seen.
TEST_F(RectLayout, TapsLayTheUiOutOnlyAfterAChange) {
    Canvas& hud = MakeCanvas("Hud");
    int clicks = 0;
    Button& fire = MakeButton(hud, "Fire", {0, 0}, {100, 100}, &clicks);
    UpdateLayout();
    const uint64_t before = LayoutPass::LastPass();
    Tap({480, 320});
    Tap({480, 320});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(LayoutPass::LastPass(), before);
    fire.GetComponent<RectTransform>()->SetAnchoredPosition({300, 0});
    Tap({480, 320});
    EXPECT_EQ(clicks, 2);
    Tap({780, 320});
    EXPECT_EQ(clicks, 3);
    fire.gameObject().SetActive(false);
    Tap({780, 320});
    EXPECT_EQ(clicks, 3);
}

}  // namespace
}  // namespace uitest
