#pragma once
// The player's keyboard and controller settings: the key bindings (framework::KeyBindings) and
// the stick dead zone. Loaded from the preference store with the rest of the settings, saved
// the moment one changes, and in force at once (the engine's input reads the dead zone, the
// player's input source the bindings).

#include "engine/platform/Input.h"
#include "framework/player/InputSource.h"

#include <string_view>

namespace game {

class InputSettings {
public:
    InputSettings() = delete;

    /// Preference key of the stick dead zone.
    static constexpr std::string_view kDeadZoneKey = "StickDeadZone";

    /// Reads the bindings and the dead zone; bad stored values are logged and left at their defaults.
    static void Load();
    /// Binds a key to a control (a control holding it swaps keys) and saves the table; returns
    /// the control that took the old key, or Count.
    static framework::InputKey Bind(framework::InputKey control, engine::KeyCode key);
    /// Puts every key back on its default and saves.
    static void ResetKeys();
    /// Sets and saves the stick dead zone (cut to 0 - Input::kMaxStickDeadZone).
    static void SetDeadZone(float travel);
    /// Back to the defaults without saving (a new run; tests).
    static void ResetToDefaults();
};

}  // namespace game
