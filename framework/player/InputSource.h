#pragma once
// What the player's controls read: keys, mouse buttons and motion, on-screen buttons and the
// touches the UI did not take. MobileInput reads nothing else, so a person at the keyboard, a
// finger on the glass, the autoplay bot and a test all reach the player by the same route.
// EngineInputSource reads the engine's input (window events and what the bot injects);
// InputState is a source that code writes to (tests).

#include "engine/core/Fields.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace framework {

/// Keys of the window-mode controls.
enum class InputKey : uint8_t { W, A, S, D, R, Space, C, Q, LeftShift, Escape, Count };

/// Mouse buttons.
enum class InputMouseButton : uint8_t { Left, Right, Middle, Count };

/// On-screen controls: the framework's fire button and the HUD buttons that map to the
/// player's activities and attempts.
enum class InputButton : uint8_t { Fire, Reload, Jump, Crouch, NextWeapon, Zoom, Run, Count };

/// Where a touch is in its life during the current frame.
enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended };

/// One finger (or a mouse drag outside the UI) as the current frame sees it.
struct TouchPoint {
    int id = 0;
    engine::Vec2 position{0.0f};  ///< Screen pixels, origin lower-left, y up.
    engine::Vec2 start{0.0f};     ///< Where it went down, screen pixels.
    engine::Vec2 delta{0.0f};     ///< Pixels moved since the previous frame.
    TouchPhase phase = TouchPhase::Began;
};

class InputSource {
public:
    virtual ~InputSource() = default;

    /// True while the key is held.
    virtual bool GetKey(InputKey key) const = 0;
    /// True in the frame the key went down.
    virtual bool GetKeyDown(InputKey key) const = 0;
    /// True while the mouse button is held.
    virtual bool GetMouseButton(InputMouseButton button) const = 0;
    /// True in the frame the mouse button went down.
    virtual bool GetMouseButtonDown(InputMouseButton button) const = 0;
    /// True while the on-screen button is held.
    virtual bool GetButton(InputButton button) const = 0;
    /// True in the frame the on-screen button went down.
    virtual bool GetButtonDown(InputButton button) const = 0;
    /// Mouse motion of this frame in pixels (x right, y up).
    virtual engine::Vec2 mouseDelta() const = 0;
    /// Number of touches this frame (those that ended this frame included).
    virtual int touchCount() const = 0;
    /// A touch by index, 0 to touchCount() - 1.
    virtual const TouchPoint& GetTouch(int index) const = 0;
    /// Size of the screen in pixels.
    virtual engine::Vec2 screenSize() const = 0;
    /// True while the cursor is captured for mouse look (window mode).
    virtual bool cursorLocked() const = 0;
    /// A game controller's move stick: x right, y forward, each -1 to 1 (zero without one).
    virtual engine::Vec2 stickMove() const { return engine::Vec2(0.0f); }
    /// A game controller's look motion this frame, design pixels (x right, y up).
    virtual engine::Vec2 stickLook() const { return engine::Vec2(0.0f); }
};

}  // namespace framework

/// On-screen controls by name in content ("Fire", "NextWeapon").
template <>
struct engine::EnumNames<framework::InputButton> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {{"Fire", 0},       {"Reload", 1}, {"Jump", 2}, {"Crouch", 3},
                                                             {"NextWeapon", 4}, {"Zoom", 5},   {"Run", 6}};
};
