// The game's own sound recipes, and the clip registry: loading folders, bad files, and sound
// clip fields in content.

#include "engine/Boot.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/StateHash.h"

#include "AudioTestSupport.h"
#include "support/AssetCacheFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <fstream>
#include <thread>
#include <tuple>

namespace {

using engine::AudioClip;
using engine::AudioClipPtr;

// The clips game code and content refer to by name.
const char* const kRequiredClips[] = {
    "shot_1Beretta92Fs", "shot_2M16A2", "shot_3W066", "shot_4RemingtonM870", "shot_5M134", "shot_6Bazooka",
    "shot_7Barrett", "shot_enemy_rifle", "shot_enemy_pistol", "shot_turret", "explosion",
    "reload_1Beretta92Fs_clipin", "reload_1Beretta92Fs_clipout", "reload_2M16A2_clipin",
    "reload_2M16A2_clipout", "reload_2M16A2_boltpull", "reload_3W066_boltpull", "reload_3W066_clipin",
    "reload_3W066_clipout", "reload_4RemingtonM870_pump", "reload_4RemingtonM870_insertshell",
    "reload_5M134_clipoff", "reload_5M134_clipon", "reload_5M134_pinpull", "reload_6Bazooka_boltdown",
    "reload_6Bazooka_boltpull1", "reload_7Barrett_boltpull", "reload_7Barrett_clipin", "reload_7Barrett_clipout",
    "gun_pickup", "impact_sand", "impact_stone", "impact_ice", "impact_metal", "impact_wood", "impact_flesh",
    "footstep_1", "footstep_2", "footstep_3", "footstep_4", "zombie_growl_1", "zombie_growl_2",
    "zombie_attack_1", "zombie_attack_2", "zombie_hurt", "zombie_death", "player_hurt", "player_death",
    "soldier_hurt", "soldier_death", "ui_click", "ui_warning", "ui_coin", "ui_tick", "ui_alarm", "ui_pickup",
    "music_home", "ambience_battle", "ambience_battle_2"};

// Describe's results are stored in this order, so the same index gives the name for the failure
// message.
const char* const kPlayerShots[] = {"shot_1Beretta92Fs", "shot_2M16A2", "shot_3W066", "shot_4RemingtonM870",
                                    "shot_5M134", "shot_6Bazooka", "shot_7Barrett"};

// Loads the game's recipes once for every test of this file.
class GameClips : public ::testing::Test {
protected:
    // Synthesizing the recipes is shared work: the tests read clips_ and must not change it. Load
    // warnings are stored, not asserted here, so that one test can report them.
    static void SetUpTestSuite() {
        const auto folder = audiotest::ContentAudioFolder();
        ASSERT_FALSE(folder.empty()) << "content/audio not found above the test's folder";
        clips_ = new engine::AudioClips();
        engine::log::Capture capture;
        clips_->LoadFolder(folder);
        for (const std::string& line : capture.Lines()) {
            // Drops lines that begin with "audio: ". A line that has this text further along is
            // still kept as a warning.
            if (line.find("audio: ") != 0) loadWarnings_.push_back(line);
        }
    }
    static void TearDownTestSuite() {
        delete clips_;
        clips_ = nullptr;
    }
    static inline engine::AudioClips* clips_ = nullptr;
    static inline std::vector<std::string> loadWarnings_;
};

TEST_F(GameClips, EveryRecipeLoadsWithoutAWarning) {
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(loadWarnings_.empty()) << loadWarnings_.front();
    // The folder may hold more clips than the required names, hence at least and not equal.
    EXPECT_GE(clips_->size(), std::size(kRequiredClips));
}

TEST_F(GameClips, EveryClipTheGameNamesExists) {
    for (const char* name : kRequiredClips) EXPECT_TRUE(clips_->Contains(name)) << name;
}

// Walks the registry's own names, so a new recipe is held to these limits without being added to
// kRequiredClips.
TEST_F(GameClips, EveryClipHasASensibleLengthAndIsAudibleAndInRange) {
    for (const std::string& name : clips_->Names()) {
        SCOPED_TRACE(name);
        const AudioClipPtr clip = clips_->Get(name);
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip->frequency() == 44100 || clip->frequency() == 48000);
        EXPECT_GE(clip->length(), 0.03f);
        EXPECT_LE(clip->length(), 10.0f);
        float peak = 0.0f;
        // The samples of all channels lie in one array, so its length is frames times channels.
        // The finite check must come before the maximum: std::max(peak, NaN) returns peak, and a
        // NaN would go unnoticed.
        for (size_t i = 0; i < clip->frames() * clip->channels(); ++i) {
            ASSERT_TRUE(std::isfinite(clip->data()[i]));
            peak = std::max(peak, std::abs(clip->data()[i]));
        }
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.2f);
        // A clip with one loud spike and silence around it would meet the peak limits; the RMS
        // level catches it.
        EXPECT_GT(audiotest::ClipRms(*clip), 0.01);
    }
}

