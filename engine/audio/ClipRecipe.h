#pragma once
// The recipe language of synthesized sound clips. A file in content/audio/ holds
//
//     { "clips": { "<clip name>": <recipe>, ... } }
//
// A recipe is a group node (below) plus these keys of the clip as a whole:
//   "like"       name of another clip of the same file: start from its recipe, then replace the
//                top-level keys given here (variants: another "seed", "pitch", "gain", ...)
//   "sampleRate" 44100 or 48000 (default 44100)
//   "channels"   1 or 2 (default 1)
//   "length"     seconds, up to 30 (default: where the last layer ends; required with "loop")
//   "loop"       true: the clip is made to loop, sound past the end wraps round to the start
//   "seed"       integer noise seed (default: derived from the clip name)
//   "pitch"      ratio applied to every oscillator and filter frequency (default 1) [0.05, 20]
//   "peak"       scale the result so that its loudest sample is this (0, 1]; without it the
//                result is only scaled down when it would pass 1
// Nodes. Every node takes:
//   "start"      seconds after its parent starts (default 0)
//   "duration"   seconds (oscillator default: the envelope's length, or the note's inside a
//                sequence; group default: where its last layer ends; content past it is cut)
//   "gain"       linear factor (default 1) [0, 16]
//   "pan"        -1 left .. 1 right, stereo clips only (default 0)
//   "env"        ADSR amplitude envelope {"a", "d", "s", "r", "hold"}: attack, decay and release
//                in seconds, sustain level [0, 1] (default 1), hold = extra sustain seconds;
//                "curve": "exp" (default) or "linear" for decay and release. Without "duration"
//                the node lasts a + d + hold + r.
//   "tremolo"    amplitude wobble {"rate" Hz, "depth" [0, 1], "random": smoothed noise instead of
//                a sine}
//   "filter"     one filter or an array, applied in order: {"type": "lowpass" | "highpass" |
//                "bandpass", "freq": param Hz, "q": resonance [0.1, 30] (default 0.707)}
//   "drive"      tanh saturation amount >= 1 (distortion; level kept)
//   "clip"       hard clip at this level (0, 1], then made up to full level
//   "echo"       {"delay" seconds, "feedback" [0, 0.95], "mix" [0, 1]}; the tail extends the node
//   "repeat"     {"count" [1, 256], "every" seconds, "timeJitter" seconds, "pitchJitter"
//                semitones, "gainJitter" [0, 1]}: the node again and again, each with new noise
//   "seed"       integer mixed into the noise seed of this node
// Oscillator node: "osc": "sine" | "square" | "saw" | "triangle" | "noise";
//   "freq" param Hz (inside a sequence voice: a ratio of the note's frequency; noise: optional
//   sample-and-hold rate), "duty" of square [0.05, 0.95], "vibrato" {"rate" Hz, "depth"
//   semitones, "random": smoothed noise instead of a sine}.
// Group node: "layers": [nodes], mixed.
// Sequence node: "notes": "C4 E4 - G4 . C5+E5 x", one token per "step" seconds: a note name
//   (A4 = 440 Hz, sharps "#", flats "b"), notes joined by "+" for a chord, "x" a hit at the
//   voice's own frequencies, "-" holds the previous token, "." is a rest, "|" is ignored;
//   "voice": the node played for each note, "legato" [0.05, 1] share of the note it sounds
//   (default 0.9).
// Params (frequencies, filter cutoffs) are a number, or {"from", "to", "time", "delay",
//   "curve"}, or {"points": [[t, v], ...], "curve"}; t in seconds from the node's start,
//   "curve": "exp" (default for frequencies) or "linear".
// Every object may carry a "comment" string, which is ignored.

#include "engine/core/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// A value over time: piecewise linear or exponential between points (t seconds, value).
struct SynthParam {
    std::vector<std::pair<float, float>> points{{0.0f, 0.0f}};
    bool exponential = false;

    /// Value at `t` seconds from the node's start.
    float Eval(float t) const;
    bool IsConstant() const { return points.size() == 1; }
};

/// ADSR amplitude envelope; times in seconds.
struct SynthEnvelope {
    bool enabled = false;
    float attack = 0.0f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float hold = 0.0f;
    float release = 0.0f;
    bool exponential = true;

