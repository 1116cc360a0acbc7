/*
 * Turns the input source into move, look, fire and run values and passes the player's requests to
 * the event hub. Poll does the work at most once per frame: it follows touches, checks whether
 * gameplay input is allowed, computes move and smoothed look, then calls Act. Act comes last
 * because running depends on the move value just computed. Finger ownership lives across frames in
 * stickTouch_ and lookTouch_, where -1 means free.
 */
#include "framework/player/MobileInput.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/player/EngineInputSource.h"
#include "framework/player/PlayerEventHub.h"
#include "framework/weapons/Weapon.h"
#include "framework/weapons/WeaponHandler.h"

#include <algorithm>
#include <cmath>

namespace framework {

ORLO_DEFINE_COMPONENT(MobileInput)

void MobileInput::Awake() { hub_ = PlayerEventHub::Of(gameObject()); }

void MobileInput::OnDisable() { Clear(); }

void MobileInput::SetMoveArea(engine::Vec2 min, engine::Vec2 max) {
    // NaN must be stopped here, because clamping does not reliably remove it.
    const auto finite = [](engine::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); };
    if (!finite(min) || !finite(max)) return;
    // The corners may come in any order and are fractions of the screen. Example: (0.5, 0) and (0,
    // 1.2) give min (0, 0) and max (0.5, 1).
    moveAreaMin_ = glm::clamp(glm::min(min, max), engine::Vec2(0.0f), engine::Vec2(1.0f));
    moveAreaMax_ = glm::clamp(glm::max(min, max), engine::Vec2(0.0f), engine::Vec2(1.0f));
    hasMoveArea_ = true;
}

InputSource& MobileInput::source() const { return source_ ? *source_ : EngineInputSource::Main(); }

// Both fingers are forgotten, so one still on the glass controls nothing until it lifts and goes
// down again: ReadTouches hands out controls only on Began.
void MobileInput::Clear() {
    move_ = look_ = smoothedLook_ = engine::Vec2(0.0f);
    run_ = fire_ = false;
    stickTouch_ = lookTouch_ = -1;
    lookByTouch_ = false;
    if (hub_ && hub_->Run.Active()) hub_->Run.Stop();
}

void MobileInput::Poll() {
    const uint64_t frame = engine::Time::frameCount();
    // Repeated calls in a frame return early; otherwise smoothing would advance twice and each
    // press would be acted on twice, toggling crouch on and straight off again.
    if (polledFrame_ == frame) return;
    polledFrame_ = frame;
    if (!hub_) hub_ = PlayerEventHub::Of(gameObject());

    const InputSource& in = source();
    move_ = engine::Vec2(0.0f);
    run_ = fire_ = false;
    engine::Vec2 rawLook(0.0f);
    // Touches are followed even while input is withheld, so that a finger that was on the
    // stick stays the stick's until it lifts.
    ReadTouches(in, rawLook);

    // A time scale of zero counts as withheld input. Without a hub only the enabled state and the
    // time scale decide.
    const bool allowed = isActiveAndEnabled() && engine::Time::timeScale() > 0.0f &&
                         (!hub_ || (hub_->AllowGameplayInput() && !hub_->Dead.Active()));
    // Move, run and fire were zeroed above. Dropping the smoothed look as well keeps leftover
    // motion from turning the view when input returns, and presses made meanwhile are not stored.
    if (!allowed) {
        look_ = smoothedLook_ = engine::Vec2(0.0f);
        if (hub_ && hub_->Run.Active()) hub_->Run.Stop();
        return;
    }

    // The offset is scaled to design pixels so the stick feels the same at every resolution. With
    // a design height of 640, a screen 1280 high and a radius of 100, a drag of 100 pixels gives
    // 50 / 100 = 0.5. Longer drags are capped at length 1.
    if (stickTouch_ >= 0) {
        const float toDesign = designHeight / std::max(1.0f, in.screenSize().y);
        const engine::Vec2 v = (stickPosition_ - stickOrigin_) * toDesign / stickRadius;
        const float len = glm::length(v);
        move_ = len > 1.0f ? v / len : v;
    } else {
        const engine::Vec2 keys(float(in.GetKey(InputKey::D)) - float(in.GetKey(InputKey::A)),
                                float(in.GetKey(InputKey::W)) - float(in.GetKey(InputKey::S)));
        // Opposite keys cancel to zero, which must not reach normalize because it would divide by
        // zero. W and D together give about (0.71, 0.71), so diagonals are no faster.
        if (keys != engine::Vec2(0.0f)) {
            move_ = glm::normalize(keys);
        } else {
            const engine::Vec2 pad = in.stickMove();
            const float len = glm::length(pad);
            move_ = len > 1.0f ? pad / len : pad;
        }
    }

    if (in.cursorLocked()) rawLook += in.mouseDelta() * mouseScale;
    rawLook += in.stickLook();
    // Each frame keeps a share of the last one: the motion is spread over a few frames but its
    // total is what the finger or mouse travelled. Below 1 so that the view never freezes.
    const float w = std::clamp(MouseLookSmoothWeight, 0.0f, 0.95f);
    // With a weight of 0.5, a single motion of 10 comes out as 5, 2.5, 1.25 and so on, adding up
    // to 10.
    smoothedLook_ = rawLook * (1.0f - w) + smoothedLook_ * w;
    // Ends the fading tail, which would otherwise linger as ever smaller values.
    if (glm::length(smoothedLook_) < 1e-4f) smoothedLook_ = engine::Vec2(0.0f);
    look_ = smoothedLook_;

    Act(in);
}

