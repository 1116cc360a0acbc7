#pragma once
// The root of a tree of UI objects.
//
// A screen-space canvas covers the whole screen. It is designed at `referenceResolution`
// (960 x 640) and scaled to the screen like a phone engine's canvas scaler: the scale is
// 2^lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight), so with match 1 (the
// default, right for a landscape game) the canvas is always 640 units high and as wide as the
// screen's shape makes it (1137.8 x 640 on a 1920 x 1080 screen). Canvases draw in order of
// `sortingOrder` (higher on top; equal orders in the order they were enabled), and within a
// canvas in hierarchy order (later siblings on top).
//
// A world-space canvas is a flat panel in the 3D world (health bars over heads): its own
// RectTransform gives its size and its Transform places it; it is drawn by the 3D renderer and
// takes no pointer input.
//
// A Canvas below another canvas lays out and draws as a plain part of the outer one.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

}  // namespace engine::ui

namespace engine {
template <>
struct EnumNames<ui::RenderMode> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {{"ScreenSpaceOverlay", 0}, {"WorldSpace", 1}};
};
}  // namespace engine

namespace engine::ui {

class Canvas final : public Component {
    ORLO_COMPONENT(Canvas)
public:
    /// Screen-space overlay or a panel in the world.
    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    /// Draw order among canvases; higher draws on top. [Limit: -32768..32767]
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);
    /// Design size in canvas units. [Limit: > 0 on both axes; default 960 x 640]
    Vec2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vec2 size);
    /// 0 scales with the screen width, 1 with the height, between blends. [Limit: 0..1]
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float match);

    /// Screen pixels per canvas unit (1 for world-space canvases).
    float scaleFactor() const;
    /// Size of the canvas in canvas units (the screen size divided by the scale factor).
    Vec2 size() const;
    /// The canvas rectangle in its own local space (centre at the origin), canvas units.
    Rect rect() const;
    /// True when no enabled Canvas sits above this one.
    bool isRootCanvas() const;

    /// The scale a canvas scaler gives a screen of `screen` pixels for a `reference` design.
    static float ScaleFor(Vec2 screen, Vec2 reference, float match);

    void OnEnable() override;
    void OnDisable() override;
    void OnFieldsLoaded() override;

private:
    friend class LayoutPass;

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    Vec2 referenceResolution_{960.0f, 640.0f};
    float matchWidthOrHeight_ = 1.0f;

    uint64_t enableSerial_ = 0;  // orders canvases of equal sortingOrder
    Rect rect_;                  // of the last layout pass
    uint64_t layoutEpoch_ = 0;   // the last layout of its whole tree, 0: not laid out as a root

public:
    static constexpr auto Fields = FieldList{
        Field{"renderMode", &Canvas::renderMode_},
        Field{"sortingOrder", &Canvas::sortingOrder_, Min{-32768}, Max{32767}},
        Field{"referenceResolution", &Canvas::referenceResolution_},
        Field{"matchWidthOrHeight", &Canvas::matchWidthOrHeight_, Min{0.0f}, Max{1.0f}},
    };
};

}  // namespace engine::ui
