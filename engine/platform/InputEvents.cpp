// The window system's events in engine::Input's terms: SDL scancodes, mouse buttons, fingers
// and game controllers (opened and closed as they come and go).

#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputDevice.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace detail {
// Built on the first call and kept until the process ends, so references to it stay valid.
// HandleEvent, ToPixels and CloseDevices all work on this one object. It holds the controller as a
// plain pointer, and its destruction closes nothing; the pad is released by CloseDevices or by a
// removal event.
InputDevice& TheInputDevice() {
    static InputDevice device;
    return device;
}
}  // namespace detail

namespace {

// The four runs rely on both enums listing these keys in the same unbroken order, so an offset is
// enough: SDL_SCANCODE_3 is 2 past SDL_SCANCODE_1 and gives Alpha1 + 2 = Alpha3. Reordering
// KeyCode inside a run would remap keys without any error. A key with no entry gives None, which
// HandleEvent drops.
KeyCode FromScancode(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sc - SDL_SCANCODE_F1));
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (sc - SDL_SCANCODE_KP_1));
    switch (sc) {
        // SDL places 0 after 9, while KeyCode places it before 1, so both zeros stay out of the
        // runs above.
        case SDL_SCANCODE_0: return KeyCode::Alpha0;
        case SDL_SCANCODE_KP_0: return KeyCode::Keypad0;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_RETURN: return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
        // Android's back button arrives as this scancode; as Escape it takes the same path as the
        // Esc key.
        case SDL_SCANCODE_AC_BACK: return KeyCode::Escape;
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_DELETE: return KeyCode::Delete;
        case SDL_SCANCODE_INSERT: return KeyCode::Insert;
        case SDL_SCANCODE_HOME: return KeyCode::Home;
        case SDL_SCANCODE_END: return KeyCode::End;
        case SDL_SCANCODE_PAGEUP: return KeyCode::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return KeyCode::PageDown;
        case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
        case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        case SDL_SCANCODE_MINUS: return KeyCode::Minus;
        case SDL_SCANCODE_EQUALS: return KeyCode::Equals;
        case SDL_SCANCODE_LEFTBRACKET: return KeyCode::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET: return KeyCode::RightBracket;
        case SDL_SCANCODE_SEMICOLON: return KeyCode::Semicolon;
        case SDL_SCANCODE_APOSTROPHE: return KeyCode::Quote;
        case SDL_SCANCODE_COMMA: return KeyCode::Comma;
        case SDL_SCANCODE_PERIOD: return KeyCode::Period;
        case SDL_SCANCODE_SLASH: return KeyCode::Slash;
        case SDL_SCANCODE_BACKSLASH: return KeyCode::Backslash;
        case SDL_SCANCODE_GRAVE: return KeyCode::BackQuote;
        case SDL_SCANCODE_KP_ENTER: return KeyCode::KeypadEnter;
        case SDL_SCANCODE_KP_PLUS: return KeyCode::KeypadPlus;
        case SDL_SCANCODE_KP_MINUS: return KeyCode::KeypadMinus;
        default: return KeyCode::None;
    }
}

// SDL numbers left, middle, right as 1, 2, 3, while Input uses 0 left, 1 right, 2 middle, so
// subtracting one would swap right and middle. Side buttons give -1, and the caller skips them.
int FromSdlButton(uint8_t b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

// Spelled out button by button, so the order of GamepadButton need not follow SDL's. Buttons
// without a counterpart, such as paddles, give -1 and are not queued.
int FromSdlPadButton(uint8_t b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return static_cast<int>(GamepadButton::A);
        case SDL_CONTROLLER_BUTTON_B: return static_cast<int>(GamepadButton::B);
        case SDL_CONTROLLER_BUTTON_X: return static_cast<int>(GamepadButton::X);
        case SDL_CONTROLLER_BUTTON_Y: return static_cast<int>(GamepadButton::Y);
        case SDL_CONTROLLER_BUTTON_BACK: return static_cast<int>(GamepadButton::Back);
        case SDL_CONTROLLER_BUTTON_GUIDE: return static_cast<int>(GamepadButton::Guide);
        case SDL_CONTROLLER_BUTTON_START: return static_cast<int>(GamepadButton::Start);
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return static_cast<int>(GamepadButton::LeftStick);
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return static_cast<int>(GamepadButton::RightStick);
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return static_cast<int>(GamepadButton::LeftShoulder);
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return static_cast<int>(GamepadButton::RightShoulder);
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return static_cast<int>(GamepadButton::DpadUp);
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return static_cast<int>(GamepadButton::DpadDown);
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return static_cast<int>(GamepadButton::DpadLeft);
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return static_cast<int>(GamepadButton::DpadRight);
        default: return -1;
    }
}

// Gives the GamepadAxis index, or -1 for an axis Input doesn't know. The sign of the value is left
// to HandleEvent.
int FromSdlAxis(uint8_t a) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX: return static_cast<int>(GamepadAxis::LeftX);
        case SDL_CONTROLLER_AXIS_LEFTY: return static_cast<int>(GamepadAxis::LeftY);
        case SDL_CONTROLLER_AXIS_RIGHTX: return static_cast<int>(GamepadAxis::RightX);
        case SDL_CONTROLLER_AXIS_RIGHTY: return static_cast<int>(GamepadAxis::RightY);
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return static_cast<int>(GamepadAxis::LeftTrigger);
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return static_cast<int>(GamepadAxis::RightTrigger);
        default: return -1;
    }
}

