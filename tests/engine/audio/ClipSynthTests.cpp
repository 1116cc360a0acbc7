// Synthesizing clips from recipes: lengths, frequencies, effects, loops and determinism.

#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"

#include "AudioTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace {

using engine::AudioClip;
using engine::AudioClipPtr;

// Renders small JSON recipes and measures the samples, with no stored audio to compare against.
// Recipe wraps the text in a file with one clip and parses it, Synth renders the result, and the
// tests then judge pitch by counting sign changes and level by the RMS of a time window. The
// clip's name matters because noise is seeded from it, so recipes left with the default name share
// it. A recipe that fails to parse marks the test as failed and yields a default recipe, so the
// test runs on.
engine::ClipRecipe Recipe(const std::string& recipeJson, const std::string& name = "clip") {
    const auto file = engine::Json::parse(R"({"clips": {")" + name + R"(": )" + recipeJson + "}}");
    auto recipes = engine::ParseRecipeFile(file, "test.json");
    EXPECT_EQ(recipes.size(), 1u) << recipeJson;
    return recipes.empty() ? engine::ClipRecipe{} : recipes[0];
}

AudioClipPtr Synth(const std::string& recipeJson) { return engine::SynthesizeClip(Recipe(recipeJson)); }

// Sign changes per second of channel 0 between two times.
double CrossingsPerSecond(const AudioClip& clip, float from = 0.0f, float to = -1.0f) {
    // A negative `to` means the end of the clip. Any other value is not clamped and must lie
    // within the clip.
    const size_t a = size_t(from * clip.frequency());
    const size_t b = to < 0 ? clip.frames() : size_t(to * clip.frequency());
    int crossings = 0;
    // Zero counts as positive, so touching zero from above is no crossing. A plain tone crosses
    // twice a period, which is why callers halve the result to get hertz.
    for (size_t i = a + 1; i < b; ++i) crossings += (clip.Sample(i - 1, 0) < 0) != (clip.Sample(i, 0) < 0);
    return crossings / (double(b - a) / clip.frequency());
}

double WindowRms(const AudioClip& clip, float from, float to, int channel = 0) {
    double sum = 0;
    // The end is clamped to the clip, so a window that reaches past it measures only the samples
    // there are; an empty window gives 0.
    const size_t a = size_t(from * clip.frequency()), b = std::min(clip.frames(), size_t(to * clip.frequency()));
    for (size_t i = a; i < b; ++i) sum += double(clip.Sample(i, channel)) * clip.Sample(i, channel);
    return b > a ? std::sqrt(sum / double(b - a)) : 0.0;
}

TEST(ClipSynth, SineRecipeHasItsLengthRateAndFrequency) {
    const AudioClipPtr clip = Synth(R"({"sampleRate": 48000, "layers": [{"osc": "sine", "freq": 1000, "duration": 0.5}]})");
    EXPECT_EQ(clip->frequency(), 48000);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frames(), 24000u);
    EXPECT_NEAR(clip->length(), 0.5f, 1e-6f);
    // 500 periods in half a second cross zero about 1000 times, or 2000 a second. The tolerance of
    // 10 allows for five crossings lost at the ends.
    EXPECT_NEAR(CrossingsPerSecond(*clip), 2000.0, 10.0);
    EXPECT_NEAR(audiotest::ClipRms(*clip), 0.707, 0.02);  // full-scale sine, kept just under 1
}

