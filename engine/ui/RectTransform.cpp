#include "engine/ui/RectTransform.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"

#include <cstring>
#include <limits>

namespace engine::ui {

ORLO_DEFINE_COMPONENT(RectTransform)

RectTransform& RectTransform::CreateObject(std::string_view name, Transform* parent) {
    GameObject& go = GameObject::Create(name, parent ? parent->gameObject().scene() : nullptr);
    if (parent) go.transform().SetParent(parent, false);
    return go.AddComponent<RectTransform>();
}

RectTransform& RectTransform::CreateObject(std::string_view name, Transform* parent, Vec2 anchorMin,
                                           Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                                           Vec2 sizeDelta) {
    RectTransform& rt = CreateObject(name, parent);
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetPivot(pivot);
    rt.SetSizeDelta(sizeDelta);
    rt.SetAnchoredPosition(anchoredPosition);
    return rt;
}

void RectTransform::MarkDirty() { LayoutPass::NoteEdit(*this); }

void RectTransform::EnsureLaidOut() const {
    // A read made from inside a pass gets the values reached so far instead of starting a nested
    // pass.
    if (!LayoutPass::Running() && LayoutPass::Stale()) LayoutPass::Run();
}

void RectTransform::SetAnchorMin(Vec2 v) {
    anchorMin_ = v;
    MarkDirty();
}

void RectTransform::SetAnchorMax(Vec2 v) {
    anchorMax_ = v;
    MarkDirty();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    MarkDirty();
}

void RectTransform::SetPivot(Vec2 v) {
    pivot_ = v;
    MarkDirty();
}

// Reports an outside move at once but leaves storing it to Place. With the reference at (480, 320)
// and an anchored position of (-20, -20), the layout writes (460, 300); if a tween then sets (450,
// 300), this returns (-30, -20).
Vec2 RectTransform::anchoredPosition() const {
    if (written_ && placed_) {
        const Vec3 lp = transform().localPosition();
        if (lp != writtenLocal_) return Vec2(lp) - anchorReference_;
    }
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    // The same value every frame (a stick at rest, a HUD kept in place) leaves the layout as
    // it is; a move of the Transform below is noted by the Transform itself.
    const bool changed = std::memcmp(&v, &anchoredPosition_, sizeof v) != 0;  // bits: -0 is a change
    anchoredPosition_ = v;
    if (placed_) {
        // Keep the Transform in step at once, so world positions read right before the next pass.
        const Vec3 target(anchorReference_ + v, transform().localPosition().z);
        transform().SetLocalPosition(target);
        writtenLocal_ = target;
        written_ = true;
    }
    if (changed) MarkDirty();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    if (std::memcmp(&v, &sizeDelta_, sizeof v) == 0) return;
    sizeDelta_ = v;
    MarkDirty();
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }

Vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vec2(1.0f) - pivot_); }

void RectTransform::SetOffsetMin(Vec2 v) {
    const Vec2 shift = v - offsetMin();
    const Vec2 pos = anchoredPosition();
    sizeDelta_ -= shift;
    SetAnchoredPosition(pos + shift * (Vec2(1.0f) - pivot_));
    MarkDirty();  // the size changed even where the pivot keeps the position
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 shift = v - offsetMax();
    const Vec2 pos = anchoredPosition();
    sizeDelta_ += shift;
    SetAnchoredPosition(pos + shift * pivot_);
    MarkDirty();
}

void RectTransform::SetSize(Vec2 size) {
    // parentSize_ comes from the last pass, so a stale layout is refreshed first. Under a parent
    // 960 wide with anchors 0 to 1, a width of 200 becomes a sizeDelta of -760.
    EnsureLaidOut();
    SetSizeDelta(size - parentSize_ * (anchorMax_ - anchorMin_));
}