    /// Seconds the envelope needs when nothing else sets the node's length.
    float Length() const { return attack + decay + hold + release; }
    /// Level in [0, 1] at `t` seconds of a node lasting `duration` seconds.
    float Eval(float t, float duration) const;
};

/// A slow sine or smoothed-noise wobble.
struct SynthModulation {
    float rate = 0.0f;   ///< Hz. [Limit: 0-200]
    float depth = 0.0f;  ///< Semitones for vibrato, [0, 1] for tremolo.
    bool random = false;
    bool Active() const { return rate > 0.0f && depth > 0.0f; }
};

struct SynthFilter {
    enum class Type { Lowpass, Highpass, Bandpass };
    Type type = Type::Lowpass;
    SynthParam freq;
    float q = 0.707f;
};

struct SynthEcho {
    float delay = 0.0f;     ///< Seconds; 0 = off.
    float feedback = 0.0f;  ///< [0, 0.95]
    float mix = 0.5f;       ///< [0, 1]
    /// Seconds the echo rings on after the dry sound.
    float Tail() const;
};

struct SynthRepeat {
    int count = 1;
    float every = 0.0f;
    float timeJitter = 0.0f;
    float pitchJitter = 0.0f;  ///< Semitones, either way.
    float gainJitter = 0.0f;   ///< Share of the gain taken off at most.
};

enum class SynthWave { Sine, Square, Saw, Triangle, Noise };

/// One note (or hit) of a sequence: when, how long (in steps) and at which frequencies.
struct SynthNote {
    int step = 0;
    int steps = 1;
    std::vector<float> hz;  ///< Empty for a hit at the voice's own frequencies.
};

struct SynthNode {
    enum class Kind { Oscillator, Group, Sequence };
    Kind kind = Kind::Oscillator;
    float start = 0.0f;
    float duration = -1.0f;  ///< < 0: derived (see the language above)
    float gain = 1.0f;
    float pan = 0.0f;
    uint32_t seed = 0;
    SynthEnvelope env;
    SynthModulation tremolo;
    std::vector<SynthFilter> filters;
    float drive = 0.0f;
    float clip = 0.0f;
    SynthEcho echo;
    SynthRepeat repeat;

    // Oscillator
    SynthWave wave = SynthWave::Sine;
    SynthParam freq;
    bool hasFreq = false;
    float duty = 0.5f;
    SynthModulation vibrato;

    // Group
    std::vector<SynthNode> layers;

    // Sequence
    std::vector<SynthNote> notes;
    int stepCount = 0;
    float step = 0.25f;
    float legato = 0.9f;
    std::vector<SynthNode> voice;  ///< One node (a vector so that the type can hold itself).
};

/// Everything needed to synthesize one clip.
struct ClipRecipe {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    float length = -1.0f;  ///< < 0: derived from the layers
    bool loop = false;
    uint32_t seed = 0;
    float pitch = 1.0f;
    float peak = 0.0f;     ///< 0: no normalisation
    SynthNode root;        ///< A group.
};

/// Where a recipe came from, for warnings "file: clip.key = value: why".
struct RecipeReport {
    std::string file;
    std::string clip;
    int errors = 0;

    /// A fault that makes the recipe unusable (the clip is skipped).
    void Error(std::string_view path, const Json* value, std::string_view why);
    /// A fault that is ignored (unknown keys).
    void Warn(std::string_view path, const Json* value, std::string_view why);
};

/// Longest clip a recipe may describe, in seconds.
inline constexpr float kMaxClipSeconds = 30.0f;

/// Reads one recipe (already merged with its "like" base). Null after logging every fault.
std::optional<ClipRecipe> ParseClipRecipe(const Json& recipe, RecipeReport& report);

/// Reads every recipe of a parsed content file {"clips": {...}}, resolving "like" inside the
/// file; bad recipes are reported under `file` and left out.
std::vector<ClipRecipe> ParseRecipeFile(const Json& file, std::string_view fileName);

/// Frequency in Hz of a note name such as "A4", "C#3" or "Bb2"; null when it is not one.
std::optional<float> NoteFrequency(std::string_view name);

}  // namespace engine