/// Window units (y down) to pixels (y up).
Vec2 ToPixels(float x, float y) {
    const detail::InputDevice& s = detail::TheInputDevice();
    // Until SetWindowSize has given a real size there is nothing to divide by or flip against, so
    // the point passes through unscaled and with y still down.
    if (s.windowUnits.x <= 0.0f || s.windowUnits.y <= 0.0f) return {x, y};
    const Vec2 scale = s.pixels / s.windowUnits;
    // The flip is done in window units, before scaling. In an 800x600 window with 1600x1200 pixels
    // the scale is 2, so (100, 50) becomes (200, (600 - 50) * 2) = (200, 1100).
    return {x * scale.x, (s.windowUnits.y - y) * scale.y};
}

}  // namespace

// Translates one SDL event into at most one Inject call, so key and pointer state doesn't change
// here but when NewFrame applies the queue. The exception is the controller, which is opened or
// closed at once, whether or not the queued event is later used.
void Input::HandleEvent(const SDL_Event& e) {
    detail::InputDevice& s = detail::TheInputDevice();
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The system repeats key-down while a key is held. Passing repeats on would queue a
            // fresh press each time and use up room in the bounded queue.
            if (e.key.repeat) break;
            const KeyCode k = FromScancode(e.key.keysym.scancode);
            if (k != KeyCode::None) InjectKey(k, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the fingers report themselves
            const int b = FromSdlButton(e.button.button);
            if (b >= 0) InjectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, ToPixels(float(e.button.x), float(e.button.y)));
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // Relative motion is a distance, so it is scaled and its y negated, but not measured
            // from the window's height as a position is. With a scale of 2, a move of (3, 4)
            // becomes (6, -8) pixels.
            const Vec2 scale = (s.windowUnits.x > 0.0f && s.windowUnits.y > 0.0f) ? s.pixels / s.windowUnits : Vec2(1.0f);
            InjectMouseMove(ToPixels(float(e.motion.x), float(e.motion.y)),
                            Vec2(float(e.motion.xrel) * scale.x, -float(e.motion.yrel) * scale.y));
            break;
        }
        case SDL_MOUSEWHEEL:
            // The precise fields keep the fractions of smooth wheels and touchpads. With a flipped
            // ("natural") direction SDL reports the opposite sign, and the factor turns it back.
            InjectScroll(Vec2(e.wheel.preciseX, e.wheel.preciseY) *
                         (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as 0..1 fractions of the window, so they are first
            // brought to window units, which ToPixels expects. In the 800x600 window above, (0.25,
            // 0.25) becomes (200, 150) and then (400, 900) pixels.
            const Vec2 units = s.windowUnits.x > 0.0f ? s.windowUnits : Vec2(1.0f);
            const Vec2 pos = ToPixels(e.tfinger.x * units.x, e.tfinger.y * units.y);
            const TouchPhase phase = e.type == SDL_FINGERDOWN   ? TouchPhase::Began
                                     : e.type == SDL_FINGERUP   ? TouchPhase::Ended
                                                                : TouchPhase::Moved;
            // Finger ids may repeat between touch devices, so the device's id is mixed in: device
            // 1, finger 2 gives 7921. Down, motion and up must build the id the same way, or a
            // lift would not match its press.
            InjectTouch(int64_t(e.tfinger.touchId) * 7919 + int64_t(e.tfinger.fingerId), phase, pos);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // One pad is used at a time; another that arrives while it is open is left alone.
            if (!s.controller) {
                // In an added event `which` is a device index, good for opening only. The later
                // events carry the joystick instance id, so that id is read from the opened pad
                // and kept for comparing.
                s.controller = SDL_GameControllerOpen(e.cdevice.which);
                if (s.controller) {
                    s.controllerId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(s.controller));
                    log::Info("input: game controller '{}' connected", SDL_GameControllerName(s.controller));
                    InjectGamepadConnected(true);
                }
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Here `which` is an instance id, so unplugging some other pad does not close ours.
            if (s.controller && e.cdevice.which == s.controllerId) {
                SDL_GameControllerClose(s.controller);
                s.controller = nullptr;
                s.controllerId = -1;
                log::Info("input: game controller disconnected");
                InjectGamepadConnected(false);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // With no pad open controllerId is -1, which matches no instance id, so the event is
            // dropped.
            if (e.cbutton.which == s.controllerId) {
                const int b = FromSdlPadButton(e.cbutton.button);
                if (b >= 0) InjectGamepadButton(static_cast<GamepadButton>(b), e.type == SDL_CONTROLLERBUTTONDOWN);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.which == s.controllerId) {
                const int a = FromSdlAxis(e.caxis.axis);
                if (a < 0) break;
                // The raw range is -32768..32767, so a stick's far negative end gives about
                // -1.00003, and the clamp below brings it back to full travel. Triggers start at 0
                // and land in 0..1. No dead zone is applied at this point.
                float v = float(e.caxis.value) / 32767.0f;
                // SDL's stick y grows downwards; ours grows up.
                if (a == static_cast<int>(GamepadAxis::LeftY) || a == static_cast<int>(GamepadAxis::RightY)) v = -v;
                InjectGamepadAxis(static_cast<GamepadAxis>(a), std::clamp(v, -1.0f, 1.0f));
            }
            break;
        default:
            break;
    }
}

// Can be called again at no cost, since a closed pad is null and returns early. It has to run
// while SDL's controller support is still up. The disconnect is queued like any other event, so
// gameplay learns of it in a following NewFrame.
void Input::CloseDevices() {
    detail::InputDevice& d = detail::TheInputDevice();
    if (!d.controller) return;
    SDL_GameControllerClose(d.controller);
    d.controller = nullptr;
    d.controllerId = -1;
    InjectGamepadConnected(false);
}

}  // namespace engine
