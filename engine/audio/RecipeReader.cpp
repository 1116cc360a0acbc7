/*
 * Reads JSON recipe nodes into a SynthNode tree and checks them on the way. Node is the recursive
 * centre: it reads the fields shared by the node kinds, then those of an oscillator, group or
 * sequence, and calls itself for layers and voices. The small readers treat an absent key as
 * success and leave the default in place; a bad value is reported through r_ with its path and
 * makes them return false. Results are mostly combined without short-circuiting, so one run can
 * report many errors. After a false result the tree may be partly filled.
 */
#include "engine/audio/RecipeReader.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

// At the top level the path is empty, so the key stands alone: "gain" there, "layers[2].gain"
// further down.
std::string Join(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string Index(const std::string& path, size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

}  // namespace

// Unknown keys give a warning and do not fail the recipe. "comment" is accepted in any object
// checked here. Callers make sure that obj is an object first, as the iterator's key() throws on
// arrays.
void RecipeReader::CheckKeys(const Json& obj, std::initializer_list<const char*> allowed, const std::string& path) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (it.key() == "comment") continue;
        const bool known = std::any_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; });
        if (!known) r_.Warn(Join(path, it.key()), &it.value(), "unknown key; ignored");
    }
}

// True means nothing is wrong, not that a value was read: with the key absent, `out` keeps what
// the caller put there. It is also left unchanged on an error.
bool RecipeReader::Number(const Json& obj, const char* key, float& out, float lo, float hi, const std::string& path) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        r_.Error(Join(path, key), &*it, "not a number");
        return false;
    }
    // The range is checked as double, before narrowing, so a huge value is refused instead of
    // overflowing the float.
    const double v = it->get<double>();
    if (v < lo || v > hi) {
        r_.Error(Join(path, key), &*it, Range(lo, hi));
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool RecipeReader::Integer(const Json& obj, const char* key, long long& out, long long lo, long long hi,
                           const std::string& path) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    // A number written as 3.0 is stored as floating point by the JSON library and is refused here,
    // even though its value is whole.
    if (!it->is_number_integer() && !it->is_number_unsigned()) {
        r_.Error(Join(path, key), &*it, "not a whole number");
        return false;
    }
    // An unsigned value too large for long long turns negative here, so a caller whose lower limit
    // is 0 or more still has it refused.
    const long long v = it->get<long long>();
    if (v < lo || v > hi) {
        r_.Error(Join(path, key), &*it, "out of range " + std::to_string(lo) + " to " + std::to_string(hi));
        return false;
    }
    out = v;
    return true;
}

bool RecipeReader::Bool(const Json& obj, const char* key, bool& out, const std::string& path) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_boolean()) {
        r_.Error(Join(path, key), &*it, "not true or false");
        return false;
    }
    out = it->get<bool>();
    return true;
}

// Without a "curve" key the flag keeps the caller's default, which differs from one use to
// another.
bool RecipeReader::Curve(const Json& obj, bool& exponential, const std::string& path) {
    auto it = obj.find("curve");
    if (it == obj.end()) return true;
    // The comma operator assigns the flag first and then returns true; the return value means
    // success, not the curve chosen. Values that are not strings compare unequal and reach the
    // error.
    if (*it == "exp") return exponential = true, true;
    if (*it == "linear") return exponential = false, true;
    r_.Error(Join(path, "curve"), &*it, "expected \"exp\" or \"linear\"");
    return false;
}

