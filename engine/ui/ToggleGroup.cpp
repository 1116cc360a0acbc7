/*
 * Holds weak references to its toggles and switches the others off when one goes on. Toggle::Set
 * calls OnToggleOn, which calls Set(false) on the rest; those stay off because the new one already
 * counts as on.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/core/ComponentType.h"
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine::ui {

ORLO_DEFINE_COMPONENT(ToggleGroup)

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

Toggle* ToggleGroup::ActiveToggle() const {
    for (const Ref<Toggle>& r : toggles_) {
        if (Toggle* t = r.Get(); t && t->isOn()) return t;
    }
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allow = allowSwitchOff;
    allowSwitchOff = true;  // let the last one go off too
    // Walks by index because Set can raise events, and a listener may add or remove members during
    // the loop.
    for (size_t i = 0; i < toggles_.size(); ++i) {
        if (Toggle* t = toggles_[i].Get()) t->Set(false, notify);
    }
    allowSwitchOff = allow;
}

size_t ToggleGroup::memberCount() const {
    return static_cast<size_t>(std::count_if(toggles_.begin(), toggles_.end(),
                                             [](const Ref<Toggle>& r) { return static_cast<bool>(r); }));
}

void ToggleGroup::Register(Toggle& t) {
    // Dead references are swept here, and the check below keeps a repeated registration from
    // adding a duplicate.
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    for (const Ref<Toggle>& r : toggles_) {
        if (r.Get() == &t) return;
    }
    toggles_.emplace_back(&t);
}

void ToggleGroup::Unregister(Toggle& t) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.Get() == &t; });
}

void ToggleGroup::OnToggleOn(Toggle& on, bool notify) {
    for (size_t i = 0; i < toggles_.size(); ++i) {
        Toggle* t = toggles_[i].Get();
        if (t && t != &on && t->isOn()) t->Set(false, notify);
    }
}

}  // namespace engine::ui
