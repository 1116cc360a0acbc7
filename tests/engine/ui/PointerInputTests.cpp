// Pointer routing: the topmost hit target takes a tap, switched-off widgets ignore it, and
// presses by path go through the same hit test as a finger.

#include "UiFixture.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace uitest {

// A game control made as a widget: a touch area that steers while the finger is held.
class TestTouchArea final : public PointerTarget {
    ORLO_COMPONENT(TestTouchArea)
public:
    // Downs, ups and cancels are logged with their pointer id in the order they arrive. Drags are
    // left out of the log and summed in dragged instead, so a test need not know how many moves
    // were sent.
    std::vector<std::string> events;
    Vec2 dragged{0.0f};
    void OnPointerDown(const PointerEvent& e) override { events.push_back("down " + std::to_string(e.pointerId)); }
    void OnPointerDrag(const PointerEvent& e) override { dragged += e.delta; }
    // A cancelled pointer arrives here as well, told apart by the flag. A widget that holds state
    // while a finger is down can therefore drop it in this one place.
    void OnPointerUp(const PointerEvent& e) override {
        events.push_back(std::string(e.cancelled ? "cancel " : "up ") + std::to_string(e.pointerId));
    }
};
ORLO_DEFINE_COMPONENT(TestTouchArea)

namespace {

class PointerRouting : public UiTest {};

TEST_F(PointerRouting, TheTopmostWidgetTakesTheTapBySiblingOrderThenCanvasOrder) {
    Canvas& hud = MakeCanvas("Hud", 0);
    int a = 0, b = 0, overlay = 0;
    Button& first = MakeButton(hud, "A", {0, 0}, {200, 100}, &a);
    MakeButton(hud, "B", {50, 0}, {200, 100}, &b);
    // The buttons are centred on the canvas centre (480, 320), B shifted by 50. A covers x from
    // 380 to 580 and B from 430 to 630, so x = 505 lies in both, and also in the 100 wide button
    // of the popup below.
    const Vec2 overlap(480 + 25, 320);

    Tap(overlap);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);  // the later sibling draws on top

    // Index 1 puts A behind B in the sibling list, so A is now the one on top.
    first.transform().SetSiblingIndex(1);
    Tap(overlap);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);

    // A canvas with a higher sorting order covers the HUD even though it was made later...
    Canvas& popup = MakeCanvas("Popup", 5);
    MakeButton(popup, "Ok", {0, 0}, {100, 100}, &overlay);
    Tap(overlap);
    EXPECT_EQ(overlay, 1);
    // ...and one with a lower order lies under it.
    popup.SetSortingOrder(-1);
    Tap(overlap);
    EXPECT_EQ(overlay, 1);
    EXPECT_EQ(a, 2);
}

