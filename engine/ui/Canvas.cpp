/*
 * Turns a screen size and a design size into a canvas's scale and size, and tells the layout when
 * the canvas changes. The setters clamp or check their value, store it and mark the layout dirty;
 * the next pass then writes the rectangle that rect() returns. Enabling and disabling add the
 * canvas to, and take it from, the list the pass lays out.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Assert.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine::ui {

ORLO_DEFINE_COMPONENT(Canvas)

float Canvas::ScaleFor(Vec2 screen, Vec2 reference, float match) {
    if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
    // Blending in log space keeps the result the same whichever of the two sizes is larger.
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // At 1920 x 1080 for a 960 x 640 design the ratios are 2 and 1.6875: match 0 gives 2, match 1
    // gives 1.6875 and match 0.5 about 1.837.
    return std::exp2(logWidth + (logHeight - logWidth) * glm::clamp(match, 0.0f, 1.0f));
}

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    LayoutPass::MarkDirty();
}

void Canvas::SetSortingOrder(int order) {
    sortingOrder_ = glm::clamp(order, -32768, 32767);
    LayoutPass::MarkDirty();
}

void Canvas::SetReferenceResolution(Vec2 size) {
    if (!QX_ASSERT(size.x > 0.0f && size.y > 0.0f, "a canvas design size must be positive")) return;
    referenceResolution_ = size;
    LayoutPass::MarkDirty();
}

void Canvas::SetMatchWidthOrHeight(float match) {
    matchWidthOrHeight_ = glm::clamp(match, 0.0f, 1.0f);
    LayoutPass::MarkDirty();
}

float Canvas::scaleFactor() const {
    if (renderMode_ != RenderMode::ScreenSpaceOverlay) return 1.0f;
    return ScaleFor(ScreenSize(), referenceResolution_, matchWidthOrHeight_);
}

Vec2 Canvas::size() const {
    if (renderMode_ == RenderMode::ScreenSpaceOverlay) return ScreenSize() / scaleFactor();
    const RectTransform* rt = GetComponent<RectTransform>();
    return rt ? rt->sizeDelta() : Vec2(0.0f);
}

Rect Canvas::rect() const {
    // While a pass is running the stored rectangle is returned as it stands, so a read from layout
    // code starts no second pass.
    if (LayoutPass::Stale() && !LayoutPass::Running()) LayoutPass::Run();
    return rect_;
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return false;
    }
    return true;
}

void Canvas::OnEnable() { LayoutPass::RegisterCanvas(*this); }

void Canvas::OnDisable() { LayoutPass::UnregisterCanvas(*this); }

void Canvas::OnFieldsLoaded() {
    // The field list binds the member directly and sets no minimum, so a loaded size has not been
    // through the setter's check.
    if (referenceResolution_.x <= 0.0f || referenceResolution_.y <= 0.0f) {
        log::Warn("canvas '{}': referenceResolution {} x {} is not a size; 960 x 640 used", name(),
                  referenceResolution_.x, referenceResolution_.y);
        referenceResolution_ = Vec2(960.0f, 640.0f);
    }
}

}  // namespace engine::ui