TEST(ClipSynth, PitchSweepsAndNotesSetTheFrequency) {
    struct Case {
        const char* recipe;
        double hz;
    };
    // "pitch" multiplies the layer's frequency, 2 * 300 = 600. Under "notes" the voice's "freq" is
    // a factor on the note and not hertz: 0.5 on A4 gives 220.
    const Case cases[] = {
        {R"({"pitch": 2, "layers": [{"osc": "sine", "freq": 300, "duration": 0.5}]})", 600.0},
        {R"({"layers": [{"notes": "A4", "step": 0.5, "legato": 1, "voice": {"osc": "sine", "freq": 1}}]})", 440.0},
        {R"({"layers": [{"notes": "A4", "step": 0.5, "legato": 1, "voice": {"osc": "sine", "freq": 0.5}}]})", 220.0},
        {R"({"layers": [{"osc": "square", "freq": 250, "duration": 0.5}]})", 250.0},
        {R"({"layers": [{"osc": "saw", "freq": 250, "duration": 0.5, "filter": {"type": "lowpass", "freq": 400}}]})", 250.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        const AudioClipPtr clip = Synth(c.recipe);
        // The window keeps 50 ms away from both ends of the half-second clips, so only the steady
        // part is counted.
        EXPECT_NEAR(CrossingsPerSecond(*clip, 0.05f, 0.45f) / 2.0, c.hz, c.hz * 0.02);
    }
    const AudioClipPtr sweep =
        Synth(R"({"layers": [{"osc": "sine", "freq": {"from": 200, "to": 800, "time": 1}, "duration": 1}]})");
    // A straight sweep averages 260 Hz in the first fifth and 740 in the last, about 2.8 times as
    // much; a sweep by ratio gives about 3. The factor 2.5 holds for both.
    EXPECT_LT(CrossingsPerSecond(*sweep, 0.0f, 0.2f), CrossingsPerSecond(*sweep, 0.8f, 1.0f) / 2.5);
}

TEST(ClipSynth, SameRecipeGivesTheSameSamplesOnAnyThread) {
    const std::string json = R"({"layers": [{"osc": "noise", "env": {"a": 0.01, "d": 0.3, "s": 0},
        "filter": {"type": "bandpass", "freq": 1000}, "repeat": {"count": 4, "every": 0.05, "pitchJitter": 3}}]})";
    // The recipe uses noise and pitch jitter, so the copies match only if every random value comes
    // from the recipe's seed and none from state shared between renders or from the order of the
    // work.
    std::vector<engine::ClipRecipe> recipes(6, Recipe(json));
    const AudioClipPtr serial = engine::SynthesizeClip(recipes[0]);
    const auto parallel = engine::SynthesizeClips(recipes, 4);
    ASSERT_EQ(parallel.size(), recipes.size());
    for (const AudioClipPtr& clip : parallel) {
        ASSERT_EQ(clip->frames(), serial->frames());
        // Compared bit for bit, with no tolerance. The frame count is also the sample count here,
        // because a recipe that names no channels gives a mono clip.
        EXPECT_TRUE(std::equal(clip->data(), clip->data() + clip->frames(), serial->data()));
    }
    // Another name is another seed: other noise, same shape.
    const AudioClipPtr other = engine::SynthesizeClip(Recipe(json, "other"));
    ASSERT_EQ(other->frames(), serial->frames());
    EXPECT_FALSE(std::equal(other->data(), other->data() + other->frames(), serial->data()));
}

TEST(ClipSynth, LowpassTakesTheHissOutOfNoise) {
    const AudioClipPtr white = Synth(R"({"layers": [{"osc": "noise", "duration": 0.5}]})");
    const AudioClipPtr dark = Synth(R"({"layers": [{"osc": "noise", "duration": 0.5, "filter": {"type": "lowpass", "freq": 300}}]})");
    const AudioClipPtr thin = Synth(R"({"layers": [{"osc": "noise", "duration": 0.5, "filter": {"type": "highpass", "freq": 8000}}]})");
    // Without its highs, noise changes slowly from sample to sample and its sign changes grow
    // rare; without its lows they grow more frequent. Counting signs works whatever level each
    // clip ends up at.
    EXPECT_LT(CrossingsPerSecond(*dark), CrossingsPerSecond(*white) / 10);
    EXPECT_GT(CrossingsPerSecond(*thin), CrossingsPerSecond(*white));
}

TEST(ClipSynth, RepeatsAndEchoesPlaceSoundLater) {
    const AudioClipPtr repeated = Synth(R"({"layers": [{"osc": "noise", "env": {"a": 0.001, "d": 0.05, "s": 0},
        "repeat": {"count": 3, "every": 0.2}}]})");
    // The third pass starts at 2 * 0.2 = 0.4 and lasts 0.001 + 0.05, which gives 0.451.
    EXPECT_NEAR(repeated->length(), 0.451f, 0.002f);
    for (float at : {0.0f, 0.2f, 0.4f}) EXPECT_GT(WindowRms(*repeated, at, at + 0.03f), 0.1) << at;
    // Each burst is over 0.051 s after it starts, so these windows fall in the gaps between
    // passes.
    for (float at : {0.1f, 0.3f}) EXPECT_LT(WindowRms(*repeated, at, at + 0.05f), 1e-4) << at;

    const AudioClipPtr echoed = Synth(R"({"layers": [{"osc": "noise", "env": {"a": 0.001, "d": 0.05, "s": 0},
        "echo": {"delay": 0.25, "feedback": 0.5, "mix": 1}}]})");
    // The recipe gives no length and its burst lasts only 0.051 s; the rest is room made for the
    // echoes.
    EXPECT_GT(echoed->length(), 1.0f);
    EXPECT_GT(WindowRms(*echoed, 0.25f, 0.28f), 0.05);
    // A feedback of 0.5 should make the second echo half as loud as the first, so asking for 1.5
    // times leaves some margin.
    EXPECT_GT(WindowRms(*echoed, 0.25f, 0.28f), 1.5 * WindowRms(*echoed, 0.5f, 0.53f));  // each echo quieter
}

