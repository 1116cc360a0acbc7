#pragma once
// Keyboard, mouse, touch and game-controller state as gameplay reads it: one snapshot per
// frame. The window's event pump (or a test, or the bot) queues raw events at any time;
// NewFrame(), run first in the frame's Input phase (Attach), clears last frame's edges and
// applies the queued events in order, so GetKeyDown/GetKeyUp hold for exactly the frame
// after the key changed. Pointer events (left mouse button, fingers) are forwarded to the
// UI's pointer routing as they are applied; touches the UI took are marked `heldByUi`.
//
// Screen positions are pixels with the origin at the lower-left corner and y up, as in the
// UI. Process-wide and main-thread only. With no window the state simply stays empty.

#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <string_view>

union SDL_Event;

namespace engine {

class World;

/// Keys by their position on a US layout.
enum class KeyCode : uint16_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, LeftBracket, RightBracket, Semicolon, Quote, Comma, Period, Slash,
    Backslash, BackQuote,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadEnter, KeypadPlus, KeypadMinus,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen this frame.
struct Touch {
    int fingerId = 0;          ///< Stable while the finger is down; also its UI pointer id.
    Vec2 position{0.0f};       ///< Pixels, y up.
    Vec2 deltaPosition{0.0f};  ///< Pixels moved since the last frame.
    TouchPhase phase = TouchPhase::Began;
    bool heldByUi = false;     ///< The UI took this finger when it went down (a widget has it).
};

/// Buttons of a game controller, by their place on an Xbox-style pad.
enum class GamepadButton : uint8_t {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight, Count
};
/// Axes of a game controller. Sticks run -1..1 (y up is positive); triggers 0..1.
enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

/// One event of the input route, as queued and then applied by NewFrame: what the window, a
/// test or the bot sent, and what an input recording keeps.
struct InputEvent {
    enum class Kind : uint8_t { Key, MouseButton, MouseMove, Scroll, Touch, PadButton, PadAxis, PadConnected };
    Kind kind = Kind::Key;
    int code = 0;        ///< key, button, axis, touch phase
    bool down = false;   ///< key or button down; controller connected
    int64_t finger = 0;  ///< a touch's finger
    Vec2 position{0.0f};
    Vec2 delta{0.0f};
    float value = 0.0f;  ///< an axis
};

class Input {
public:
    /// UI pointer id of the mouse (fingers use their small ids 1..kMaxTouches).
    static constexpr int kMousePointerId = 1000;
    /// Fingers tracked at once; more are ignored.
    static constexpr int kMaxTouches = 10;
    /// Events queued between two frames; more are dropped (and logged once).
    static constexpr int kMaxQueuedEvents = 512;
    /// Default stick travel below which an axis reads 0. [Limit: 0..kMaxStickDeadZone]
    static constexpr float kStickDeadZone = 0.15f;
    /// Largest dead zone a player may set (a stick must still reach full travel).
    static constexpr float kMaxStickDeadZone = 0.5f;

    // --- keyboard ---
    /// True while the key is held.
    static bool GetKey(KeyCode key);
    /// True in the frame the key went down.
    static bool GetKeyDown(KeyCode key);
    /// True in the frame the key went up.
    static bool GetKeyUp(KeyCode key);
    /// As GetKey with a key name ("w", "space", "left shift", "escape", "f3"); unknown names
    /// are logged once and read false.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    /// The key of a name (case-insensitive), or None.
    static KeyCode KeyFromName(std::string_view name);
    /// The lower-case name of a key ("" for None).
    static std::string_view KeyName(KeyCode key);
    /// True while any key or mouse button is held.
    static bool anyKey();
    /// True in a frame where any key or mouse button went down.
    static bool anyKeyDown();

    // --- mouse ---
    /// True while mouse button `button` (0 left, 1 right, 2 middle) is held.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// Pointer position in pixels, y up.
    static Vec2 mousePosition();
    /// Pixels the mouse moved this frame (y up); also counts while the cursor is locked.
    static Vec2 mouseDelta();
    /// Wheel movement this frame (y: away from the user is positive).
    static Vec2 mouseScrollDelta();
    /// Locks and hides the cursor for mouse look (relative motion), or frees it.
    static void SetCursorLocked(bool locked);
    static bool cursorLocked();

    // --- touch ---
    /// Fingers on the screen this frame (including ones that lifted this frame).
    static int touchCount();
    /// A finger of this frame, 0 <= index < touchCount().
    static const Touch& GetTouch(int index);

    // --- game controller ---
    /// True while a game controller is connected.
    static bool gamepadConnected();
    /// An axis, dead zone applied (see GamepadAxis for ranges).
    static float GetGamepadAxis(GamepadAxis axis);
    /// Left or right stick as a vector (each axis -1..1, y up).
    static Vec2 GetGamepadStick(bool right);
    /// Sets the stick dead zone (the player's setting), cut to 0..kMaxStickDeadZone; the
    /// travel beyond it is stretched back to the full -1..1.
    static void SetStickDeadZone(float travel);
    static float stickDeadZone();
    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonDown(GamepadButton button);
    static bool GetGamepadButtonUp(GamepadButton button);
    /// Shakes the controller: motor strengths 0..1 for `seconds`. Nothing without a pad.
    static void Rumble(float lowFrequency, float highFrequency, float seconds);

    /// True in the frame the platform's back action happened (Esc, or the pad's Back button).
    static bool BackPressed();

    // --- the frame ---
    /// Clears last frame's edges and deltas, then applies the queued events.
    static void NewFrame();
    /// Runs NewFrame at the start of every frame of `world`; returns the hook id.
    static uint64_t Attach(World& world);
    /// Queues an SDL event (keyboard, mouse, finger, controller); others are ignored.
    static void HandleEvent(const SDL_Event& event);
    /// Maps window coordinates to pixels: the window's size in its own units and in pixels.
    static void SetWindowSize(Vec2 windowUnits, Vec2 pixels);
    /// Whether pointer events go to the UI's pointer routing (default on).
    static void SetForwardToUi(bool forward);
    /// Closes the game controller (the window system is shutting down).
    static void CloseDevices();
    /// Drops all state and queued events, releasing pointers held in the UI. Tests call it.
    static void Reset();

    // --- recording and replay ---
    /// Called with every event NewFrame applies, in the order applied; an empty function
    /// stops the calls.
    static void SetObserver(std::function<void(const InputEvent&)> observer);
    /// With `live` false (a replay), events from the window and the Inject calls are dropped;
    /// only QueueEvent reaches the game. Default true.
    static void SetLiveInput(bool live);
    /// Queues an event as it was recorded, live input on or off.
    static void QueueEvent(const InputEvent& event);

    // --- queued events from code: tests, the bot, other platform backends ---
    static void InjectKey(KeyCode key, bool down);
    static void InjectMouseButton(int button, bool down, Vec2 position);
    static void InjectMouseMove(Vec2 position, Vec2 delta);
    static void InjectScroll(Vec2 delta);
    /// A finger event; `finger` is any id the caller keeps stable while the finger is down.
    static void InjectTouch(int64_t finger, TouchPhase phase, Vec2 position);
    static void InjectGamepadButton(GamepadButton button, bool down);
    static void InjectGamepadAxis(GamepadAxis axis, float value);
    static void InjectGamepadConnected(bool connected);
};

}  // namespace engine