// Accepts three forms and turns each into a list of (seconds, value) points: a plain number
// becomes one point at time 0, "points" is copied pair by pair, and "from"/"to" becomes two
// points. The limits lo and hi apply to the values, not to the times.
bool RecipeReader::Param(const Json& v, SynthParam& out, float lo, float hi, bool exponentialByDefault,
                         const std::string& path) {
    out.exponential = exponentialByDefault;
    auto inRange = [&](const Json& x, const std::string& where) {
        if (!x.is_number() || !std::isfinite(x.get<double>())) {
            r_.Error(where, &x, "not a number");
            return false;
        }
        if (x.get<double>() < lo || x.get<double>() > hi) {
            r_.Error(where, &x, Range(lo, hi));
            return false;
        }
        return true;
    };
    if (v.is_number()) {
        if (!inRange(v, path)) return false;
        out.points = {{0.0f, v.get<float>()}};
        return true;
    }
    if (!v.is_object()) {
        r_.Error(path, &v, "expected a number or an object with from/to or points");
        return false;
    }
    // A bad curve is remembered but does not stop the reading, so mistakes in the points are
    // reported too.
    bool ok = Curve(v, out.exponential, path);
    if (v.contains("points")) {
        // "points" takes precedence: "from", "to", "time" or "delay" beside it are warned about
        // and ignored.
        CheckKeys(v, {"points", "curve"}, path);
        const Json& pts = v["points"];
        if (!pts.is_array() || pts.empty() || pts.size() > 256) {
            r_.Error(Join(path, "points"), &pts, "expected 1 to 256 [seconds, value] pairs");
            return false;
        }
        // Has to be empty before the loop, because each time is compared with the last point
        // already stored.
        out.points.clear();
        for (size_t i = 0; i < pts.size(); ++i) {
            const std::string where = Index(Join(path, "points"), i);
            const Json& p = pts[i];
            if (!p.is_array() || p.size() != 2 || !p[0].is_number()) {
                r_.Error(where, &p, "expected [seconds, value]");
                return false;
            }
            if (!inRange(p[1], where)) return false;
            const float t = p[0].get<float>();
            // Equal times are allowed, so a curve can hold two values at the same moment. The
            // finite check also refuses times that overflowed in the conversion to float.
            if (!std::isfinite(t) || t < 0.0f || (!out.points.empty() && t < out.points.back().first)) {
                r_.Error(where, &p, "times must be >= 0 and in order");
                return false;
            }
            out.points.emplace_back(t, p[1].get<float>());
        }
        return ok;
    }
    CheckKeys(v, {"from", "to", "time", "delay", "curve"}, path);
    if (!v.contains("from") || !v.contains("to")) {
        r_.Error(path, &v, "needs \"from\" and \"to\" (or \"points\")");
        return false;
    }
    ok = inRange(v["from"], Join(path, "from")) && inRange(v["to"], Join(path, "to")) && ok;
    float time = 0.0f, delay = 0.0f;
    // The call stands before && so that it runs even when an earlier check has failed.
    ok = Number(v, "time", time, 0.0f, kMaxClipSeconds, path) && ok;
    ok = Number(v, "delay", delay, 0.0f, kMaxClipSeconds, path) && ok;
    // Must come before the values are read below: get<float>() throws if "from" or "to" is not a
    // number.
    if (!ok) return false;
    // From 880 to 220 with time 0.5 and delay 0.1 gives the points (0.1, 880) and (0.6, 220).
    // Without "time" both points fall on the same moment.
    out.points = {{delay, v["from"].get<float>()}, {delay + time, v["to"].get<float>()}};
    return true;
}

// Serves both tremolo and vibrato, which differ in maxDepth: 1 for tremolo, a share of the level,
// and 24 for vibrato, in semitones.
bool RecipeReader::Modulation(const Json& obj, const char* key, SynthModulation& out, float maxDepth,
                              const std::string& path) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    const std::string where = Join(path, key);
    if (!it->is_object()) {
        r_.Error(where, &*it, "expected {\"rate\", \"depth\"}");
        return false;
    }
    CheckKeys(*it, {"rate", "depth", "random"}, where);
    // The braced list is evaluated in full, from left to right, before AllPassed looks at it, so
    // each bad field gets its own error.
    return AllPassed({Number(*it, "rate", out.rate, 0.0f, 200.0f, where),
                      Number(*it, "depth", out.depth, 0.0f, maxDepth, where), Bool(*it, "random", out.random, where)});
}

