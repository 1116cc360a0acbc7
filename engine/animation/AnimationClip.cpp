/*
 * Reads animation events from JSON, puts clips in order for playback and delivers events to
 * objects. Reading rejects an event without a usable time or function, but only warns about a bad
 * argument. Prepare then repairs lengths and times and sorts the events. During delivery a global
 * pointer names the event being handled, so a receiver can look up more than the message argument
 * holds.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine {

namespace {
const AnimationEvent* g_currentEvent = nullptr;
}  // namespace

// A string argument is not carried in the message: it takes the default branch, like no argument.
// Handlers can read it through CurrentAnimationEvent.
MessageArg AnimationEvent::Arg() const {
    switch (argKind) {
        case ArgKind::Float: return floatParameter;
        case ArgKind::Int: return intParameter;
        default: return {};
    }
}

bool FieldTraits<AnimationEvent>::Read(const Json& j, AnimationEvent& out, LoadContext& ctx,
                                       std::string_view key) {
    if (!j.is_object()) return false;
    // Filled locally and moved out at the end, so a rejected event leaves the caller's object
    // untouched.
    AnimationEvent e;
    const Json* time = json::Member(j, "time");
    if (!time || !detail::ReadScalar(*time, e.time) || e.time < 0.0f) {
        ctx.Warn(std::string(key) + ".time", time, "needs a time in seconds >= 0");
        return false;
    }
    const Json* function = json::Member(j, "function");
    if (!function || !detail::ReadScalar(*function, e.functionName) || e.functionName.empty()) {
        ctx.Warn(std::string(key) + ".function", function, "needs a function name");
        return false;
    }
    int args = 0;
    if (const Json* f = json::Member(j, "float")) {
        ++args;
        if (!detail::ReadScalar(*f, e.floatParameter)) {
            ctx.Warn(std::string(key) + ".float", f, "not a number; event sent without it");
        } else {
            e.argKind = AnimationEvent::ArgKind::Float;
        }
    }
    // Used only if no valid float came first: a float of 1.5 with an int of 3 sends 1.5, but a
    // malformed float lets the int through.
    if (const Json* i = json::Member(j, "int")) {
        ++args;
        if (!detail::ReadScalar(*i, e.intParameter)) {
            ctx.Warn(std::string(key) + ".int", i, "not a whole number; event sent without it");
        } else if (e.argKind == AnimationEvent::ArgKind::None) {
            e.argKind = AnimationEvent::ArgKind::Int;
        }
    }
    if (const Json* s = json::Member(j, "string")) {
        ++args;
        if (!detail::ReadScalar(*s, e.stringParameter)) {
            ctx.Warn(std::string(key) + ".string", s, "not a string; event sent without it");
        } else if (e.argKind == AnimationEvent::ArgKind::None) {
            e.argKind = AnimationEvent::ArgKind::String;
        }
    }
    if (args > 1) ctx.Warn(key, &j, "an event carries one argument; the first of float, int, string is used");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k == "time" || k == "function" || k == "float" || k == "int" || k == "string") continue;
        // Keys starting with '#' are skipped without a warning.
        if (!k.empty() && k[0] == '#') continue;
        ctx.Warn(std::string(key) + "." + k, &it.value(), "unknown field; ignored");
    }
    e.function = InternName(e.functionName);
    out = std::move(e);
    return true;
}

void AnimationClip::Prepare(std::string_view where) {
    // The negated test also catches NaN. Length is repaired first because event times are clamped
    // against it.
    if (!(length >= kMinLength)) {
        log::Warn("{}: clip '{}' has length {}; using 1 s", where, name, length);
        length = 1.0f;
    }
    for (AnimationEvent& e : events) {
        if (e.time < 0.0f || e.time > length) {
            const float clamped = std::clamp(e.time, 0.0f, length);
            log::Warn("{}: clip '{}' event '{}' at {} s lies outside the clip ({} s); moved to {} s", where,
                      name, e.functionName, e.time, length, clamped);
            // In a 0.8 s clip, an event at 1.2 s moves to 0.8 s.
            e.time = clamped;
        }
        // Covers events built in code, which never went through Read.
        e.function = InternName(e.functionName);
    }
    const auto byTime = [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; };
    // The stable sort keeps events with equal times in their listed order.
    if (!std::is_sorted(events.begin(), events.end(), byTime)) std::stable_sort(events.begin(), events.end(), byTime);
}

const AnimationEvent* CurrentAnimationEvent() { return g_currentEvent; }

namespace detail {
void DispatchAnimationEvent(GameObject& receiver, const AnimationEvent& event) {
    struct Scope {
        // Initialised before the constructor body runs, so it holds the previous event. Restoring
        // it in the destructor makes nested dispatch work, and also holds if a handler throws.
        const AnimationEvent* outer = g_currentEvent;
        explicit Scope(const AnimationEvent& e) { g_currentEvent = &e; }
        ~Scope() { g_currentEvent = outer; }
    } scope(event);
    receiver.SendMessage(event.function, event.Arg());
}
}  // namespace detail

}  // namespace engine
