/*
 * Moves the key bindings and the stick dead zone between the preference store and the live input
 * objects, KeyBindings::Main() and engine::Input. Setters change the live object first and then
 * save it, so the store follows the state in force.
 */
#include "game/state/InputSettings.h"

#include "engine/core/Log.h"
#include "engine/platform/Stores.h"
#include "framework/player/KeyBindings.h"

#include <cmath>

namespace game {

using engine::Input;
using engine::platform::Stores;
using framework::KeyBindings;

void InputSettings::Load() {
    KeyBindings::Main().Load(Stores::Prefs());
    const float stored = Stores::Prefs().GetFloat(kDeadZoneKey, Input::kStickDeadZone);
    // Both ends of the range pass. A rejected value is replaced only in the live input, not in the
    // store, so the warning returns on each load until SetDeadZone writes a new one.
    if (std::isfinite(stored) && stored >= 0.0f && stored <= Input::kMaxStickDeadZone) {
        Input::SetStickDeadZone(stored);
    } else {
        engine::log::Warn("setting '{}' = {} is outside 0-{}; using {}", kDeadZoneKey, stored, Input::kMaxStickDeadZone,
                          Input::kStickDeadZone);
        Input::SetStickDeadZone(Input::kStickDeadZone);
    }
}

framework::InputKey InputSettings::Bind(framework::InputKey control, engine::KeyCode key) {
    const framework::InputKey displaced = KeyBindings::Main().Bind(control, key);
    KeyBindings::Main().Save(Stores::Prefs());
    return displaced;
}

void InputSettings::ResetKeys() {
    KeyBindings::Main().ResetToDefaults();
    KeyBindings::Main().Save(Stores::Prefs());
}

void InputSettings::SetDeadZone(float travel) {
    Input::SetStickDeadZone(travel);
    // Reads the value back instead of storing travel, so the store gets what the input actually
    // uses.
    Stores::Prefs().SetFloat(kDeadZoneKey, Input::stickDeadZone());
}

void InputSettings::ResetToDefaults() {
    KeyBindings::Main().ResetToDefaults();
    Input::SetStickDeadZone(Input::kStickDeadZone);
}

}  // namespace game