TEST_F(PointerRouting, ALabelThatTakesNoHitsLetsTheTapReachTheButtonUnderIt) {
    Canvas& hud = MakeCanvas("Hud");
    int clicks = 0;
    MakeButton(hud, "Fire", {0, 0}, {100, 100}, &clicks);
    RectTransform& label = MakeRect(hud, "Ammo", Vec2(0.5f), {0, 0}, {300, 60});
    // The label is larger than the button and made after it, so it lies over the tap point. The
    // button gets the tap because a Text takes no hits unless raycastTarget is switched on.
    label.gameObject().AddComponent<Text>().SetText("30/90");
    Tap({480, 320});
    EXPECT_EQ(clicks, 1);
    // A label inside a button that does take hits still reaches the button above it.
    label.GetComponent<Text>()->raycastTarget = true;
    Tap({480, 320});
    EXPECT_EQ(clicks, 1);
    // As a sibling the label kept the tap from the button. As a child it is still what the pointer
    // hits, but the hit is passed up through its parents until a button takes it.
    label.transform().SetParent(&GameObject::Find("Fire")->transform(), false);
    MarkLayoutDirty();
    Tap({480, 320});
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerRouting, SwitchedOffButtonsIgnoreTaps) {
    struct Case {
        const char* what;
        void (*switchOff)(Button&);
        bool uiTakesPointer;  // whether the tap is still the UI's (nothing falls through)
    };
    // The pointer is still the UI's when the button's picture is there to be hit, even though the
    // button does not react. With the button or its parent inactive nothing is left to hit, and
    // PointerDown returns false.
    const Case cases[] = {
        {"not interactable", [](Button& b) { b.interactable = false; }, true},
        {"object inactive", [](Button& b) { b.gameObject().SetActive(false); }, false},
        {"parent inactive", [](Button& b) { b.transform().parent()->gameObject().SetActive(false); }, false},
        {"button component disabled", [](Button& b) { b.SetEnabled(false); }, true},
        {"group not interactable",
         [](Button& b) { b.transform().parent()->gameObject().AddComponent<CanvasGroup>().interactable = false; },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas& canvas = MakeCanvas("Canvas");
        RectTransform& panel = MakeRect(canvas, "Panel", Vec2(0.5f), {0, 0}, {400, 400});
        int clicks = 0;
        Button& b = MakeButton(panel, "Btn", {0, 0}, {100, 100}, &clicks);
        // The panel between canvas and button gives the parent cases something to act on. It has
        // no graphic of its own, so it cannot take the tap in place of the button.
        c.switchOff(b);
        EXPECT_EQ(PointerDown(1, {480, 320}), c.uiTakesPointer);
        PointerUp(1, {480, 320});
        EXPECT_EQ(clicks, 0);
        // Destroyed at once, because a canvas left over from one case would lie at the same place
        // as the next and could take its tap.
        DestroyImmediate(&canvas.gameObject());
    }
}

TEST_F(PointerRouting, AClickNeedsTheReleaseOnTheSameButton) {
    Canvas& hud = MakeCanvas("Hud");
    int clicks = 0, other = 0;
    Button& jump = MakeButton(hud, "Jump", {0, 0}, {100, 100}, &clicks);
    MakeButton(hud, "Reload", {200, 0}, {100, 100}, &other);

    EXPECT_TRUE(PointerDown(3, {480, 320}));
    EXPECT_TRUE(jump.isPressed());
    // The pointer belongs to the widget it went down on until it is released. The move is
    // therefore still the UI's, and Reload at x = 480 + 200 = 680 gets neither a press nor a
    // click.
    EXPECT_TRUE(PointerMove(3, {680, 320}));  // slid onto another button
    EXPECT_FALSE(jump.isPressed());
    EXPECT_TRUE(PointerUp(3, {680, 320}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(other, 0);  // it did not go down there

    PointerDown(3, {480, 320});
    // This point lies on neither button. Leaving the button does not end the hold; what counts for
    // a click is where the pointer is let go.
    PointerMove(3, {900, 600});
    PointerMove(3, {470, 330});  // back on the button before letting go
    PointerUp(3, {470, 330});
    EXPECT_EQ(clicks, 1);

    PointerDown(3, {480, 320});
    // A cancel ends the hold without a click. The release that follows finds no held pointer and
    // is reported as not the UI's.
    CancelPointer(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(PointerUp(3, {480, 320}));  // no longer held
}

TEST_F(PointerRouting, TapsOnNothingAreLeftToTheGame) {
    Canvas& hud = MakeCanvas("Hud");
    // The button is centred on (780, 120) and reaches from x = 730 to 830, far from the tap. A
    // pointer that went down on nothing is not picked up by the UI on its later move or release
    // either.
    MakeButton(hud, "Fire", {300, -200}, {100, 100}, nullptr);
    EXPECT_FALSE(PointerDown(7, {100, 100}));
    EXPECT_FALSE(PointerMove(7, {120, 100}));
    EXPECT_FALSE(PointerUp(7, {120, 100}));
}

TEST_F(PointerRouting, TheHeldButtonShowsPressedInTheDrawList) {
    Canvas& hud = MakeCanvas("Hud");
    Button& fire = MakeButton(hud, "Fire", {0, 0}, {100, 100}, nullptr);
    fire.GetComponent<Image>()->color = Color(1.0f, 0.5f, 0.0f, 1.0f);
    PointerDown(1, {480, 320});
    const std::vector<DrawItem>& items = BuildDrawList();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0].pressed);
    EXPECT_NEAR(items[0].color.r, fire.colors.pressedColor.r, 1e-5f);
    // The pressed colour is multiplied into the image's own colour: green is 0.5 times the pressed
    // green. The image keeps its colour, so the list shows the original again after the release.
    EXPECT_NEAR(items[0].color.g, 0.5f * fire.colors.pressedColor.g, 1e-5f);
    PointerUp(1, {480, 320});
    EXPECT_FALSE(BuildDrawList()[0].pressed);
    EXPECT_EQ(BuildDrawList()[0].color, Color(1.0f, 0.5f, 0.0f, 1.0f));
}

TEST_F(PointerRouting, AGroupThatDoesNotBlockRaycastsLetsTapsFallThrough) {
    Canvas& hud = MakeCanvas("Hud");
    int under = 0, cover = 0;
    MakeButton(hud, "Under", {0, 0}, {100, 100}, &under);
    Button& top = MakeButton(hud, "Cover", {0, 0}, {300, 300}, &cover);
    Tap({480, 320});
    EXPECT_EQ(cover, 1);
    CanvasGroup& g = top.gameObject().AddComponent<CanvasGroup>();
    // This takes the whole group out of hit testing but not out of the drawing: the cover is still
    // the last item in the draw list, now with the group's alpha in its colour.
    g.blocksRaycasts = false;
    g.alpha = 0.5f;
    Tap({480, 320});
    EXPECT_EQ(under, 1);
    EXPECT_EQ(cover, 1);
    EXPECT_NEAR(BuildDrawList().back().color.a, 0.5f, 1e-6f);
}

TEST_F(PointerRouting, AnInvisibleTouchAreaSteersWhileHeldAndButtonsOnTopStillWork) {
    Canvas& hud = MakeCanvas("Hud");
    // Anchors from 0 to 1 with no offsets stretch the area over the whole canvas. The Image gives
    // it something to hit; a colour with zero alpha does not take it out of the hit test.
    RectTransform& lookRect = RectTransform::CreateObject("LookArea", &hud.transform(), {0, 0}, {1, 1}, Vec2(0.5f),
                                                          {0, 0}, {0, 0});
    lookRect.gameObject().AddComponent<Image>().color = Color(0.0f);  // fully transparent
    TestTouchArea& look = lookRect.gameObject().AddComponent<TestTouchArea>();
    int fire = 0;
    MakeButton(hud, "FireBtn", {380, -220}, {120, 120}, &fire);  // lower right, on top

    EXPECT_TRUE(PointerDown(1, {600, 300}));
    PointerMove(1, {650, 310});
    PointerMove(1, {2000, 330});  // off the screen: still the look area's finger
    // The pointers are held separately by id, so this tap neither ends nor moves the drag of
    // pointer 1. The point is the centre of the fire button, (480 + 380, 320 - 220).
    Tap({860, 100}, 2);           // a second finger fires meanwhile
    PointerUp(1, {2000, 330});
    EXPECT_EQ(fire, 1);
    // The sum of the moves from (600, 300) to (2000, 330). The part beyond the 960 wide screen
    // counts in full.
    EXPECT_EQ(look.dragged, Vec2(1400, 30));
    EXPECT_EQ(look.events, (std::vector<std::string>{"down 1", "up 1"}));

    PointerDown(4, {100, 500});
    CancelAllPointers();
    EXPECT_EQ(look.events.back(), "cancel 4");
}

TEST_F(PointerRouting, WorldSpaceCanvasesAreDrawnByTheWorldAndTakeNoPointers) {
    Canvas& overHead = MakeCanvas("EnemyHealth");
    overHead.SetRenderMode(RenderMode::WorldSpace);
    overHead.GetComponent<RectTransform>()->SetSizeDelta({2, 0.25f});
    // Puts the canvas at the coordinates of the tap below, so a canvas wrongly treated as a screen
    // overlay would have its bar right under the pointer.
    overHead.transform().SetPosition(Vec3(480, 320, 0));
    RectTransform& bar = RectTransform::CreateObject("Bar", &overHead.transform(), {0, 0}, {1, 1}, Vec2(0.5f),
                                                     {0, 0}, {0, 0});
    bar.gameObject().AddComponent<Image>();
    EXPECT_TRUE(BuildDrawList().empty());
    ASSERT_EQ(WorldDrawList().size(), 1u);
    EXPECT_EQ(WorldDrawList()[0].rect, (Rect{-1, -0.125f, 2, 0.25f}));
    EXPECT_FALSE(PointerDown(1, {480, 320}));
}

class PressByPath : public UiTest {};

TEST_F(PressByPath, PressesClickThroughTheTapRouteAndReportWhyNot) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& gameUi = MakeRect(canvas, "GameUi", Vec2(0.5f), {0, 0}, {960, 640});
    gameUi.SetAnchors({0, 0}, {1, 1});
    gameUi.SetSizeDelta({0, 0});
    int pause = 0;
    Button& pauseBtn = MakeButton(gameUi, "PauseBtn", {400, 250}, {80, 80}, &pause);
    MakeButton(gameUi, "ReloadBtn", {300, -200}, {80, 80}, nullptr).interactable = false;
    MakeButton(gameUi, "JumpBtn", {200, -200}, {80, 80}, nullptr).gameObject().SetActive(false);
    // Its centre is at x = 480 + 900 = 1380, beyond the 960 wide screen, so there is no place on
    // it where a finger could tap.
    MakeButton(gameUi, "FarBtn", {900, 0}, {80, 80}, nullptr);
    MakeRect(gameUi, "Minimap", Vec2(0.5f), {-380, 220}, {160, 160}).gameObject().AddComponent<Image>();

    struct Case { const char* path; PressResult want; };
    const Case cases[] = {
        {"GameUi/PauseBtn", PressResult::Pressed},         // GameUi is found below the canvas root
        {"Canvas/GameUi/PauseBtn", PressResult::Pressed},
        {"GameUi/NoSuchBtn", PressResult::NotFound},
        {"", PressResult::NotFound},
        {"GameUi/ReloadBtn", PressResult::NotInteractable},
        {"GameUi/JumpBtn", PressResult::Inactive},
        {"GameUi/Minimap", PressResult::NotPressable},
        {"GameUi/FarBtn", PressResult::Offscreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const PressResult got = Press(c.path);
        EXPECT_EQ(got, c.want) << ToString(got);
    }
    // Two of the paths above name the pause button, hence two clicks. The scripted pointer must
    // not stay held after a press, or it would stand in the way of the next.
    EXPECT_EQ(pause, 2);
    EXPECT_FALSE(IsPointerHeld(kScriptedPointerId));
    EXPECT_EQ(Press(pauseBtn.gameObject()), PressResult::Pressed);
}

TEST_F(PressByPath, ACoveredButtonIsNotPressedAndTheCoverGetsTheTap) {
    Canvas& canvas = MakeCanvas("Canvas");
    int pause = 0, panel = 0;
    MakeButton(canvas, "PauseBtn", {0, 0}, {80, 80}, &pause);
    Button& cover = MakeButton(canvas, "PausePanel", {0, 0}, {600, 400}, &panel);

    log::Capture capture;
    // A blocked press has still been sent as a real tap: the result says that the named button did
    // not get it, while whatever lies on top reacts to it.
    EXPECT_EQ(Press("Canvas/PauseBtn"), PressResult::Blocked);
    EXPECT_EQ(pause, 0);
    EXPECT_EQ(panel, 1);  // as a finger would
    EXPECT_TRUE(capture.Contains("reached 'PausePanel'"));

    // A cover that is a plain picture (no widget) blocks just the same.
    DestroyImmediate(&cover.gameObject());
    MakeRect(canvas, "Curtain", Vec2(0.5f), {0, 0}, {600, 400}).gameObject().AddComponent<Image>();
    EXPECT_EQ(Press("Canvas/PauseBtn"), PressResult::Blocked);
    EXPECT_EQ(pause, 0);

    // A popup canvas above hides it too; taken away, the press goes through.
    GameObject::Find("Curtain")->SetActive(false);
    Canvas& popup = MakeCanvas("Popup", 10);
    MakeRect(popup, "Shade", Vec2(0.5f), {0, 0}, {2000, 2000}).gameObject().AddComponent<Image>();
    EXPECT_EQ(Press("Canvas/PauseBtn"), PressResult::Blocked);
    popup.gameObject().SetActive(false);
    EXPECT_EQ(Press("Canvas/PauseBtn"), PressResult::Pressed);
    EXPECT_EQ(pause, 1);
}

TEST_F(PressByPath, AnActiveMatchIsPreferredOverAnInactiveOneOfTheSamePath) {
    Canvas& home = MakeCanvas("Canvas");
    Canvas& battle = MakeCanvas("Canvas");
    int homeClicks = 0, battleClicks = 0;
    MakeButton(home, "PlayBtn", {0, 0}, {80, 80}, &homeClicks);
    MakeButton(battle, "PlayBtn", {0, 0}, {80, 80}, &battleClicks);
    // The first canvas made is the one switched off. A search that took the first match would
    // return its button and report it inactive, though a usable button has the same path.
    home.gameObject().SetActive(false);
    EXPECT_EQ(FindByPath("Canvas/PlayBtn"), &battle.transform().GetChild(0)->gameObject());
    EXPECT_EQ(Press("Canvas/PlayBtn"), PressResult::Pressed);
    EXPECT_EQ(battleClicks, 1);
    battle.gameObject().SetActive(false);
    // With both canvases off the path still matches, so the answer is Inactive and not NotFound.
    EXPECT_EQ(Press("Canvas/PlayBtn"), PressResult::Inactive);
    EXPECT_EQ(homeClicks, 0);
}

}  // namespace
}  // namespace uitest