bool RecipeReader::Envelope(const Json& obj, SynthEnvelope& env, const std::string& path) {
    auto it = obj.find("env");
    if (it == obj.end()) return true;
    const std::string where = Join(path, "env");
    if (!it->is_object()) {
        r_.Error(where, &*it, "expected {\"a\", \"d\", \"s\", \"r\"}");
        return false;
    }
    CheckKeys(*it, {"a", "d", "s", "r", "hold", "curve"}, where);
    // The key alone switches the envelope on, even as an empty object, which then runs on the
    // default times. Node relies on this flag when it decides whether an oscillator may go without
    // a duration.
    env.enabled = true;
    return AllPassed({Number(*it, "a", env.attack, 0.0f, kMaxClipSeconds, where),
                      Number(*it, "d", env.decay, 0.0f, kMaxClipSeconds, where),
                      Number(*it, "s", env.sustain, 0.0f, 1.0f, where),
                      Number(*it, "hold", env.hold, 0.0f, kMaxClipSeconds, where),
                      Number(*it, "r", env.release, 0.0f, kMaxClipSeconds, where), Curve(*it, env.exponential, where)});
}

// Takes a single filter object or an array of them. The order of the array is kept, and the
// synthesizer runs the filters in that order.
bool RecipeReader::Filters(const Json& obj, std::vector<SynthFilter>& out, const std::string& path) {
    auto it = obj.find("filter");
    if (it == obj.end()) return true;
    const std::string where = Join(path, "filter");
    // Points into the JSON document instead of copying it, so both forms can share the loop below.
    std::vector<const Json*> items;
    if (it->is_array()) {
        for (const Json& f : *it) items.push_back(&f);
    } else {
        items.push_back(&*it);
    }
    if (items.size() > 8) {
        r_.Error(where, &*it, "at most 8 filters per node");
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < items.size(); ++i) {
        const Json& f = *items[i];
        // The index is shown just for the array form, so the path in an error matches what the
        // recipe says.
        const std::string fp = it->is_array() ? Index(where, i) : where;
        if (!f.is_object()) {
            r_.Error(fp, &f, "expected {\"type\", \"freq\"}");
            ok = false;
            // Skips this filter but still checks the others; `ok` already holds the failure.
            continue;
        }
        CheckKeys(f, {"type", "freq", "q"}, fp);
        SynthFilter filter;
        const Json* type = json::Member(f, "type");
        if (type && *type == "lowpass") {
            filter.type = SynthFilter::Type::Lowpass;
        } else if (type && *type == "highpass") {
            filter.type = SynthFilter::Type::Highpass;
        } else if (type && *type == "bandpass") {
            filter.type = SynthFilter::Type::Bandpass;
        } else {
            r_.Error(Join(fp, "type"), type, "expected \"lowpass\", \"highpass\" or \"bandpass\"");
            ok = false;
            continue;
        }
        if (!f.contains("freq")) {
            r_.Error(Join(fp, "freq"), nullptr, "a filter needs a frequency");
            ok = false;
            continue;
        }
        // A single & evaluates both sides, so the outcome so far never keeps a field from being
        // read. The frequency curve is exponential unless the recipe says otherwise.
        ok = Param(f["freq"], filter.freq, 1.0f, 100000.0f, true, Join(fp, "freq")) & ok;
        ok = Number(f, "q", filter.q, 0.1f, 30.0f, fp) & ok;
        out.push_back(std::move(filter));
    }
    return ok;
}

// "delay" is required once an echo is given, because the synthesizer runs the echo on a delay
// above 0; feedback and mix alone would have no effect.
bool RecipeReader::Echo(const Json& obj, SynthEcho& echo, const std::string& path) {
    auto it = obj.find("echo");
    if (it == obj.end()) return true;
    const std::string where = Join(path, "echo");
    if (!it->is_object() || !it->contains("delay")) {
        r_.Error(where, &*it, "expected {\"delay\", \"feedback\", \"mix\"}");
        return false;
    }
    CheckKeys(*it, {"delay", "feedback", "mix"}, where);
    return AllPassed({Number(*it, "delay", echo.delay, 0.001f, 2.0f, where),
                      Number(*it, "feedback", echo.feedback, 0.0f, 0.95f, where),
                      Number(*it, "mix", echo.mix, 0.0f, 1.0f, where)});
}