// Assigns each new finger to the stick or the look and adds the look finger's motion, in design
// pixels, to look.
void MobileInput::ReadTouches(const InputSource& in, engine::Vec2& look) {
    const engine::Vec2 screen = in.screenSize();
    const float toDesign = designHeight / std::max(1.0f, screen.y);
    const engine::Vec2 areaMin = moveAreaMin() * screen, areaMax = moveAreaMax() * screen;
    const auto inMoveArea = [&](engine::Vec2 p) {
        return p.x >= areaMin.x && p.x < areaMax.x && p.y >= areaMin.y && p.y <= areaMax.y;
    };
    bool stickSeen = false, lookSeen = false;
    for (int i = 0; i < in.touchCount(); ++i) {
        const TouchPoint& t = in.GetTouch(i);
        if (t.phase == TouchPhase::Began && t.id != stickTouch_ && t.id != lookTouch_) {
            // Uses the point where the finger went down, since it may have left the area before
            // this frame. If the stick is taken, a second finger inside the area becomes the look
            // finger.
            if (stickTouch_ < 0 && inMoveArea(t.start)) {
                stickTouch_ = t.id;
                stickOrigin_ = t.start;
            } else if (lookTouch_ < 0) {
                lookTouch_ = t.id;
            } else {
                continue;  // a third finger does nothing
            }
        }
        if (t.id == stickTouch_) {
            stickSeen = true;
            stickPosition_ = t.position;
            // Freed at once, so Poll already falls back to keys or pad in this frame, and a finger
            // later in the list can take the stick.
            if (t.phase == TouchPhase::Ended) stickTouch_ = -1;
        } else if (t.id == lookTouch_) {
            lookSeen = true;
            look += t.delta * toDesign;
            if (t.phase == TouchPhase::Ended) lookTouch_ = -1;
        }
    }
    // A source that stopped reporting a finger (switched, or reset) frees its control.
    if (!stickSeen) stickTouch_ = -1;
    if (!lookSeen) lookTouch_ = -1;
    // Still true in the frame the look finger lifts, because its last motion was counted.
    lookByTouch_ = lookSeen;
}

void MobileInput::Act(const InputSource& in) {
    // The down flags catch a tap that began and ended between two frames, when held already reads
    // false.
    fire_ = in.GetButton(InputButton::Fire) || in.GetButtonDown(InputButton::Fire) ||
            in.GetMouseButton(InputMouseButton::Left) || in.GetMouseButtonDown(InputMouseButton::Left);
    run_ = in.GetKey(InputKey::LeftShift) || in.GetButton(InputButton::Run);
    if (!hub_) return;

    // Tried in every frame while fire is held, unlike the other requests, which need a new press.
    if (fire_) hub_->Fire.Try();
    if (in.GetKeyDown(InputKey::R) || in.GetButtonDown(InputButton::Reload)) hub_->Reload.TryStart();
    if (in.GetKeyDown(InputKey::Space) || in.GetButtonDown(InputButton::Jump)) hub_->Jump.TryStart();
    if (in.GetKeyDown(InputKey::C) || in.GetButtonDown(InputButton::Crouch)) {
        if (hub_->QXCrouch.Active()) {
            hub_->QXCrouch.TryStop();
        } else {
            hub_->QXCrouch.TryStart();
        }
    }
    if (in.GetKeyDown(InputKey::Q) || in.GetButtonDown(InputButton::NextWeapon)) hub_->SetNextWeapon.Try();
    if (in.GetMouseButtonDown(InputMouseButton::Right) || in.GetButtonDown(InputButton::Zoom)) {
        if (hub_->Zoom.Active()) {
            hub_->Zoom.TryStop();
        } else {
            // The scope matters only for starting a zoom; stopping one never asks for it. With no
            // handler or no current weapon, scoped stays false.
            bool scoped = !zoomNeedsScope;
            if (!scoped) {
                auto* handler = hub_->gameObject().GetComponentInChildren<WeaponHandler>();
                const Weapon* w = handler ? handler->CurrentWeapon() : nullptr;
                scoped = w && w->hasScope;
            }
            if (scoped) hub_->Zoom.TryStart();
        }
    }
    // Running needs the run control and a push forward; letting go of either ends it.
    if (run_ && move_.y > 0.1f) {
        hub_->Run.TryStart();
    } else if (hub_->Run.Active()) {
        hub_->Run.TryStop();
    }
}

}  // namespace framework
