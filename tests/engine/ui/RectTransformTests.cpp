// Rectangles from anchors, pivot and offsets on the scaled 960 x 640 canvas, and how moves of
// the Transform (tweens, re-parenting) are taken over by the layout.

#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"

#include <cmath>

namespace uitest {
namespace {

// Compares rectangles from the layout with ones worked out by hand, then the layout pass with
// itself. The first tests place rectangles under a canvas of reference size 960 x 640, change
// anchors, offsets, the Transform or the screen, and read the result in canvas units, screen
// pixels or local units. The later ones read the pass counters of LayoutPass to see whether work
// was done, and compare what a read or a partial pass gives with a pass run afterwards.
// Comparisons here allow a small tolerance, because screen scales such as 1.6875 are involved.
void ExpectRectNear(const Rect& got, const Rect& want, float tolerance = 0.01f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.width, want.width, tolerance);
    EXPECT_NEAR(got.height, want.height, tolerance);
}

TEST(CanvasScale, BlendsWidthAndHeightMatchInLogSpace) {
    struct Case { Vec2 screen; float match; float scale; };
    // Match 0 follows the width, 1 the height. For 1920 x 1080 the ratios are 2 and 1.6875;
    // half-way in log space is their geometric mean, about 1.837, not the average 1.844. A screen
    // of zero width, whose logarithm is not finite, must still give a usable scale when the height
    // decides.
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
    // Stretched, traced on 960 x 640: the size is 960 - 40 = 920 by 640 - 60 = 580. The pivot
    // point is at 0.25 * 960 - 10 = 230 and 0.75 * 640 - 10 = 470. The corner is then 230 - 0.25 *
    // 920 = 0 and 470 - 0.75 * 580 = 35.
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
    // Hangs on the lower right corner of the centre panel, which is entry 2 of the table;
    // reordering the table would give it another parent. The corner is at (680, 170), so a centred
    // 50 x 50 square starts at (655, 145).
    RectTransform& corner = RectTransform::CreateObject("PanelCorner", &rects[2]->transform(), {1, 0}, {1, 0},
                                                        {0.5f, 0.5f}, {0, 0}, {50, 50});

    for (Vec2 screen : {Vec2(960, 640), Vec2(1920, 1080)}) {
        SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        const float scale = screen.y / 640.0f;
        // The canvas is scaled by the height, so its height stays 640 units and a wider screen
        // adds width alone. At 1920 x 1080 the scale is 1.6875 and the canvas 1137.8 units wide,
        // so extra is about 177.8.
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
    // Offsets are measured from the anchors to the edges. The bar is 960 - 88 = 872 wide and
    // centred, so it runs from 44 to 916: 44 right of the left anchor and 44 left of the right
    // one.
    EXPECT_EQ(rt.offsetMin(), Vec2(44, 10));
    EXPECT_EQ(rt.offsetMax(), Vec2(-44, 40));
    rt.SetOffsetMin({20, 5});
    rt.SetOffsetMax({-20, 45});
    ExpectRectNear(rt.canvasRect(), {20, 5, 920, 40});
    // The size changes about the pivot, here the middle of the lower edge. The centre stays at x =
    // 480, so the left edge goes to 480 - 150 = 330 while the bottom stays at 5.
    rt.SetSize({300, 60});  // whatever the anchors span
    ExpectRectNear(rt.canvasRect(), {330, 5, 300, 60});
}

TEST_F(RectLayout, TransformMovesAreTakenOverAsAnchoredPositionAndSurviveAResize) {
    Canvas& canvas = MakeCanvas("Canvas");
    SetScreenSize(1920, 1080);
    RectTransform& pause = RectTransform::CreateObject("Pause", &canvas.transform(), {1, 1}, {1, 1}, {1, 1},
                                                       {-20, -20}, {80, 80});
    // The pass writes the rectangle's place into the Transform. It has to run before the position
    // is read below, because that position is the base of the move.
    UpdateLayout();
    // World positions of UI objects are screen pixels; a tween moves the pivot 16.875 px
    // (10 canvas units at this scale) to the right.
    const Vec3 before = pause.transform().position();
    EXPECT_NEAR(before.x, 1920.0f - 20.0f * 1.6875f, 0.01f);
    pause.transform().SetPosition(before + Vec3(16.875f, 0, 0));
    EXPECT_NEAR(pause.anchoredPosition().x, -10.0f, 1e-3f);

    // The move was taken over in canvas units, so it holds at the new scale: the right edge is 10
    // units from the right, and x is 960 - 10 - 80 = 870. Kept in pixels, the shift would be wrong
    // here.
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
    // Forces a new pass, so the check covers the anchored position worked out for the new parent
    // and not merely a rectangle remembered from before.
    MarkLayoutDirty();
    ExpectRectNear(icon.screenRect(), before);
    ExpectRectNear(icon.canvasRect(), {860, 540, 80, 80});
}

TEST_F(RectLayout, ScaleOfTheTransformScalesAboutThePivot) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& label = RectTransform::CreateObject("Coins", &canvas.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                                       {0.5f, 0.5f}, {0, 0}, {100, 40});
    // The pivot is in the middle, at (480, 320). Twice 100 x 40 is 200 x 80, which puts the corner
    // at (380, 280).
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
    // Activation is what wakes the rectangle, with both a Transform position and an anchored
    // position set. If the earlier position were taken for a move, it would replace the anchored
    // one and put the rectangle at (123, 456).
    go.SetActive(true);
    ExpectRectNear(rt.canvasRect(), {44, 44, 10, 10});
}

TEST_F(RectLayout, ARectangleOutsideAnyCanvasHasItsOwnSizeAndNoCanvas) {
    RectTransform& rt = RectTransform::CreateObject("Loose");
    rt.SetSizeDelta({30, 20});
    EXPECT_EQ(rt.canvas(), nullptr);
    // With no canvas to lay it out, the size comes from the size delta alone. The default pivot is
    // the middle, so the corner is at half the size to the lower left.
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
    // The Canvas component on the label makes it the root of its own world-space canvas, so its
    // place comes from the carrier and not from the Hud.
    label.gameObject().AddComponent<Canvas>().SetRenderMode(RenderMode::WorldSpace);
    label.SetSizeDelta({2, 1});
    GameObject& crate = GameObject::Create("Crate");

    struct Case {
        const char* what;
        // A plain function pointer takes lambdas without captures, so the objects a change may
        // touch are handed in as parameters.
        void (*change)(RectTransform& panel, RectTransform& icon, RectTransform& other, GameObject& carrier,
                       GameObject& crate);
        bool laysOut;
    };
    // The cases run in this order on the same objects, and each starts from what the earlier ones
    // left. The icon, for example, is already a child of the other rectangle when that one is
    // switched off, and the screen size comes last because it is not put back.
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
             // Growing by scale changes what the icon reads on screen but needs no pass: layout
             // works without scale, and the scale is applied when the rectangle is read.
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
        // Brings the layout up to date first, so that a pass seen after the change can be put down
        // to that change and not to an earlier one.
        UpdateLayout();
        const uint64_t before = LayoutPass::LastPass();
        c.change(panel, icon, other, carrier, crate);
        // What the pass would make of it now, against what the read gives.
        const Rect read = icon.screenRect();
        const Rect labelAt = label.screenRect();
        EXPECT_EQ(LayoutPass::LastPass() != before, c.laysOut);
        // Run after the reads were stored. If a read had returned an outdated rectangle, the
        // values from this pass would differ from the stored ones.
        UpdateLayout();
        ExpectRectNear(read, icon.screenRect());
        ExpectRectNear(labelAt, label.screenRect());
    }
}

