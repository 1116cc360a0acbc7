/*
 * Answers input queries by combining bound keys, the mouse, on-screen buttons, a controller and
 * touches. Keys, buttons and sticks are asked of the engine or the InputState on each call,
 * whereas touches are copied by Refresh into a list rebuilt at the first touch query of a frame.
 * That list omits fingers held by the UI, so its indices can differ from the engine's. The cached
 * members are mutable because the queries are const.
 */
#include "framework/player/EngineInputSource.h"

#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PointerInput.h"
#include "framework/player/InputState.h"
#include "framework/player/KeyBindings.h"

#include <algorithm>

namespace framework {

namespace {
using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
using engine::KeyCode;

KeyCode ToKeyCode(InputKey key) { return KeyBindings::Main().Get(key); }

// The controller button of an on-screen control, and whether a held trigger counts too.
GamepadButton PadButton(InputButton b) {
    switch (b) {
        case InputButton::Fire: return GamepadButton::RightShoulder;
        case InputButton::Reload: return GamepadButton::X;
        case InputButton::Jump: return GamepadButton::A;
        case InputButton::Crouch: return GamepadButton::B;
        case InputButton::NextWeapon: return GamepadButton::Y;
        case InputButton::Zoom: return GamepadButton::LeftShoulder;
        case InputButton::Run: return GamepadButton::LeftStick;
        // Buttons with no controller counterpart yield Count, which the callers hand to the
        // engine's gamepad query as it is.
        default: return GamepadButton::Count;
    }
}

// Mouse clicks the UI took (a button under the pointer) do not reach the player.
bool MouseFree() { return Input::cursorLocked() || !engine::ui::IsPointerHeld(Input::kMousePointerId); }
}  // namespace

EngineInputSource& EngineInputSource::Main() {
    static EngineInputSource source;
    return source;
}

bool EngineInputSource::GetKey(InputKey key) const {
    const KeyCode k = ToKeyCode(key);
    // A key whose binding is KeyCode::None reads as up without asking the engine.
    return k != KeyCode::None && Input::GetKey(k);
}

bool EngineInputSource::GetKeyDown(InputKey key) const {
    const KeyCode k = ToKeyCode(key);
    return k != KeyCode::None && Input::GetKeyDown(k);
}

bool EngineInputSource::GetMouseButton(InputMouseButton button) const {
    // The range test comes first so that Count or above is never cast to a button number. Only the
    // left button is withheld while the UI holds the mouse pointer.
    return button < InputMouseButton::Count && Input::GetMouseButton(static_cast<int>(button)) &&
           (button != InputMouseButton::Left || MouseFree());
}

bool EngineInputSource::GetMouseButtonDown(InputMouseButton button) const {
    return button < InputMouseButton::Count && Input::GetMouseButtonDown(static_cast<int>(button)) &&
           (button != InputMouseButton::Left || MouseFree());
}

bool EngineInputSource::GetButton(InputButton button) const {
    if (button >= InputButton::Count) return false;
    // Checked before the gamepad test, so on-screen buttons work with no controller connected.
    if (InputState::Get().GetButton(button)) return true;
    if (!Input::gamepadConnected()) return false;
    // The trigger is analog; it counts as held past half travel, so 0.4 does not fire and 0.6
    // does.
    if (button == InputButton::Fire && Input::GetGamepadAxis(GamepadAxis::RightTrigger) > 0.5f) return true;
    return Input::GetGamepadButton(PadButton(button));
}

bool EngineInputSource::GetButtonDown(InputButton button) const {
    if (button >= InputButton::Count) return false;
    if (InputState::Get().GetButtonDown(button)) return true;
    return Input::gamepadConnected() && Input::GetGamepadButtonDown(PadButton(button));
}

engine::Vec2 EngineInputSource::mouseDelta() const { return Input::mouseDelta(); }

engine::Vec2 EngineInputSource::screenSize() const { return engine::ui::ScreenSize(); }

bool EngineInputSource::cursorLocked() const { return Input::cursorLocked(); }

engine::Vec2 EngineInputSource::stickMove() const {
    return Input::gamepadConnected() ? Input::GetGamepadStick(false) : engine::Vec2(0.0f);
}

engine::Vec2 EngineInputSource::stickLook() const {
    if (!Input::gamepadConnected()) return engine::Vec2(0.0f);
    // A stick gives a rate while a mouse gives a distance, so the push is multiplied by the
    // frame's time: a full push over 1/60 s yields 900 / 60 = 15 pixels. Unscaled time keeps the
    // turn speed the same when game time is slowed.
    return Input::GetGamepadStick(true) * kStickLookSpeed * engine::Time::unscaledDeltaTime();
}

void EngineInputSource::Refresh() const {
    const uint64_t frame = engine::Time::frameCount();
    // One rebuild per frame keeps the count and the indices consistent while a caller loops over
    // the touches. frame_ starts at UINT64_MAX, so the first query does not match and fills the
    // list.
    if (frame == frame_) return;
    frame_ = frame;
    touches_.clear();
    for (int i = 0; i < Input::touchCount(); ++i) {
        const engine::Touch& t = Input::GetTouch(i);
        // Keeps the index within the 16 entries of starts_; ids of 15 and above share the last
        // slot.
        const size_t slot = static_cast<size_t>(std::clamp(t.fingerId, 0, 15));
        // Stored before the UI test below, so a finger that a widget lets go of later still has
        // the point where it went down. Later phases leave the slot alone, which is how start
        // survives from frame to frame.
        if (t.phase == engine::TouchPhase::Began) starts_[slot] = t.position;
        if (t.heldByUi) continue;  // a widget has this finger
        TouchPoint p;
        p.id = t.fingerId;
        p.position = t.position;
        p.start = starts_[slot];
        p.delta = t.deltaPosition;
        switch (t.phase) {
            case engine::TouchPhase::Began: p.phase = TouchPhase::Began; break;
            case engine::TouchPhase::Moved: p.phase = TouchPhase::Moved; break;
            case engine::TouchPhase::Stationary: p.phase = TouchPhase::Stationary; break;
            // Whatever is not one of the three phases above is reported as Ended, so a touch
            // cannot appear to go on.
            default: p.phase = TouchPhase::Ended; break;
        }
        touches_.push_back(p);
    }
}

int EngineInputSource::touchCount() const {
    Refresh();
    return static_cast<int>(touches_.size());
}

// The reference points into touches_ and is good until a touch query in a later frame rebuilds the
// list; copy the touch to keep it longer. A bad index gets a shared default touch.
const TouchPoint& EngineInputSource::GetTouch(int index) const {
    static const TouchPoint none{};
    Refresh();
    if (index < 0 || index >= static_cast<int>(touches_.size())) return none;
    return touches_[static_cast<size_t>(index)];
}

}  // namespace framework