TEST_F(GameClips, LoopsAreStereoAndSeveralSecondsLong) {
    for (const char* name : {"music_home", "ambience_battle", "ambience_battle_2"}) {
        SCOPED_TRACE(name);
        const AudioClipPtr clip = clips_->Get(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels(), 2);
        EXPECT_GE(clip->length(), 4.0f);
        // The loop point is seamless: the last and first frames are close.
        for (int c = 0; c < 2; ++c) EXPECT_NEAR(clip->Sample(clip->frames() - 1, c), clip->Sample(0, c), 0.1f);
    }
}

// A few numbers that describe how a shot sounds.
struct ShotTraits {
    float length;      // seconds
    double crossings;  // sign changes per second: brightness
    float decay;       // seconds until the level stays under a tenth of its peak
    double lowShare;   // share of energy below ~300 Hz
};

// Measures channel 0 in two passes. The peak has to be known first, because the decay threshold in
// the second pass is a tenth of it.
ShotTraits Describe(const AudioClip& clip) {
    ShotTraits t{clip.length(), 0.0, 0.0f, 0.0};
    float peak = 0.0f;
    size_t last = 0;
    for (size_t i = 0; i < clip.frames(); ++i) peak = std::max(peak, std::abs(clip.Sample(i, 0)));
    int crossings = 0;
    double all = 0.0, low = 0.0, smooth = 0.0;
    // Weight of a one-pole low-pass filter at 300 Hz, adjusted to the clip's sample rate so that
    // clips of different rates compare fairly. At 44100 Hz it is 1 - exp(-0.0427), about 0.042.
    const double k = 1.0 - std::exp(-2.0 * M_PI * 300.0 / clip.frequency());
    for (size_t i = 0; i < clip.frames(); ++i) {
        const float s = clip.Sample(i, 0);
        // Overwritten by each louder frame, so it ends as the last one above the threshold. If
        // that is frame 13230 at 44100 Hz, the decay is 0.3 s.
        if (std::abs(s) > 0.1f * peak) last = i;
        // The test on i keeps the first frame from reading the one before it. Zero counts as
        // positive, so a sample resting at zero adds no extra crossings. An 800 Hz sine gives
        // about 1600 crossings per second.
        if (i && (clip.Sample(i - 1, 0) < 0) != (s < 0)) ++crossings;
        smooth += k * (s - smooth);
        all += double(s) * s;
        low += smooth * smooth;
    }
    t.crossings = crossings / clip.length();
    t.decay = float(last) / clip.frequency();
    // A silent clip has no energy to divide by and gets a share of 0.
    t.lowShare = all > 0 ? low / all : 0.0;
    return t;
}

TEST_F(GameClips, TheSevenPlayerWeaponsSoundDifferent) {
    std::vector<ShotTraits> traits;
    for (const char* name : kPlayerShots) {
        ASSERT_TRUE(clips_->Get(name)) << name;
        traits.push_back(Describe(*clips_->Get(name)));
    }
    // The difference is measured against the larger of the two, so one rule serves seconds, rates
    // and shares alike. 1.0 and 0.8 are apart, since 0.2 exceeds 0.15; 1.0 and 0.9 are not. Two
    // zeros are not apart either.
    auto apart = [](double a, double b) { return std::abs(a - b) > 0.15 * std::max(std::abs(a), std::abs(b)); };
    for (size_t i = 0; i < traits.size(); ++i) {
        for (size_t j = i + 1; j < traits.size(); ++j) {
            const ShotTraits& a = traits[i];
            const ShotTraits& b = traits[j];
            // Each comparison adds 0 or 1, so the sum runs from 0 to 4. Two shots may share up to
            // two traits and still pass.
            const int differences = apart(a.length, b.length) + apart(a.crossings, b.crossings) +
                                    apart(a.decay, b.decay) + apart(a.lowShare, b.lowShare);
            EXPECT_GE(differences, 2) << kPlayerShots[i] << " and " << kPlayerShots[j] << " sound alike";
        }
    }
}

