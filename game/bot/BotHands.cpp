#include "game/bot/BotHands.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/PointerTarget.h"
#include "framework/player/KeyBindings.h"
#include "framework/player/TouchButton.h"

#include <algorithm>
#include <cmath>

namespace game::bot {

namespace {
using engine::Input;
using engine::TouchPhase;
using engine::Vec2;
using framework::InputButton;

constexpr float kEdgeMargin = 50.0f;    // px kept clear of the screen's edge (notches, bezels)
constexpr float kRegripRadius = 220.0f; // px the look thumb travels from its spot before re-gripping
constexpr float kProbeStep = 24.0f;     // px between the spots tried when looking for free room

uint32_t Bit(InputButton b) { return 1u << static_cast<uint32_t>(b); }

// The keyboard key of a control as the player has bound it.
engine::KeyCode KeyOf(InputButton b) {
    const framework::KeyBindings& keys = framework::KeyBindings::Main();
    switch (b) {
        case InputButton::Reload: return keys.Get(framework::InputKey::R);
        case InputButton::NextWeapon: return keys.Get(framework::InputKey::Q);
        case InputButton::Jump: return keys.Get(framework::InputKey::Space);
        case InputButton::Crouch: return keys.Get(framework::InputKey::C);
        default: return engine::KeyCode::None;
    }
}

// Nothing of the UI would take a finger landing here.
bool Free(Vec2 p) { return engine::ui::RaycastTopmost(p) == nullptr; }
}  // namespace

void BotHands::SetMove(Vec2 stick) {
    const float len = glm::length(stick);
    move_ = len > 1.0f ? stick / len : stick;
    if (!std::isfinite(move_.x) || !std::isfinite(move_.y)) move_ = Vec2(0.0f);
}

void BotHands::AddLook(Vec2 designPixels) {
    if (std::isfinite(designPixels.x) && std::isfinite(designPixels.y)) lookPending_ += designPixels;
}

void BotHands::SetFire(bool held) { fireWanted_ = held; }

void BotHands::Tap(InputButton control) {
    if (control < InputButton::Count) taps_ |= Bit(control);
}

void BotHands::SetControlWidget(InputButton control, engine::GameObject* widget) {
    if (control < InputButton::Count) widgets_[static_cast<size_t>(control)] = widget;
}

void BotHands::ReleaseAll() {
    releaseAll_ = true;
    move_ = lookPending_ = Vec2(0.0f);
    fireWanted_ = false;
    taps_ = 0;
    widgetTap_ = nullptr;
}

Vec2 BotHands::Screen() const { return engine::ui::ScreenSize(); }

float BotHands::DesignPerPixel() const { return layout_.designHeight / std::max(1.0f, Screen().y); }

void BotHands::LookStrip(float& xMin, float& xMax) const {
    // The free side of the move area: right of it for a left-hand stick, left of it otherwise.
    const Vec2 screen = Screen();
    const float left = layout_.moveAreaMin.x * screen.x, right = layout_.moveAreaMax.x * screen.x;
    if (screen.x - right >= left) {
        xMin = right + 20.0f;
        xMax = screen.x;
    } else {
        xMin = 0.0f;
        xMax = left - 20.0f;
    }
}

bool BotHands::FindFreeSpot(float xMin, float xMax, Vec2& spot, float yMin, float yMax) const {
    const Vec2 screen = Screen();
    yMin = std::max(yMin, kEdgeMargin);
    yMax = std::min(yMax, screen.y - kEdgeMargin);
    xMin = std::max(xMin, kEdgeMargin);
    xMax = std::min(xMax, screen.x - kEdgeMargin);
    if (xMin > xMax || yMin > yMax) return false;
    const Vec2 preferred((xMin + xMax) * 0.5f, (yMin + yMax) * 0.5f);
    // Rings of growing size around the middle of the room: the first free spot wins.
    const int rings = static_cast<int>(std::max(xMax - xMin, yMax - yMin) / kProbeStep) + 1;
    for (int r = 0; r <= rings; ++r) {
        for (int i = -r; i <= r; ++i) {
            for (int j = -r; j <= r; ++j) {
                if (std::max(std::abs(i), std::abs(j)) != r) continue;
                const Vec2 p = preferred + Vec2(static_cast<float>(i), static_cast<float>(j)) * kProbeStep;
                if (p.x < xMin || p.x > xMax || p.y < yMin || p.y > yMax) continue;
                if (Free(p)) {
                    spot = p;
                    return true;
                }
            }
        }
    }
    return false;
}

engine::GameObject* BotHands::FindControl(InputButton control, Vec2& centre, bool touchOnly) const {
    const size_t slot = static_cast<size_t>(control);
    // The HUD's own control for it: a touch button of that kind that a tap at its centre
    // reaches (the last one found is tried first), else the widget the game gave for it.
    const auto reachable = [&](framework::TouchButton* button) {
        if (!button || !button->isActiveAndEnabled() || button->button != control) return false;
        const auto c = engine::ui::ScreenCenter(button->gameObject());
        if (!c || engine::ui::TargetAt(*c) != button) return false;
        centre = *c;
        return true;
    };
    framework::TouchButton* known = touchButtons_[slot].Get();
    if (!reachable(known)) {
        known = nullptr;
        framework::TouchButton* found = nullptr;
        engine::detail::ForEachActiveObject([&found, &reachable](engine::GameObject& go) {
            auto* button = go.GetComponent<framework::TouchButton>();
            if (reachable(button)) found = button;
            return found != nullptr;
        });
        touchButtons_[slot] = found;
        known = found;
    }
    if (known) return &known->gameObject();
    if (touchOnly) return nullptr;
    engine::GameObject* widget = widgets_[slot].Get();
    if (!widget || !widget->activeInHierarchy()) return nullptr;
    const auto c = engine::ui::ScreenCenter(*widget);
    if (!c) return nullptr;
    centre = *c;
    return widget;
}

void BotHands::Flush() {
    lookSent_ = Vec2(0.0f);
    if (releaseAll_) {
        releaseAll_ = false;
        if (stick_.down) Input::InjectTouch(kStickFinger, TouchPhase::Ended, stick_.position);
        if (look_.down) Input::InjectTouch(kLookFinger, TouchPhase::Ended, look_.position);
        if (fireFinger_) Input::InjectTouch(kFireFinger, TouchPhase::Ended, fireAt_);
        if (fireMouse_) Input::InjectMouseButton(0, false, fireAt_);
        for (uint32_t b = 0; b < static_cast<uint32_t>(InputButton::Count); ++b) {
            if (keysDown_ & (1u << b)) Input::InjectKey(KeyOf(static_cast<InputButton>(b)), false);
        }
        stick_.down = look_.down = fireFinger_ = fireMouse_ = false;
        keysDown_ = 0;
        regripWait_ = 0;
        return;
    }
    FlushStick();
    FlushLook();
    FlushFire();
    FlushTaps();
}

void BotHands::FlushStick() {
    const Vec2 screen = Screen();
    if (!stick_.down) {
        if (glm::length(move_) < 0.05f) return;
        // The thumb lands first; the push follows from the next frame (the stick's centre is
        // where the finger went down).
        const Vec2 lo = layout_.moveAreaMin * screen, hi = layout_.moveAreaMax * screen;
        if (!FindFreeSpot(lo.x + 10.0f, hi.x - 10.0f, stick_.anchor, lo.y + 10.0f, hi.y - 10.0f)) return;
        stick_.down = true;
        stick_.position = stick_.anchor;
        Input::InjectTouch(kStickFinger, TouchPhase::Began, stick_.anchor);
        return;
    }
    const float radiusPx = layout_.stickRadius / DesignPerPixel();
    const Vec2 target = stick_.anchor + move_ * radiusPx;
    if (glm::length(target - stick_.position) > 0.25f) {
        stick_.position = target;
        Input::InjectTouch(kStickFinger, TouchPhase::Moved, target);
    }
}

void BotHands::FlushLook() {
    if (regripWait_ > 0) {
        --regripWait_;
        return;
    }
    const Vec2 px = lookPending_ / DesignPerPixel();
    if (!look_.down) {
        if (glm::length(px) < 0.01f) return;
        float xMin = 0.0f, xMax = 0.0f;
        LookStrip(xMin, xMax);
        if (!FindFreeSpot(xMin, xMax, look_.anchor)) {
            lookPending_ = Vec2(0.0f);  // nowhere to look from; the view stays
            return;
        }
        look_.down = true;
        look_.position = look_.anchor;
        Input::InjectTouch(kLookFinger, TouchPhase::Began, look_.anchor);
        return;  // the drag starts next frame, so the landing is not mistaken for motion
    }
    if (glm::length(px) < 0.01f) return;
    // Drag as far as the room around the spot allows; what is left waits for the re-grip.
    Vec2 step = px;
    const Vec2 from = look_.position - look_.anchor;
    if (glm::length(from + step) > kRegripRadius) {
        // Largest t in [0, 1] with |from + t * step| <= radius.
        const float a = glm::dot(step, step), b = 2.0f * glm::dot(from, step);
        const float c = glm::dot(from, from) - kRegripRadius * kRegripRadius;
        const float disc = std::max(0.0f, b * b - 4.0f * a * c);
        const float t = std::clamp((-b + std::sqrt(disc)) / (2.0f * a), 0.0f, 1.0f);
        step *= t;
    }
    if (glm::length(step) >= 0.01f) {
        look_.position += step;
        Input::InjectTouch(kLookFinger, TouchPhase::Moved, look_.position);
        const Vec2 sent = step * DesignPerPixel();
        lookSent_ = sent;
        lookPending_ -= sent;
        if (glm::length(lookPending_) < 1e-3f) lookPending_ = Vec2(0.0f);
    }
    if (glm::length(lookPending_) >= 0.01f && glm::length(look_.position - look_.anchor) > kRegripRadius - 1.0f) {
        // Out of room: lift now and land again at the spot after a frame.
        Input::InjectTouch(kLookFinger, TouchPhase::Ended, look_.position);
        look_.down = false;
        regripWait_ = 1;
    }
}

void BotHands::FlushFire() {
    if (fireWanted_ == fireDown()) return;
    if (fireWanted_) {
        if (FindControl(InputButton::Fire, fireAt_, true)) {
            fireFinger_ = true;
            Input::InjectTouch(kFireFinger, TouchPhase::Began, fireAt_);
        } else if (float xMin = 0.0f, xMax = 0.0f; (LookStrip(xMin, xMax), FindFreeSpot(xMin, xMax, fireAt_))) {
            fireMouse_ = true;
            Input::InjectMouseButton(0, true, fireAt_);
        }
        return;
    }
    if (fireFinger_) Input::InjectTouch(kFireFinger, TouchPhase::Ended, fireAt_);
    if (fireMouse_) Input::InjectMouseButton(0, false, fireAt_);
    fireFinger_ = fireMouse_ = false;
}

void BotHands::FlushTaps() {
    // Keys pressed last frame come up now.
    for (uint32_t b = 0; b < static_cast<uint32_t>(InputButton::Count); ++b) {
        if (keysDown_ & (1u << b)) Input::InjectKey(KeyOf(static_cast<InputButton>(b)), false);
    }
    keysDown_ = 0;
    for (uint32_t b = 0; b < static_cast<uint32_t>(InputButton::Count); ++b) {
        if (!(taps_ & (1u << b))) continue;
        const auto control = static_cast<InputButton>(b);
        Vec2 centre;
        engine::GameObject* widget = FindControl(control, centre, false);
        if (widget && engine::ui::Press(*widget) == engine::ui::PressResult::Pressed) {
            // tapped on screen
        } else if (KeyOf(control) != engine::KeyCode::None) {
            Input::InjectKey(KeyOf(control), true);
            keysDown_ |= 1u << b;
        }
    }
    taps_ = 0;
    if (engine::GameObject* widget = widgetTap_.Get()) engine::ui::Press(*widget);
    widgetTap_ = nullptr;
}

}  // namespace game::bot
