#pragma once
// A value between a minimum and a maximum, shown by a fill and a handle and set by dragging.
// Pressing anywhere on the slide area jumps the value there; pressing on the handle keeps the
// grip, so a small touch does not jump. Every change of the value (by code or by the pointer)
// raises onValueChanged once with the new value; SetValueWithoutNotify does not.
//
// The slider drives the anchors of its fill (anchors span 0..n along the direction) and of
// its handle (both anchors at n), n being the normalised value, like the widget it copies.

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

}  // namespace engine::ui

namespace engine {
template <>
struct EnumNames<ui::SliderDirection> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {
        {"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}};
};
}  // namespace engine

namespace engine::ui {

class Slider final : public Selectable {
    ORLO_COMPONENT(Slider)
public:
    /// Raised with the new value after every change.
    Event<float> onValueChanged;
    /// The fill's rectangle (optional); its parent is the slide area.
    Ref<RectTransform> fillRect;
    /// The handle's rectangle (optional); its parent is the slide area when set.
    Ref<RectTransform> handleRect;

    /// Which way the value grows.
    SliderDirection direction() const { return direction_; }
    void SetDirection(SliderDirection d);
    /// Lowest value. Raising it above the value pulls the value up (with notification).
    float minValue() const { return minValue_; }
    void SetMinValue(float v);
    /// Highest value. [Limit: may be below minValue for a reversed range]
    float maxValue() const { return maxValue_; }
    void SetMaxValue(float v);
    /// When set, values are rounded to whole numbers.
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);

    /// The value, within [min, max].
    float value() const { return value_; }
    /// Sets the value (clamped, rounded for whole numbers); raises onValueChanged when it changed.
    void SetValue(float v);
    /// Sets the value without raising onValueChanged.
    void SetValueWithoutNotify(float v);
    /// The value as a share of the range, 0..1.
    float normalizedValue() const;
    /// Sets the value from a share of the range.
    void SetNormalizedValue(float n);

    void OnEnable() override;
    void OnFieldsLoaded() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

private:
    friend class LayoutPass;

    float Clamped(float v) const;
    void Set(float v, bool notify);
    /// Moves the fill and handle anchors to the value.
    void UpdateVisuals();
    /// Sets the value from a pointer position, less the grip offset.
    void DragTo(Vec2 screenPosition);
    RectTransform* SlideArea() const;
    bool Reversed() const;
    int Axis() const;

    SliderDirection direction_ = SliderDirection::LeftToRight;
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;

    bool dragging_ = false;
    Vec2 gripOffset_{0.0f};  // press point minus handle centre, in slide-area units

public:
    static constexpr auto Fields = FieldList{
        ORLO_SELECTABLE_FIELDS(Slider),
        Field{"fillRect", &Slider::fillRect},
        Field{"handleRect", &Slider::handleRect},
        Field{"direction", &Slider::direction_},
        Field{"minValue", &Slider::minValue_},
        Field{"maxValue", &Slider::maxValue_},
        Field{"wholeNumbers", &Slider::wholeNumbers_},
        Field{"value", &Slider::value_},
    };
};

}  // namespace engine::ui