// --- the registry on files written by the test ---

void Write(const std::filesystem::path& path, const std::string& text) {
    // Binary mode writes the text unchanged. The temporary stream closes at the end of the
    // statement, so the file is complete before a test loads it.
    std::ofstream(path, std::ios::binary) << text;
}

TEST(AudioClips, ABadFileOrRecipeIsSkippedWithAWarningAndTheRestLoads) {
    testsupport::TempDir dir;
    // One file holds a good and a broken recipe, which shows that a bad recipe does not take its
    // neighbours with it. The two beeps differ in length, 0.1 s here and 0.2 s in c_dup.json, so
    // the length check below tells which one was kept.
    Write(dir.Path() / "a_good.json", R"({"clips": {"beep": {"layers": [{"osc": "sine", "freq": 800, "duration": 0.1}]},
        "broken": {"layers": [{"osc": "sine", "freq": "high", "duration": 0.1}]}}})");
    Write(dir.Path() / "b_truncated.json", R"({"clips": {"x": {"layers": [)");
    Write(dir.Path() / "c_dup.json", R"({"clips": {"beep": {"layers": [{"osc": "sine", "freq": 300, "duration": 0.2}]}}})");
    Write(dir.Path() / "notes.txt", "not a recipe");
    engine::AudioClips clips;
    engine::log::Capture capture;
    // The broken recipe, the truncated file and the repeated beep add nothing to the result, which
    // leaves 1.
    EXPECT_EQ(clips.LoadFolder(dir.Path()), 1);
    EXPECT_EQ(clips.Names(), std::vector<std::string>{"beep"});
    EXPECT_NEAR(clips.Get("beep")->length(), 0.1f, 1e-3f);  // the first of the two kept
    EXPECT_TRUE(capture.Contains("a_good.json: broken.layers[0].freq"));
    EXPECT_TRUE(capture.Contains("a_good.json: broken: clip skipped"));
    EXPECT_TRUE(capture.Contains("b_truncated.json: not valid JSON"));
    EXPECT_TRUE(capture.Contains("\"beep\" is already loaded"));
    EXPECT_FALSE(capture.Contains("notes.txt"));
    EXPECT_EQ(clips.Get("broken"), nullptr);
}

TEST(AudioClips, AMissingFolderLoadsNothingAndSaysSo) {
    testsupport::TempDir dir;
    engine::AudioClips clips;
    engine::log::Capture capture;
    EXPECT_EQ(clips.LoadFolder(dir.Path() / "absent"), 0);
    EXPECT_TRUE(capture.Contains("no sound recipe folder"));
}

TEST(AudioClips, SourceFieldsNameClipsOfTheMainRegistry) {
    // Main() is shared by the whole process, so this test clears it first and again at the end.
    // The clip must be added before ReadFields, which looks its name up there.
    engine::AudioClips::Main().Clear();
    engine::AudioClips::Main().Add(audiotest::SineClip(500, 0.5f, 0.2f, 48000, "field_clip"));
    engine::AudioSource source;
    engine::LoadContext ctx;
    // The file and component names open each warning, as the expected texts below show.
    ctx.file = "scene.json";
    ctx.component = "AudioSource";
    engine::log::Capture capture;
    engine::ReadFields(engine::Json::parse(R"({"clip": "field_clip", "volume": 0.4, "spatialBlend": 1,
        "rolloffMode": "Linear", "minDistance": 5, "maxDistance": 15, "loop": true})"),
                       source, ctx);
    EXPECT_EQ(ctx.warnings, 0);
    ASSERT_TRUE(source.clip);
    EXPECT_EQ(source.clip->name(), "field_clip");
    EXPECT_FLOAT_EQ(source.volume, 0.4f);
    EXPECT_EQ(source.rolloffMode, engine::AudioRolloffMode::Linear);
    EXPECT_FLOAT_EQ(source.maxDistance, 15.0f);
    EXPECT_TRUE(source.loop);

    // Reads into the same source again, so the earlier values show what a bad field does. Volume 3
    // and pitch 0 are refused and leave 0.4 and 1 in place, but an unknown clip name clears the
    // clip instead of keeping field_clip.
    engine::ReadFields(engine::Json::parse(R"({"clip": "no_such_clip", "volume": 3, "pitch": 0})"), source, ctx);
    EXPECT_EQ(source.clip, nullptr);
    EXPECT_FLOAT_EQ(source.volume, 0.4f);  // out of range: kept
    EXPECT_FLOAT_EQ(source.pitch, 1.0f);
    EXPECT_TRUE(capture.Contains("scene.json: AudioSource.clip = \"no_such_clip\": no sound clip of that name"));
    EXPECT_TRUE(capture.Contains("AudioSource.volume = 3: out of range"));
    engine::AudioClips::Main().Clear();
}

}  // namespace