bool RecipeReader::Repeat(const Json& obj, SynthRepeat& rep, const std::string& path) {
    auto it = obj.find("repeat");
    if (it == obj.end()) return true;
    const std::string where = Join(path, "repeat");
    if (!it->is_object()) {
        r_.Error(where, &*it, "expected {\"count\", \"every\"}");
        return false;
    }
    CheckKeys(*it, {"count", "every", "timeJitter", "pitchJitter", "gainJitter"}, where);
    // Read as long long for Integer and narrowed afterwards, which the limit of 256 makes
    // lossless. A bad count leaves 1, so the node would still play once.
    long long count = 1;
    const bool ok = AllPassed({Integer(*it, "count", count, 1, 256, where),
                               Number(*it, "every", rep.every, 0.0f, kMaxClipSeconds, where),
                               Number(*it, "timeJitter", rep.timeJitter, 0.0f, 5.0f, where),
                               Number(*it, "pitchJitter", rep.pitchJitter, 0.0f, 24.0f, where),
                               Number(*it, "gainJitter", rep.gainJitter, 0.0f, 1.0f, where)});
    rep.count = static_cast<int>(count);
    return ok;
}

// Reads tokens separated by white space, one step each except "|", which is just a visual bar. A
// note or a chord such as "C4+E4" starts a sound, "x" plays the voice without a pitch, "-" holds
// the previous sound for one more step and "." is a rest. "A4 - . x" gives four steps: a note at
// step 0 lasting 2 and an unpitched one at step 3.
bool RecipeReader::Notes(const Json& v, SynthNode& node, const std::string& path) {
    if (!v.is_string()) {
        r_.Error(path, &v, "expected a string of notes");
        return false;
    }
    const std::string text = v.get<std::string>();
    size_t pos = 0;
    int step = 0;
    // Tells whether "-" follows a sounding note or a rest.
    bool lastWasNote = false;
    while (pos < text.size()) {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
        size_t end = pos;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        // Reached when nothing but white space is left at the end of the text.
        if (end == pos) break;
        // A view into `text`, which therefore has to stay unchanged during the loop.
        const std::string_view token(text.data() + pos, end - pos);
        pos = end;
        if (token == "|") continue;
        // Checked after the bars are skipped and before the step is added, so exactly 2048 steps
        // still pass.
        if (step >= 2048) {
            r_.Error(path, &v, "more than 2048 steps");
            return false;
        }
        if (token == "-") {
            if (step == 0) {
                r_.Error(path, &v, "\"-\" with nothing before it");
                return false;
            }
            // After a rest, "-" prolongs the rest: the step counts, but no note gets longer.
            if (lastWasNote) ++node.notes.back().steps;
        } else if (token == "x") {
            // The empty frequency list marks an unpitched hit; the synthesizer then plays the
            // voice once at the inherited frequency.
            node.notes.push_back(SynthNote{step, 1, {}});
            lastWasNote = true;
        } else if (token == ".") {
            lastWasNote = false;
        } else {
            SynthNote note{step, 1, {}};
            size_t from = 0;
            // With <= instead of <, a trailing "+" produces an empty last piece that NoteFrequency
            // still gets to judge. For "C4+E4" `from` goes 0, 3, 6 and the loop ends, as 6 is past
            // the size of 5.
            while (from <= token.size()) {
                size_t plus = token.find('+', from);
                if (plus == std::string_view::npos) plus = token.size();
                const auto hz = NoteFrequency(token.substr(from, plus - from));
                if (!hz) {
                    r_.Error(path, &v, "\"" + std::string(token) + "\" is not a note (A4, C#3, Bb2), x, - or .");
                    return false;
                }
                note.hz.push_back(*hz);
                from = plus + 1;
            }
            node.notes.push_back(std::move(note));
            lastWasNote = true;
        }
        ++step;
    }
    if (step == 0) {
        r_.Error(path, &v, "no steps");
        return false;
    }
    // Rests count towards the length, so "x . . ." lasts four steps, not one.
    node.stepCount = step;
    return true;
}

