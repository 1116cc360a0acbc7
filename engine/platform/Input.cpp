/*
 * Turns queued input events into a per-frame snapshot that game code polls. The Inject calls and
 * QueueEvent only append to a fixed queue; NewFrame, hooked into the world's input phase by
 * Attach, clears the last frame's edges, replays the queue in order and rebuilds the touch list.
 * While replaying, Apply also passes the mouse and fingers on to the UI pointer functions. All
 * getters read one shared State, so their answers change when NewFrame or Reset runs, not when an
 * event arrives. Nothing is locked, so queueing, NewFrame and the getters belong on one thread.
 */
#include "engine/platform/Input.h"

#include "engine/platform/InputDevice.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/PointerInput.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace engine {

namespace {

constexpr int kKeyCount = static_cast<int>(KeyCode::Count);
constexpr int kButtonCount = static_cast<int>(GamepadButton::Count);
constexpr int kAxisCount = static_cast<int>(GamepadAxis::Count);
constexpr int kMouseButtons = 3;

using EventKind = InputEvent::Kind;
using QueuedEvent = InputEvent;

/// Held state and this frame's edges of a set of buttons.
template <int N>
struct ButtonSet {
    // Lasts across frames, while the two edge arrays below cover a single frame.
    std::array<bool, N> held{};
    std::array<bool, N> pressed{};
    std::array<bool, N> released{};

    void ClearEdges() {
        pressed.fill(false);
        released.fill(false);
    }
    // Edges come from a change of the held state, so a repeated "down" raises no second press. A
    // press and a release within one frame leave both pressed and released true with held false,
    // so a quick tap is still seen.
    void Set(int i, bool down) {
        if (i < 0 || i >= N) return;
        if (down && !held[i]) pressed[i] = true;
        if (!down && held[i]) released[i] = true;
        held[i] = down;
    }
    bool Any(const std::array<bool, N>& a) const { return std::find(a.begin(), a.end(), true) != a.end(); }
};

// One tracked finger. The slot stays taken from its Began until the NewFrame after it ended or was
// canceled, so the game can see the final phase for one frame.
struct FingerSlot {
    bool used = false;
    int64_t finger = 0;
    Touch touch;
    bool movedThisFrame = false;
};

// Everything Reset puts back to its defaults in one assignment. A setting that must outlive Reset
// has to live elsewhere, as the observer does.
struct State {
    ButtonSet<kKeyCount> keys;
    ButtonSet<kMouseButtons> mouse;
    ButtonSet<kButtonCount> pad;
    // Raw values as they arrived; the dead zone and the trigger range are applied on reading, so a
    // changed dead zone takes effect at once.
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

    bool forwardToUi = true;
    bool cursorLocked = false;
    bool live = true;
};

// Held outside State, so Reset leaves an installed observer in place.
std::function<void(const InputEvent&)>& Observer() {
    static std::function<void(const InputEvent&)> observer;
    return observer;
}

State& S() {
    static State s;
    return s;
}

// Appends whatever the live switch says. When the queue is full the earlier events are kept, and
// the warning is given once until NewFrame empties the queue again.
void QueueAlways(const QueuedEvent& e) {
    State& s = S();
    if (s.queued >= Input::kMaxQueuedEvents) {
        if (!s.warnedOverflow) log::Warn("input: more than {} events in one frame; the rest are dropped", Input::kMaxQueuedEvents);
        s.warnedOverflow = true;
        return;
    }
    s.queue[s.queued++] = e;
}

// The gate used by the Inject calls: with live input off their events vanish here, while those
// given to QueueEvent still get in.
void Queue(const QueuedEvent& e) {
    if (S().live) QueueAlways(e);
}

struct KeyNameEntry {
    KeyCode key;
    const char* name;
};

// Names must be lower case, because KeyFromName lowers its input before comparing. Both lookups
// take the first match, so the order matters if a key or a name appears twice.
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

FingerSlot* FindFinger(int64_t finger) {
    for (FingerSlot& f : S().fingers) {
        if (f.used && f.finger == finger) return &f;
    }
    return nullptr;
}

// Follows one finger through its slot. Began claims a free slot, later phases find it again by the
// device's finger number, and the UI hears about the rest of the gesture only if it took the
// Began.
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
                // The id is the slot index plus one: slot 0 gives finger id 1. Ids are therefore
                // small and are used again once a slot is freed, unlike the device's own finger
                // numbers.
                slot->touch = Touch{static_cast<int>(i) + 1, e.position, Vec2(0.0f), TouchPhase::Began, false};
                slot->movedThisFrame = true;
                // The answer is kept for the whole gesture: it decides whether later moves and the
                // lift are forwarded.
                if (s.forwardToUi) slot->touch.heldByUi = ui::PointerDown(slot->touch.fingerId, e.position);
                return;
            }
        }
        return;  // more fingers than we track
    }
    // Moves and lifts of a finger that got no slot end here.
    if (!slot) return;
    Touch& t = slot->touch;
    // Summed over the frame and taken before the position is overwritten. Moves from x = 0 to 3
    // and then to 5 in one frame give a delta of 5.
    t.deltaPosition += e.position - t.position;
    t.position = e.position;
    slot->movedThisFrame = true;
    if (phase == TouchPhase::Moved) {
        // A finger that lands and moves in the same frame still reports Began, or the game would
        // miss the start of the touch.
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

// Applies one event to the state. It runs only from NewFrame, after the edges are cleared, so the
// edges set here last until the next frame.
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
            // Only button 0 acts as a UI pointer, and not while the cursor is locked. The release
            // is forwarded only if the UI still holds the pointer, which SetCursorLocked may have
            // canceled in the meantime.
            if (e.code == 0 && s.forwardToUi && !s.cursorLocked) {
                if (e.down) ui::PointerDown(Input::kMousePointerId, e.position);
                else if (ui::IsPointerHeld(Input::kMousePointerId)) ui::PointerUp(Input::kMousePointerId, e.position);
            }
            break;
        case EventKind::MouseMove:
            s.mousePosition = e.position;
            s.mouseDelta += e.delta;
            // The UI gets drags only: a move with no held pointer just updates the position and
            // delta.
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
                // Going through Set gives each held button its release edge, so code waiting for a
                // button to come up is not left hanging when the pad is unplugged.
                for (int i = 0; i < kButtonCount; ++i) s.pad.Set(i, false);
                s.axes.fill(0.0f);
            }
            break;
    }
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is needed because tolower is undefined for negative char values
    // other than EOF.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Looks a name up for the string getters, which may run every frame, so an unknown name is logged
