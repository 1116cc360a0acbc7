#pragma once
// Makes toggles mutually exclusive: at most one member is on; without switch-off, a member
// that is on cannot be clicked off.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine::ui {

class Toggle;

class ToggleGroup final : public Component {
    ORLO_COMPONENT(ToggleGroup)
public:
    /// Whether a click may turn the last toggle that is on off.
    bool allowSwitchOff = false;

    /// True when a live member is on.
    bool AnyTogglesOn() const;
    /// The first live member that is on, or null.
    Toggle* ActiveToggle() const;
    /// Turns every member off (with notification when asked).
    void SetAllTogglesOff(bool notify = true);
    /// Number of live members.
    size_t memberCount() const;

private:
    friend class Toggle;
    void Register(Toggle& t);
    void Unregister(Toggle& t);
    /// A member turned on: the others go off.
    void OnToggleOn(Toggle& t, bool notify);

    std::vector<Ref<Toggle>> toggles_;

public:
    static constexpr auto Fields = FieldList{
        Field{"allowSwitchOff", &ToggleGroup::allowSwitchOff},
    };
};

}  // namespace engine::ui
