#pragma once
// An on/off switch: a click flips it (in a group without switch-off, clicking the one that is
// on leaves it on). Its `graphic` (the check mark) is enabled while it is on.

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

class Graphic;
class ToggleGroup;

class Toggle final : public Selectable {
    ORLO_COMPONENT(Toggle)
public:
    /// Raised with the new state after every change.
    Event<bool> onValueChanged;
    /// Shown (enabled) while the toggle is on; optional.
    Ref<Graphic> graphic;

    /// The state.
    bool isOn() const { return isOn_; }
    /// Sets the state; raises onValueChanged when it changed. Turning on switches the rest of
    /// the group off.
    void SetIsOn(bool on);
    /// Sets the state without raising onValueChanged (the group still switches the others off,
    /// also without notification).
    void SetIsOnWithoutNotify(bool on);
    /// The group, or null.
    ToggleGroup* group() const;
    /// Joins a group (null leaves it).
    void SetGroup(ToggleGroup* group);

    void OnEnable() override;
    void OnDisable() override;
    void OnFieldsLoaded() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void UpdateGraphic();

    Ref<ToggleGroup> group_;
    bool isOn_ = true;

public:
    static constexpr auto Fields = FieldList{
        ORLO_SELECTABLE_FIELDS(Toggle),
        Field{"graphic", &Toggle::graphic},
        Field{"group", &Toggle::group_},
        Field{"isOn", &Toggle::isOn_},
    };
};

}  // namespace engine::ui
