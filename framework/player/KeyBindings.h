#pragma once
// Which keyboard key drives each window-mode control. The controls keep their InputKey names
// (W moves forward, Space jumps); this table says which key of the keyboard stands for each
// one, so a player can move them. No key drives two controls: binding a key that another
// control holds swaps the two. The table is saved in the preference store, one key name per
// control ("Key.Jump" = "space"); a bad or doubled stored name is logged and the control keeps
// its default.

#include "engine/platform/Input.h"
#include "framework/player/InputSource.h"

#include <array>
#include <string_view>

namespace engine::platform {
class PrefsStore;
}

namespace framework {

class KeyBindings {
public:
    /// The bindings of this process (EngineInputSource reads them).
    static KeyBindings& Main();

    KeyBindings() { ResetToDefaults(); }

    /// The keyboard key bound to a control (None for Count).
    engine::KeyCode Get(InputKey control) const;
    /// The key a control has out of the box.
    static engine::KeyCode Default(InputKey control);
    /// The control a keyboard key drives, or Count.
    InputKey ControlOf(engine::KeyCode key) const;

    /// Binds a key to a control. A key held by another control swaps with it; that control is
    /// returned (Count when none). None, Count and an unknown control change nothing.
    InputKey Bind(InputKey control, engine::KeyCode key);
    /// Puts every control back on its default key.
    void ResetToDefaults();

    /// Preference key of a control's binding ("Key.MoveForward").
    static std::string_view PrefKey(InputKey control);
    /// The control's name for the settings labels ("MoveForward"; its label key is "Keys.MoveForward").
    static std::string_view ControlName(InputKey control);

    /// Reads the table from the preference store (see the file comment for bad values).
    void Load(const engine::platform::PrefsStore& prefs);
    /// Writes every binding to the preference store.
    void Save(engine::platform::PrefsStore& prefs) const;

private:
    std::array<engine::KeyCode, static_cast<size_t>(InputKey::Count)> keys_{};
};

}  // namespace framework
