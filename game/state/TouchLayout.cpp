/*
 * Computes where the touch controls sit on the canvas, from places stored as an anchor (a share of
 * the safe area), an offset and a size. Placed turns such a place into a rectangle for one scale
 * and canvas, and Move turns a wanted rectangle back into a place. Move and FromJson accept a
 * changed layout only when Check finds no fault on the checked scales and canvases. Rectangles
 * start at their lower-left corner and y grows upwards.
 */
#include "game/state/TouchLayout.h"

#include "engine/core/Json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace game {

using engine::Vec2;
using engine::ui::Rect;

namespace {
// Indexed by the HudControl value, so the order must follow the enum. The names are also the JSON
// keys: after a rename, entries saved under the old name are no longer found.
constexpr std::string_view kNames[kHudControlCount] = {"FireBtn",  "ReloadBtn", "JumpBtn",    "CrouchBtn",
                                                       "NextWeaponBtn", "ZoomBtn", "GrenadeBtn", "MoveZone"};
// The widest supported window shape; with the narrowest it bounds every check (both the
// room a control has and the gaps between controls change linearly with the canvas width).
constexpr float kWidestAspect = 21.0f / 9.0f;
// Slack in canvas units, so that rounding does not turn edges that merely touch into a fault.
constexpr float kEpsilon = 0.01f;

bool IsZone(HudControl c) { return c == HudControl::MoveZone; }
// The move zone ignores the UI scale; for the other controls it multiplies both offset and size.
float ScaleOf(HudControl c, float uiScale) { return IsZone(c) ? 1.0f : uiScale; }

Vec2 AnchorPoint(const Rect& safe, Vec2 anchor) { return safe.min() + anchor * safe.size(); }

// Where the control would be without the cut into the safe area.
Rect Unclipped(const ControlPlace& p, float scale, Vec2 canvas) {
    // The offset is scaled with the size, so a cluster sharing an anchor grows as a whole and
    // keeps its proportions.
    const Vec2 centre = AnchorPoint(TouchLayout::SafeArea(canvas), p.anchor) + p.offset * scale;
    const Vec2 size = p.size * scale;
    return Rect{centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

bool Inside(const Rect& r, const Rect& area) {
    return r.x >= area.x - kEpsilon && r.y >= area.y - kEpsilon && r.x + r.width <= area.x + area.width + kEpsilon &&
           r.y + r.height <= area.y + area.height + kEpsilon;
}

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The canvases and scales every rule is checked on.
template <typename Fn>
void ForEachCheckedView(Fn&& fn) {
    const Vec2 canvases[] = {TouchLayout::NarrowestCanvas(),
                             Vec2(TouchLayout::kCanvasHeight * kWidestAspect, TouchLayout::kCanvasHeight)};
    for (const Vec2 canvas : canvases) {
        // The largest scale is visited only while its distance from the smallest is a whole number
        // of steps.
        for (int percent = TouchLayout::kMinUiScale; percent <= TouchLayout::kMaxUiScale;
             percent += TouchLayout::kUiScaleStep) {
            // A false result ends the walk over both canvases, so the first fault found is the one
            // reported.
            if (!fn(static_cast<float>(percent) / 100.0f, canvas)) return;
        }
    }
}

ControlPlace Place(Vec2 anchor, Vec2 offset, Vec2 size) { return ControlPlace{anchor, offset, size}; }

// Preset and FromJson hand this layout out without running Check, so changed numbers must be
// tested against its rules.
TouchLayout DefaultLayout() {
    // The right thumb works the cluster round the fire button; the left thumb's zone fills the
    // lower-left third below the minimap.
    TouchLayout l;
    const Vec2 br(1.0f, 0.0f);
    // Offsets run to the centre: 91 left of the right edge with a width of 150 covers 16 to 166
    // from that edge, and a height of 150 centred at 75 rests on the bottom.
    l[HudControl::Fire] = Place(br, {-91, 75}, {150, 150});
    l[HudControl::Reload] = Place(br, {-226, 106}, {84, 84});
    l[HudControl::NextWeapon] = Place(br, {-330, 106}, {84, 84});
    l[HudControl::Jump] = Place(br, {-91, 211}, {84, 84});
    l[HudControl::Crouch] = Place(br, {-221, 221}, {84, 84});
    l[HudControl::Zoom] = Place(br, {-330, 221}, {84, 84});
    l[HudControl::Grenade] = Place(br, {-221, 331}, {84, 84});
    // The offset is half the size, which puts the zone exactly in the lower-left corner of the
    // safe area.
    l[HudControl::MoveZone] = Place({0, 0}, {138, 203}, {276, 406});
    return l;
}

TouchLayout ClawLayout() {
    // Four fingers: the right index finger takes fire, zoom and the grenade high on the right,
    // the left one jump and crouch under the minimap, while the thumbs keep the stick and
    // reload / next weapon.
    TouchLayout l;
    const Vec2 br(1.0f, 0.0f), tr(1.0f, 1.0f), tl(0.0f, 1.0f);
    // From a top-right anchor, negative offsets lead left and down into the safe area.
    l[HudControl::Fire] = Place(tr, {-100, -170}, {120, 120});
    l[HudControl::Zoom] = Place(tr, {-250, -170}, {84, 84});
    l[HudControl::Grenade] = Place(tr, {-250, -270}, {84, 84});
    l[HudControl::Reload] = Place(br, {-100, 90}, {100, 100});
    l[HudControl::NextWeapon] = Place(br, {-250, 70}, {84, 84});
    l[HudControl::Jump] = Place(tl, {100, -230}, {84, 84});
    l[HudControl::Crouch] = Place(tl, {210, -230}, {84, 84});
    // Only 190 high, against 406 in the default layout, because jump and crouch sit above it on
    // the same side.
    l[HudControl::MoveZone] = Place({0, 0}, {138, 95}, {276, 190});
    return l;
}
}  // namespace

std::string_view HudControlName(HudControl control) {
    // The cast wraps a negative value to a huge index, so one bound check covers both ends.
    const auto i = static_cast<size_t>(control);
    return i < kHudControlCount ? kNames[i] : std::string_view{};
}

std::optional<HudControl> HudControlByName(std::string_view name) {
    for (size_t i = 0; i < kHudControlCount; ++i) {
        if (kNames[i] == name) return static_cast<HudControl>(i);
    }
    return std::nullopt;
}

std::string_view ToString(LayoutFault fault) {
    switch (fault) {
        case LayoutFault::None: return "none";
        case LayoutFault::TooSmall: return "smaller than the minimum";
        case LayoutFault::OutsideSafeArea: return "outside the safe area";
        case LayoutFault::Overlap: return "overlaps another control";
    }
    return "?";
}

bool Overlaps(const Rect& a, const Rect& b) {
    // Rectangles must intrude by more than the slack on both axes to overlap; sharing an edge is
    // allowed.
    return a.x < b.x + b.width - kEpsilon && b.x < a.x + a.width - kEpsilon && a.y < b.y + b.height - kEpsilon &&
           b.y < a.y + a.height - kEpsilon;
}

std::array<Rect, 2> FixedHudAreas(Vec2 canvas) {
    // As the battle HUD places them: the minimap 56 in from the top-left corner, 176 square;
    // the pause button 56 in from the top-right, 76 square (both 10 below the top).
    return {Rect{56.0f, canvas.y - 10.0f - 176.0f, 176.0f, 176.0f},
            Rect{canvas.x - 56.0f - 76.0f, canvas.y - 10.0f - 76.0f, 76.0f, 76.0f}};
}

TouchLayout TouchLayout::Preset(LayoutPreset preset) {
    switch (preset) {
        case LayoutPreset::Default: return DefaultLayout();
        case LayoutPreset::Claw: return ClawLayout();
        // Derived from the default layout, so changes to that one carry over.
        case LayoutPreset::LeftHanded: return DefaultLayout().Mirrored();
    }
    return DefaultLayout();
}

TouchLayout TouchLayout::Mirrored() const {
    // Anchors are shares of the safe area, which is symmetric about the centre line, so the
    // mirror of an anchor is 1 - x and the offset turns round.
    TouchLayout m = *this;
    // Fire, for example, goes from anchor 1 and offset -91 to anchor 0 and offset 91. Sizes and
    // heights stay.
    for (ControlPlace& p : m.controls) {
        p.anchor.x = 1.0f - p.anchor.x;
        p.offset.x = -p.offset.x;
    }
    return m;
}

Rect TouchLayout::SafeArea(Vec2 canvas) {
    // A canvas smaller than the two margins gives an empty area instead of a negative size.
    const Vec2 size = glm::max(canvas - Vec2(2.0f * kNotchMargin), Vec2(0.0f));
    return Rect{kNotchMargin, kNotchMargin, size.x, size.y};
}

int TouchLayout::SnapUiScale(int percent) {
    const int cut = std::clamp(percent, kMinUiScale, kMaxUiScale);
    // Adding half a step makes the integer division round to the nearest step. The clamp before it
    // keeps the dividend from going negative.
    const int steps = (cut - kMinUiScale + kUiScaleStep / 2) / kUiScaleStep;
    return kMinUiScale + steps * kUiScaleStep;
}

// Unlike Check, this corrects instead of reporting: the result is cut and pushed into the safe
// area, whatever place is stored.
Rect TouchLayout::Placed(HudControl c, float uiScale, Vec2 canvas) const {
    const Rect safe = SafeArea(canvas);
    const ControlPlace& p = (*this)[c];
    if (!std::isfinite(uiScale) || uiScale <= 0.0f) uiScale = 1.0f;
    Rect r = Unclipped(p, ScaleOf(c, uiScale), canvas);
    // Must come before the clamps, since std::clamp passes NaN through unchanged.
    if (!Finite(r.min()) || !Finite(r.size())) r = Rect{safe.x, safe.y, kMinControlSize, kMinControlSize};
    // Size is cut before position because the position limits use it; an oversized control would
    // otherwise put the upper limit below the lower one, which std::clamp does not allow.
    r.width = std::clamp(r.width, 0.0f, safe.width);
    r.height = std::clamp(r.height, 0.0f, safe.height);
    r.x = std::clamp(r.x, safe.x, safe.x + safe.width - r.width);
    r.y = std::clamp(r.y, safe.y, safe.y + safe.height - r.height);
    return r;
}

// Works in two passes: first the stored numbers alone, then the rectangles they give on each
// checked view. The culprit is written only on a fault and may be null.
LayoutFault TouchLayout::Check(HudControl* culprit) const {
    LayoutFault fault = LayoutFault::None;
    const auto blame = [&](size_t i, LayoutFault f) {
        fault = f;
        if (culprit) *culprit = static_cast<HudControl>(i);
    };
    for (size_t i = 0; i < kHudControlCount && fault == LayoutFault::None; ++i) {
        const ControlPlace& p = controls[i];
        const float minSize = MinSize(static_cast<HudControl>(i));
        // NaN makes every range comparison false and would slip through them, hence the explicit
        // finite tests.
        if (!Finite(p.anchor) || !Finite(p.offset) || !Finite(p.size) || p.anchor.x < 0.0f || p.anchor.x > 1.0f ||
            p.anchor.y < 0.0f || p.anchor.y > 1.0f) {
            blame(i, LayoutFault::OutsideSafeArea);
        } else if (p.size.x < minSize - kEpsilon || p.size.y < minSize - kEpsilon) {
            blame(i, LayoutFault::TooSmall);
        }
    }
    if (fault != LayoutFault::None) return fault;
    ForEachCheckedView([&](float scale, Vec2 canvas) {
        const Rect safe = SafeArea(canvas);
        const auto fixed = FixedHudAreas(canvas);
        std::array<Rect, kHudControlCount> rects;
        for (size_t i = 0; i < kHudControlCount; ++i) {
            // Uses the unclipped rectangle, since Placed would push a stray control back inside
            // and hide the fault.
            rects[i] = Unclipped(controls[i], ScaleOf(static_cast<HudControl>(i), scale), canvas);
            if (!Inside(rects[i], safe)) {
                blame(i, LayoutFault::OutsideSafeArea);
                return false;
            }
            for (const Rect& f : fixed) {
                if (Overlaps(rects[i], f)) {
                    blame(i, LayoutFault::Overlap);
                    return false;
                }
            }
            // Comparing with earlier controls only tests each pair once and reads rectangles
            // already filled in. The control later in enum order gets the blame.
            for (size_t j = 0; j < i; ++j) {
                if (Overlaps(rects[i], rects[j])) {
                    blame(i, LayoutFault::Overlap);
                    return false;
                }
            }
        }
        return true;
    });
    return fault;
}

// Builds a new place for the control and commits it only if the whole layout passes; on a fault
// the layout stays as it was.
LayoutFault TouchLayout::Move(HudControl c, Rect wanted, float uiScale, Vec2 canvas) {
    const size_t index = static_cast<size_t>(c);
    if (index >= kHudControlCount || !Finite(wanted.min()) || !Finite(wanted.size())) return LayoutFault::OutsideSafeArea;
    if (!std::isfinite(uiScale) || uiScale <= 0.0f) uiScale = 1.0f;
    // The wanted rectangle is measured at the shown scale, so dividing by it gives the stored
    // units: 126 wide at scale 1.5 is stored as 84. For the move zone all three scales are 1.
    const float shown = ScaleOf(c, uiScale);
    const float largest = ScaleOf(c, kMaxUiScale / 100.0f);
    const float smallest = ScaleOf(c, kMinUiScale / 100.0f);
    const Rect narrowSafe = SafeArea(NarrowestCanvas());

    ControlPlace p;
    // Raised to the minimum, and no larger than fits the narrowest screen at the largest scale.
    p.size = glm::clamp(wanted.size() / shown, Vec2(MinSize(c)), narrowSafe.size() / largest);

    // The anchor nearest to the control: a third of the safe area on each side keeps to that
    // edge, the middle third to the centre line.
    const Rect safe = SafeArea(canvas);
    // The floor of 1 avoids a division by zero when the safe area is empty.
    const Vec2 share = (wanted.center() - safe.min()) / glm::max(safe.size(), Vec2(1.0f));
    for (int axis = 0; axis < 2; ++axis) {
        // A centre 800 into a safe area 1000 wide has share 0.8 and gets anchor 1, which makes its
        // offset -200 at scale 1. Shares of exactly one or two thirds count as middle.
        p.anchor[axis] = share[axis] < 1.0f / 3.0f ? 0.0f : share[axis] > 2.0f / 3.0f ? 1.0f : 0.5f;
    }
    p.offset = (wanted.center() - AnchorPoint(safe, p.anchor)) / shown;

    // Cut the offset so that the control stays inside at every scale on every canvas: the
    // bounds are linear in the scale and the width, so their ends suffice.
    Vec2 lo(-1e9f), hi(1e9f);
    const Vec2 canvases[] = {NarrowestCanvas(), Vec2(kCanvasHeight * kWidestAspect, kCanvasHeight)};
    for (const Vec2 cv : canvases) {
        const Rect s = SafeArea(cv);
        const Vec2 point = AnchorPoint(s, p.anchor);
        for (const float k : {smallest, largest}) {
            // Solves point + k * (offset - size / 2) >= s.min() for the offset. At anchor 0 the
            // first term vanishes, so a control 84 wide needs at least 42; at anchor 1 the line
            // below gives at most -42.
            lo = glm::max(lo, (s.min() - point) / k + p.size * 0.5f);
            hi = glm::min(hi, (s.max() - point) / k - p.size * 0.5f);
        }
    }
    // A control filling the narrowest safe area leaves no play, and rounding could then put hi
    // below lo; the inner max keeps the clamp limits in order.
    p.offset = glm::clamp(p.offset, lo, glm::max(lo, hi));

    TouchLayout candidate = *this;
    candidate.controls[index] = p;
    // Tests all checked views, so a move can be refused for an overlap that does not show on the
    // current screen.
    const LayoutFault fault = candidate.Check();
    if (fault == LayoutFault::None) *this = candidate;
    return fault;
}

std::string TouchLayout::ToJson() const {
    engine::Json root = engine::Json::object();
    for (size_t i = 0; i < kHudControlCount; ++i) {
        const ControlPlace& p = controls[i];
        // Entries are stored by name, so reading them back does not depend on the enum order.
        root[std::string(kNames[i])] = {{"anchor", {p.anchor.x, p.anchor.y}},
                                        {"offset", {p.offset.x, p.offset.y}},
                                        {"size", {p.size.x, p.size.y}}};
    }
    return root.dump();
}

namespace {
std::optional<Vec2> ReadVec2(const engine::Json& object, const char* key) {
    const engine::Json* v = engine::json::Member(object, key);
    if (!v || !engine::json::IsArray(*v) || engine::json::Size(*v) != 2) return std::nullopt;
    const engine::Json& x = engine::json::At(*v, 0);
    const engine::Json& y = engine::json::At(*v, 1);
    if (!engine::json::IsNumber(x) || !engine::json::IsNumber(y)) return std::nullopt;
    const Vec2 out(static_cast<float>(engine::json::AsDouble(x)), static_cast<float>(engine::json::AsDouble(y)));
    // Tested after narrowing to float, because a double such as 1e300 is finite but too large for
    // a float.
    if (!Finite(out)) return std::nullopt;
    return out;
}

void Note(std::string* repairs, const std::string& line) {
    if (!repairs) return;
    if (!repairs->empty()) *repairs += "; ";
    *repairs += line;
}
}  // namespace

// Repairs on two levels: an unreadable entry falls back to its own default place, while a fault in
// the combined layout discards all stored places. Names that match no control are ignored.
TouchLayout TouchLayout::FromJson(std::string_view text, std::string* repairs) {
    const TouchLayout defaults = DefaultLayout();
    std::string why;
    const std::optional<engine::Json> root = engine::json::Parse(text, &why);
    if (!root || !engine::json::IsObject(*root)) {
        Note(repairs, root ? "not a JSON object; kept the default layout" : "unreadable (" + why + "); kept the default layout");
        return defaults;
    }
    TouchLayout layout = defaults;
    for (size_t i = 0; i < kHudControlCount; ++i) {
        const std::string name(kNames[i]);
        const engine::Json* entry = engine::json::Member(*root, name.c_str());
        const auto anchor = entry ? ReadVec2(*entry, "anchor") : std::nullopt;
        const auto offset = entry ? ReadVec2(*entry, "offset") : std::nullopt;
        const auto size = entry ? ReadVec2(*entry, "size") : std::nullopt;
        // The three parts are taken together or not at all, since an offset only has meaning
        // relative to its own anchor and size.
        if (!anchor || !offset || !size) {
            Note(repairs, fmt::format("{}: missing or malformed; kept its default place", name));
            continue;
        }
        layout.controls[i] = ControlPlace{*anchor, *offset, *size};
    }
    HudControl culprit = HudControl::Fire;
    // Has to run after the loop: stored places and defaults filled in beside them may each be fine
    // alone and still overlap.
    if (const LayoutFault fault = layout.Check(&culprit); fault != LayoutFault::None) {
        Note(repairs, fmt::format("{}: {}; kept the default layout", HudControlName(culprit), ToString(fault)));
        return defaults;
    }
    return layout;
}

}  // namespace game