// once and then remembered. The memory is a ring of 16 names: a 17th replaces the oldest, which
// would then be logged again.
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

// Kept apart from State: a settings value that Reset (tests) puts back to the default.
float g_deadZone = Input::kStickDeadZone;

// Rescales the travel beyond the dead zone to start from 0, so the value does not jump at the
// edge. With a dead zone of 0.2, 0.1 gives 0 and -0.6 gives -(0.6 - 0.2) / 0.8 = -0.5. Readings
// past full travel are capped at 1, and the sign is kept.
float DeadZone(float v) {
    const float a = std::fabs(v);
    if (a < g_deadZone) return 0.0f;
    const float scaled = (a - g_deadZone) / (1.0f - g_deadZone);
    return std::copysign(std::min(scaled, 1.0f), v);
}

}  // namespace

// The remainder keeps the index inside the array for any value; KeyCode::Count itself wraps to
// entry 0. The gamepad button getters do the same.
bool Input::GetKey(KeyCode key) { return S().keys.held[static_cast<size_t>(key) % kKeyCount]; }
bool Input::GetKeyDown(KeyCode key) { return S().keys.pressed[static_cast<size_t>(key) % kKeyCount]; }
bool Input::GetKeyUp(KeyCode key) { return S().keys.released[static_cast<size_t>(key) % kKeyCount]; }
bool Input::GetKey(std::string_view name) { return GetKey(NamedKey(name)); }
bool Input::GetKeyDown(std::string_view name) { return GetKeyDown(NamedKey(name)); }
bool Input::GetKeyUp(std::string_view name) { return GetKeyUp(NamedKey(name)); }

// Ignores case and returns None for an unknown name without logging; NamedKey adds the warning.
KeyCode Input::KeyFromName(std::string_view name) {
    const std::string lower = Lower(name);
    for (const KeyNameEntry& e : kKeyNames) {
        if (lower == e.name) return e.key;
    }
    if (lower == "esc") return KeyCode::Escape;
    if (lower == "enter") return KeyCode::Return;
    return KeyCode::None;
}

// Returns an empty view for a key that is not in the table.
std::string_view Input::KeyName(KeyCode key) {
    for (const KeyNameEntry& e : kKeyNames) {
        if (e.key == key) return e.name;
    }
    return {};
}

// Covers keys and mouse buttons; touches and gamepad buttons do not count.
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
    // A drag in progress is canceled, since button events stop reaching the UI while the cursor is
    // locked.
    if (locked && ui::IsPointerHeld(kMousePointerId)) ui::CancelPointer(kMousePointerId);
    // Without SDL's video part, as in a run with no window, only the flag changes.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
}

bool Input::cursorLocked() { return S().cursorLocked; }

int Input::touchCount() { return S().touchCount; }

