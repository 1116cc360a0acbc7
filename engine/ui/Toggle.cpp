/*
 * Flips a state on a completed click and settles it with an optional group. Set stores the state,
 * lets the group react, updates the graphic and raises the event last. Toggles are registered with
 * their group only while active, so an inactive one changes without affecting the others.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/ComponentType.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

ORLO_DEFINE_COMPONENT(Toggle)

void Toggle::SetIsOn(bool on) { Set(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

ToggleGroup* Toggle::group() const { return group_.Get(); }

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get(); old && isActiveAndEnabled()) old->Unregister(*this);
    group_ = group;
    if (group && isActiveAndEnabled()) {
        group->Register(*this);
        if (isOn_) group->OnToggleOn(*this, false);
    }
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    const bool was = isOn_;
    // Stored before the group is asked, since AnyTogglesOn must see the new state. Switching off
    // the only member that is on finds none on, so it is put back and no event is raised.
    isOn_ = on;
    if (ToggleGroup* g = group_.Get(); g && isActiveAndEnabled()) {
        // In a group that may not be empty, the member that is on stays on.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->OnToggleOn(*this, notify);
        }
    }
    UpdateGraphic();
    if (notify && isOn_ != was) onValueChanged.Raise(isOn_);
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get()) {
        g->Register(*this);
        if (isOn_) g->OnToggleOn(*this, false);
    }
    UpdateGraphic();
}

void Toggle::OnFieldsLoaded() {
    Selectable::OnFieldsLoaded();
    if (!isActiveAndEnabled()) return;
    if (ToggleGroup* g = group_.Get()) {
        g->Register(*this);
        // Loaded state bypasses Set, so exclusivity is applied here, silently.
        if (isOn_) g->OnToggleOn(*this, false);
    }
    UpdateGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group_.Get()) g->Unregister(*this);
}

void Toggle::OnPointerDown(const PointerEvent& e) { BeginPress(e); }

void Toggle::OnPointerDrag(const PointerEvent& e) { TrackPress(e); }

void Toggle::OnPointerUp(const PointerEvent& e) {
    if (EndPress(e)) SetIsOn(!isOn_);
}

}  // namespace engine::ui
