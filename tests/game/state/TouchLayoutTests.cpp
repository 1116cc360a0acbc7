/*
 * Checks where touch controls may stand and how a player's arrangement is kept. A layout starts
 * from a preset, changes through Move and is turned into canvas rectangles by Placed for a given
 * scale and canvas; the same rules on edges, size and overlap are tried over several scales and
 * window shapes. Move cuts a position to fit but refuses an overlap, while FromJson repairs bad
 * text and says why. HudSettings keeps the layout and scale in static state and in the stores, so
 * its test opens, closes and resets both by hand.
 */
#include "game/state/HudSettings.h"
#include "game/state/TouchLayout.h"

#include "engine/platform/Stores.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::Vec2;
using engine::ui::Rect;

constexpr LayoutPreset kPresets[] = {LayoutPreset::Default, LayoutPreset::Claw, LayoutPreset::LeftHanded};
// As percentages these are 80, 100 and 130; the last is the highest scale that HudSettings
// accepts, as the settings test below shows.
constexpr float kScales[] = {0.8f, 1.0f, 1.3f};
// 4:3, the 3:2 design, 16:9, 19.5:9 and 21:9 windows.
const Vec2 kCanvases[] = {{853.3f, 640}, {960, 640}, {1137.8f, 640}, {1386.7f, 640}, {1493.3f, 640}};

// Used in trace messages. A new preset would be reported as left-handed until it gets a case here.
std::string PresetName(LayoutPreset p) {
    return p == LayoutPreset::Default ? "default" : p == LayoutPreset::Claw ? "claw" : "left-handed";
}

// The slack of 0.01 takes up float rounding, so a control that lies exactly on the edge counts as
// inside.
bool Within(const Rect& r, const Rect& area) {
    return r.x >= area.x - 0.01f && r.y >= area.y - 0.01f && r.max().x <= area.max().x + 0.01f &&
           r.max().y <= area.max().y + 0.01f;
}

// Every control inside the safe area, at least 44 x 44 at every scale, and clear of the others
// and of the minimap and pause button.
void ExpectHoldsTheRules(const TouchLayout& layout, float scale, Vec2 canvas) {
    const Rect safe = TouchLayout::SafeArea(canvas);
    for (size_t i = 0; i < kHudControlCount; ++i) {
        const auto c = static_cast<HudControl>(i);
        SCOPED_TRACE(testing::Message() << HudControlName(c));
        const Rect r = layout.Placed(c, scale, canvas);
        EXPECT_TRUE(Within(r, safe)) << r.x << "," << r.y << " " << r.width << "x" << r.height;
        // The minimum is a size at 100 %, and the smallest scale tried here draws it at 0.8 of
        // that. To be 44 on screen at 80 %, a control needs 55 in the layout, as 55 x 0.8 = 44.
        EXPECT_GE(std::min(r.width, r.height), TouchLayout::kMinControlSize * 0.8f - 0.01f);
        for (const Rect& fixed : FixedHudAreas(canvas)) EXPECT_FALSE(Overlaps(r, fixed));
        // Comparing only with earlier controls tests each pair once and keeps a control from being
        // compared with itself.
        for (size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(Overlaps(r, layout.Placed(static_cast<HudControl>(j), scale, canvas)))
                << "with " << HudControlName(static_cast<HudControl>(j));
        }
    }
}

TEST(TouchLayout, EveryPresetKeepsItsControlsInsideTheSafeAreaAndApartAtEveryScaleAndShape) {
    for (const LayoutPreset preset : kPresets) {
        const TouchLayout layout = TouchLayout::Preset(preset);
        // Check needs no scale or canvas; the loops below then confirm its answer on 3 x 5 = 15
        // combinations for each preset.
        EXPECT_EQ(layout.Check(), LayoutFault::None) << PresetName(preset);
        for (const float scale : kScales) {
            for (const Vec2 canvas : kCanvases) {
                SCOPED_TRACE(testing::Message() << PresetName(preset) << " at " << scale << " on " << canvas.x);
                ExpectHoldsTheRules(layout, scale, canvas);
            }
        }
    }
}

