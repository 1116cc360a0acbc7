/*
 * Gathers raw input as it arrives and turns it into per-frame snapshots. Setters for switches,
 * mouse motion and touches write a live side, and the matching getters read a frame side, so such
 * a change stays invisible until BeginFrame copies it across. Screen size and cursor lock skip
 * this step and apply at once. Lifting a finger only marks it, because BeginFrame must still
 * report it before dropping it from the list.
 */
#include "framework/player/InputState.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace framework {

namespace {
// The world's input state with the hook that steps it first thing in every frame.
struct WorldInput {
    InputState state;
    WorldInput() {
        // The hook captures this, so the object must stay at its address for as long as the hook
        // can run.
        engine::World::Current().AddHook(engine::FramePhase::Input, [this] { state.BeginFrame(); }, "input state");
    }
};
}  // namespace

InputState::InputState() {
    fingers_.reserve(kMaxTouches);
    frameTouches_.reserve(kMaxTouches);
}

InputState& InputState::Get() { return engine::World::Current().Service<WorldInput>().state; }

void InputState::SetKey(InputKey key, bool down) {
    // Count is one past the last bit, and the bitset does not check its index.
    if (key < InputKey::Count) keys_.Set(Index(key), down);
}

void InputState::SetMouseButton(InputMouseButton button, bool down) {
    if (button < InputMouseButton::Count) mouse_.Set(Index(button), down);
}

void InputState::SetButton(InputButton button, bool down) {
    if (button < InputButton::Count) buttons_.Set(Index(button), down);
}

// The first call records a pending press and the second clears held, so the next frame reads down
// = true, held = false. A button that was already held gets no new press and is simply released.
void InputState::PressButton(InputButton button) {
    SetButton(button, true);
    SetButton(button, false);
}

void InputState::AddMouseMotion(engine::Vec2 pixels) {
    if (std::isfinite(pixels.x) && std::isfinite(pixels.y)) pendingMouse_ += pixels;
}

// Lifted fingers are skipped, so an id reused before its Ended frame starts a new entry.
InputState::Finger* InputState::FindFinger(int id) {
    for (Finger& f : fingers_) {
        if (f.id == id && !f.lifted) return &f;
    }
    return nullptr;
}

void InputState::TouchDown(int id, engine::Vec2 position) {
    if (FindFinger(id)) return;  // a repeated down of a held finger changes nothing
    // Lifted fingers count towards the limit until their Ended frame has been built.
    if (static_cast<int>(fingers_.size()) >= kMaxTouches) {
        if (!warnedFingers_) {
            engine::log::Info("input: more than {} touches at once; the extra ones are ignored", kMaxTouches);
            warnedFingers_ = true;
        }
        return;
    }
    fingers_.push_back(Finger{id, position, position, position});
}

void InputState::TouchMove(int id, engine::Vec2 position) {
    if (Finger* f = FindFinger(id)) f->position = position;
}

void InputState::TouchUp(int id, engine::Vec2 position) {
    if (Finger* f = FindFinger(id)) {
        f->position = position;
        f->lifted = true;
    }
}

// Fingers end where they last were. Only held is cleared, so a press still pending shows as down
// in the next frame.
void InputState::ReleaseAll() {
    keys_.held.reset();
    mouse_.held.reset();
    buttons_.held.reset();
    for (Finger& f : fingers_) f.lifted = true;
}

void InputState::SetScreenSize(engine::Vec2 pixels) {
    // Written as a negated test so that NaN is refused too.
    if (!(pixels.x > 0.0f && pixels.y > 0.0f)) {
        engine::log::Warn("input: screen size {}x{} is not usable; kept {}x{}", pixels.x, pixels.y, screen_.x, screen_.y);
        return;
    }
    screen_ = pixels;
}

const TouchPoint& InputState::GetTouch(int index) const {
    static const TouchPoint none{};
    if (index < 0 || index >= touchCount()) {
        QX_ASSERT(false, "GetTouch index must be below touchCount()");
        return none;
    }
    return frameTouches_[static_cast<size_t>(index)];
}

// Example: a finger goes down at x = 100, moves to 130 and lifts, all before one frame. That frame
// reports Began with a delta of 30, and the next reports Ended with a delta of 0.
void InputState::BeginFrame() {
    keys_.Latch();
    mouse_.Latch();
    buttons_.Latch();
    frameMouse_ = pendingMouse_;
    pendingMouse_ = engine::Vec2(0.0f);

    frameTouches_.clear();
    for (Finger& f : fingers_) {
        TouchPoint t;
        t.id = f.id;
        t.position = f.position;
        t.start = f.start;
        if (!f.reported) {
            // The motion between the down and this frame counts: a quick flick still turns.
            t.phase = TouchPhase::Began;
            t.delta = f.position - f.start;
            f.reported = true;
        } else {
            t.delta = f.position - f.lastFrame;
            t.phase = f.lifted ? TouchPhase::Ended
                               : (t.delta != engine::Vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary);
        }
        f.lastFrame = f.position;
        f.forget = t.phase == TouchPhase::Ended;
        frameTouches_.push_back(t);
    }
    // A finger that lifted is seen once more, as Ended, and then forgotten.
    std::erase_if(fingers_, [](const Finger& f) { return f.forget; });
}

}  // namespace framework