// A pass after moves and edits alone lays out only what they touch; whatever it lays out, the
// rectangles, Transforms, draw lists and hit tests equal those of a fresh pass over everything.
TEST_F(RectLayout, APassOverAChangeLeavesWhatAFreshFullPassWould) {
    // Gathers the objects the cases change, since their lambdas capture nothing and receive this
    // struct instead.
    struct Hud {
        Canvas* canvas;
        RectTransform *panel, *icon, *badge, *grid, *stick, *knob, *hidden, *hiddenLabel;
        std::vector<RectTransform*> cells;
        CanvasGroup* group;
        GameObject* carrier;
        RectTransform* label;
    } hud{};
    // Adds a graphic, so the rectangle appears in the draw lists and can be hit. A layout error
    // then shows there as well as in the rectangle itself.
    auto image = [](RectTransform& rt) -> RectTransform& {
        rt.gameObject().AddComponent<Image>();
        return rt;
    };
    hud.canvas = &MakeCanvas("Hud");
    hud.panel = &image(MakeRect(*hud.canvas, "Panel", Vec2(0.5f), {0, 0}, {400, 300}));
    hud.group = &hud.panel->gameObject().AddComponent<CanvasGroup>();
    hud.icon = &image(MakeRect(*hud.panel, "Icon", Vec2(1.0f), {-40, -40}, {60, 60}));
    hud.badge = &image(MakeRect(*hud.icon, "Badge", Vec2(0.0f), {0, 0}, {20, 20}));
    hud.grid = &MakeRect(*hud.canvas, "Grid", {0.5f, 1.0f}, {0, -60}, {300, 100});
    // The grid sets the place of its children, so a cell moved by hand has to go back to its slot.
    // This tests that a change to a child is followed up to the parent that arranges it.
    hud.grid->gameObject().AddComponent<GridLayoutGroup>().SetCellSize({90, 90});
    for (const char* name : {"CellA", "CellB", "CellC"}) hud.cells.push_back(&image(MakeRect(*hud.grid, name, Vec2(0.5f), {0, 0}, {1, 1})));
    hud.stick = &image(MakeRect(*hud.canvas, "Stick", Vec2(0.0f), {120, 120}, {160, 160}));
    hud.knob = &image(MakeRect(*hud.stick, "Knob", Vec2(0.5f), {0, 0}, {60, 60}));
    hud.hidden = &image(MakeRect(*hud.canvas, "Hidden", Vec2(0.5f), {200, 0}, {200, 200}));
    hud.hiddenLabel = &image(MakeRect(*hud.hidden, "HiddenLabel", Vec2(0.5f), {0, 0}, {80, 30}));
    // Stays off through the first cases. Edits are made inside it meanwhile, and the case that
    // switches it on has to show them.
    hud.hidden->gameObject().SetActive(false);
    // A second canvas that the cases do not touch. Its button must stay right in the draw list and
    // the hit tests while the Hud is laid out in part.
    Canvas& top = MakeCanvas("Top", 1);
    MakeButton(top, "Pause", {400, 250}, {80, 80}, nullptr);
    hud.carrier = &GameObject::Create("Carrier");
    hud.label = &RectTransform::CreateObject("Label", &hud.carrier->transform());
    hud.label->gameObject().AddComponent<Canvas>().SetRenderMode(RenderMode::WorldSpace);
    image(MakeRect(*hud.label, "Bar", {0, 1}, {0, 0}, {1, 0.2f}));

    struct Case {
        const char* what;
        void (*change)(Hud& h);
        // Compared with whether the full-pass counter moved. Of the cases below, only the change
        // of screen size, which affects the scale of the canvases, expects a full pass.
        bool full;  // lays every canvas out (a change of shape lays out its own canvas's tree)
    };
    // Changes add up from case to case, so the order matters: the hidden panel is edited twice
    // before it is switched on, and the badge's graphic is switched off one case before it is
    // edited and switched on again.
    const Case cases[] = {
        {"a moved leaf", [](Hud& h) { h.knob->SetAnchoredPosition({30, -20}); }, false},
        {"a moved panel with children",
         [](Hud& h) { h.panel->transform().SetLocalPosition(h.panel->transform().localPosition() + Vec3(25, 10, 0)); },
         false},
        {"a panel resized", [](Hud& h) { h.panel->SetSizeDelta({300, 200}); }, false},
        {"a leaf turned and scaled",
         [](Hud& h) {
             h.badge->transform().SetLocalEulerAngles({0, 0, 30});
             h.icon->transform().SetLocalScale(Vec3(1.5f, 1.5f, 1));
         },
         false},
        {"a move under a grid (the grid puts it back)",
         [](Hud& h) { h.cells[1]->transform().SetLocalPosition(h.cells[1]->transform().localPosition() + Vec3(7, 7, 0)); },
         false},
        {"a fade of a group", [](Hud& h) { h.group->alpha = 0.25f; }, false},
        {"the carrier of a world-space canvas moves",
         [](Hud& h) { h.carrier->transform().SetPosition({4, 1, 2}); },
         false},
        {"a world-space canvas resized", [](Hud& h) { h.label->SetSizeDelta({3, 1}); }, false},
        {"a move and a tree change in the same frame",
         [](Hud& h) {
             h.knob->SetAnchoredPosition({-10, 5});
             h.cells[0]->transform().SetSiblingIndex(2);
         },
         false},
        {"an edit inside an inactive panel", [](Hud& h) { h.hiddenLabel->SetAnchoredPosition({10, 40}); }, false},
        {"an edit inside an inactive panel and a tree change beside it",
         [](Hud& h) {
             h.hiddenLabel->SetSizeDelta({120, 50});
             h.cells[2]->transform().SetSiblingIndex(0);
         },
         false},
        {"the inactive panel switched on", [](Hud& h) { h.hidden->gameObject().SetActive(true); }, false},
        {"a graphic switched off", [](Hud& h) { h.badge->GetComponent<Image>()->SetEnabled(false); }, false},
        {"an edit and the graphic switched on again",
         [](Hud& h) {
             h.badge->SetAnchoredPosition({5, 5});
             h.badge->GetComponent<Image>()->SetEnabled(true);
         },
         false},
        {"an object taken out of the world-space canvas",
         [](Hud& h) { h.label->transform().GetChild(0)->SetParent(&h.carrier->transform(), true); },
         false},
        {"the screen size", [](Hud&) { SetScreenSize(1280, 720); }, true},
    };

    // Holds copies, not references, because the lists are built again by the second pass and both
    // states are needed for the comparison. The graphics and objects are kept as pointers and
    // compared by identity.
    struct Snapshot {
        std::vector<Rect> rects;
        std::vector<Vec3> positions;
        std::vector<DrawItem> overlay, world;
        std::vector<const GameObject*> hits;
    };
    // Chosen by hand: a rectangle added to the struct above is compared directly only if it is
    // listed here. The cells are appended on the next line.
    std::vector<RectTransform*> all = {hud.panel, hud.icon, hud.badge, hud.grid, hud.stick, hud.knob, hud.hidden, hud.hiddenLabel, hud.label};
    all.insert(all.end(), hud.cells.begin(), hud.cells.end());
    auto snap = [&] {
        Snapshot out;
        out.overlay = OverlayDrawList();
        out.world = WorldDrawList();
        for (RectTransform* rt : all) {
            out.rects.push_back(rt->rect());
            out.positions.push_back(rt->transform().position());
        }
        // Probes the middle of 40 x 40 squares, 24 across and 16 up, 384 points in all. A
        // rectangle drawn in the right place but hit in the wrong one would show here. On the
        // larger screen of the last case the grid covers the lower left part.
        for (float x = 20; x < 960; x += 40)
            for (float y = 20; y < 640; y += 40) out.hits.push_back(RaycastTopmost({x, y}));
        return out;
    };
    auto expectSame = [](const std::vector<DrawItem>& got, const std::vector<DrawItem>& want) {
        // Ends this lambda when the lengths differ, because the loop indexes both lists by the
        // length of the first.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "draw item " << i << " " << want[i].graphic->gameObject().name());
            EXPECT_EQ(got[i].graphic, want[i].graphic);
            EXPECT_EQ(got[i].canvas, want[i].canvas);
            EXPECT_EQ(got[i].matrix, want[i].matrix);
            EXPECT_EQ(got[i].rect, want[i].rect);
            EXPECT_EQ(got[i].screenBounds, want[i].screenBounds);
            EXPECT_EQ(got[i].color, want[i].color);
            EXPECT_EQ(got[i].sortingOrder, want[i].sortingOrder);
            EXPECT_EQ(got[i].raycastable, want[i].raycastable);
            EXPECT_EQ(got[i].pressed, want[i].pressed);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UpdateLayout();
        // Read after the layout has settled and before the change, so a later difference means
        // that the change itself led to a full pass.
        const uint64_t full = LayoutPass::LastFullPass();
        c.change(hud);
        // Runs the pass under test. Whether it takes the short way or the full one, its result is
        // stored before the layout is marked dirty below.
        UpdateLayout();
        EXPECT_EQ(LayoutPass::LastFullPass() != full, c.full);
        const Snapshot got = snap();
        // Marking everything dirty makes the next pass start over, which gives the reference.
        // Nothing else changes between the two snapshots, so a difference comes from the partial
        // pass.
        MarkLayoutDirty();
        UpdateLayout();
        const Snapshot want = snap();
        // Compared exactly and without tolerance: a partial pass must arrive at the same numbers
        // as a full one, or small differences could add up over many frames.
        EXPECT_EQ(got.rects, want.rects);
        EXPECT_EQ(got.positions, want.positions);
        EXPECT_EQ(got.hits, want.hits);
        expectSame(got.overlay, want.overlay);
        expectSame(got.world, want.world);
    }
}