TEST(TouchLayout, TheLeftHandedPresetIsTheDefaultMirroredAboutTheVerticalCentreLine) {
    const TouchLayout right = TouchLayout::Preset(LayoutPreset::Default);
    const TouchLayout left = TouchLayout::Preset(LayoutPreset::LeftHanded);
    for (const Vec2 canvas : kCanvases) {
        for (const float scale : kScales) {
            for (size_t i = 0; i < kHudControlCount; ++i) {
                const auto c = static_cast<HudControl>(i);
                SCOPED_TRACE(testing::Message() << HudControlName(c) << " at " << scale << " on " << canvas.x);
                const Rect a = right.Placed(c, scale, canvas), b = left.Placed(c, scale, canvas);
                // Mirroring keeps the distance to the side edge: on a 960 wide canvas a centre at
                // 869, 91 from the right, goes to 91 from the left. Height and size stay the same.
                EXPECT_NEAR(b.center().x, canvas.x - a.center().x, 0.01f);
                EXPECT_NEAR(b.center().y, a.center().y, 0.01f);
                EXPECT_NEAR(b.width, a.width, 0.01f);
                EXPECT_NEAR(b.height, a.height, 0.01f);
            }
        }
    }
    // Compared exactly, with no tolerance: mirroring the left-handed layout has to give back the
    // stored values of the default one.
    EXPECT_EQ(left.Mirrored(), right);
}