TEST(ClipSynth, LoopingClipWrapsItsTailsRoundToTheStart) {
    // The layer runs from 0.9 to 1.2 in a clip 1 s long, so 0.2 s hang over the end. The two
    // recipes differ only in the loop key put in at %s.
    const char* tail = R"({"length": 1, %s "layers": [{"osc": "sine", "freq": 500, "start": 0.9, "duration": 0.3}]})";
    char loopJson[256], plainJson[256];
    std::snprintf(loopJson, sizeof loopJson, tail, R"("loop": true,)");
    std::snprintf(plainJson, sizeof plainJson, tail, "");
    const AudioClipPtr looped = Synth(loopJson);
    const AudioClipPtr cut = Synth(plainJson);
    EXPECT_NEAR(looped->length(), 1.0f, 1e-3f);
    EXPECT_NEAR(cut->length(), 1.0f, 1e-3f);
    EXPECT_GT(WindowRms(*looped, 0.0f, 0.15f), 0.3);
    EXPECT_LT(WindowRms(*cut, 0.0f, 0.15f), 1e-6);
    // Sound just before the end shows that the plain clip did render the layer, so its silent
    // start means the overhang was dropped.
    EXPECT_GT(WindowRms(*cut, 0.92f, 0.99f), 0.3);
}

TEST(ClipSynth, PeakNormalisesAndPanPlacesALayerInStereo) {
    const AudioClipPtr quiet = Synth(R"({"peak": 0.25, "channels": 2, "layers": [
        {"osc": "sine", "freq": 300, "duration": 0.3, "pan": 1}]})");
    ASSERT_EQ(quiet->channels(), 2);
    float peak = 0;
    // Samples of the two channels alternate, so the scan covers frames * 2 values and finds the
    // peak of both together.
    for (size_t i = 0; i < quiet->frames() * 2; ++i) peak = std::max(peak, std::abs(quiet->data()[i]));
    EXPECT_NEAR(peak, 0.25f, 1e-4f);
    EXPECT_LT(WindowRms(*quiet, 0.0f, 0.3f, 0), 1e-6);
    // A sine with peak 0.25 has an RMS of about 0.18, all of it on channel 1 at pan 1.
    EXPECT_GT(WindowRms(*quiet, 0.0f, 0.3f, 1), 0.1);
}

TEST(ClipSynth, EnvelopeShapesTheLevelOverTime) {
    const AudioClipPtr clip = Synth(R"({"layers": [{"osc": "sine", "freq": 400,
        "env": {"a": 0.1, "d": 0.1, "s": 0.25, "hold": 0.3, "r": 0.1, "curve": "linear"}}]})");
    EXPECT_NEAR(clip->length(), 0.6f, 1e-3f);
    // Measured around the top of the attack at 0.1 s. The sustain level is then checked as a ratio
    // to this, which cancels whatever gain the clip as a whole was given. Sustain lasts from 0.2
    // to 0.5, so the window below lies well inside it.
    const double full = WindowRms(*clip, 0.09f, 0.11f);
    EXPECT_NEAR(WindowRms(*clip, 0.3f, 0.45f) / full, 0.25, 0.03);
    EXPECT_LT(WindowRms(*clip, 0.59f, 0.6f), 0.02);
}

TEST(ClipSynth, ARecipeThatAsksForEndlessWorkIsCutShortWithAWarning) {
    // 256 x 256 x 256 passes of a 10 ms tone: billions of samples if rendered in full.
    const engine::ClipRecipe recipe = Recipe(R"({"length": 1, "layers": [{"repeat": {"count": 256, "every": 0},
        "layers": [{"repeat": {"count": 256, "every": 0}, "layers": [{"osc": "sine", "freq": 300, "duration": 0.01,
        "repeat": {"count": 256, "every": 0}}]}]}]})");
    engine::log::Capture capture;
    const AudioClipPtr clip = engine::SynthesizeClip(recipe);
    EXPECT_TRUE(capture.Contains("asks for too much work"));
    // Cutting the work short does not shorten the clip: it still has the length the recipe asks
    // for.
    EXPECT_NEAR(clip->length(), 1.0f, 1e-3f);
}

}  // namespace
