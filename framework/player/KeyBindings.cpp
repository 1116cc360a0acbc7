/*
 * Keeps a one-to-one table from controls to keyboard keys and moves it to and from the preference
 * store as key names. The constant table kInfo supplies the default key, label name and preference
 * key of each control, indexed by the InputKey value. The defaults are all different and Bind
 * changes keys only by swapping, so no key is ever held twice. Load relies on this by starting
 * from the defaults and passing each stored key through Bind.
 */
#include "framework/player/KeyBindings.h"

#include "engine/core/Log.h"
#include "engine/platform/PrefsStore.h"

#include <string>

namespace framework {

namespace {
constexpr size_t kControls = static_cast<size_t>(InputKey::Count);

struct ControlInfo {
    engine::KeyCode key;
    std::string_view name;
    std::string_view prefKey;
};

// In InputKey order.
constexpr std::array<ControlInfo, kControls> kInfo{{
    {engine::KeyCode::W, "MoveForward", "Key.MoveForward"},
    {engine::KeyCode::A, "MoveLeft", "Key.MoveLeft"},
    {engine::KeyCode::S, "MoveBack", "Key.MoveBack"},
    {engine::KeyCode::D, "MoveRight", "Key.MoveRight"},
    {engine::KeyCode::R, "Reload", "Key.Reload"},
    {engine::KeyCode::Space, "Jump", "Key.Jump"},
    {engine::KeyCode::C, "Crouch", "Key.Crouch"},
    {engine::KeyCode::Q, "NextWeapon", "Key.NextWeapon"},
    {engine::KeyCode::LeftShift, "Run", "Key.Run"},
    {engine::KeyCode::Escape, "Pause", "Key.Pause"},
}};

// An array row left out of the initializer is value-initialized, so its name is empty and this
// check fails at compile time. It does not notice rows in the wrong order.
constexpr bool EveryControlHasARow() {
    for (const ControlInfo& c : kInfo) {
        if (c.name.empty() || c.key == engine::KeyCode::None) return false;
    }
    return true;
}
static_assert(EveryControlHasARow(), "a new InputKey needs its default key and names in kInfo");

size_t Index(InputKey control) { return static_cast<size_t>(control); }
bool Known(InputKey control) { return Index(control) < kControls; }
// None and Count are markers rather than keys, so they can neither be bound nor looked up.
bool Bindable(engine::KeyCode key) { return key != engine::KeyCode::None && key != engine::KeyCode::Count; }
}  // namespace

KeyBindings& KeyBindings::Main() {
    static KeyBindings bindings;
    return bindings;
}

engine::KeyCode KeyBindings::Get(InputKey control) const {
    return Known(control) ? keys_[Index(control)] : engine::KeyCode::None;
}

engine::KeyCode KeyBindings::Default(InputKey control) {
    return Known(control) ? kInfo[Index(control)].key : engine::KeyCode::None;
}

// No key is held twice, so the first match is the only one.
InputKey KeyBindings::ControlOf(engine::KeyCode key) const {
    if (!Bindable(key)) return InputKey::Count;
    for (size_t i = 0; i < kControls; ++i) {
        if (keys_[i] == key) return static_cast<InputKey>(i);
    }
    return InputKey::Count;
}

// Example from the defaults: binding C to Space's control hands Space to the control that held C,
// and InputKey::C is returned. Binding a control to the key it already has returns Count, the same
// as a refused call.
InputKey KeyBindings::Bind(InputKey control, engine::KeyCode key) {
    if (!Known(control) || !Bindable(key)) return InputKey::Count;
    const InputKey holder = ControlOf(key);
    if (holder == control) return InputKey::Count;
    // The holder must take the old key before the next line overwrites it.
    if (holder != InputKey::Count) keys_[Index(holder)] = keys_[Index(control)];
    keys_[Index(control)] = key;
    return holder;
}

void KeyBindings::ResetToDefaults() {
    for (size_t i = 0; i < kControls; ++i) keys_[i] = kInfo[i].key;
}

std::string_view KeyBindings::PrefKey(InputKey control) { return Known(control) ? kInfo[Index(control)].prefKey : ""; }

std::string_view KeyBindings::ControlName(InputKey control) { return Known(control) ? kInfo[Index(control)].name : ""; }

// Bindings not saved before this call are lost, since the table starts again from the defaults.
void KeyBindings::Load(const engine::platform::PrefsStore& prefs) {
    ResetToDefaults();
    for (size_t i = 0; i < kControls; ++i) {
        const std::string stored = prefs.GetString(kInfo[i].prefKey);
        if (stored.empty()) continue;  // never changed
        const engine::KeyCode key = engine::Input::KeyFromName(stored);
        if (!Bindable(key)) {
            engine::log::Warn("key binding '{}' = '{}' is no key; keeping '{}'", kInfo[i].prefKey, stored,
                              engine::Input::KeyName(keys_[i]));
            continue;
        }
        // Through Bind, so that a stored table with a key twice still gives every control a key
        // of its own.
        const InputKey displaced = Bind(static_cast<InputKey>(i), key);
        // Only a control already read is worth a warning; a later one may still get its own stored
        // key. Example: if the first two controls both store "t", the second takes it and the
        // first moves to A, the second's default.
        if (displaced != InputKey::Count && Index(displaced) < i) {
            engine::log::Warn("key binding '{}' = '{}' was stored for '{}' too, which moves to '{}'", kInfo[i].prefKey,
                              stored, kInfo[Index(displaced)].prefKey, engine::Input::KeyName(keys_[Index(displaced)]));
        }
    }
}

// Defaults are written as well, so after a save a later change to kInfo's default keys does not
// reach this store.
void KeyBindings::Save(engine::platform::PrefsStore& prefs) const {
    for (size_t i = 0; i < kControls; ++i) prefs.SetString(kInfo[i].prefKey, engine::Input::KeyName(keys_[i]));
}

}  // namespace framework
