/*
 * Turns JSON into a controller that animators can share read-only. LoadFile reads the text, Parse
 * makes JSON of it and FromJson fills the fields; each returns null with a warning when its input
 * is unusable. Link then replaces names with indexes, so that playing needs no string lookups
 * between states, clips, parameters and transitions. Faulty entries are dropped or replaced with a
 * warning, and the rest of the controller still loads.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

// 32-bit FNV-1a over the bytes of the name. The arithmetic is unsigned so that overflow wraps, and
// the result may be negative as an int: an empty name gives -2128831035. Do not use the sign of an
// id to mean "missing".
int AnimatorStringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// Lets content write true or false as well as a number. Booleans are stored as 1 or 0, and
// Animator::Rebind converts the number to the parameter's own type.
bool FieldTraits<AnimatorDefaultValue>::Read(const Json& j, AnimatorDefaultValue& out, LoadContext&,
                                             std::string_view) {
    if (j.is_boolean()) {
        out.value = j.get<bool>() ? 1.0 : 0.0;
        return true;
    }
    return detail::ReadScalar(j, out.value);
}

namespace {

// Keeps each condition to the modes that Animator::ConditionsHold can answer from the stored value
// of that type. A trigger can be tested for being set, not for being unset.
bool ModeFitsType(AnimatorConditionMode mode, AnimatorParameterType type) {
    using M = AnimatorConditionMode;
    switch (type) {
        case AnimatorParameterType::Bool: return mode == M::If || mode == M::IfNot;
        case AnimatorParameterType::Trigger: return mode == M::If;
        case AnimatorParameterType::Float: return mode == M::Greater || mode == M::Less;
        case AnimatorParameterType::Int:
            return mode == M::Greater || mode == M::Less || mode == M::Equals || mode == M::NotEqual;
    }
    return false;
}

// Both spellings are reserved: Link refuses them as state names, so a "from" using one cannot be
// mistaken for a state.
bool IsAnyStateName(std::string_view name) { return name == "Any" || name == "AnyState"; }

}  // namespace

// Returns the index, or -1. Link keeps hashes unique, so the first match is the only one.
int AnimatorController::FindState(int nameHash) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].nameHash == nameHash) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(int nameHash) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].nameHash == nameHash) return static_cast<int>(i);
    }
    return -1;
}

// The order matters: states look up clips, and transitions look up states and parameters, so each
// list must be final before others store indexes into it. Survivors are moved into a new list,
// which closes the gaps left by dropped entries before any index is taken.
void AnimatorController::Link(LoadContext& ctx) {
    // Parameters: named, unique by name hash.
    std::vector<AnimatorParameter> params;
    for (AnimatorParameter& p : parameters) {
        if (p.name.empty()) {
            ctx.Warn("parameters", nullptr, "a parameter without a name; dropped");
            continue;
        }
        p.nameHash = AnimatorStringToHash(p.name);
        bool clash = false;
        // Compares hashes, not names, because lookups go by hash: two different names with the
        // same hash could not be told apart later, so the second is dropped as well.
        for (const AnimatorParameter& q : params) clash = clash || q.nameHash == p.nameHash;
        if (clash) {
            ctx.Warn("parameters", nullptr, "parameter '" + p.name + "' is defined twice; the first is kept");
            continue;
        }
        params.push_back(std::move(p));
    }
    parameters = std::move(params);

    std::vector<AnimationClip> keptClips;
    for (AnimationClip& c : clips) {
        if (c.name.empty()) {
            ctx.Warn("clips", nullptr, "a clip without a name; dropped");
            continue;
        }
        bool clash = false;
        for (const AnimationClip& k : keptClips) clash = clash || k.name == c.name;
        if (clash) {
            ctx.Warn("clips", nullptr, "clip '" + c.name + "' is defined twice; the first is kept");
            continue;
        }
        // Sorts the events, which AnimationClip::ForEachEventIn relies on to send them in time
        // order.
        c.Prepare(ctx.file);
        keptClips.push_back(std::move(c));
    }
    clips = std::move(keptClips);

    std::vector<AnimatorState> keptStates;
    for (AnimatorState& s : states) {
        if (s.name.empty() || IsAnyStateName(s.name)) {
            ctx.Warn("states", nullptr, "a state needs a name other than 'Any'; '" + s.name + "' dropped");
            continue;
        }
        s.nameHash = AnimatorStringToHash(s.name);
        bool clash = false;
        for (const AnimatorState& k : keptStates) clash = clash || k.nameHash == s.nameHash;
        if (clash) {
            ctx.Warn("states", nullptr, "state '" + s.name + "' is defined twice; the first is kept");
            continue;
        }
        // Both are derived values, filled in again from the names below and in the transition
        // pass.
        s.transitions.clear();
        s.clipIndex = -1;
        for (size_t i = 0; i < clips.size(); ++i) {
            // Placeholders added for earlier states are searched too, so two states naming the
            // same missing clip share one and the warning appears once.
            if (clips[i].name == s.clip) s.clipIndex = static_cast<int>(i);
        }
        if (s.clipIndex < 0) {
            // The state still works as a one-second pose so that transitions out of it run.
            ctx.Warn("states", nullptr,
                     "state '" + s.name + "' plays unknown clip '" + s.clip + "'; a 1 s clip without events is used");
            AnimationClip placeholder;
            placeholder.name = s.clip.empty() ? s.name : s.clip;
            placeholder.wrapMode = WrapMode::Once;
            clips.push_back(std::move(placeholder));
            // Appending leaves the clip indexes already given to other states valid.
            s.clipIndex = static_cast<int>(clips.size() - 1);
        }
        keptStates.push_back(std::move(s));
    }
    states = std::move(keptStates);
    if (states.empty()) ctx.Warn("states", nullptr, "the controller has no states; its animators stay still");

    // With no states the index is -1, and Animator::Rebind then begins nothing.
    defaultStateIndex = states.empty() ? -1 : 0;
    if (!defaultState.empty()) {
        const int i = FindState(AnimatorStringToHash(defaultState));
        if (i >= 0) {
            defaultStateIndex = i;
        } else {
            ctx.Warn("defaultState", nullptr, "no state '" + defaultState + "'; the first state is used");
        }
    }

    std::vector<AnimatorTransition> keptTransitions;
    anyStateTransitions.clear();
    for (AnimatorTransition& t : transitions) {
        const std::string label = "transition " + t.from + " -> " + t.to;
        // -1 stands for both "any state" and "not found"; the next test tells them apart by the
        // name. As a target, "Any" is not found and the transition is dropped.
        t.fromIndex = IsAnyStateName(t.from) ? -1 : FindState(AnimatorStringToHash(t.from));
        t.toIndex = FindState(AnimatorStringToHash(t.to));
        if ((t.fromIndex < 0 && !IsAnyStateName(t.from)) || t.toIndex < 0) {
            ctx.Warn("transitions", nullptr, label + " names an unknown state; dropped");
            continue;
        }
        bool valid = true;
        for (AnimatorCondition& c : t.conditions) {
            c.parameterIndex = FindParameter(AnimatorStringToHash(c.parameter));
            // One bad condition drops the whole transition. Leaving out just the condition would
            // let the transition be taken more easily than its content asks.
            if (c.parameterIndex < 0) {
                ctx.Warn("transitions", nullptr, label + " tests unknown parameter '" + c.parameter + "'; dropped");
                valid = false;
                break;
            }
            if (!ModeFitsType(c.mode, parameters[c.parameterIndex].type)) {
                ctx.Warn("transitions", nullptr,
                         label + " tests '" + c.parameter + "' with a mode its type does not have; dropped");
                valid = false;
                break;
            }
        }
        if (!valid) continue;
        // Such a transition would pass both of the animator's tests at once and be taken on the
        // first try.
        if (t.conditions.empty() && !t.hasExitTime) {
            ctx.Warn("transitions", nullptr, label + " has neither conditions nor an exit time; dropped");
            continue;
        }
        // The position in the kept list, not in the file: if the second of three transitions is
        // dropped, the third gets index 1. Pushing in file order also sets which transition an
        // animator tries first.
        const int index = static_cast<int>(keptTransitions.size());
        if (t.fromIndex < 0) {
            anyStateTransitions.push_back(index);
        } else {
            states[t.fromIndex].transitions.push_back(index);
        }
        keptTransitions.push_back(std::move(t));
    }
    transitions = std::move(keptTransitions);
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const Json& j, std::string_view source,
                                                                       std::string_view fallbackName) {
    if (!j.is_object()) {
        log::Warn("{}: an animator controller must be a JSON object; ignored", source);
        return nullptr;
    }
    // Stays modifiable until Link has finished, then is returned as const, since several animators
    // may hold it.
    auto controller = std::make_shared<AnimatorController>();
    LoadContext ctx;
    ctx.file = std::string(source);
    ctx.component = "AnimatorController";
    ReadFields(j, *controller, ctx);
    // The fallback applies when the content gives no name or an empty one.
    if (controller->name.empty()) controller->name = std::string(fallbackName);
    controller->Link(ctx);
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view text, std::string_view source,
                                                                    std::string_view fallbackName) {
    // The last three arguments mean no callback, no exceptions and comments allowed. Bad text
    // therefore comes back as a discarded value, tested below, instead of throwing.
    const Json j = Json::parse(text.begin(), text.end(), nullptr, false, true);
    if (j.is_discarded()) {
        log::Warn("{}: not valid JSON; animator controller ignored", source);
        return nullptr;
    }
    return FromJson(j, source, fallbackName);
}

// Errors are reported through ec, so a missing file gives a warning and null, not an exception.
std::shared_ptr<const AnimatorController> AnimatorController::LoadFile(const std::filesystem::path& file) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        log::Warn("{}: cannot read animator controller: {}", file.string(), ec.message());
        return nullptr;
    }
    // Checked before reading, so an oversized file is not pulled into memory.
    if (size > kMaxFileBytes) {
        log::Warn("{}: animator controller of {} bytes is larger than {} bytes; ignored", file.string(), size,
                  kMaxFileBytes);
        return nullptr;
    }
    // Binary mode keeps the bytes as they are on disk, without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log::Warn("{}: cannot open animator controller", file.string());
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The file name without its extension is the fallback name: rifle.json gives "rifle". An empty
    // file reaches Parse as empty text, which is not valid JSON, and so gives null.
    return Parse(text.str(), file.string(), file.stem().string());
}

}  // namespace engine