// Reads one node and everything below it. topLevel marks the recipe's root, which must be a group
// and may carry the settings of the whole clip. inVoice is true for everything under a sequence's
// voice, where the note supplies the length.
bool RecipeReader::Node(const Json& v, SynthNode& node, const std::string& path, int depth, bool topLevel,
                        bool inVoice) {
    if (!v.is_object()) {
        r_.Error(path.empty() ? "(recipe)" : path, &v, "expected an object");
        return false;
    }
    // Bounds the recursion here, and with it the depth to which the synthesizer later recurses
    // through the tree.
    if (depth > 12) {
        r_.Error(path, nullptr, "nodes nested more than 12 deep");
        return false;
    }
    // Counted before anything else is read, because the kind decides which keys are valid and
    // which branch below runs.
    const int kinds = int(v.contains("osc")) + int(v.contains("layers")) + int(v.contains("notes"));
    if (kinds != 1 || (topLevel && !v.contains("layers"))) {
        r_.Error(
            path.empty() ? "layers" : path, nullptr,
            topLevel ? "a recipe needs \"layers\"" : "a node needs exactly one of \"osc\", \"layers\" or \"notes\"");
        return false;
    }
    bool ok = Number(v, "start", node.start, 0.0f, kMaxClipSeconds, path);
    if (v.contains("duration")) {
        ok = Number(v, "duration", node.duration, 0.001f, kMaxClipSeconds, path) & ok;
    }
    // Fields shared by the three kinds. The envelope has to be read here, before the oscillator
    // branch asks whether one is enabled.
    ok = AllPassed({Number(v, "gain", node.gain, 0.0f, 16.0f, path), Number(v, "pan", node.pan, -1.0f, 1.0f, path),
                    Envelope(v, node.env, path), Modulation(v, "tremolo", node.tremolo, 1.0f, path),
                    Filters(v, node.filters, path), Echo(v, node.echo, path), Repeat(v, node.repeat, path)}) &&
         ok;
    if (v.contains("drive")) ok = Number(v, "drive", node.drive, 1.0f, 100.0f, path) & ok;
    if (v.contains("clip")) ok = Number(v, "clip", node.clip, 0.001f, 1.0f, path) & ok;
    // At the top level node.seed is left alone, though "seed" is among the keys accepted there.
    if (!topLevel) {
        long long seed = 0;
        ok = Integer(v, "seed", seed, 0, 0xFFFFFFFFll, path) & ok;
        // The range allowed above fits 32 bits, so the cast loses nothing. An absent or bad seed
        // gives 0, which the synthesizer takes as no seed of its own.
        node.seed = static_cast<uint32_t>(seed);
    }
    if (v.contains("osc")) {
        node.kind = SynthNode::Kind::Oscillator;
        CheckKeys(v,
                  {"osc", "freq", "duty", "vibrato", "start", "duration", "gain", "pan", "env", "tremolo", "filter",
                   "drive", "clip", "echo", "repeat", "seed"},
                  path);
        const Json& osc = v["osc"];
        if (osc == "sine") {
            node.wave = SynthWave::Sine;
        } else if (osc == "square") {
            node.wave = SynthWave::Square;
        } else if (osc == "saw") {
            node.wave = SynthWave::Saw;
        } else if (osc == "triangle") {
            node.wave = SynthWave::Triangle;
        } else if (osc == "noise") {
            node.wave = SynthWave::Noise;
        } else {
            r_.Error(Join(path, "osc"), &osc, "expected sine, square, saw, triangle or noise");
            ok = false;
        }
        if (v.contains("freq")) {
            // The synthesizer needs to know whether a frequency was given: noise without one draws
            // a new value for each sample, while noise with one holds its value for a whole cycle.
            node.hasFreq = true;
            // Inside a voice this is a factor on the note's frequency: 1 plays the note itself, 2
            // the octave above.
            ok = Param(v["freq"], node.freq, 0.0f, 40000.0f, true, Join(path, "freq")) & ok;
        } else if (node.wave != SynthWave::Noise) {
            r_.Error(Join(path, "freq"), nullptr, "an oscillator needs a frequency");
            ok = false;
        }
        // Without either, the oscillator's length would come out as 0 and it would stay silent. In
        // a voice the note gives the length, so the check is dropped.
        if (!inVoice && node.duration < 0.0f && !node.env.enabled) {
            r_.Error(Join(path, "duration"), nullptr, "an oscillator needs a duration or an envelope");
            ok = false;
        }
        ok = Number(v, "duty", node.duty, 0.05f, 0.95f, path) & ok;
        ok = Modulation(v, "vibrato", node.vibrato, 24.0f, path) & ok;
    } else if (v.contains("layers")) {
        node.kind = SynthNode::Kind::Group;
        // The longer list adds keys that belong to the whole clip, such as "sampleRate" and
        // "loop", so they raise no warning here. On a nested group the same keys are reported as
        // unknown.
        if (topLevel) {
            CheckKeys(v, {"layers",     "start",    "duration", "gain", "pan",    "env",  "tremolo",
                          "filter",     "drive",    "clip",     "echo", "repeat", "seed", "like",
                          "sampleRate", "channels", "length",   "loop", "pitch",  "peak"},
                      path);
        } else {
            CheckKeys(v,
                      {"layers", "start", "duration", "gain", "pan", "env", "tremolo", "filter", "drive", "clip",
                       "echo", "repeat", "seed"},
                      path);
        }
        const Json& layers = v["layers"];
        if (!layers.is_array() || layers.empty() || layers.size() > 64) {
            r_.Error(Join(path, "layers"), &layers, "expected 1 to 64 nodes");
            return false;
        }
        // Sized once before the loop, so each child is read straight into its final place.
        node.layers.resize(layers.size());
        // Goes on after a failed layer, so that errors in the later ones are reported in the same
        // run.
        for (size_t i = 0; i < layers.size(); ++i)
            ok = Node(layers[i], node.layers[i], Index(Join(path, "layers"), i), depth + 1, false, inVoice) & ok;
    } else {
        node.kind = SynthNode::Kind::Sequence;
        CheckKeys(v,
                  {"notes", "step", "legato", "voice", "start", "duration", "gain", "pan", "env", "tremolo", "filter",
                   "drive", "clip", "echo", "repeat", "seed"},
                  path);
        ok = Notes(v["notes"], node, Join(path, "notes")) & ok;
        ok = AllPassed({Number(v, "step", node.step, 0.01f, 4.0f, path),
                        Number(v, "legato", node.legato, 0.05f, 1.0f, path)}) &&
             ok;
        if (!v.contains("voice")) {
            r_.Error(Join(path, "voice"), nullptr, "a sequence needs a voice");
            // Notes and timing were read before this, so their errors have already been reported.
            return false;
        }
        // The list holds exactly one node, which the synthesizer reads as voice[0] and plays for
        // each tone of each note.
        node.voice.resize(1);
        ok = Node(v["voice"], node.voice[0], Join(path, "voice"), depth + 1, false, true) & ok;
    }
    return ok;
}

// Shared by Number and Param, so that both word the error alike. fmt writes floats in their
// shortest form, 0.001 where std::to_string would give 0.001000.
std::string RecipeReader::Range(float lo, float hi) {
    return fmt::format("out of range {} to {}", lo, hi);
}

}  // namespace engine
