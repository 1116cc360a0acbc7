#pragma once
// The input source of a real run: the engine's input state (window events, and the events the
// autoplay bot injects into it), read the way a person's input arrives. Touches and mouse
// clicks that the UI took are left out, so the look area and the floating stick are whatever
// no widget covers. On-screen buttons (TouchButton widgets) and presses by code come from the
// world's InputState; a game controller adds its sticks and buttons. Keys are read through
// the player's key bindings (KeyBindings::Main()).
//
// Controller: left stick moves, right stick looks, right trigger or shoulder fires, A jumps,
// X reloads, B crouches, Y switches weapon, left shoulder zooms, the left stick's click runs.

#include "framework/player/InputSource.h"

#include <cstdint>
#include <vector>

namespace framework {

class EngineInputSource final : public InputSource {
public:
    /// Design pixels a fully pushed right stick turns the view by per second (x and y). [Limit: >= 0]
    static constexpr float kStickLookSpeed = 900.0f;

    EngineInputSource() { touches_.reserve(16); }

    /// The source of the current process.
    static EngineInputSource& Main();

    bool GetKey(InputKey key) const override;
    bool GetKeyDown(InputKey key) const override;
    bool GetMouseButton(InputMouseButton button) const override;
    bool GetMouseButtonDown(InputMouseButton button) const override;
    bool GetButton(InputButton button) const override;
    bool GetButtonDown(InputButton button) const override;
    engine::Vec2 mouseDelta() const override;
    int touchCount() const override;
    const TouchPoint& GetTouch(int index) const override;
    engine::Vec2 screenSize() const override;
    bool cursorLocked() const override;
    engine::Vec2 stickMove() const override;
    engine::Vec2 stickLook() const override;

private:
    void Refresh() const;

    mutable uint64_t frame_ = UINT64_MAX;
    mutable std::vector<TouchPoint> touches_;
    mutable engine::Vec2 starts_[16]{};  // where each finger id went down
};

}  // namespace framework
