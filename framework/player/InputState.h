#pragma once
// The writable input source: code sets keys, buttons, mouse motion and touches on it, and at
// the start of every frame it fixes what that frame sees: what is held, what went down since the
// previous frame (so a press and release between two frames still counts once), the mouse
// motion and each touch's movement. The world's own state, InputState::Get(), holds the
// on-screen buttons (TouchButton) that the engine's input source reports; tests drive the
// player through it or through one of their own stepped with BeginFrame().

#include "framework/player/InputSource.h"

#include <bitset>
#include <vector>

namespace framework {

class InputState final : public InputSource {
public:
    /// Touches tracked at once; further fingers are ignored until one lifts.
    static constexpr int kMaxTouches = 10;

    InputState();

    /// The input state of the current world, stepped at the start of each of its frames.
    static InputState& Get();

    /// A key went down or up.
    void SetKey(InputKey key, bool down);
    /// A mouse button went down or up.
    void SetMouseButton(InputMouseButton button, bool down);
    /// An on-screen button went down or up.
    void SetButton(InputButton button, bool down);
    /// Taps an on-screen button: it reads as gone down in the next frame, and not held after.
    void PressButton(InputButton button);
    /// Adds mouse motion in pixels (x right, y up).
    void AddMouseMotion(engine::Vec2 pixels);
    /// A finger went down at a screen point (pixels, origin lower-left).
    void TouchDown(int id, engine::Vec2 position);
    /// A finger moved.
    void TouchMove(int id, engine::Vec2 position);
    /// A finger lifted.
    void TouchUp(int id, engine::Vec2 position);
    /// Lifts every finger and releases every key and button (focus lost).
    void ReleaseAll();
    /// Size of the screen in pixels. [Limit: both > 0]
    void SetScreenSize(engine::Vec2 pixels);
    /// Says whether the cursor counts as captured for mouse look (the real capture is the
    /// engine input's; this is for sources made by code).
    void SetCursorLocked(bool locked) { cursorLocked_ = locked; }

    /// Fixes what the coming frame sees. The world's state runs it in the input phase.
    void BeginFrame();

    bool GetKey(InputKey key) const override { return keys_.frameHeld[Index(key)]; }
    bool GetKeyDown(InputKey key) const override { return keys_.frameDown[Index(key)]; }
    bool GetMouseButton(InputMouseButton b) const override { return mouse_.frameHeld[Index(b)]; }
    bool GetMouseButtonDown(InputMouseButton b) const override { return mouse_.frameDown[Index(b)]; }
    bool GetButton(InputButton b) const override { return buttons_.frameHeld[Index(b)]; }
    bool GetButtonDown(InputButton b) const override { return buttons_.frameDown[Index(b)]; }
    engine::Vec2 mouseDelta() const override { return frameMouse_; }
    int touchCount() const override { return static_cast<int>(frameTouches_.size()); }
    const TouchPoint& GetTouch(int index) const override;
    engine::Vec2 screenSize() const override { return screen_; }
    bool cursorLocked() const override { return cursorLocked_; }

private:
    template <size_t N>
    struct Switches {
        std::bitset<N> held, pendingDown, frameHeld, frameDown;
        void Set(size_t i, bool down) {
            if (down && !held[i]) pendingDown[i] = true;
            held[i] = down;
        }
        void Latch() {
            frameHeld = held;
            frameDown = pendingDown;
            pendingDown.reset();
        }
    };
    struct Finger {
        int id = 0;
        engine::Vec2 position{0.0f}, start{0.0f}, lastFrame{0.0f};
        bool reported = false;  // its Began frame has been seen
        bool lifted = false;
        bool forget = false;    // reported as Ended; dropped after this frame
    };
    template <typename E>
    static size_t Index(E e) {
        return static_cast<size_t>(e);
    }
    Finger* FindFinger(int id);

    Switches<static_cast<size_t>(InputKey::Count)> keys_;
    Switches<static_cast<size_t>(InputMouseButton::Count)> mouse_;
    Switches<static_cast<size_t>(InputButton::Count)> buttons_;
    engine::Vec2 pendingMouse_{0.0f}, frameMouse_{0.0f};
    std::vector<Finger> fingers_;
    std::vector<TouchPoint> frameTouches_;
    engine::Vec2 screen_{960.0f, 640.0f};
    bool cursorLocked_ = false;
    bool warnedFingers_ = false;
};

}  // namespace framework
