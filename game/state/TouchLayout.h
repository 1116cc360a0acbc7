#pragma once
// Where the battle's touch controls sit: fire, reload, jump, crouch, next weapon, zoom, grenade
// and the move stick's zone. Each control keeps to an anchor point of the screen's safe area
// (the canvas less the notch margin on every side) and is placed by its centre's offset from
// that point and its size, in design pixels at a UI scale of 100 %. The UI scale grows the
// controls and their offsets together, so a cluster in a corner grows out of that corner; the
// move zone is a touch area and keeps its size.
//
// The rules live here, apart from the editor that drags the controls:
//  - a valid layout keeps every control inside the safe area, at least 44 x 44, and clear of
//    every other control and of the fixed HUD (minimap, pause), at every UI scale step on
//    every canvas from the narrowest supported shape (4:3) upwards;
//  - an edit that would break that is refused and leaves the layout as it was;
//  - the left-handed preset is the default mirrored about the screen's vertical centre line.
// Placed() always returns a rectangle inside the safe area, whatever the layout and canvas.

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class HudControl : int { Fire, Reload, Jump, Crouch, NextWeapon, Zoom, Grenade, MoveZone, Count };
inline constexpr size_t kHudControlCount = static_cast<size_t>(HudControl::Count);

/// The control's widget name in the battle HUD ("FireBtn", ..., "MoveZone").
std::string_view HudControlName(HudControl control);
/// The control of a widget name, if it is one.
std::optional<HudControl> HudControlByName(std::string_view name);

/// One control's place.
struct ControlPlace {
    /// Anchor point as a share of the safe area, (0,0) lower-left to (1,1) upper-right. [Limit: 0-1]
    engine::Vec2 anchor{1.0f, 0.0f};
    /// Centre's offset from the anchor point, design pixels at 100 % (y up).
    engine::Vec2 offset{0.0f};
    /// Size, design pixels at 100 %. [Limit: >= the control's minimum]
    engine::Vec2 size{84.0f};

    friend bool operator==(const ControlPlace&, const ControlPlace&) = default;
};

/// Why an edit or a layout was refused.
enum class LayoutFault { None, TooSmall, OutsideSafeArea, Overlap };
std::string_view ToString(LayoutFault fault);

enum class LayoutPreset { Default, Claw, LeftHanded };

struct TouchLayout {
    /// Margin kept clear on every side of the screen for a notch or rounded corners, design px.
    static constexpr float kNotchMargin = 44.0f;
    /// Smallest touch target, design px per side.
    static constexpr float kMinControlSize = 44.0f;
    /// Smallest move zone, design px per side (the stick's ring must fit in it).
    static constexpr float kMinZoneSize = 168.0f;
    /// UI scale range and step, percent.
    static constexpr int kMinUiScale = 80;
    static constexpr int kMaxUiScale = 130;
    static constexpr int kUiScaleStep = 5;
    /// Canvas height (the canvas is always this many design units high) and the narrowest
    /// supported window shape (width over height).
    static constexpr float kCanvasHeight = 640.0f;
    static constexpr float kNarrowestAspect = 4.0f / 3.0f;

    std::array<ControlPlace, kHudControlCount> controls{};

    static TouchLayout Preset(LayoutPreset preset);
    /// This layout mirrored about the screen's vertical centre line (sizes kept).
    TouchLayout Mirrored() const;

    ControlPlace& operator[](HudControl c) { return controls[static_cast<size_t>(c)]; }
    const ControlPlace& operator[](HudControl c) const { return controls[static_cast<size_t>(c)]; }

    /// The safe area of a canvas of `canvas` design units.
    static engine::ui::Rect SafeArea(engine::Vec2 canvas);
    /// The narrowest supported canvas.
    static engine::Vec2 NarrowestCanvas() { return {kCanvasHeight * kNarrowestAspect, kCanvasHeight}; }
    /// A UI scale in percent cut to the range and rounded to its step.
    static int SnapUiScale(int percent);
    /// The smallest size a control may have.
    static float MinSize(HudControl c) { return c == HudControl::MoveZone ? kMinZoneSize : kMinControlSize; }

    /// Where the control is drawn at `uiScale` (1 = 100 %) on a canvas of `canvas` design
    /// units, cut into the safe area if it would leave it.
    engine::ui::Rect Placed(HudControl c, float uiScale, engine::Vec2 canvas) const;
    /// The first fault of the layout, checked at every UI scale step on the narrowest canvas
    /// (which makes it hold on every wider one); `culprit` names the control at fault.
    LayoutFault Check(HudControl* culprit = nullptr) const;
    /// Puts the control where `wanted` says (a rectangle on a canvas of `canvas` design units at
    /// `uiScale`, as the editor shows it): the size is raised to the minimum and the place cut
    /// into the safe area; the control keeps to the anchor point nearest to it. Refused, with
    /// the layout left as it was, when the result overlaps another control or the fixed HUD.
    LayoutFault Move(HudControl c, engine::ui::Rect wanted, float uiScale, engine::Vec2 canvas);

    /// The layout as JSON text, for the preference store.
    std::string ToJson() const;
    /// Reads stored JSON text. A control that is missing or malformed takes its default place
    /// (with a line in `repairs`); text that is not a layout at all, or a result that breaks
    /// the rules, gives the default layout.
    static TouchLayout FromJson(std::string_view text, std::string* repairs = nullptr);

    friend bool operator==(const TouchLayout&, const TouchLayout&) = default;
};

/// The HUD pieces that are not editable and that controls keep clear of (minimap, pause),
/// placed on a canvas of `canvas` design units.
std::array<engine::ui::Rect, 2> FixedHudAreas(engine::Vec2 canvas);

/// True when the two rectangles share more than an edge.
bool Overlaps(const engine::ui::Rect& a, const engine::ui::Rect& b);

}  // namespace game
