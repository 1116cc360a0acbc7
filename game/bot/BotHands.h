#pragma once
// The bot's hands on the screen: it reaches the player only through the engine's input queue,
// as a phone player's thumbs and a desktop player's keys do.
//  - Move: a thumb on the floating stick, put down on a free spot of the move area and pushed
//    from there.
//  - Look: a thumb dragged over a free spot beside the move area (on the wider side of the
//    screen); when it nears the edge of the free room it lifts and lands again at the spot (as
//    a person re-grips).
//  - Fire: a finger held on the HUD's fire button; with no such button, the left mouse button
//    held over a free spot.
//  - Reload, next weapon: a tap of the HUD control that does it, or its key (R, Q).
// Intentions are set during a frame and sent at Flush(), which queues the events that the
// next frame's input step applies. Nothing here allocates after construction.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/player/InputSource.h"

#include <cstdint>

namespace engine {
class GameObject;
}
namespace framework {
class TouchButton;
}

namespace game::bot {

/// What the hands need to know of the player's controls (read from its MobileInput).
struct HandsLayout {
    float designHeight = 640.0f;        ///< Screen height touch motion is measured against, px. [Limit: >= 1]
    engine::Vec2 moveAreaMin{0.0f};     ///< Lower-left corner of where the stick lands, share of the screen (y up).
    engine::Vec2 moveAreaMax{1.0f / 3.0f, 1.0f};  ///< Its upper-right corner.
    float stickRadius = 80.0f;          ///< Design pixels from the stick's centre to full push. [Limit: >= 1]
};

class BotHands {
public:
    /// Finger ids the bot uses in the engine's input (well away from a window's real ones).
    static constexpr int64_t kStickFinger = 0x5B070001;
    static constexpr int64_t kLookFinger = 0x5B070002;
    static constexpr int64_t kFireFinger = 0x5B070003;

    /// Uses the layout of the player's controls from now on.
    void SetLayout(const HandsLayout& layout) { layout_ = layout; }
    const HandsLayout& layout() const { return layout_; }

    /// The stick's push this frame: x right, y forward, length at most 1.
    void SetMove(engine::Vec2 stick);
    /// Adds a look motion in design pixels (x right, y up), as the look control counts it.
    void AddLook(engine::Vec2 designPixels);
    /// Holds or releases fire.
    void SetFire(bool held);
    /// Taps a control once (reload, next weapon, jump, crouch).
    void Tap(framework::InputButton control);
    /// The HUD widget that does `control` when tapped, for controls the HUD has as plain
    /// buttons (a reload button, say); null forgets it. Touch buttons are found by themselves.
    void SetControlWidget(framework::InputButton control, engine::GameObject* widget);
    /// Taps a HUD widget that has no control of its own (the grenade button) on the next Flush.
    void TapWidget(engine::GameObject* widget) { widgetTap_ = widget; }
    /// Lifts every finger and key on the next Flush (end of a level, a panel on screen).
    void ReleaseAll();

    /// Queues this frame's events. Call once per frame after the decisions.
    void Flush();

    /// Design pixels of look that one screen pixel of drag gives (the look control's scale).
    float DesignPerPixel() const;
    /// True while the stick thumb is down.
    bool stickDown() const { return stick_.down; }
    /// True while the look thumb is down.
    bool lookDown() const { return look_.down; }
    /// True while fire is held (finger or mouse button).
    bool fireDown() const { return fireFinger_ || fireMouse_; }
    /// Look motion (design pixels) sent by Flush in the frame it was called, for the aim's model of the smoothing.
    engine::Vec2 lookSent() const { return lookSent_; }
    /// Look motion (design pixels) asked for but not sent yet (a re-grip under way).
    engine::Vec2 lookPending() const { return lookPending_; }

private:
    struct Thumb {
        bool down = false;
        engine::Vec2 anchor{0.0f};    // where it landed, screen pixels
        engine::Vec2 position{0.0f};  // where it is now
    };
    void FlushStick();
    void FlushLook();
    void FlushFire();
    void FlushTaps();
    engine::Vec2 Screen() const;
    bool FindFreeSpot(float xMin, float xMax, engine::Vec2& spot, float yMin = 0.0f, float yMax = 1e9f) const;
    /// The strip of the screen beside the move area where look and mouse fire go (screen pixels).
    void LookStrip(float& xMin, float& xMax) const;
    engine::GameObject* FindControl(framework::InputButton control, engine::Vec2& centre, bool touchOnly) const;

    HandsLayout layout_;
    engine::Vec2 move_{0.0f};
    engine::Vec2 lookPending_{0.0f};   // design pixels not yet sent
    engine::Vec2 lookSent_{0.0f};
    bool fireWanted_ = false;
    bool releaseAll_ = false;
    uint32_t taps_ = 0;                // bit per InputButton
    engine::Ref<engine::GameObject> widgetTap_;  // a widget to tap at the next Flush
    uint32_t keysDown_ = 0;            // bit per InputButton whose key is held this frame

    engine::Ref<engine::GameObject> widgets_[static_cast<size_t>(framework::InputButton::Count)];
    mutable engine::Ref<framework::TouchButton> touchButtons_[static_cast<size_t>(framework::InputButton::Count)];
    Thumb stick_, look_;
    bool fireFinger_ = false, fireMouse_ = false;
    engine::Vec2 fireAt_{0.0f};
    int regripWait_ = 0;               // frames the look thumb stays up after a re-grip
};

}  // namespace game::bot