TEST(TouchLayout, AMoveIsCutIntoTheSafeAreaForEveryScaleAndASmallControlIsRaisedTo44) {
    // The wanted rectangle is in canvas units at the editing scale, so 195 at 130 % means 150 at
    // 100 %.
    struct Case { const char* what; HudControl control; Rect wanted; float scaleWhileEditing; };
    const Case cases[] = {
        {"fire dragged past the lower-right corner at 130 %", HudControl::Fire, {900, -60, 195, 195}, 1.3f},
        {"grenade dragged past the top edge at 80 %", HudControl::Grenade, {450, 630, 67, 67}, 0.8f},
        {"zoom squeezed to 10 x 10 in the middle", HudControl::Zoom, {475, 400, 10, 10}, 1.0f},
        {"the move zone pulled into the left notch", HudControl::MoveZone, {-40, 60, 200, 200}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TouchLayout layout = TouchLayout::Preset(LayoutPreset::Default);
        // Being cut to fit is not a fault, so Move reports None. The edit is made at one scale on
        // one canvas, yet the result has to hold on all of those tried below.
        ASSERT_EQ(layout.Move(c.control, c.wanted, c.scaleWhileEditing, {960, 640}), LayoutFault::None);
        EXPECT_GE(std::min(layout[c.control].size.x, layout[c.control].size.y), TouchLayout::MinSize(c.control));
        for (const float scale : kScales) {
            for (const Vec2 canvas : kCanvases) ExpectHoldsTheRules(layout, scale, canvas);
        }
    }
}

TEST(TouchLayout, AMoveOntoAnotherControlOrTheFixedHudIsRefusedAndLeavesTheLayoutAsItWas) {
    const Vec2 canvas(960, 640);
    const TouchLayout before = TouchLayout::Preset(LayoutPreset::Default);
    // Taken from the preset, so the cases built on it still hit the fire button if its default
    // place changes.
    const Rect fire = before.Placed(HudControl::Fire, 1.0f, canvas);
    struct Case { const char* what; HudControl control; Rect wanted; float scale; };
    const Case cases[] = {
        {"reload dropped on fire", HudControl::Reload, fire, 1.0f},
        {"jump dropped half over fire", HudControl::Jump, {fire.x + 40, fire.y + 40, 84, 84}, 1.0f},
        {"zoom grown over its neighbours", HudControl::Zoom, {480, 120, 300, 300}, 1.0f},
        {"crouch dropped on the pause button", HudControl::Crouch, {830, 556, 76, 76}, 1.0f},
        {"the move zone stretched under the fire button", HudControl::MoveZone, {44, 44, 800, 300}, 1.0f},
        // Apart at 80 %, together once the scale grows them towards each other.
        {"next weapon beside the zone that only collides at 130 %", HudControl::NextWeapon, {330, 60, 67, 67}, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TouchLayout layout = before;
        EXPECT_EQ(layout.Move(c.control, c.wanted, c.scale, canvas), LayoutFault::Overlap);
        // Move has to test the new place before it keeps it, or put the old one back: after a
        // refusal the whole layout equals the one before.
        EXPECT_EQ(layout, before);
    }
}

TEST(TouchLayout, AStoredLayoutRoundTripsAndABadOneIsRepairedWithAReason) {
    TouchLayout moved = TouchLayout::Preset(LayoutPreset::Claw);
    // Moved first, so that the layout is not a plain preset and a loader that merely returned one
    // would fail.
    ASSERT_EQ(moved.Move(HudControl::Reload, {761, 79, 110, 110}, 1.0f, {960, 640}), LayoutFault::None);
    std::string repairs;
    EXPECT_EQ(TouchLayout::FromJson(moved.ToJson(), &repairs), moved);
    EXPECT_EQ(repairs, "");

    // A control that cannot be read goes back to its default place; the rest are kept.
    const TouchLayout fallback = TouchLayout::Preset(LayoutPreset::Default);
    // Jump is moved on top of the grenade's move and then made unreadable. The expected result is
    // therefore the layout with only the grenade moved: jump falls back, the grenade keeps its
    // place.
    TouchLayout grenadeMoved = fallback;
    ASSERT_EQ(grenadeMoved.Move(HudControl::Grenade, {438, 438, 84, 84}, 1.0f, {960, 640}), LayoutFault::None);
    TouchLayout jumpMoved = grenadeMoved;
    ASSERT_EQ(jumpMoved.Move(HudControl::Jump, {780, 420, 84, 84}, 1.0f, {960, 640}), LayoutFault::None);
    std::string oneBroken = jumpMoved.ToJson();
    // The quoted name is 9 characters long, so exactly the key is replaced. The text stays valid
    // JSON and only that control goes missing.
    oneBroken.replace(oneBroken.find("\"JumpBtn\""), 9, "\"JumpBtnX\"");
    // Where the text names a single control, the others are missing too and also take their
    // defaults. A size that is too small sends the control back to its default here, whereas Move
    // raises it to the minimum.
    struct Case { const char* what; std::string text; TouchLayout result; const char* reason; };
    const Case cases[] = {
        {"not JSON", "{\"FireBtn\": [", fallback, "unreadable"},
        {"not an object", "[1, 2, 3]", fallback, "not a JSON object"},
        {"one control missing", oneBroken, grenadeMoved, "JumpBtn: missing or malformed"},
        {"a control on top of another",
         R"({"ReloadBtn": {"anchor": [1, 0], "offset": [-91, 75], "size": [84, 84]}})", fallback,
         "ReloadBtn: overlaps another control"},
        {"a control far off screen", R"({"FireBtn": {"anchor": [1, 0], "offset": [5000, 75], "size": [150, 150]}})",
         fallback, "FireBtn: outside the safe area"},
        {"a tiny control", R"({"ZoomBtn": {"anchor": [1, 0], "offset": [-330, 221], "size": [12, 12]}})", fallback,
         "ZoomBtn: smaller than the minimum"},
        {"a size that is not a number", R"({"FireBtn": {"anchor": [1, 0], "offset": [-91, 75], "size": ["big", 1]}})",
         fallback, "FireBtn: missing or malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        EXPECT_EQ(TouchLayout::FromJson(c.text, &why), c.result);
        // Searched for and not compared whole, because the text can hold reasons for several
        // controls.
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

TEST(HudSettings, TheScaleAndLayoutAreSavedAtOnceAndBadStoredValuesFallBackToTheDefaults) {
    using engine::platform::Stores;
    testsupport::TempDir dir;
    ASSERT_TRUE(Stores::Open(dir.Path()));
    HudSettings::Current() = HudSettings{};
    // The setter returns the value it kept: 127 becomes 125, and 400 is held at 130.
    EXPECT_EQ(HudSettings::SetUiScale(127), 125);
    EXPECT_EQ(HudSettings::SetUiScale(400), 130);
    const TouchLayout left = TouchLayout::Preset(LayoutPreset::LeftHanded);
    EXPECT_TRUE(HudSettings::SetLayout(left));
    TouchLayout overlapping = left;
    // Two controls in one place overlap, so SetLayout refuses and the layout saved before must
    // survive; the load below finds the left-handed one.
    overlapping[HudControl::Reload] = overlapping[HudControl::Fire];
    EXPECT_FALSE(HudSettings::SetLayout(overlapping));

    // Clears the values in memory, so that the next checks can pass only through Load.
    HudSettings::Current() = HudSettings{};
    HudSettings::Load();
    EXPECT_EQ(HudSettings::Current().UiScale, 130);
    EXPECT_EQ(HudSettings::Current().Layout, left);

    // Stored directly, past the setter. Load does not move 83 to a nearby value as the setter does
    // with 127; it falls back to 100.
    Stores::Prefs().SetInt(hudkeys::UiScale, 83);
    Stores::Prefs().SetString(hudkeys::TouchLayout, "garbage");
    HudSettings::Load();
    EXPECT_EQ(HudSettings::Current().UiScale, 100);
    EXPECT_EQ(HudSettings::Current().Layout, TouchLayout::Preset(LayoutPreset::Default));
    // There is no fixture to clean up here. The stores close before the local folder is removed,
    // and the static settings go back to their defaults for later tests.
    Stores::Close();
    HudSettings::Current() = HudSettings{};
}

}  // namespace
}  // namespace game
