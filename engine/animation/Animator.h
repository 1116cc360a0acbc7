#pragma once
// Runs an animator controller (AnimatorController.h) on one object: parameters that gameplay
// sets, the current state and its clip time, cross-fades, and the clip events, which are sent
// as messages to this object. Advances in game time (stands still at time scale 0) during its
// own Update (each frame it first takes at most one transition, then advances the clips and
// sends their events), so a parameter set by a component that updates after it is seen in the
// next frame. A disabled animator holds its pose. Enabling it again (or re-activating its
// object, as pools do) starts over from the default state with default parameters.
//
// The controller file names every parameter; setting one it lacks is warned about once per
// animator and ignored. Cross-fades (a transition's "duration") are not interrupted: the
// transitions of the new state are tried once the fade is over; Play cuts in at any time.
//
// The renderer poses characters from GetCurrentAnimatorStateInfo() and, while
// IsInTransition(), blends towards GetNextAnimatorStateInfo() by GetTransitionWeight().

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// What a state is doing, as the renderer and gameplay read it.
struct AnimatorStateInfo {
    std::string_view name;      ///< State name (valid while the animator keeps its controller).
    int nameHash = 0;
    std::string_view clip;      ///< Clip name.
    float normalizedTime = 0;   ///< Passes of the clip played so far: 2.5 = half-way into the third.
    float clipTime = 0;         ///< Seconds into the clip: wrapped when looping, held at the end otherwise.
    float length = 0;           ///< Clip length in seconds.
    float speed = 1;            ///< The state's playback rate.
    bool loop = false;

    /// True when the state has this name.
    bool IsName(std::string_view n) const { return name == n; }
    /// Share of the clip for posing, in [0, 1].
    float Phase() const { return length > 0 ? clipTime / length : 0.0f; }
};

class Animator final : public Component {
    ORLO_COMPONENT(Animator)
public:
    std::string controller;       ///< Name of the controller (content/animators/<name>.json).
    float speed = 1.0f;           ///< Playback rate of every state. [Limit: >= 0]
    bool applyRootMotion = false; ///< Accepted for content; characters move by their agents.

    static constexpr auto Fields = FieldList{
        Field{"controller", &Animator::controller},
        Field{"speed", &Animator::speed, Min{0.0f}},
        Field{"applyRootMotion", &Animator::applyRootMotion},
    };

    /// The id of a parameter or state name, for the id overloads below.
    static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

    /// Uses the named controller from now on (found through AnimatorControllers).
    void SetController(std::string_view name);
    /// Uses this controller from now on; null clears it.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    /// The controller in use, or null.
    const AnimatorController* GetController() const { return controller_.get(); }