// A frame of taps lays the UI out at most once; a change before a tap is still seen.
TEST_F(RectLayout, TapsLayTheUiOutOnlyAfterAChange) {
    Canvas& hud = MakeCanvas("Hud");
    int clicks = 0;
    Button& fire = MakeButton(hud, "Fire", {0, 0}, {100, 100}, &clicks);
    // Settles the layout after the setup; otherwise the first tap would have to run the pass that
    // is still due, and the counter would move.
    UpdateLayout();
    const uint64_t before = LayoutPass::LastPass();
    Tap({480, 320});
    Tap({480, 320});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(LayoutPass::LastPass(), before);
    // Moves the button's centre to x = 780, so it covers 730 to 830. No pass is asked for here:
    // the tap at the old place must miss and the one at the new place must hit because the tap
    // itself sees the change.
    fire.GetComponent<RectTransform>()->SetAnchoredPosition({300, 0});
    Tap({480, 320});
    EXPECT_EQ(clicks, 2);
    Tap({780, 320});
    EXPECT_EQ(clicks, 3);
    // Switching the object off has to reach the hit test in the same way, without a layout call in
    // between, so the last tap finds nothing to click.
    fire.gameObject().SetActive(false);
    Tap({780, 320});
    EXPECT_EQ(clicks, 3);
}

}  // namespace
}  // namespace uitest