// The reference points into the frame's list, which the next NewFrame overwrites, so copy the
// touch to keep it longer. A bad index yields an empty touch.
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
    // Triggers skip the dead zone and are only held to 0..1.
    if (axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger) return std::clamp(v, 0.0f, 1.0f);
    return DeadZone(v);
}

Vec2 Input::GetGamepadStick(bool right) {
    return right ? Vec2(GetGamepadAxis(GamepadAxis::RightX), GetGamepadAxis(GamepadAxis::RightY))
                 : Vec2(GetGamepadAxis(GamepadAxis::LeftX), GetGamepadAxis(GamepadAxis::LeftY));
}

void Input::SetStickDeadZone(float travel) {
    // A NaN would pass through clamp unchanged and spoil every later stick reading, so it is
    // refused and the old setting stays.
    if (!std::isfinite(travel)) return;
    g_deadZone = std::clamp(travel, 0.0f, kMaxStickDeadZone);
}

float Input::stickDeadZone() { return g_deadZone; }

bool Input::GetGamepadButton(GamepadButton b) { return S().pad.held[static_cast<size_t>(b) % kButtonCount]; }
bool Input::GetGamepadButtonDown(GamepadButton b) { return S().pad.pressed[static_cast<size_t>(b) % kButtonCount]; }
bool Input::GetGamepadButtonUp(GamepadButton b) { return S().pad.released[static_cast<size_t>(b) % kButtonCount]; }

void Input::Rumble(float lowFrequency, float highFrequency, float seconds) {
    SDL_GameController* controller = detail::TheInputDevice().controller;
    if (!controller || seconds <= 0.0f) return;
    // Maps 0..1 onto the 16-bit range SDL takes: 0.5 becomes 32767, and 2.0 is capped to 65535.
    const auto strength = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
    // One call rumbles for at most 10 seconds: 0.25 s becomes 250 ms, and 60 s becomes 10000 ms.
    const auto ms = static_cast<Uint32>(std::min(seconds, 10.0f) * 1000.0f);
    if (SDL_GameControllerRumble(controller, strength(lowFrequency), strength(highFrequency), ms) != 0) {
        static bool warned = false;
        if (!warned) log::Info("input: this controller cannot rumble ({})", SDL_GetError());
        warned = true;
    }
}

bool Input::BackPressed() { return S().backPressed; }

// Order matters: last frame's edges and deltas go first, then the queue is replayed, then the
// touch list is built from the result. Clearing after the replay would wipe the new presses before
// anyone read them.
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
        // The default for a finger with no event this frame; a move or lift in the queue below
        // replaces it.
        f.touch.phase = TouchPhase::Stationary;
        f.movedThisFrame = false;
    }
    // The count is read again on each pass, so an event queued by the observer during the replay
    // is still applied this frame.
    for (int i = 0; i < s.queued; ++i) {
        // The observer sees each event before it takes effect, whether it came from an Inject call
        // or from QueueEvent.
        if (Observer()) Observer()(s.queue[i]);
        Apply(s.queue[i]);
    }
    s.queued = 0;
    s.warnedOverflow = false;
    s.touchCount = 0;
    // Packs the used slots together: with slots 0 and 2 in use the list holds two touches at
    // indexes 0 and 1. An index can therefore shift from frame to frame; follow a finger by its
    // fingerId.
    for (const FingerSlot& f : s.fingers) {
        if (f.used) s.touches[s.touchCount++] = f.touch;
    }
}

// Returns the hook's id, which World::RemoveHook takes to detach again.
uint64_t Input::Attach(World& world) {
    return world.AddHook(FramePhase::Input, [] { NewFrame(); }, "input");
}

void Input::SetWindowSize(Vec2 windowUnits, Vec2 pixels) {
    detail::TheInputDevice().windowUnits = windowUnits;
    detail::TheInputDevice().pixels = pixels;
}

void Input::SetForwardToUi(bool forward) { S().forwardToUi = forward; }

void Input::Reset() {
    State& s = S();
    // The UI pointers are canceled first, because the assignment below forgets which fingers the
    // UI held.
    for (const FingerSlot& f : s.fingers) {
        if (f.used && f.touch.heldByUi) ui::CancelPointer(f.touch.fingerId);
    }
    if (ui::IsPointerHeld(kMousePointerId)) ui::CancelPointer(kMousePointerId);
    s = State{};
    g_deadZone = kStickDeadZone;
    // The open controller stays open: it is the device's, not the state's.
    s.padConnected = detail::TheInputDevice().controller != nullptr;
}

void Input::SetObserver(std::function<void(const InputEvent&)> observer) { Observer() = std::move(observer); }

void Input::SetLiveInput(bool live) { S().live = live; }

void Input::QueueEvent(const InputEvent& event) { QueueAlways(event); }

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
    // Stationary is not an event: NewFrame works it out for fingers that sent nothing.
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
