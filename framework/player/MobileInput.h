#pragma once
// The player's controls: reads an InputSource once per frame (the engine's input by default,
// where the window's events and the autoplay bot's injected ones arrive) and turns it into
//  - the move stick value (a floating stick: a touch that lands in the left part of the screen
//    becomes the stick's centre; or W/A/S/D in window mode, or a controller's left stick),
//  - the look motion (touches elsewhere that the UI did not take, or mouse motion while the
//    cursor is captured), smoothed by MouseLookSmoothWeight, which TouchLook turns into view,
//  - the player's attempts and activities: fire while held (on-screen fire button or left
//    mouse button), reload (R), jump (Space), crouch toggle (C), next weapon (Q), zoom toggle
//    (right mouse button, scoped weapons only) and run (left Shift) through the event hub.
// Nothing reaches the player while the hub withholds gameplay input, while the player is dead
// or while the game is paused (time scale 0).

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace framework {

class InputSource;
class PlayerEventHub;

class MobileInput final : public engine::Component {
    ORLO_COMPONENT(MobileInput)
public:
    /// Share of the previous frame's look motion kept in this frame's: 0 is raw, 1 the smoothest.
    /// [Limit: 0-1]
    float MouseLookSmoothWeight = 0.5f;
    /// Width of the move-stick area from the left edge, as a share of the screen, until the HUD
    /// gives an area of its own (SetMoveArea). [Limit: 0-1]
    float moveAreaWidth = 1.0f / 3.0f;
    /// Finger travel from the stick's centre to full deflection, design pixels. [Limit: >= 1]
    float stickRadius = 80.0f;
    /// Screen height the touch motion is measured against: touches move the view by design
    /// pixels of a screen this tall, whatever the device's resolution. [Limit: >= 1]
    float designHeight = 640.0f;
    /// Mouse motion scale in window mode (pixels of look per pixel of mouse). [Limit: 0-10]
    float mouseScale = 1.0f;
    /// Zoom toggles only while the weapon in hand has a scope.
    bool zoomNeedsScope = true;

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"MouseLookSmoothWeight", &MobileInput::MouseLookSmoothWeight, engine::Min{0.0f}, engine::Max{1.0f}},
        engine::Field{"moveAreaWidth", &MobileInput::moveAreaWidth, engine::Min{0.0f}, engine::Max{1.0f}},
        engine::Field{"stickRadius", &MobileInput::stickRadius, engine::Min{1.0f}},
        engine::Field{"designHeight", &MobileInput::designHeight, engine::Min{1.0f}},
        engine::Field{"mouseScale", &MobileInput::mouseScale, engine::Min{0.0f}, engine::Max{10.0f}},
        engine::Field{"zoomNeedsScope", &MobileInput::zoomNeedsScope},
    };

    /// Reads from `source` from now on (a test's own); null returns to the engine's input
    /// (EngineInputSource). The source must outlive its use here.
    void SetInputSource(InputSource* source) { source_ = source; }
    /// The source read this frame.
    InputSource& source() const;

    /// The move stick this frame: x to the right, y forward, length at most 1.
    engine::Vec2 moveVector() { Poll(); return move_; }
    /// Smoothed look motion this frame in design pixels: x to the right, y up.
    engine::Vec2 lookDelta() { Poll(); return look_; }
    /// True while the run control is held.
    bool runHeld() { Poll(); return run_; }
    /// True while fire is held.
    bool fireHeld() { Poll(); return fire_; }
    /// Where a finger must land to become the move stick: lower-left and upper-right corners as
    /// shares of the screen (y up). Replaces the left strip of moveAreaWidth; a finger already on
    /// the stick keeps it.
    void SetMoveArea(engine::Vec2 min, engine::Vec2 max);
    /// The area set by SetMoveArea, or the left strip of moveAreaWidth (shares of the screen).
    engine::Vec2 moveAreaMin() const { return hasMoveArea_ ? moveAreaMin_ : engine::Vec2(0.0f); }
    engine::Vec2 moveAreaMax() const { return hasMoveArea_ ? moveAreaMax_ : engine::Vec2(moveAreaWidth, 1.0f); }

    /// The floating stick, for the HUD: whether a finger holds it, its centre and the finger (screen pixels).
    bool stickActive() const { return stickTouch_ >= 0; }
    /// True while a finger (not the mouse or a controller) drags the view.
    bool lookByTouch() const { return lookByTouch_; }
    engine::Vec2 stickOrigin() const { return stickOrigin_; }
    engine::Vec2 stickPosition() const { return stickPosition_; }

    /// Reads this frame's input once (any reader may call it first); later calls in the same frame do nothing.
    void Poll();

    void Awake() override;
    void OnDisable() override;
    void Update() override { Poll(); }

private:
    void ReadTouches(const InputSource& in, engine::Vec2& look);
    void Act(const InputSource& in);
    void Clear();

    InputSource* source_ = nullptr;
    PlayerEventHub* hub_ = nullptr;
    uint64_t polledFrame_ = UINT64_MAX;
    engine::Vec2 move_{0.0f}, look_{0.0f}, smoothedLook_{0.0f};
    bool run_ = false, fire_ = false;
    int stickTouch_ = -1;   // touch id holding the stick, -1 none
    int lookTouch_ = -1;    // touch id dragging the view, -1 none
    bool lookByTouch_ = false;  // a finger moved the view in the latest poll
    engine::Vec2 stickOrigin_{0.0f}, stickPosition_{0.0f};
    bool hasMoveArea_ = false;
    engine::Vec2 moveAreaMin_{0.0f}, moveAreaMax_{1.0f};
};

}  // namespace framework
