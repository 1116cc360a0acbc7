// Reading sound recipes: notes, values over time, envelopes, "like" variants, and how bad
// recipes are reported and skipped.

#include "engine/audio/ClipRecipe.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using engine::Json;

// Tests the recipe reader from its small pieces up to whole files. Note names, parameter curves
// and envelopes are evaluated directly; the remaining tests pass JSON built in memory through
// ParseRecipeFile and look at the recipes that come back. The file name given there needs no file
// on disk, as it shows up only at the front of the warnings. Tests that expect warnings open a log
// Capture before they parse, then search the captured text.
TEST(ClipRecipe, NoteNamesGiveEqualTemperedFrequencies) {
    struct Case {
        const char* name;
        float hz;
    };
    const Case cases[] = {{"A4", 440.0f}, {"A3", 220.0f}, {"C4", 261.626f}, {"C#4", 277.183f},
                          {"Db4", 277.183f}, {"Bb2", 116.541f}, {"E6", 1318.51f}, {"C-1", 8.1758f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(engine::NoteFrequency(c.name).has_value());
        // The tolerance grows with the pitch: 0.044 Hz at A4, under 0.001 Hz at C-1. Neighbouring
        // semitones are about 6 % apart, so a wrong note cannot slip through.
        EXPECT_NEAR(*engine::NoteFrequency(c.name), c.hz, c.hz * 1e-4f);
    }
    // Letters must be capitals from A to G, and the octave is required and may not run on: "A44"
    // fails for its second digit, "C#x" for having no number.
    for (const char* bad : {"", "H4", "A", "A#", "A44", "a4", "C#x"}) {
        EXPECT_FALSE(engine::NoteFrequency(bad).has_value()) << bad;
    }
}

TEST(ClipRecipe, ParamsHoldTheirEndsAndBlendBetweenPoints) {
    // Points are time and value. At 0.2 the blend is halfway between 0.1 and 0.3, so 200; times
    // 0.0 and 1.0 lie outside the points and take the nearest end value.
    engine::SynthParam linear{{{0.1f, 100.0f}, {0.3f, 300.0f}}, false};
    EXPECT_FLOAT_EQ(linear.Eval(0.0f), 100.0f);
    EXPECT_FLOAT_EQ(linear.Eval(0.2f), 200.0f);
    EXPECT_FLOAT_EQ(linear.Eval(1.0f), 300.0f);
    // The flag makes the blend go by ratio: 100 * (400 / 100)^0.5 = 200, where a straight line
    // would give 250.
    engine::SynthParam sweep{{{0.0f, 100.0f}, {1.0f, 400.0f}}, true};
    EXPECT_NEAR(sweep.Eval(0.5f), 200.0f, 0.01f);  // halfway in pitch: one octave of two
}

TEST(ClipRecipe, EnvelopeRisesDecaysToSustainAndReleasesByTheEnd) {
    engine::SynthEnvelope env;
    env.enabled = true;
    env.attack = 0.1f, env.decay = 0.1f, env.sustain = 0.5f, env.release = 0.2f;
    env.exponential = false;
    // The release is counted back from the duration: it starts at 1.0 - 0.2 = 0.8, so at 0.9 half
    // of the sustain level 0.5 is left, 0.25.
    const float duration = 1.0f;
    EXPECT_FLOAT_EQ(env.Eval(0.05f, duration), 0.5f);   // half way up
    EXPECT_FLOAT_EQ(env.Eval(0.1f, duration), 1.0f);    // top
    EXPECT_FLOAT_EQ(env.Eval(0.15f, duration), 0.75f);  // half way down to sustain
    EXPECT_FLOAT_EQ(env.Eval(0.5f, duration), 0.5f);    // sustain
    EXPECT_FLOAT_EQ(env.Eval(0.9f, duration), 0.25f);   // half way through the release
    EXPECT_FLOAT_EQ(env.Eval(1.0f, duration), 0.0f);
    // Attack, decay and release add up to 0.1 + 0.1 + 0.2. Sustain is a level and adds no time.
    EXPECT_FLOAT_EQ(env.Length(), 0.4f);
}

TEST(ClipRecipe, SequenceTokensBecomeNotesHoldsAndRests) {
    const Json file = Json::parse(R"({"clips": {"tune": {"layers": [
        {"notes": "C4 - E4 . | G4+C5 x", "step": 0.5, "voice": {"osc": "sine", "freq": 1}}]}}})");
    const auto recipes = engine::ParseRecipeFile(file, "tune.json");
    ASSERT_EQ(recipes.size(), 1u);
    const engine::SynthNode& seq = recipes[0].root.layers[0];
    // Of the seven tokens only "|" takes no step. The hold and the rest use up steps without
    // adding notes, which leaves four notes in six steps.
    EXPECT_EQ(seq.stepCount, 6);
    ASSERT_EQ(seq.notes.size(), 4u);
    EXPECT_EQ(seq.notes[0].step, 0);
    EXPECT_EQ(seq.notes[0].steps, 2);  // "-" holds C4
    EXPECT_EQ(seq.notes[1].step, 2);
    EXPECT_EQ(seq.notes[2].step, 4);  // after the rest
    EXPECT_EQ(seq.notes[2].hz.size(), 2u);
    EXPECT_TRUE(seq.notes[3].hz.empty());  // a hit
}