    /// Parameter values, by name or by StringToHash id. A parameter the controller lacks, or one
    /// of another type, is warned about once per animator and ignored (Get returns zero/false).
    void SetBool(std::string_view name, bool value) { SetBoolAt(Param(name, kBool, "SetBool"), value); }
    void SetBool(int id, bool value) { SetBoolAt(Param(id, kBool, "SetBool"), value); }
    bool GetBool(std::string_view name) const { return BoolAt(Param(name, kBool, "GetBool")); }
    bool GetBool(int id) const { return BoolAt(Param(id, kBool, "GetBool")); }
    void SetFloat(std::string_view name, float value) { SetFloatAt(Param(name, kFloat, "SetFloat"), value); }
    void SetFloat(int id, float value) { SetFloatAt(Param(id, kFloat, "SetFloat"), value); }
    /// Moves a float towards `value` over a frame of `deltaTime` seconds: an exponential
    /// approach that covers 63% of the gap per `dampTime` seconds (dampTime 0 sets it at once).
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
        DampFloatAt(Param(name, kFloat, "SetFloat"), value, dampTime, deltaTime);
    }
    void SetFloat(int id, float value, float dampTime, float deltaTime) {
        DampFloatAt(Param(id, kFloat, "SetFloat"), value, dampTime, deltaTime);
    }
    float GetFloat(std::string_view name) const { return FloatAt(Param(name, kFloat, "GetFloat")); }
    float GetFloat(int id) const { return FloatAt(Param(id, kFloat, "GetFloat")); }
    void SetInteger(std::string_view name, int value) { SetIntAt(Param(name, kInt, "SetInteger"), value); }
    void SetInteger(int id, int value) { SetIntAt(Param(id, kInt, "SetInteger"), value); }
    int GetInteger(std::string_view name) const { return IntAt(Param(name, kInt, "GetInteger")); }
    int GetInteger(int id) const { return IntAt(Param(id, kInt, "GetInteger")); }
    /// Sets a trigger; it stays set until a transition that tests it is taken.
    void SetTrigger(std::string_view name) { SetBoolAt(Param(name, kTrigger, "SetTrigger"), true); }
    void SetTrigger(int id) { SetBoolAt(Param(id, kTrigger, "SetTrigger"), true); }
    /// Clears a trigger that no transition has used yet.
    void ResetTrigger(std::string_view name) { SetBoolAt(Param(name, kTrigger, "ResetTrigger"), false); }
    void ResetTrigger(int id) { SetBoolAt(Param(id, kTrigger, "ResetTrigger"), false); }
    /// True when the trigger is set and not yet consumed.
    bool IsTriggerSet(std::string_view name) const { return BoolAt(Param(name, kTrigger, "IsTriggerSet")); }
    bool IsTriggerSet(int id) const { return BoolAt(Param(id, kTrigger, "IsTriggerSet")); }
    /// True when the controller has a parameter of that name.
    bool HasParameter(std::string_view name) const;

    /// Switches to a state at once (cancelling a cross-fade), at a normalized time.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    /// Cross-fades to a state over `duration` seconds.
    void CrossFade(std::string_view stateName, float duration, float normalizedTime = 0.0f);

    /// Name of the current state ("" without a controller). During a cross-fade: the source.
    const std::string& GetCurrentStateName() const;
    /// True when the current state has that name.
    bool IsInState(std::string_view stateName) const;
    /// Normalized time of the current state (see AnimatorStateInfo).
    float GetCurrentNormalizedTime() const;
    /// Length in seconds of the current state's clip (0 without a controller).
    float GetCurrentClipLength() const;
    /// The current state.
    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    /// The state being faded to; empty unless IsInTransition().
    AnimatorStateInfo GetNextAnimatorStateInfo() const;
    /// True during a cross-fade.
    bool IsInTransition() const { return fading_; }
    /// Weight of the next state during a cross-fade, 0 to 1 (0 when not fading).
    float GetTransitionWeight() const;

    /// Back to the default state, parameters at their defaults.
    void Rebind();

    void OnEnable() override;
    void Update() override;

private:
    struct Playing {
        int state = -1;
        double time = 0.0;      // seconds since the state began, not wrapped
        double lastFrom = 0.0;  // where the last advance started
        bool fresh = true;      // no time has passed yet: events at the start time are due
    };
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };

    static constexpr AnimatorParameterType kBool = AnimatorParameterType::Bool;
    static constexpr AnimatorParameterType kFloat = AnimatorParameterType::Float;
    static constexpr AnimatorParameterType kInt = AnimatorParameterType::Int;
    static constexpr AnimatorParameterType kTrigger = AnimatorParameterType::Trigger;

    void Resolve();
    /// Index of the parameter, or -1 (warned once) when it is missing or of another type.
    int Param(int id, AnimatorParameterType type, const char* op, std::string_view name = {}) const;
    int Param(std::string_view name, AnimatorParameterType type, const char* op) const {
        return Param(StringToHash(name), type, op, name);
    }
    void SetBoolAt(int i, bool v) {
        if (i >= 0) values_[i].b = v;
    }
    bool BoolAt(int i) const { return i >= 0 && values_[i].b; }
    void SetFloatAt(int i, float v);
    void DampFloatAt(int i, float target, float dampTime, float deltaTime);
    float FloatAt(int i) const { return i >= 0 ? values_[i].f : 0.0f; }
    void SetIntAt(int i, int v) {
        if (i >= 0) values_[i].i = v;
    }
    int IntAt(int i) const { return i >= 0 ? values_[i].i : 0; }
    bool WarnFirst(int id) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitTimeReached(const AnimatorTransition& t) const;
    bool TryTransitions();
    void Begin(int state, float normalizedTime, float fade);
    bool Advance(Playing& p, float dt);
    AnimatorStateInfo Info(const Playing& p) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::string resolvedName_;
    bool resolved_ = false;
    std::vector<Value> values_;
    Playing current_;
    Playing next_;
    bool fading_ = false;
    float fadeDuration_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    uint32_t serial_ = 0;  // changes whenever the state is switched from outside an advance
    mutable std::vector<int> warned_;
};

}  // namespace engine
