/*
 * Turns the JSON clip recipes of a content file into ClipRecipe values, and evaluates the curves,
 * envelopes and echo tails they describe. ParseRecipeFile goes through the clips, has Resolve
 * merge each with the recipes it is "like", and passes the result to ParseClipRecipe, which reads
 * the nodes through RecipeReader. Each clip has its own RecipeReport, which logs and counts
 * faults, so a bad clip is left out while the others still load.
 */
#include "engine/audio/ClipRecipe.h"

#include "engine/audio/RecipeReader.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {

// Needs at least one point, with times in ascending order. Outside the points the first or last
// value holds; those two early returns also guarantee that the walk below stops inside the list.
float SynthParam::Eval(float t) const {
    if (points.size() == 1 || t <= points.front().first) return points.front().second;
    if (t >= points.back().first) return points.back().second;
    // Few points per param: a linear walk beats a search.
    size_t i = 1;
    while (points[i].first < t) ++i;
    const auto& [t0, v0] = points[i - 1];
    const auto& [t1, v1] = points[i];
    const float span = t1 - t0;
    const float u = span > 0.0f ? (t - t0) / span : 1.0f;
    // Equal times give equal ratios: halfway from 200 to 800 is 400, where the linear form gives
    // 500. A ratio needs both ends above zero, so other segments fall through to linear.
    if (exponential && v0 > 0.0f && v1 > 0.0f) return v0 * std::pow(v1 / v0, u);
    return v0 + (v1 - v0) * u;
}

namespace {
// Exponential segments fall by e^-kCurve over their time: -35 dB, near enough to silence that
// the last step down is not heard as a click.
constexpr float kCurve = 4.0f;
const float kCurveFloor = std::exp(-kCurve);

// 1 at x = 0 down to 0 at x = 1.
float Fall(float x, bool exponential) {
    x = std::clamp(x, 0.0f, 1.0f);
    if (!exponential) return 1.0f - x;
    // Subtracting the floor and rescaling makes the curve start at exactly 1 and end at exactly 0;
    // halfway it is already down to about 0.12.
    return (std::exp(-kCurve * x) - kCurveFloor) / (1.0f - kCurveFloor);
}
}  // namespace

// The release is taken out of the end of the duration, and sustain fills whatever lies between
// decay and release. With duration 1, attack 0.1, decay 0.2 and release 0.3, the level sustains
// from 0.3 to 0.7 and then falls to 0 at 1. The hold field is not read here; it counts only in
// Length().
float SynthEnvelope::Eval(float t, float duration) const {
    if (!enabled) return 1.0f;
    if (t < 0.0f || t >= duration) return 0.0f;
    const float gateOff = std::max(0.0f, duration - release);
    auto held = [&](float x) {
        if (x < attack) return attack > 0.0f ? x / attack : 1.0f;
        x -= attack;
        if (x < decay) return sustain + (1.0f - sustain) * Fall(x / decay, exponential);
        return sustain;
    };
    if (t < gateOff) return held(t);
    // The release starts from the level actually reached, so a node cut off during its attack or
    // decay does not jump to the sustain level. With attack 0.4, release 0.2 and duration 0.4 it
    // starts from 0.5.
    const float fromLevel = held(gateOff);
    return release > 0.0f ? fromLevel * Fall((t - gateOff) / release, exponential) : 0.0f;
}

// Each repeat is feedback times as loud as the one before, so the count is log(0.001) /
// log(feedback), rounded up: feedback 0.5 gives 10 repeats, and with a delay of 0.25 s a tail of
// 2.5 s. Feedback must stay below 1, where the logarithm reaches zero.
float SynthEcho::Tail() const {
    if (delay <= 0.0f) return 0.0f;
    // Repeats until the echo is 60 dB down, at most 3 s.
    const float repeats = feedback > 0.001f ? std::ceil(std::log(0.001f) / std::log(feedback)) : 1.0f;
    return std::min(delay * repeats, 3.0f);
}

// Only logs and counts; the caller has to give up on the recipe itself, and may read on first to
// report further faults.
void RecipeReport::Error(std::string_view path, const Json* value, std::string_view why) {
    ++errors;
    log::Warn("{}: {}.{} = {}: {}", file, clip, path, value ? json::Brief(*value) : "(none)", why);
}

void RecipeReport::Warn(std::string_view path, const Json* value, std::string_view why) {
    log::Warn("{}: {}.{} = {}: {}", file, clip, path, value ? json::Brief(*value) : "(none)", why);
}

std::optional<float> NoteFrequency(std::string_view name) {
    if (name.size() < 2) return std::nullopt;
    // Semitones above C, because octave numbers change at C, not at A.
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitone[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semitone, ++i;
    } else if (name[i] == 'b') {
        --semitone, ++i;
    }
    if (i >= name.size()) return std::nullopt;
    bool negative = false;
    if (name[i] == '-') negative = true, ++i;
    // Exactly one digit must remain, so "C10" and "A4x" are refused.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return std::nullopt;
    const int octave = (name[i] - '0') * (negative ? -1 : 1);
    // MIDI numbering, in which A4 is 12 * 5 + 9 = 69 and so gives 440 Hz. A flat or sharp may
    // leave the octave: "Cb4" has semitone -1 and becomes 59, the same as "B3".
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
}