TEST(ClipRecipe, LikeStartsFromAnotherRecipeAndReplacesTopLevelKeys) {
    const Json file = Json::parse(R"({"clips": {
        "base": {"pitch": 1.5, "peak": 0.5, "layers": [{"osc": "sine", "freq": 200, "duration": 0.1}]},
        "variant": {"like": "base", "pitch": 0.5},
        "variant2": {"like": "variant", "seed": 3}}})");
    const auto recipes = engine::ParseRecipeFile(file, "like.json");
    ASSERT_EQ(recipes.size(), 3u);
    // The chain is followed through both links: pitch comes from "variant", peak and layers from
    // "base". Pitch 0.5 replaces the inherited 1.5 and is not multiplied with it.
    const engine::ClipRecipe& v2 = recipes[2];
    EXPECT_EQ(v2.name, "variant2");
    EXPECT_FLOAT_EQ(v2.pitch, 0.5f);
    EXPECT_FLOAT_EQ(v2.peak, 0.5f);
    EXPECT_EQ(v2.root.layers.size(), 1u);
    // Each clip gets its own noise, even when it inherits everything.
    EXPECT_NE(recipes[0].seed, recipes[1].seed);
}

TEST(ClipRecipe, BadRecipesAreReportedWithFileAndKeyAndSkippedAlone) {
    struct Case {
        const char* recipe;
        const char* reported;  // text expected in the warning
    };
    // The expected text is the path to the key at fault, so a missing key is reported under the
    // name it should have had: a loop without a length gives "bad.length". The later rows break
    // the structure instead: a recipe that is like itself, one that is an array, one with its
    // oscillator outside "layers".
    const Case cases[] = {
        {R"({"layers": [{"osc": "sqare", "freq": 440, "duration": 0.1}]})", "bad.layers[0].osc"},
        {R"({"layers": [{"osc": "sine", "duration": 0.1}]})", "bad.layers[0].freq"},
        {R"({"layers": [{"osc": "sine", "freq": 440}]})", "bad.layers[0].duration"},
        {R"({"layers": [{"osc": "sine", "freq": 440, "duration": -1}]})", "bad.layers[0].duration"},
        {R"({"layers": [{"osc": "sine", "freq": 440, "duration": 0.1, "gain": "loud"}]})", "bad.layers[0].gain"},
        {R"({"layers": [{"osc": "sine", "freq": {"from": 1}, "duration": 0.1}]})", "bad.layers[0].freq"},
        {R"({"layers": [{"osc": "noise", "duration": 0.1, "filter": {"type": "notch", "freq": 100}}]})",
         "bad.layers[0].filter.type"},
        {R"({"layers": [{"notes": "C4 Q9", "voice": {"osc": "sine", "freq": 1}}]})", "bad.layers[0].notes"},
        {R"({"layers": [{"notes": "- C4", "voice": {"osc": "sine", "freq": 1}}]})", "bad.layers[0].notes"},
        {R"({"layers": [{"notes": "C4"}]})", "bad.layers[0].voice"},
        {R"({"layers": []})", "bad.layers"},
        {R"({"sampleRate": 22050, "layers": [{"osc": "sine", "freq": 1, "duration": 0.1}]})", "bad.sampleRate"},
        {R"({"loop": true, "layers": [{"osc": "sine", "freq": 1, "duration": 0.1}]})", "bad.length"},
        {R"({"length": 99, "layers": [{"osc": "sine", "freq": 1, "duration": 0.1}]})", "bad.length"},
        {R"({"like": "nothing"})", "bad.like"},
        {R"({"like": "bad"})", "bad.like"},
        {R"([1, 2])", "bad.(recipe)"},
        {R"({"osc": "sine", "freq": 1, "duration": 0.1})", "bad.layers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        const Json file = Json::parse(std::string(R"({"clips": {"good": {"layers": [{"osc": "sine", "freq": 300,
            "duration": 0.1}]}, "bad": )") + c.recipe + "}}");
        // Opened anew for each row, so that a row cannot pass on a warning logged by the one
        // before it.
        engine::log::Capture capture;
        const auto recipes = engine::ParseRecipeFile(file, "sounds/bad.json");
        ASSERT_EQ(recipes.size(), 1u);
        EXPECT_EQ(recipes[0].name, "good");
        EXPECT_TRUE(capture.Contains(std::string("sounds/bad.json: ") + c.reported));
        EXPECT_TRUE(capture.Contains("sounds/bad.json: bad: clip skipped"));
    }
}

TEST(ClipRecipe, UnknownKeysAreWarnedAboutButTheClipIsKept) {
    const Json file = Json::parse(R"({"clips": {"c": {"comment": "fine", "layers": [
        {"osc": "sine", "freq": 300, "duration": 0.1, "volume": 2}]}}, "extra": 1})");
    engine::log::Capture capture;
    const auto recipes = engine::ParseRecipeFile(file, "x.json");
    EXPECT_EQ(recipes.size(), 1u);
    EXPECT_TRUE(capture.Contains("x.json: c.layers[0].volume = 2: unknown key; ignored"));
    EXPECT_TRUE(capture.Contains("x.json: extra = 1: unknown key"));
    // The search covers all captured text, so "comment" must be accepted without a single message
    // naming it.
    EXPECT_FALSE(capture.Contains("comment"));
}

TEST(ClipRecipe, AFileWithoutClipsIsReportedAndGivesNothing) {
    // An array at the top, an object without "clips", and "clips" that is not an object.
    for (const char* text : {R"([])", R"({"sounds": {}})", R"({"clips": []})"}) {
        engine::log::Capture capture;
        EXPECT_TRUE(engine::ParseRecipeFile(Json::parse(text), "empty.json").empty());
        EXPECT_TRUE(capture.Contains("empty.json: expected")) << text;
    }
}

}  // namespace
