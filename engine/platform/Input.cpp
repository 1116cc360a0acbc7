#include "engine/platform/Input.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/PointerInput.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace engine {

namespace {

constexpr int kKeyCount = static_cast<int>(KeyCode::Count);
constexpr int kButtonCount = static_cast<int>(GamepadButton::Count);
constexpr int kAxisCount = static_cast<int>(GamepadAxis::Count);
constexpr int kMouseButtons = 3;

enum class EventKind : uint8_t { Key, MouseButton, MouseMove, Scroll, Touch, PadButton, PadAxis, PadConnected };

struct QueuedEvent {
    EventKind kind;
    int code = 0;        // key, button, axis, touch phase
    bool down = false;
    int64_t finger = 0;
    Vec2 position{0.0f};
    Vec2 delta{0.0f};
    float value = 0.0f;
};

/// Held state and this frame's edges of a set of buttons.
template <int N>
struct ButtonSet {
    std::array<bool, N> held{};
    std::array<bool, N> pressed{};
    std::array<bool, N> released{};

    void ClearEdges() {
        pressed.fill(false);
        released.fill(false);
    }
    void Set(int i, bool down) {
        if (i < 0 || i >= N) return;
        if (down && !held[i]) pressed[i] = true;
        if (!down && held[i]) released[i] = true;
        held[i] = down;
    }
    bool Any(const std::array<bool, N>& a) const { return std::find(a.begin(), a.end(), true) != a.end(); }
};

struct FingerSlot {
    bool used = false;
    int64_t finger = 0;
    Touch touch;
    bool movedThisFrame = false;
};

struct State {
    ButtonSet<kKeyCount> keys;
    ButtonSet<kMouseButtons> mouse;
    ButtonSet<kButtonCount> pad;
    std::array<float, kAxisCount> axes{};
    bool padConnected = false;
    Vec2 mousePosition{0.0f};
    Vec2 mouseDelta{0.0f};
    Vec2 scroll{0.0f};
    std::array<FingerSlot, Input::kMaxTouches> fingers{};
    std::array<Touch, Input::kMaxTouches> touches{};  // this frame's list
    int touchCount = 0;
    bool backPressed = false;

    std::array<QueuedEvent, Input::kMaxQueuedEvents> queue{};
    int queued = 0;
    bool warnedOverflow = false;