namespace {

// Depends on the bytes of the name alone, so a clip keeps its noise from run to run, which
// std::hash does not promise.
uint32_t HashName(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

// Merges a recipe with the chain of recipes it is "like"; null (reported) when the chain is bad.
std::optional<Json> Resolve(const Json& clips, const std::string& name, RecipeReport& report, int depth) {
    // The name must exist, as a const lookup of an absent key is undefined in nlohmann::json. The
    // first call takes it from the iteration, and the recursion checks contains() beforehand.
    const Json& recipe = clips[name];
    if (!recipe.is_object()) {
        report.Error("(recipe)", &recipe, "expected an object");
        return std::nullopt;
    }
    auto like = recipe.find("like");
    if (like == recipe.end()) return recipe;
    if (!like->is_string() || !clips.contains(like->get<std::string>()) || *like == name) {
        report.Error("like", &*like, "names no other clip of this file");
        return std::nullopt;
    }
    // Also what ends a longer cycle such as a, b, a; the check above catches only a clip that
    // names itself.
    if (depth >= 8) {
        report.Error("like", &*like, "\"like\" chain longer than 8 (or a cycle)");
        return std::nullopt;
    }
    // The same report is passed down, so a fault in a base is logged under the clip that builds on
    // it.
    std::optional<Json> base = Resolve(clips, like->get<std::string>(), report, depth + 1);
    if (!base) return std::nullopt;
    // Values are replaced whole, not merged: an "env" given here discards every key of the base's
    // "env".
    for (auto it = recipe.begin(); it != recipe.end(); ++it) {
        if (it.key() != "like") (*base)[it.key()] = it.value();
    }
    base->erase("like");
    return base;
}

bool ValidName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    // std::isalnum is undefined for negative values, which a plain char can hold, hence the cast.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

}  // namespace

std::optional<ClipRecipe> ParseClipRecipe(const Json& v, RecipeReport& report) {
    RecipeReader reader(report);
    ClipRecipe recipe;
    recipe.name = report.clip;
    // Lets the code below tell whether the reader has already logged a reason, so that a refused
    // recipe always has at least one.
    const int before = report.errors;
    if (!reader.Node(v, recipe.root, "", 0, true)) {
        if (report.errors == before) report.Error("(recipe)", nullptr, "unusable");
        return std::nullopt;
    }
    // long long, because a seed may go up to 0xFFFFFFFF, beyond a 32-bit int.
    long long rate = 44100, channels = 1, seed = 0;
    // Every call in the braces runs before AllPassed sees the results, so one pass logs the faults
    // of all these keys.
    bool ok = AllPassed({reader.Integer(v, "sampleRate", rate, 8000, 192000, ""),
                         reader.Integer(v, "channels", channels, 1, 2, ""),
                         reader.Integer(v, "seed", seed, 0, 0xFFFFFFFFll, ""), reader.Bool(v, "loop", recipe.loop, ""),
                         reader.Number(v, "pitch", recipe.pitch, 0.05f, 20.0f, ""),
                         reader.Number(v, "peak", recipe.peak, 0.001f, 1.0f, "")});
    // Without the key the length stays at -1, which means it is derived from the layers.
    if (v.contains("length")) ok = reader.Number(v, "length", recipe.length, 0.001f, kMaxClipSeconds, "") & ok;
    // The range check above admits any rate from 8000 to 192000, so the two allowed ones are
    // picked out here. The default passes, so the lookup below happens only when the key exists.
    if (ok && rate != 44100 && rate != 48000) {
        report.Error("sampleRate", &v["sampleRate"], "expected 44100 or 48000");
        ok = false;
    }
    if (ok && recipe.loop && recipe.length <= 0.0f) {
        report.Error("length", nullptr, "a looping clip needs its length");
        ok = false;
    }
    if (!ok) return std::nullopt;
    recipe.sampleRate = static_cast<int>(rate);
    recipe.channels = static_cast<int>(channels);
    // The name always takes part, so that variants made with "like" get their own noise.
    recipe.seed = HashName(recipe.name) ^ (static_cast<uint32_t>(seed) * 0x9E3779B9u);
    return recipe;
}

std::vector<ClipRecipe> ParseRecipeFile(const Json& file, std::string_view fileName) {
    std::vector<ClipRecipe> out;
    if (!file.is_object() || !file.contains("clips") || !file["clips"].is_object()) {
        log::Warn("{}: expected {{\"clips\": {{\"<name>\": <recipe>, ...}}}}; no clips read", fileName);
        return out;
    }
    for (auto it = file.begin(); it != file.end(); ++it) {
        if (it.key() != "clips" && it.key() != "comment")
            log::Warn("{}: {} = {}: unknown key; ignored", fileName, it.key(), json::Brief(it.value()));
    }
    const Json& clips = file["clips"];
    for (auto it = clips.begin(); it != clips.end(); ++it) {
        // Made anew for each clip, so the count in the skip message covers this clip alone.
        RecipeReport report{std::string(fileName), it.key(), 0};
        if (!ValidName(it.key())) {
            report.Error("(name)", nullptr, "clip names are 1-64 letters, digits, '_', '-' or '.'");
        } else if (std::optional<Json> merged = Resolve(clips, it.key(), report, 0)) {
            if (std::optional<ClipRecipe> recipe = ParseClipRecipe(*merged, report)) {
                out.push_back(std::move(*recipe));
                // Leaves out the skip message below, which every failed path reaches.
                continue;
            }
        }
        log::Warn("{}: {}: clip skipped ({} error(s) above)", fileName, it.key(), report.errors);
    }
    return out;
}

}  // namespace engine