// --- synthesized clips kept in the asset cache ---

namespace cached {

// One mono and one stereo recipe. Other tests lean on details of this text: "800" must first occur
// as the beep's frequency, and beep must sort before hiss and be mono. The pinned hash at the end
// of the file covers these clips too.
constexpr const char* kBeeps = R"({"clips": {
    "beep": {"layers": [{"osc": "square", "freq": 800, "duration": 0.1, "filter": {"type": "lowpass", "freq": 3000}}]},
    "hiss": {"channels": 2, "layers": [{"osc": "noise", "duration": 0.2, "pan": -0.5, "env": {"a": 0.01, "r": 0.1}}]}}})";

// Every clip's name, format and samples, in name order.
std::vector<std::tuple<std::string, int, int, std::vector<float>>> Samples(const engine::AudioClips& clips) {
    // The samples are copied out, so the result stays valid after the registry is gone, and == on
    // two results compares every name, format and sample.
    std::vector<std::tuple<std::string, int, int, std::vector<float>>> out;
    for (const std::string& name : clips.Names()) {
        const AudioClipPtr c = clips.Get(name);
        out.emplace_back(name, c->channels(), c->frequency(),
                         std::vector<float>(c->data(), c->data() + c->frames() * size_t(c->channels())));
    }
    return out;
}

auto LoadWith(const std::filesystem::path& recipes, const std::filesystem::path& cache) {
    // Declared before the registry, so it is destroyed after it: the cache folder stays set for
    // the registry's whole life and is put back when the function returns.
    testsupport::AssetCacheFolder folder(cache);
    engine::AudioClips clips;
    clips.LoadFolder(recipes);
    return Samples(clips);
}

}  // namespace cached

TEST(AudioClipsCache, ALaterLoadReadsBackTheSynthesizedSamplesBitForBit) {
    testsupport::TempDir dir;
    const auto recipes = dir.Path() / "audio", cache = dir.Path() / "cache";
    std::filesystem::create_directories(recipes);
    Write(recipes / "beeps.json", cached::kBeeps);
    // The reference is made without the cache folder of this test, so the later comparisons do not
    // check the cache against itself.
    const auto fresh = cached::LoadWith(recipes, {});
    ASSERT_EQ(fresh.size(), 2u);

    // This load fills the cache and the next one reads it. The capture starts between them, so its
    // message can come only from the second.
    EXPECT_EQ(cached::LoadWith(recipes, cache), fresh);
    ASSERT_TRUE(std::filesystem::exists(cache / "sounds.bin"));
    engine::log::Capture capture;
    EXPECT_EQ(cached::LoadWith(recipes, cache), fresh);
    EXPECT_TRUE(capture.Contains("read from the asset cache"));
}

