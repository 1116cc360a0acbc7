#pragma once
// The state machine an Animator runs: parameters, clips, states and transitions. Read-only once
// built; many animators share one. Content keeps each controller in content/animators/<Name>.json:
//
//   { "parameters": [ { "name": "Moving",   "type": "Bool" },
//                     { "name": "Forwards", "type": "Float", "default": 1 },
//                     { "name": "Fire",     "type": "Trigger" } ],
//     "clips":  [ { "name": "idle", "length": 2.0, "wrapMode": "Loop" },
//                 { "name": "walk", "length": 1.0, "wrapMode": "Loop",
//                   "events": [ { "time": 0.25, "function": "Footstep" } ] },
//                 { "name": "fire", "length": 0.3 } ],
//     "states": [ { "name": "Idle", "clip": "idle" },
//                 { "name": "Forwards", "clip": "walk", "speed": 1.2 },
//                 { "name": "Fire", "clip": "fire" } ],
//     "defaultState": "Idle",
//     "transitions": [
//       { "from": "Idle", "to": "Forwards", "conditions": [ { "parameter": "Moving", "mode": "If" } ] },
//       { "from": "Any",  "to": "Fire",     "conditions": [ { "parameter": "Fire" } ], "duration": 0.05 },
//       { "from": "Fire", "to": "Idle",     "hasExitTime": true, "exitTime": 1 } ] }
//
// Transition rules: each frame, while no cross-fade runs, the "Any" transitions are tried first
// and then those of the current state, each in file order; the first whose conditions all hold
// (and whose exit time has come, with hasExitTime) is taken: at most one per frame. Taking a
// transition resets the triggers its conditions test; a trigger no transition used stays set.
// Exit time is in normalized time (1 = one pass of the clip): below 1 on a looping clip it
// comes round on every loop, otherwise once the state has played that long. A transition
// without conditions needs an exit time.

#include "engine/animation/AnimationClip.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The id of a state or parameter name (32-bit FNV-1a of its text). Stable across runs.
int AnimatorStringToHash(std::string_view name);

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

template <>
struct EnumNames<AnimatorParameterType> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {
        {"Float", 0}, {"Int", 1}, {"Bool", 2}, {"Trigger", 3}};
};

/// How a condition tests its parameter.
enum class AnimatorConditionMode {
    If,        ///< Bool is true or trigger is set (the default for bools and triggers).
    IfNot,     ///< Bool is false.
    Greater,   ///< Float or int is above the threshold.
    Less,      ///< Float or int is below the threshold.
    Equals,    ///< Int equals the threshold.
    NotEqual,  ///< Int differs from the threshold.
};

template <>
struct EnumNames<AnimatorConditionMode> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {
        {"If", 0}, {"IfNot", 1}, {"Greater", 2}, {"Less", 3}, {"Equals", 4}, {"NotEqual", 5}};
};

/// A parameter's starting value as written in content: a number or true/false.
struct AnimatorDefaultValue {
    double value = 0.0;
};

template <>
struct FieldTraits<AnimatorDefaultValue> {
    static bool Read(const Json& j, AnimatorDefaultValue& out, LoadContext&, std::string_view);
    static void Remap(AnimatorDefaultValue&, const RefRemap&) {}
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    AnimatorDefaultValue defaultValue;  ///< Bools and triggers: non-zero is true; ints are rounded.
    int nameHash = 0;

    static constexpr auto Fields = FieldList{
        Field{"name", &AnimatorParameter::name},
        Field{"type", &AnimatorParameter::type},
        Field{"default", &AnimatorParameter::defaultValue},
    };
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;  ///< Compared with floats and ints.
    int parameterIndex = -1;  ///< Into AnimatorController::parameters.

    static constexpr auto Fields = FieldList{
        Field{"parameter", &AnimatorCondition::parameter},
        Field{"mode", &AnimatorCondition::mode},
        Field{"threshold", &AnimatorCondition::threshold},
    };
};

struct AnimatorTransition {
    std::string from;  ///< Source state, or "Any" for a transition from every state.
    std::string to;
    std::vector<AnimatorCondition> conditions;  ///< All must hold.
    bool hasExitTime = false;
    float exitTime = 1.0f;    ///< Normalized time of the source state. [Limit: >= 0]
    float duration = 0.0f;    ///< Cross-fade length in seconds; 0 switches at once. [Limit: >= 0]
    float offset = 0.0f;      ///< Normalized time the destination starts at. [Limit: 0 .. 1]
    bool canTransitionToSelf = true;  ///< "Any" transitions only: may restart the state it leads to.
    int fromIndex = -1;  ///< -1 for "Any".
    int toIndex = -1;

    static constexpr auto Fields = FieldList{
        Field{"from", &AnimatorTransition::from},
        Field{"to", &AnimatorTransition::to},
        Field{"conditions", &AnimatorTransition::conditions},
        Field{"hasExitTime", &AnimatorTransition::hasExitTime},
        Field{"exitTime", &AnimatorTransition::exitTime, Min{0.0f}},
        Field{"duration", &AnimatorTransition::duration, Min{0.0f}},
        Field{"offset", &AnimatorTransition::offset, Min{0.0f}, Max{1.0f}},
        Field{"canTransitionToSelf", &AnimatorTransition::canTransitionToSelf},
    };
};

struct AnimatorState {
    std::string name;
    std::string clip;     ///< Name of an entry of the controller's clips.
    float speed = 1.0f;   ///< Playback rate. [Limit: >= 0]
    int nameHash = 0;
    int clipIndex = -1;   ///< Into AnimatorController::clips.
    std::vector<int> transitions;  ///< Indices into AnimatorController::transitions, in order.

    static constexpr auto Fields = FieldList{
        Field{"name", &AnimatorState::name},
        Field{"clip", &AnimatorState::clip},
        Field{"speed", &AnimatorState::speed, Min{0.0f}},
    };
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  ///< Empty: the first state.
    int defaultStateIndex = -1;
    std::vector<int> anyStateTransitions;

    static constexpr auto Fields = FieldList{
        Field{"name", &AnimatorController::name},
        Field{"parameters", &AnimatorController::parameters},
        Field{"clips", &AnimatorController::clips},
        Field{"states", &AnimatorController::states},
        Field{"defaultState", &AnimatorController::defaultState},
        Field{"transitions", &AnimatorController::transitions},
    };

    /// Builds a controller from parsed JSON. Faults are warned about (naming `source`) and the
    /// faulty entry is dropped; null only when `j` is not a JSON object. `fallbackName` is
    /// used when the JSON has no "name".
    static std::shared_ptr<const AnimatorController> FromJson(const Json& j, std::string_view source,
                                                             std::string_view fallbackName);
    /// As FromJson, from JSON text.
    static std::shared_ptr<const AnimatorController> Parse(std::string_view text, std::string_view source,
                                                          std::string_view fallbackName);
    /// Reads a controller file (named after the file when it has no "name"); null and a
    /// warning when it cannot be read or parsed.
    static std::shared_ptr<const AnimatorController> LoadFile(const std::filesystem::path& file);

    /// Index of a state by name hash, or -1.
    int FindState(int nameHash) const;
    /// Index of a parameter by name hash, or -1.
    int FindParameter(int nameHash) const;
    /// The clip a state plays (never null for a state of a built controller).
    const AnimationClip& ClipOf(const AnimatorState& state) const { return clips[state.clipIndex]; }

    /// Largest controller file read, in bytes.
    static constexpr uintmax_t kMaxFileBytes = 1u << 20;

private:
    void Link(LoadContext& ctx);
};

}  // namespace engine