Rect RectTransform::rect() const {
    EnsureLaidOut();
    if (pass_ != 0) return rect_;
    // Never laid out (not under an enabled canvas): the anchors span nothing.
    return Rect{-pivot_.x * sizeDelta_.x, -pivot_.y * sizeDelta_.y, sizeDelta_.x, sizeDelta_.y};
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    // Comes before the matrix is read, because rect() may run a pass that rewrites the Transforms.
    const Rect r = rect();
    const Mat4 m = transform().localToWorldMatrix();
    const Vec2 corners[4] = {r.min(), {r.x + r.width, r.y}, r.max(), {r.x, r.y + r.height}};
    for (int i = 0; i < 4; ++i) out[i] = Vec3(m * Vec4(corners[i], 0.0f, 1.0f));
}

Rect RectTransform::screenRect() const {
    Vec3 c[4];
    GetWorldCorners(c);
    Vec2 lo(std::numeric_limits<float>::max());
    // Uses lowest(), since min() is the smallest positive float and would be wrong for negative
    // corners.
    Vec2 hi(std::numeric_limits<float>::lowest());
    for (const Vec3& p : c) {
        lo = glm::min(lo, Vec2(p));
        hi = glm::max(hi, Vec2(p));
    }
    return Rect::MinMax(lo, hi);
}

Rect RectTransform::canvasRect() const {
    Vec3 c[4];
    GetWorldCorners(c);
    const Canvas* root = canvas();
    if (!root) return rect();
    const Mat4 toCanvas = glm::inverse(root->transform().localToWorldMatrix());
    const Rect canvasLocal = root->rect();
    Vec2 lo(std::numeric_limits<float>::max());
    Vec2 hi(std::numeric_limits<float>::lowest());
    for (const Vec3& p : c) {
        // The canvas's local origin is its pivot, so its lower-left corner is subtracted to
        // measure from there.
        const Vec2 q = Vec2(toCanvas * Vec4(p, 1.0f)) - canvasLocal.min();
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    return Rect::MinMax(lo, hi);
}

Canvas* RectTransform::canvas() const {
    EnsureLaidOut();
    return LayoutPass::CanvasOf(*this);
}

void RectTransform::Awake() {
    // Moves of the Transform from here on are the game's and are taken over; whatever the
    // Transform held before (a position from the file) gives way to the anchored position.
    writtenLocal_ = transform().localPosition();
    written_ = true;
}

// Switching the object on or off changes its tree's shape, which the layout sees; the component's
// own switch changes nothing it places.
void RectTransform::OnEnable() { MarkDirty(); }

void RectTransform::OnDisable() { MarkDirty(); }

void RectTransform::Place(const Rect& parentRect) {
    const Vec2 parentSize = parentRect.size();
    const Vec2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    // The reference is the point at the pivot's fraction of the anchor span. In a parent rectangle
    // from (-480, -320) to (480, 320), anchors at (1,1) give (480, 320).
    const Vec2 reference = parentRect.min() + parentSize * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
    const Transform* parent = transform().parent();
    const Vec3 lp = transform().localPosition();
    if (written_ && lp != writtenLocal_) {
        // Someone moved the Transform (a tween, a re-parent keeping the world place): that
        // move becomes the new anchored position, measured from where the anchors were then.
        const bool sameParent = placed_ && placedParent_.Get() == parent;
        // Under the same parent the old reference is used, so a parent resize is not mistaken for
        // part of the move: x = 450 against an old 480 gives -30, and a new reference of 600 then
        // places it at 570. Under another parent the old reference belongs to a different space,
        // so the new one is used.
        anchoredPosition_ = Vec2(lp) - (sameParent ? anchorReference_ : reference);
    }
    anchorReference_ = reference;
    parentSize_ = parentSize;
    rect_ = Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    // The layout sets x and y only; z is kept as found.
    const Vec3 target(reference + anchoredPosition_, lp.z);
    if (target != lp) transform().SetLocalPosition(target);
    writtenLocal_ = target;
    written_ = true;
    placed_ = true;
    placedParent_ = const_cast<Transform*>(parent);
}

}  // namespace engine::ui