    Vec2 windowUnits{0.0f};
    Vec2 pixels{0.0f};
    bool forwardToUi = true;
    bool cursorLocked = false;
    SDL_GameController* controller = nullptr;
    SDL_JoystickID controllerId = -1;
};

State& S() {
    static State s;
    return s;
}

void Queue(const QueuedEvent& e) {
    State& s = S();
    if (s.queued >= Input::kMaxQueuedEvents) {
        if (!s.warnedOverflow) log::Warn("input: more than {} events in one frame; the rest are dropped", Input::kMaxQueuedEvents);
        s.warnedOverflow = true;
        return;
    }
    s.queue[s.queued++] = e;
}

struct KeyNameEntry {
    KeyCode key;
    const char* name;
};

constexpr KeyNameEntry kKeyNames[] = {
    {KeyCode::A, "a"}, {KeyCode::B, "b"}, {KeyCode::C, "c"}, {KeyCode::D, "d"}, {KeyCode::E, "e"},
    {KeyCode::F, "f"}, {KeyCode::G, "g"}, {KeyCode::H, "h"}, {KeyCode::I, "i"}, {KeyCode::J, "j"},
    {KeyCode::K, "k"}, {KeyCode::L, "l"}, {KeyCode::M, "m"}, {KeyCode::N, "n"}, {KeyCode::O, "o"},
    {KeyCode::P, "p"}, {KeyCode::Q, "q"}, {KeyCode::R, "r"}, {KeyCode::S, "s"}, {KeyCode::T, "t"},
    {KeyCode::U, "u"}, {KeyCode::V, "v"}, {KeyCode::W, "w"}, {KeyCode::X, "x"}, {KeyCode::Y, "y"},
    {KeyCode::Z, "z"},
    {KeyCode::Alpha0, "0"}, {KeyCode::Alpha1, "1"}, {KeyCode::Alpha2, "2"}, {KeyCode::Alpha3, "3"},
    {KeyCode::Alpha4, "4"}, {KeyCode::Alpha5, "5"}, {KeyCode::Alpha6, "6"}, {KeyCode::Alpha7, "7"},
    {KeyCode::Alpha8, "8"}, {KeyCode::Alpha9, "9"},
    {KeyCode::Space, "space"}, {KeyCode::Return, "return"}, {KeyCode::Escape, "escape"},
    {KeyCode::Backspace, "backspace"}, {KeyCode::Tab, "tab"}, {KeyCode::Delete, "delete"},
    {KeyCode::Insert, "insert"}, {KeyCode::Home, "home"}, {KeyCode::End, "end"},
    {KeyCode::PageUp, "page up"}, {KeyCode::PageDown, "page down"},
    {KeyCode::LeftShift, "left shift"}, {KeyCode::RightShift, "right shift"},
    {KeyCode::LeftControl, "left ctrl"}, {KeyCode::RightControl, "right ctrl"},
    {KeyCode::LeftAlt, "left alt"}, {KeyCode::RightAlt, "right alt"},
    {KeyCode::UpArrow, "up"}, {KeyCode::DownArrow, "down"}, {KeyCode::LeftArrow, "left"},
    {KeyCode::RightArrow, "right"},
    {KeyCode::F1, "f1"}, {KeyCode::F2, "f2"}, {KeyCode::F3, "f3"}, {KeyCode::F4, "f4"},
    {KeyCode::F5, "f5"}, {KeyCode::F6, "f6"}, {KeyCode::F7, "f7"}, {KeyCode::F8, "f8"},
    {KeyCode::F9, "f9"}, {KeyCode::F10, "f10"}, {KeyCode::F11, "f11"}, {KeyCode::F12, "f12"},
    {KeyCode::Minus, "-"}, {KeyCode::Equals, "="}, {KeyCode::LeftBracket, "["},
    {KeyCode::RightBracket, "]"}, {KeyCode::Semicolon, ";"}, {KeyCode::Quote, "'"},
    {KeyCode::Comma, ","}, {KeyCode::Period, "."}, {KeyCode::Slash, "/"},
    {KeyCode::Backslash, "\\"}, {KeyCode::BackQuote, "`"},
    {KeyCode::Keypad0, "[0]"}, {KeyCode::Keypad1, "[1]"}, {KeyCode::Keypad2, "[2]"},
    {KeyCode::Keypad3, "[3]"}, {KeyCode::Keypad4, "[4]"}, {KeyCode::Keypad5, "[5]"},
    {KeyCode::Keypad6, "[6]"}, {KeyCode::Keypad7, "[7]"}, {KeyCode::Keypad8, "[8]"},
    {KeyCode::Keypad9, "[9]"}, {KeyCode::KeypadEnter, "enter"}, {KeyCode::KeypadPlus, "[+]"},
    {KeyCode::KeypadMinus, "[-]"},
};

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
        case SDL_SCANCODE_0: return KeyCode::Alpha0;
        case SDL_SCANCODE_KP_0: return KeyCode::Keypad0;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_RETURN: return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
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

int FromSdlButton(uint8_t b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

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
    const State& s = S();
    if (s.windowUnits.x <= 0.0f || s.windowUnits.y <= 0.0f) return {x, y};
    const Vec2 scale = s.pixels / s.windowUnits;
    return {x * scale.x, (s.windowUnits.y - y) * scale.y};
}

FingerSlot* FindFinger(int64_t finger) {
    for (FingerSlot& f : S().fingers) {
        if (f.used && f.finger == finger) return &f;
    }
    return nullptr;
}

void ApplyTouch(const QueuedEvent& e) {
    State& s = S();
    const auto phase = static_cast<TouchPhase>(e.code);
    FingerSlot* slot = FindFinger(e.finger);
    if (phase == TouchPhase::Began) {
        if (slot) return;  // a second "down" of a finger we hold: keep the first
        for (size_t i = 0; i < s.fingers.size(); ++i) {
            if (!s.fingers[i].used) {
                slot = &s.fingers[i];
                slot->used = true;
                slot->finger = e.finger;
                slot->touch = Touch{static_cast<int>(i) + 1, e.position, Vec2(0.0f), TouchPhase::Began, false};
                slot->movedThisFrame = true;
                if (s.forwardToUi) slot->touch.heldByUi = ui::PointerDown(slot->touch.fingerId, e.position);
                return;
            }
        }
        return;  // more fingers than we track
    }
    if (!slot) return;
    Touch& t = slot->touch;
    t.deltaPosition += e.position - t.position;
    t.position = e.position;
    slot->movedThisFrame = true;
    if (phase == TouchPhase::Moved) {
        if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
        if (s.forwardToUi && t.heldByUi) ui::PointerMove(t.fingerId, e.position);
    } else {
        t.phase = phase;
        if (s.forwardToUi && t.heldByUi) {
            if (phase == TouchPhase::Ended) ui::PointerUp(t.fingerId, e.position);
            else ui::CancelPointer(t.fingerId);
        }
    }
}

void Apply(const QueuedEvent& e) {
    State& s = S();
    switch (e.kind) {
        case EventKind::Key:
            s.keys.Set(e.code, e.down);
            if (e.down && e.code == static_cast<int>(KeyCode::Escape)) s.backPressed = true;
            break;
        case EventKind::MouseButton:
            s.mousePosition = e.position;
            s.mouse.Set(e.code, e.down);
            if (e.code == 0 && s.forwardToUi && !s.cursorLocked) {
                if (e.down) ui::PointerDown(Input::kMousePointerId, e.position);
                else if (ui::IsPointerHeld(Input::kMousePointerId)) ui::PointerUp(Input::kMousePointerId, e.position);
            }
            break;
        case EventKind::MouseMove:
            s.mousePosition = e.position;
            s.mouseDelta += e.delta;
            if (s.forwardToUi && ui::IsPointerHeld(Input::kMousePointerId))
                ui::PointerMove(Input::kMousePointerId, e.position);
            break;
        case EventKind::Scroll:
            s.scroll += e.delta;
            break;
        case EventKind::Touch:
            ApplyTouch(e);
            break;
        case EventKind::PadButton:
            s.pad.Set(e.code, e.down);
            if (e.down && e.code == static_cast<int>(GamepadButton::Back)) s.backPressed = true;
            break;
        case EventKind::PadAxis:
            if (e.code >= 0 && e.code < kAxisCount) s.axes[e.code] = e.value;
            break;
        case EventKind::PadConnected:
            s.padConnected = e.down;
            if (!e.down) {
                for (int i = 0; i < kButtonCount; ++i) s.pad.Set(i, false);
                s.axes.fill(0.0f);
            }
            break;
    }
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

KeyCode NamedKey(std::string_view name) {
    const KeyCode k = Input::KeyFromName(name);
    if (k == KeyCode::None) {
        static std::array<std::string, 16> warned;
        static size_t next = 0;
        const std::string lower = Lower(name);
        if (std::find(warned.begin(), warned.end(), lower) == warned.end()) {
            log::Warn("input: unknown key name '{}'", name);
            warned[next++ % warned.size()] = lower;
        }
    }
    return k;
}

float DeadZone(float v) {
    const float a = std::fabs(v);
    if (a < Input::kStickDeadZone) return 0.0f;
    const float scaled = (a - Input::kStickDeadZone) / (1.0f - Input::kStickDeadZone);
    return std::copysign(std::min(scaled, 1.0f), v);
}

}  // namespace

bool Input::GetKey(KeyCode key) { return S().keys.held[static_cast<size_t>(key) % kKeyCount]; }
bool Input::GetKeyDown(KeyCode key) { return S().keys.pressed[static_cast<size_t>(key) % kKeyCount]; }
bool Input::GetKeyUp(KeyCode key) { return S().keys.released[static_cast<size_t>(key) % kKeyCount]; }
bool Input::GetKey(std::string_view name) { return GetKey(NamedKey(name)); }
bool Input::GetKeyDown(std::string_view name) { return GetKeyDown(NamedKey(name)); }
bool Input::GetKeyUp(std::string_view name) { return GetKeyUp(NamedKey(name)); }

KeyCode Input::KeyFromName(std::string_view name) {
    const std::string lower = Lower(name);
    for (const KeyNameEntry& e : kKeyNames) {
        if (lower == e.name) return e.key;
    }
    if (lower == "esc") return KeyCode::Escape;
    if (lower == "enter") return KeyCode::Return;
    return KeyCode::None;
}

std::string_view Input::KeyName(KeyCode key) {
    for (const KeyNameEntry& e : kKeyNames) {
        if (e.key == key) return e.name;
    }
    return {};
}

bool Input::anyKey() { return S().keys.Any(S().keys.held) || S().mouse.Any(S().mouse.held); }
bool Input::anyKeyDown() { return S().keys.Any(S().keys.pressed) || S().mouse.Any(S().mouse.pressed); }

bool Input::GetMouseButton(int button) { return button >= 0 && button < kMouseButtons && S().mouse.held[button]; }
bool Input::GetMouseButtonDown(int button) { return button >= 0 && button < kMouseButtons && S().mouse.pressed[button]; }
bool Input::GetMouseButtonUp(int button) { return button >= 0 && button < kMouseButtons && S().mouse.released[button]; }
Vec2 Input::mousePosition() { return S().mousePosition; }
Vec2 Input::mouseDelta() { return S().mouseDelta; }
Vec2 Input::mouseScrollDelta() { return S().scroll; }

void Input::SetCursorLocked(bool locked) {
    State& s = S();
    if (s.cursorLocked == locked) return;
    s.cursorLocked = locked;
    if (locked && ui::IsPointerHeld(kMousePointerId)) ui::CancelPointer(kMousePointerId);
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
}

bool Input::cursorLocked() { return S().cursorLocked; }

int Input::touchCount() { return S().touchCount; }

const Touch& Input::GetTouch(int index) {
    static const Touch kNone{};
    if (!QX_ASSERT(index >= 0 && index < S().touchCount, "touch index out of range; check touchCount()"))
        return kNone;
    return S().touches[index];
}

bool Input::gamepadConnected() { return S().padConnected; }

float Input::GetGamepadAxis(GamepadAxis axis) {
    const int i = static_cast<int>(axis);
    if (i < 0 || i >= kAxisCount) return 0.0f;
    const float v = S().axes[i];
    if (axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger) return std::clamp(v, 0.0f, 1.0f);
    return DeadZone(v);
}

Vec2 Input::GetGamepadStick(bool right) {
    return right ? Vec2(GetGamepadAxis(GamepadAxis::RightX), GetGamepadAxis(GamepadAxis::RightY))
                 : Vec2(GetGamepadAxis(GamepadAxis::LeftX), GetGamepadAxis(GamepadAxis::LeftY));
}

bool Input::GetGamepadButton(GamepadButton b) { return S().pad.held[static_cast<size_t>(b) % kButtonCount]; }
bool Input::GetGamepadButtonDown(GamepadButton b) { return S().pad.pressed[static_cast<size_t>(b) % kButtonCount]; }
bool Input::GetGamepadButtonUp(GamepadButton b) { return S().pad.released[static_cast<size_t>(b) % kButtonCount]; }

void Input::Rumble(float lowFrequency, float highFrequency, float seconds) {
    State& s = S();
    if (!s.controller || seconds <= 0.0f) return;
    const auto strength = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
    const auto ms = static_cast<Uint32>(std::min(seconds, 10.0f) * 1000.0f);
    if (SDL_GameControllerRumble(s.controller, strength(lowFrequency), strength(highFrequency), ms) != 0) {
        static bool warned = false;
        if (!warned) log::Info("input: this controller cannot rumble ({})", SDL_GetError());
        warned = true;
    }
}

bool Input::BackPressed() { return S().backPressed; }

void Input::NewFrame() {
    State& s = S();
    s.keys.ClearEdges();
    s.mouse.ClearEdges();
    s.pad.ClearEdges();
    s.mouseDelta = Vec2(0.0f);
    s.scroll = Vec2(0.0f);
    s.backPressed = false;
    // Fingers that lifted last frame leave; the rest start the frame stationary.
    for (FingerSlot& f : s.fingers) {
        if (!f.used) continue;
        if (f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled) {
            f = FingerSlot{};
            continue;
        }
        f.touch.deltaPosition = Vec2(0.0f);
        f.touch.phase = TouchPhase::Stationary;
        f.movedThisFrame = false;
    }
    for (int i = 0; i < s.queued; ++i) Apply(s.queue[i]);
    s.queued = 0;
    s.warnedOverflow = false;
    s.touchCount = 0;
    for (const FingerSlot& f : s.fingers) {
        if (f.used) s.touches[s.touchCount++] = f.touch;
    }
}

uint64_t Input::Attach(World& world) {
    return world.AddHook(FramePhase::Input, [] { NewFrame(); });
}

void Input::HandleEvent(const SDL_Event& e) {
    State& s = S();
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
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
            const Vec2 scale = (s.windowUnits.x > 0.0f && s.windowUnits.y > 0.0f) ? s.pixels / s.windowUnits : Vec2(1.0f);
            InjectMouseMove(ToPixels(float(e.motion.x), float(e.motion.y)),
                            Vec2(float(e.motion.xrel) * scale.x, -float(e.motion.yrel) * scale.y));
            break;
        }
        case SDL_MOUSEWHEEL:
            InjectScroll(Vec2(e.wheel.preciseX, e.wheel.preciseY) *
                         (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Vec2 units = s.windowUnits.x > 0.0f ? s.windowUnits : Vec2(1.0f);
            const Vec2 pos = ToPixels(e.tfinger.x * units.x, e.tfinger.y * units.y);
            const TouchPhase phase = e.type == SDL_FINGERDOWN   ? TouchPhase::Began
                                     : e.type == SDL_FINGERUP   ? TouchPhase::Ended
                                                                : TouchPhase::Moved;
            InjectTouch(int64_t(e.tfinger.touchId) * 7919 + int64_t(e.tfinger.fingerId), phase, pos);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (!s.controller) {
                s.controller = SDL_GameControllerOpen(e.cdevice.which);
                if (s.controller) {
                    s.controllerId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(s.controller));
                    log::Info("input: game controller '{}' connected", SDL_GameControllerName(s.controller));
                    InjectGamepadConnected(true);
                }
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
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
            if (e.cbutton.which == s.controllerId) {
                const int b = FromSdlPadButton(e.cbutton.button);
                if (b >= 0) InjectGamepadButton(static_cast<GamepadButton>(b), e.type == SDL_CONTROLLERBUTTONDOWN);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.which == s.controllerId) {
                const int a = FromSdlAxis(e.caxis.axis);
                if (a < 0) break;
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

void Input::SetWindowSize(Vec2 windowUnits, Vec2 pixels) {
    S().windowUnits = windowUnits;
    S().pixels = pixels;
}

void Input::SetForwardToUi(bool forward) { S().forwardToUi = forward; }

void Input::Reset() {
    State& s = S();
    for (const FingerSlot& f : s.fingers) {
        if (f.used && f.touch.heldByUi) ui::CancelPointer(f.touch.fingerId);
    }
    if (ui::IsPointerHeld(kMousePointerId)) ui::CancelPointer(kMousePointerId);
    SDL_GameController* controller = s.controller;
    const SDL_JoystickID id = s.controllerId;
    const Vec2 units = s.windowUnits, pixels = s.pixels;
    s = State{};
    // The open controller and the window mapping belong to the device, not to the state.
    s.controller = controller;
    s.controllerId = id;
    s.padConnected = controller != nullptr;
    s.windowUnits = units;
    s.pixels = pixels;
}

void Input::InjectKey(KeyCode key, bool down) {
    if (key == KeyCode::None || key == KeyCode::Count) return;
    Queue({EventKind::Key, static_cast<int>(key), down});
}

void Input::InjectMouseButton(int button, bool down, Vec2 position) {
    if (button < 0 || button >= kMouseButtons) return;
    QueuedEvent e{EventKind::MouseButton, button, down};
    e.position = position;
    Queue(e);
}

void Input::InjectMouseMove(Vec2 position, Vec2 delta) {
    QueuedEvent e{EventKind::MouseMove};
    e.position = position;
    e.delta = delta;
    Queue(e);
}

void Input::InjectScroll(Vec2 delta) {
    QueuedEvent e{EventKind::Scroll};
    e.delta = delta;
    Queue(e);
}

void Input::InjectTouch(int64_t finger, TouchPhase phase, Vec2 position) {
    if (phase == TouchPhase::Stationary) return;
    QueuedEvent e{EventKind::Touch, static_cast<int>(phase)};
    e.finger = finger;
    e.position = position;
    Queue(e);
}

void Input::InjectGamepadButton(GamepadButton button, bool down) {
    if (button >= GamepadButton::Count) return;
    Queue({EventKind::PadButton, static_cast<int>(button), down});
}

void Input::InjectGamepadAxis(GamepadAxis axis, float value) {
    if (axis >= GamepadAxis::Count) return;
    QueuedEvent e{EventKind::PadAxis, static_cast<int>(axis)};
    e.value = value;
    Queue(e);
}

void Input::InjectGamepadConnected(bool connected) { Queue({EventKind::PadConnected, 0, connected}); }

}  // namespace engine
