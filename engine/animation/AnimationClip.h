#pragma once
// A named stretch of animation with a length and events, shared by the Animator (states play
// clips) and the legacy Animation component (a list of clips played by name).
//
// In content a clip is
//     { "name": "reload", "length": 2.1, "wrapMode": "Once",
//       "events": [ { "time": 0.4, "function": "Play_w02M16A2_clipout" },
//                   { "time": 1.3, "function": "Play_w02M16A2_clipin", "float": 1.0 } ] }
// An event sends its function name as a message (GameObject::SendMessage) to the animated
// object when the clip's time passes the event's time, exactly once per pass: once per loop
// of a looping clip, and also when a long frame jumps over the time.

#include "engine/core/Fields.h"
#include "engine/core/Message.h"
#include "engine/core/Name.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// What a clip does at its end.
enum class WrapMode {
    Default,       ///< The playing component's own wrap mode (legacy Animation); Once elsewhere.
    Once,          ///< Plays to the end and stops.
    Loop,          ///< Starts again from the beginning.
    ClampForever,  ///< Holds the last pose and keeps playing.
};

template <>
struct EnumNames<WrapMode> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {
        {"Default", 0}, {"Once", 1}, {"Loop", 2}, {"ClampForever", 3}};
};

/// A message sent to the animated object at a clip time.
struct AnimationEvent {
    enum class ArgKind : uint8_t { None, Float, Int, String };

    float time = 0.0f;             ///< Seconds into the clip. [Limit: 0 .. clip length]
    std::string functionName;      ///< Message name sent to the animated object.
    ArgKind argKind = ArgKind::None;
    float floatParameter = 0.0f;   ///< Sent when argKind is Float.
    int intParameter = 0;          ///< Sent when argKind is Int.
    std::string stringParameter;   ///< Readable through CurrentAnimationEvent() when argKind is String.
    NameId function;               ///< Interned functionName (set by AnimationClip::Prepare).

    /// The message argument this event carries (none for a string argument).
    MessageArg Arg() const;
};

/// Reads an event: "time" (seconds), "function", and at most one of "float", "int", "string".
template <>
struct FieldTraits<AnimationEvent> {
    static bool Read(const Json& j, AnimationEvent& out, LoadContext& ctx, std::string_view key);
    static void Remap(AnimationEvent&, const RefRemap&) {}
};

struct AnimationClip {
    std::string name;                  ///< Name the clip is played by.
    float length = 1.0f;               ///< Seconds. [Limit: >= 0.01]
    WrapMode wrapMode = WrapMode::Default;
    std::vector<AnimationEvent> events;  ///< Sorted by time once prepared.

    static constexpr float kMinLength = 0.01f;

    static constexpr auto Fields = FieldList{
        Field{"name", &AnimationClip::name},
        Field{"length", &AnimationClip::length, Min{kMinLength}},
        Field{"wrapMode", &AnimationClip::wrapMode},
        Field{"events", &AnimationClip::events},
    };

    /// Sorts the events, interns their names and pulls times outside [0, length] to the
    /// nearest end (with a warning naming `where`). Call after loading or editing the clip.
    void Prepare(std::string_view where);

    /// Calls `fn(event)` for each event whose time lies in the played stretch from `from` to
    /// `to` (seconds since the clip started, not wrapped; `to` >= `from`), in time order. The
    /// stretch is (from, to], or [from, to] with `includeFrom` (the first stretch after a
    /// start). A looping clip repeats its events every `length` seconds; at most `maxPasses`
    /// loops are visited per call (the earliest are skipped). `fn` returns false to stop;
    /// the result is false when it did.
    template <typename Fn>
    bool ForEachEventIn(double from, double to, bool loop, bool includeFrom, Fn&& fn,
                        int maxPasses = 8) const;
};

/// The event whose message is being sent right now, or null outside an event's dispatch.
/// Handlers that want an event's string argument read it here.
const AnimationEvent* CurrentAnimationEvent();

namespace detail {
/// Sends the event's message to `receiver`, making it the current event meanwhile.
void DispatchAnimationEvent(GameObject& receiver, const AnimationEvent& event);
}  // namespace detail

template <typename Fn>
bool AnimationClip::ForEachEventIn(double from, double to, bool loop, bool includeFrom, Fn&& fn,
                                   int maxPasses) const {
    if (events.empty() || to < from) return true;
    const double len = length > kMinLength ? length : kMinLength;
    auto inStretch = [&](double t) { return (t > from || (includeFrom && t == from)) && t <= to; };
    if (!loop) {
        for (const AnimationEvent& e : events) {
            if (inStretch(e.time) && !fn(e)) return false;
        }
        return true;
    }
    if (to - from > len * maxPasses) {
        from = to - len * maxPasses;
        includeFrom = false;
    }
    const double firstPass = std::floor(from / len);
    const double lastPass = std::floor(to / len);
    for (double pass = firstPass; pass <= lastPass; pass += 1.0) {
        const double base = pass * len;
        for (const AnimationEvent& e : events) {
            if (inStretch(base + e.time) && !fn(e)) return false;
        }
    }
    return true;
}

}  // namespace engine
