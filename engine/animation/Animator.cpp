/*
 * Plays a shared, read-only state machine on one object, keeping the parameter values and clip
 * times that belong to this animator alone. Resolve looks the controller up by name and Rebind
 * sizes the values and enters the default state, so both come before any playback. From then on
 * Update drives everything: TryTransitions picks a state through ExitTimeReached and
 * ConditionsHold, Begin installs it in the current or next slot, and Advance moves the slots and
 * sends clip events. Event handlers may call back into the animator in the middle of an advance;
 * the serial counter tells the running pass to stop.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimatorControllers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

ORLO_DEFINE_COMPONENT(Animator)

namespace {
// Has static storage because GetCurrentStateName returns a reference and needs something to refer
// to when there is no state.
const std::string kNoState;
}  // namespace

void Animator::SetController(std::string_view name) {
    controller = std::string(name);
    resolved_ = false;
    Resolve();
}

// Marks the name as resolved so that the next OnEnable keeps this object instead of looking its
// name up again. Null leaves the animator without states or parameter values.
void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    controller_ = std::move(c);
    controller = controller_ ? controller_->name : std::string();
    resolvedName_ = controller;
    resolved_ = true;
    warned_.clear();
    Rebind();
}

void Animator::Resolve() {
    // The controller name is a public field, so it is compared with the name last looked up. A
    // failed lookup also counts as resolved: it is not repeated until the name changes or
    // SetController clears the flag.
    if (!resolved_ || resolvedName_ != controller) {
        resolved_ = true;
        resolvedName_ = controller;
        controller_ = controller.empty() ? nullptr : AnimatorControllers::Find(controller);
        if (!controller_ && !controller.empty()) {
            log::Warn("animator on '{}': controller '{}' not found; it stays still", gameObject().name(), controller);
        }
        warned_.clear();
    }
    Rebind();
}

void Animator::Rebind() {
    values_.clear();
    // Both slots are emptied before the null check, so no state index outlives the controller it
    // belonged to.
    current_ = {};
    next_ = {};
    fading_ = false;
    ++serial_;
    if (!controller_) return;
    values_.resize(controller_->parameters.size());
    for (size_t i = 0; i < values_.size(); ++i) {
        const AnimatorParameter& p = controller_->parameters[i];
        const double d = p.defaultValue.value;
        values_[i].f = static_cast<float>(d);
        // Clamped before rounding so the result fits an int; halves round away from zero, so 2.5
        // becomes 3.
        values_[i].i = static_cast<int>(std::lround(std::clamp(d, -2147483648.0, 2147483647.0)));
        values_[i].b = p.type == AnimatorParameterType::Bool && d != 0.0;
    }
    if (controller_->defaultStateIndex >= 0) Begin(controller_->defaultStateIndex, 0.0f, 0.0f);
}

void Animator::OnEnable() { Resolve(); }

// Parameters and states share this list of ids, so one id gives one warning whatever the reason,
// until the controller changes.
bool Animator::WarnFirst(int id) const {
    if (std::find(warned_.begin(), warned_.end(), id) != warned_.end()) return false;
    warned_.push_back(id);
    return true;
}

// Returns -1 for anything unusable, which the value setters and getters take as "do nothing" or
// zero. Without a controller it does so silently.
int Animator::Param(int id, AnimatorParameterType type, const char* op, std::string_view name) const {
    if (!controller_) return -1;
    const int i = controller_->FindParameter(id);
    if (i < 0) {
        if (WarnFirst(id)) {
            log::Warn("animator on '{}' (controller '{}'): {}: no parameter '{}' (id {}); ignored", gameObject().name(),
                      controller, op, name, id);
        }
        return -1;
    }
    if (controller_->parameters[i].type != type) {
        if (WarnFirst(id)) {
            log::Warn("animator on '{}' (controller '{}'): {}: parameter '{}' is of another type; ignored",
                      gameObject().name(), controller, op, controller_->parameters[i].name);
        }
        return -1;
    }
    return i;
}

void Animator::SetFloatAt(int i, float value) {
    if (i < 0) return;
    // A NaN stored here would stay: damping adds a share of the gap to the old value, which would
    // give NaN again.
    if (!std::isfinite(value)) {
        if (WarnFirst(controller_->parameters[i].nameHash)) {
            log::Warn("animator on '{}': SetFloat '{}' to a value that is not a finite number; ignored",
                      gameObject().name(), controller_->parameters[i].name);
        }
        return;
    }
    values_[i].f = value;
}

void Animator::DampFloatAt(int i, float target, float dampTime, float deltaTime) {
    if (i < 0) return;
    // The negated test also catches a NaN dampTime. A non-finite target goes to SetFloatAt too,
    // which warns and keeps the old value.
    if (!(dampTime > 0.0f) || !std::isfinite(target)) {
        SetFloatAt(i, target);
        return;
    }
    if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime)) return;
    // Exact for any frame length: n frames of dt move the value as far as one frame of n * dt.
    const float k = 1.0f - std::exp(-deltaTime / dampTime);
    // With dampTime 0.1 and deltaTime 0.1, k is about 0.632, so a value of 0 with target 10
    // becomes about 6.32.
    values_[i].f += (target - values_[i].f) * k;
}

bool Animator::HasParameter(std::string_view name) const {
    return controller_ && controller_->FindParameter(StringToHash(name)) >= 0;
}

// Converts the normalized start to seconds: 0.5 on a 2 second clip starts at 1.0. A fade needs a
// source, so without a current state the new one starts at once.
void Animator::Begin(int state, float normalizedTime, float fade) {
    const AnimatorState& s = controller_->states[state];
    const double start = static_cast<double>(normalizedTime) * controller_->ClipOf(s).length;
    Playing p{state, start, start, true};
    if (fade > 0.0f && current_.state >= 0) {
        next_ = p;
        fading_ = true;
        fadeDuration_ = fade;
        fadeElapsed_ = 0.0f;
    } else {
        current_ = p;
        next_ = {};
        fading_ = false;
    }
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    CrossFade(stateName, 0.0f, normalizedTime);
}

void Animator::CrossFade(std::string_view stateName, float duration, float normalizedTime) {
    if (!controller_) return;
    const int s = controller_->FindState(StringToHash(stateName));
    if (s < 0) {
        if (WarnFirst(StringToHash(stateName))) {
            log::Warn("animator on '{}' (controller '{}'): Play: no state '{}'; ignored", gameObject().name(),
                      controller, stateName);
        }
        return;
    }
    if (!std::isfinite(normalizedTime)) normalizedTime = 0.0f;
    if (!std::isfinite(duration)) duration = 0.0f;
    // A cross-fade in progress ends where it is: the state being faded to becomes the source.
    if (fading_) {
        current_ = next_;
        fading_ = false;
    }
    Begin(s, std::max(normalizedTime, 0.0f), std::max(duration, 0.0f));
    // When an event handler makes this call, the new serial ends the pass that is still sending
    // events. An unknown state name returns earlier and leaves that pass running.
    ++serial_;
}

// An empty list holds, leaving the decision to the exit time. If and IfNot read the same flag for
// bools and triggers; Equals and NotEqual round the threshold, so 2.6 compares as 3.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = values_[c.parameterIndex];
        const AnimatorParameterType type = controller_->parameters[c.parameterIndex].type;
        const bool isFloat = type == AnimatorParameterType::Float;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = v.b; break;
            case AnimatorConditionMode::IfNot: ok = !v.b; break;
            case AnimatorConditionMode::Greater: ok = isFloat ? v.f > c.threshold : v.i > c.threshold; break;
            case AnimatorConditionMode::Less: ok = isFloat ? v.f < c.threshold : v.i < c.threshold; break;
            case AnimatorConditionMode::Equals: ok = v.i == static_cast<int>(std::lround(c.threshold)); break;
            case AnimatorConditionMode::NotEqual: ok = v.i != static_cast<int>(std::lround(c.threshold)); break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t) const {
    if (!t.hasExitTime) return true;
    const AnimatorState& s = controller_->states[current_.state];
    const AnimationClip& clip = controller_->ClipOf(s);
    const double now = current_.time / clip.length;
    if (clip.wrapMode == WrapMode::Loop && t.exitTime < 1.0f) {
        // Comes round every loop; a frame that wrapped past it still counts.
        const double before = current_.lastFrom / clip.length;
        // The second test catches an exit point passed just before the wrap. With exitTime 0.9,
        // going from 0.85 to 1.05 leaves a fraction of 0.05, but floor(0.15) = 0 exceeds
        // floor(-0.05) = -1, so it counts.
        return now - std::floor(now) >= t.exitTime || std::floor(now - t.exitTime) > std::floor(before - t.exitTime);
    }
    // Time is not wrapped, so exit times of 1 and above work on looping clips too: 2.5 is reached
    // halfway through the third pass.
    return now >= t.exitTime;
}

bool Animator::TryTransitions() {
    const auto tryList = [&](const std::vector<int>& list, bool fromAny) {
        for (int index : list) {
            const AnimatorTransition& t = controller_->transitions[index];
            if (fromAny && !t.canTransitionToSelf && t.toIndex == current_.state) continue;
            if (!ExitTimeReached(t) || !ConditionsHold(t)) continue;
            // Triggers are consumed only once the whole transition is accepted, so a failed
            // candidate leaves them set for later ones.
            for (const AnimatorCondition& c : t.conditions) {
                if (controller_->parameters[c.parameterIndex].type == AnimatorParameterType::Trigger)
                    values_[c.parameterIndex].b = false;
            }
            Begin(t.toIndex, t.offset, t.duration);
            return true;
        }
        return false;
    };
    return tryList(controller_->anyStateTransitions, true) ||
           tryList(controller_->states[current_.state].transitions, false);
}

// Returns false when an event handler cut the pass short, which tells Update to drop the rest of
// its frame. Having nothing to advance counts as success.
bool Animator::Advance(Playing& p, float dt) {
    if (p.state < 0 || !(dt > 0.0f)) return true;
    const AnimatorState& s = controller_->states[p.state];
    const double step = static_cast<double>(dt) * s.speed;
    if (!(step > 0.0)) return true;
    const double from = p.time;
    const bool includeFrom = p.fresh;
    // The slot is updated before any event is sent, because a handler may call Play and replace
    // it; writing afterwards would overwrite the new state's time.
    p.lastFrom = from;
    p.time = from + step;
    p.fresh = false;
    const AnimationClip& clip = controller_->ClipOf(s);
    const uint32_t serial = serial_;
    // The state and clip references above point into this controller, so it must live until the
    // pass ends.
    const std::shared_ptr<const AnimatorController> keep = controller_;  // handlers may swap it
    return clip.ForEachEventIn(from, p.time, clip.wrapMode == WrapMode::Loop, includeFrom,
                               [&](const AnimationEvent& e) {
                                   detail::DispatchAnimationEvent(gameObject(), e);
                                   // A handler that switched state, swapped the controller or
                                   // disabled us ends this pass.
                                   return serial_ == serial && controller_ == keep && isActiveAndEnabled();
                               });
}

void Animator::Update() {
    if (!controller_ || current_.state < 0) return;
    const float dt = Time::deltaTime() * speed;
    // Exit times are therefore judged on the clip time the previous frame reached. A fade begun
    // here already advances both slots below.
    if (!fading_) TryTransitions();
    if (!Advance(current_, dt)) return;
    if (!fading_) return;
    if (!Advance(next_, dt)) return;
    // Fades run on scaled time: at speed 2, a 0.5 second fade takes 0.25 seconds of game time.
    fadeElapsed_ += dt;
    if (fadeElapsed_ >= fadeDuration_) {
        // The slot is copied whole, so the state carries on from the time it reached during the
        // fade and its start events are not sent again.
        current_ = next_;
        next_ = {};
        fading_ = false;
    }
}

AnimatorStateInfo Animator::Info(const Playing& p) const {
    AnimatorStateInfo info;
    if (!controller_ || p.state < 0) return info;
    const AnimatorState& s = controller_->states[p.state];
    const AnimationClip& clip = controller_->ClipOf(s);
    const bool loop = clip.wrapMode == WrapMode::Loop;
    info.name = s.name;
    info.nameHash = s.nameHash;
    info.clip = clip.name;
    info.length = clip.length;
    info.speed = s.speed;
    info.loop = loop;
    info.normalizedTime = static_cast<float>(p.time / clip.length);
    // At 5 seconds into a 2 second clip, normalizedTime is 2.5, while clipTime is 1 when looping
    // and 2 otherwise.
    info.clipTime = loop ? static_cast<float>(std::fmod(p.time, static_cast<double>(clip.length)))
                         : static_cast<float>(std::min(p.time, static_cast<double>(clip.length)));
    return info;
}

const std::string& Animator::GetCurrentStateName() const {
    if (!controller_ || current_.state < 0) return kNoState;
    return controller_->states[current_.state].name;
}

bool Animator::IsInState(std::string_view stateName) const {
    // The state check keeps an empty name from matching when no state is playing.
    return current_.state >= 0 && GetCurrentStateName() == stateName;
}

float Animator::GetCurrentNormalizedTime() const { return Info(current_).normalizedTime; }

float Animator::GetCurrentClipLength() const { return Info(current_).length; }

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const { return Info(current_); }

AnimatorStateInfo Animator::GetNextAnimatorStateInfo() const { return fading_ ? Info(next_) : AnimatorStateInfo{}; }

float Animator::GetTransitionWeight() const {
    if (!fading_ || !(fadeDuration_ > 0.0f)) return 0.0f;
    return std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
}

}  // namespace engine
