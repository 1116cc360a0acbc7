#pragma once
// The rectangle of a UI object, placed relative to its parent's rectangle.
//
// A UI object is a plain GameObject: it keeps its Transform, and the RectTransform is a second
// component beside it that the UI layout reads. The layout turns the anchors, pivot,
// anchoredPosition and sizeDelta into the rectangle and writes the pivot's place into the
// Transform's localPosition, so that world positions of UI objects are screen pixels (y up,
// origin at the lower-left corner of the screen) and tweens that move, scale or rotate the
// Transform move the widget. A move of the Transform made by other code is taken over as a
// new anchoredPosition at the next layout pass. Rotation and scale of the Transform are
// honoured when drawing and hit testing; the layout itself ignores them (as a phone engine's
// UI does). At load the RectTransform fields win over a "position" given to the Transform.
//
// Units are canvas design units (the 960 x 640 design; see Canvas).
//
//     anchors (0,0)-(1,1), sizeDelta (0,0)      fills the parent
//     anchors (1,1)-(1,1), pivot (1,1), pos (-20,-20), size (80,80)
//                                               an 80 x 80 box 20 units in from the top-right

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Rect.h"

#include <string_view>

namespace engine::ui {

class Canvas;

class RectTransform final : public Component {
    ORLO_COMPONENT(RectTransform)
public:
    /// Creates an active object with a RectTransform, under `parent` when given (local
    /// placement zero), in the parent's scene or the active scene.
    static RectTransform& CreateObject(std::string_view name, Transform* parent = nullptr);
    /// Creates an object with a RectTransform under `parent` that anchors to `anchorMin` /
    /// `anchorMax` with the given pivot, position and size (a common one-liner in UI code).
    static RectTransform& CreateObject(std::string_view name, Transform* parent, Vec2 anchorMin,
                                       Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                                       Vec2 sizeDelta);

    /// Lower-left anchor as a fraction of the parent rectangle. [Limit: 0..1 per axis, usually]
    Vec2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vec2 v);
    /// Upper-right anchor as a fraction of the parent rectangle.
    Vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vec2 v);
    /// Sets both anchors.
    void SetAnchors(Vec2 min, Vec2 max);
    /// The point of the rectangle that sits at the anchored position and that scale and
    /// rotation turn about, as a fraction of the rectangle ((0,0) lower-left, (1,1) upper-right).
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 v);
    /// Offset of the pivot from the anchor point, in canvas units (includes moves of the
    /// Transform made since the last layout).
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 v);
    /// Size minus the size the anchors span, in canvas units (the size itself for point anchors).
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 v);
    /// Offset of the lower-left corner from the lower-left anchor, in canvas units.
    Vec2 offsetMin() const;
    void SetOffsetMin(Vec2 v);
    /// Offset of the upper-right corner from the upper-right anchor, in canvas units.
    Vec2 offsetMax() const;
    void SetOffsetMax(Vec2 v);
    /// Sets the size in canvas units, whatever the anchors span (keeps the pivot in place).
    void SetSize(Vec2 size);

    /// The rectangle in its own local space: the pivot at the origin, canvas units.
    Rect rect() const;
    /// The rectangle in the root canvas's design units, origin at the canvas's lower-left
    /// corner (bounds of the drawn quad when the object or a parent is scaled or rotated).
    Rect canvasRect() const;
    /// Bounds of the drawn quad in screen pixels (y up, origin lower-left) for overlay
    /// canvases; world units for world-space canvases.
    Rect screenRect() const;
    /// The four corners in world space (screen pixels for overlay canvases), lower-left first,
    /// counter-clockwise.
    void GetWorldCorners(Vec3 out[4]) const;
    /// The root canvas this rectangle is laid out in, or null when it is in none.
    Canvas* canvas() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class LayoutPass;

    // An edit of the fields above: the next pass lays this rectangle's subtree out again.
    void MarkDirty();
    /// Layout pass: lays out against the parent rectangle (in the parent's local space).
    void Place(const Rect& parentRect);
    void EnsureLaidOut() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{0.0f, 0.0f};
    Vec2 sizeDelta_{100.0f, 100.0f};

    // Results of the last layout pass.
    Rect rect_;
    Vec2 anchorReference_{0.0f};  // anchor point relative to the parent's pivot
    Vec2 parentSize_{0.0f};
    Vec3 writtenLocal_{0.0f};     // what the layout last wrote into (or found in) the Transform
    bool written_ = false;        // writtenLocal_ is meaningful
    bool placed_ = false;         // anchorReference_ is meaningful
    Ref<Transform> placedParent_; // parent when last placed
    uint64_t pass_ = 0;           // layout of its canvas's tree that placed it, 0: never
    uint64_t edits_ = 0;          // count of edits, compared by the layout with what it last saw
    Ref<Canvas> canvas_;          // root canvas of that pass

public:
    static constexpr auto Fields = FieldList{
        Field{"anchorMin", &RectTransform::anchorMin_},
        Field{"anchorMax", &RectTransform::anchorMax_},
        Field{"pivot", &RectTransform::pivot_},
        Field{"anchoredPosition", &RectTransform::anchoredPosition_},
        Field{"sizeDelta", &RectTransform::sizeDelta_},
    };
};

}  // namespace engine::ui
