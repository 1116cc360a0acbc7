/*
 * Keeps one number inside its range and lays out the fill and handle from it. Setters and drags
 * both go through Set, which limits the value, moves the anchors and then raises the event if
 * asked. Enabling and field loading write value_ directly, so they raise nothing. A press stores
 * its distance from the handle's centre in gripOffset_, which DragTo subtracts for the rest of
 * that drag.
 */
#include "engine/ui/Slider.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine::ui {

ORLO_DEFINE_COMPONENT(Slider)

void Slider::SetDirection(SliderDirection d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    // Needed even when Set returns early: with value 1, widening 0..1 to 0..2 leaves the value
    // alone but moves the handle from 1 to 0.5.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetValue(float v) { Set(v, true); }

void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    if (minValue_ == maxValue_) return 0.0f;
    // Works for a reversed range too: min 10, max 0, value 4 gives -6 / -10 = 0.6.
    return glm::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { Set(minValue_ + (maxValue_ - minValue_) * glm::clamp(n, 0.0f, 1.0f), true); }

float Slider::Clamped(float v) const {
    if (!std::isfinite(v)) v = minValue_;
    // The limits are sorted first because a reversed range would hand clamp a low bound above its
    // high one.
    const float lo = std::min(minValue_, maxValue_);
    const float hi = std::max(minValue_, maxValue_);
    v = glm::clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    v = Clamped(v);
    if (v == value_) return;
    value_ = v;
    // Anchors move before the event, so a listener sees the value and the visuals already in step.
    UpdateVisuals();
    if (notify) onValueChanged.Raise(value_);
}

bool Slider::Reversed() const {
    return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

int Slider::Axis() const {
    return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1;
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int axis = Axis();
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 lo(0.0f), hi(1.0f);
        if (Reversed()) {
            // Only the slide axis is narrowed; the other keeps 0..1 and stays stretched.
            // RightToLeft at n = 0.25 fills 0.75..1.
            lo[axis] = 1.0f - n;
        } else {
            hi[axis] = n;
        }
        if (fill->anchorMin() != lo || fill->anchorMax() != hi) fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 lo(0.0f), hi(1.0f);
        lo[axis] = hi[axis] = Reversed() ? 1.0f - n : n;
        if (handle->anchorMin() != lo || handle->anchorMax() != hi) handle->SetAnchors(lo, hi);
    }
}

RectTransform* Slider::SlideArea() const {
    for (const Ref<RectTransform>* part : {&handleRect, &fillRect}) {
        if (RectTransform* rt = part->Get()) {
            if (Transform* p = rt->transform().parent()) {
                if (auto* area = p->gameObject().GetComponent<RectTransform>()) return area;
            }
        }
    }
    return GetComponent<RectTransform>();
}

void Slider::DragTo(Vec2 screenPosition) {
    RectTransform* area = SlideArea();
    if (!area) return;
    const std::optional<Vec2> local = ScreenToLocal(area->transform().localToWorldMatrix(), screenPosition);
    const Rect r = area->rect();
    const int axis = Axis();
    const float length = r.size()[axis];
    if (!local || length <= 0.0f) return;
    // Example: r.min -100, length 200, pointer at 50 and grip 10 give (50 - 10 + 100) / 200 = 0.7,
    // which a reversed direction turns into 0.3.
    float t = ((*local)[axis] - gripOffset_[axis] - r.min()[axis]) / length;
    t = glm::clamp(t, 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1.0f - t : t);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    value_ = Clamped(value_);
    UpdateVisuals();
}

void Slider::OnFieldsLoaded() {
    Selectable::OnFieldsLoaded();
    value_ = Clamped(value_);
    UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEvent& e) {
    if (!BeginPress(e)) return;
    dragging_ = true;
    gripOffset_ = Vec2(0.0f);
    // A press on the handle keeps the grip; elsewhere the value jumps to the finger.
    RectTransform* area = SlideArea();
    RectTransform* handle = handleRect.Get();
    if (area && handle && handle->gameObject().activeInHierarchy()) {
        const Mat4 handleWorld = handle->transform().localToWorldMatrix();
        const std::optional<Vec2> inHandle = ScreenToLocal(handleWorld, e.position);
        if (inHandle && handle->rect().Contains(*inHandle)) {
            const Mat4 areaWorld = area->transform().localToWorldMatrix();
            const Vec2 handleCentre(handleWorld * Vec4(handle->rect().center(), 0.0f, 1.0f));
            const std::optional<Vec2> press = ScreenToLocal(areaWorld, e.position);
            const std::optional<Vec2> centre = ScreenToLocal(areaWorld, handleCentre);
            // Both points are taken in slide-area space because DragTo subtracts the offset there.
            // The return below skips DragTo, so gripping the handle leaves the value as it was.
            if (press && centre) gripOffset_ = *press - *centre;
            return;
        }
    }
    DragTo(e.position);
}

void Slider::OnPointerDrag(const PointerEvent& e) {
    TrackPress(e);
    if (dragging_ && held()) DragTo(e.position);
}

void Slider::OnPointerUp(const PointerEvent& e) {
    EndPress(e);
    dragging_ = false;
}

}  // namespace engine::ui