TEST(AudioClipsCache, AChangedRecipeOrADamagedFileIsSynthesizedAgain) {
    testsupport::TempDir dir;
    const auto recipes = dir.Path() / "audio", cache = dir.Path() / "cache";
    std::filesystem::create_directories(recipes);
    Write(recipes / "beeps.json", cached::kBeeps);
    const auto before = cached::LoadWith(recipes, cache);

    std::string changed = cached::kBeeps;
    // Only the pitch changes. The clip keeps its length of 0.1 s, so a cache that compared sizes
    // alone would miss the edit.
    changed.replace(changed.find("800"), 3, "640");
    Write(recipes / "beeps.json", changed);
    const auto fresh = cached::LoadWith(recipes, {});
    {
        engine::log::Capture capture;
        const auto after = cached::LoadWith(recipes, cache);
        EXPECT_TRUE(capture.Contains("the sounds recipes or their generator changed"));
        EXPECT_FALSE(capture.Contains("read from the asset cache"));
        EXPECT_EQ(after, fresh);
        // Shows that the edit really altered the samples; otherwise a stale read would also equal
        // fresh.
        EXPECT_NE(after, before);
    }
    {
        // A byte of the samples flipped on disk.
        std::fstream file(cache / "sounds.bin", std::ios::binary | std::ios::in | std::ios::out);
        // Overwrites the ninth byte from the end. Opening for both reading and writing keeps the
        // rest of the file, where writing alone would empty it, and the end of the block closes
        // the file before the next load.
        file.seekp(-9, std::ios::end);
        file.put('\x7f');
    }
    {
        engine::log::Capture capture;
        EXPECT_EQ(cached::LoadWith(recipes, cache), fresh);
        EXPECT_TRUE(capture.Contains("is unusable (checksum mismatch)"));
    }
    engine::log::Capture capture;
    EXPECT_EQ(cached::LoadWith(recipes, cache), fresh);  // written again
    EXPECT_TRUE(capture.Contains("read from the asset cache"));
}

// The first frame must not wait for the sounds: a background load hands out every clip, with its
// final length, at once. A handle taken then (as a scene's fields and a voice take it) gets the
// right samples when the worker is done; until then it reads as silence, never as garbage, even
// to another thread reading it while the worker fills it (the mixer's place). The cache written
// by the worker reads back as a fresh synthesis.
TEST(AudioClipsCache, ABackgroundLoadHandsOutTimedClipsAtOnceAndFillsThemWithTheRightSamples) {
    testsupport::TempDir dir;
    const auto recipes = dir.Path() / "audio", cache = dir.Path() / "cache";
    std::filesystem::create_directories(recipes);
    Write(recipes / "beeps.json", cached::kBeeps);
    const auto fresh = cached::LoadWith(recipes, {});
    ASSERT_EQ(fresh.size(), 2u);
    {
        // Must stay set until the worker has written the cache, which is why FinishBackgroundLoad
        // is called inside this block.
        testsupport::AssetCacheFolder folder(cache);
        engine::AudioClips clips;
        clips.LoadFolderOnceInBackground(recipes);
        ASSERT_EQ(clips.size(), fresh.size());
        std::vector<AudioClipPtr> early;
        for (const auto& [name, channels, frequency, samples] : fresh) {
            const AudioClipPtr c = clips.Get(name);
            ASSERT_NE(c, nullptr) << name;
            EXPECT_EQ(c->frames() * size_t(c->channels()), samples.size()) << name;
            EXPECT_EQ(std::tuple(c->channels(), c->frequency()), std::tuple(channels, frequency)) << name;
            early.push_back(c);
        }
        // Whatever a reader sees while the worker runs is silence or the finished clip.
        bool sawOnlySilenceOrTheClip = true;
        // The thread reads early and fresh by reference, so neither may change before the join.
        // The plain bool is enough, as it is read here only after the join. The first clip is the
        // mono beep, so frame i of channel 0 is element i of the expected samples.
        std::thread reader([&] {
            const AudioClipPtr& c = early.front();
            const std::vector<float>& want = std::get<3>(fresh.front());
            for (bool done = false; !done;) {
                // Readiness must be read before the samples. Read afterwards, it could turn true
                // during the pass, and silence seen earlier in that pass would count as an error.
                // This order also gives one full pass over the finished clip.
                done = c->ready();
                for (size_t i = 0; i < c->frames(); ++i) {
                    const float s = c->Sample(i, 0);
                    // Where 0.3 is expected, a 0 passes while the clip is not ready and fails once
                    // it is; 0.1 fails at either time.
                    if (s != want[i] && (done || s != 0.0f)) sawOnlySilenceOrTheClip = false;
                }
            }
        });
        clips.LoadFolderOnceInBackground(recipes);  // once per folder
        clips.FinishBackgroundLoad();
        reader.join();
        EXPECT_TRUE(sawOnlySilenceOrTheClip);
        EXPECT_EQ(cached::Samples(clips), fresh);
        // The handles taken early must be the registry's own clips, filled in place. Replacing
        // them would leave scenes and voices holding silence.
        for (const AudioClipPtr& c : early) EXPECT_EQ(c, clips.Get(c->name()));
    }
    engine::log::Capture capture;
    EXPECT_EQ(cached::LoadWith(recipes, cache), fresh);
    EXPECT_TRUE(capture.Contains("read from the asset cache"));
}

// A launch that ends before its sound worker (a short headless run) still keeps the sounds for
// the next launch: the worker writes into the asset cache folder the boot set, before the boot
// puts the folder back.
TEST(AudioClipsCache, ABootEndingBeforeItsSoundWorkerStillLeavesTheSoundsCached) {
    testsupport::TempDir dir;
    const auto content = dir.Path() / "content", cache = dir.Path() / "cache";
    std::filesystem::create_directories(content / "audio");
    Write(content / "audio" / "beeps.json", cached::kBeeps);
    const auto fresh = cached::LoadWith(content / "audio", {});
    {
        engine::log::Capture quiet;
        // The boot is destroyed at the end of this block with no wait for the sounds, so whatever
        // reaches the cache was written by the time its destructor returned.
        const engine::Boot boot(engine::BootDef{
            .content = content, .localization = "", .audioInBackground = true, .assetCacheFolder = cache});
    }
    // The boot loads into the shared registry, which would otherwise carry these clips into later
    // tests.
    engine::AudioClips::Main().Clear();
    engine::log::Capture capture;
    EXPECT_EQ(cached::LoadWith(content / "audio", cache), fresh);
    EXPECT_TRUE(capture.Contains("read from the asset cache"));
}

// The cache trusts the synthesizer's version: samples that change for the same recipes without a
// new version would be read back stale from every player's cache. This pins the samples of
// recipes that use every kind of node.
TEST(AudioClipsCache, TheSynthesizerMakesThePinnedSamples) {
    testsupport::TempDir dir;
    Write(dir.Path() / "beeps.json", cached::kBeeps);
    Write(dir.Path() / "more.json", R"({"clips": {
        "tune": {"sampleRate": 48000, "layers": [{"notes": "C4 E4 - G4 . C5+E5 x", "step": 0.05,
                 "voice": {"osc": "saw", "freq": 1, "env": {"a": 0.005, "d": 0.02, "s": 0.5, "r": 0.01, "curve": "linear"}}}]},
        "wobble": {"channels": 2, "loop": true, "length": 0.3, "layers": [
            {"osc": "triangle", "duration": 0.3, "freq": {"from": 200, "to": 400, "time": 0.2}, "vibrato": {"rate": 6, "depth": 0.5}},
            {"osc": "sine", "duration": 0.25, "freq": 90, "tremolo": {"rate": 4, "depth": 0.5, "random": true}, "pan": 0.7,
             "drive": 3, "echo": {"delay": 0.05, "feedback": 0.4, "mix": 0.3}}]},
        "rattle": {"peak": 0.8, "layers": [{"osc": "noise", "duration": 0.02, "clip": 0.5,
                   "filter": [{"type": "bandpass", "freq": 2000, "q": 4}, {"type": "highpass", "freq": 300}],
                   "repeat": {"count": 5, "every": 0.03, "timeJitter": 0.005, "pitchJitter": 2, "gainJitter": 0.3}}]}}})");
    engine::log::Capture capture;
    // Noise, jitter and the random tremolo are part of these recipes, so the hash can match only
    // if their random numbers are the same on every run.
    const auto made = cached::LoadWith(dir.Path(), {});
    ASSERT_EQ(made.size(), 5u);
    EXPECT_EQ(capture.Lines().size(), 1u) << capture.Lines().front();  // the summary line alone
    engine::StateHash hash;
    // Takes the raw bytes of the floats, so a change in the last bit of one sample shows. Editing
    // a recipe above moves the hash as well, without the synthesizer having changed.
    for (const auto& [name, channels, frequency, samples] : made)
        hash.Add(std::string_view(name)).AddBytes(samples.data(), samples.size() * sizeof(float));
    EXPECT_EQ(hash.value(), 0x4428e230f4b7a7c7ull) << "the samples changed: raise kSynthVersion in AudioClips.cpp, then pin " << std::hex
                                    << hash.value();
}
