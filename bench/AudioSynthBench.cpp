// Start-up cost of the game's sounds: reading every recipe of content/audio and synthesizing
// all clips, on all cores (as the game does) and on one; and the mixer's cost per voice.

#include "Figures.h"

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Times three things with Google Benchmark: loading the whole sound folder, synthesizing already
// parsed recipes on one thread, and mixing a growing number of voices. The folder is found by
// climbing from the working directory, and an empty path tells the callers that there is none.
// After the registered benchmarks have run, main loads and synthesizes once more to report single
// figures, so those do not depend on which benchmarks were selected.
std::filesystem::path ContentAudio() {
    for (auto dir = std::filesystem::current_path(); !dir.empty(); dir = dir.parent_path()) {
        if (std::filesystem::is_directory(dir / "content" / "audio")) return dir / "content" / "audio";
        // The root directory is its own parent, so without this test the climb would never end
        // when no folder matches.
        if (dir == dir.parent_path()) break;
    }
    return {};
}

std::vector<engine::ClipRecipe> Recipes(const std::filesystem::path& folder) {
    std::vector<engine::ClipRecipe> all;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        for (auto& r : engine::ParseRecipeFile(engine::Json::parse(text.str()), entry.path().string()))
            all.push_back(std::move(r));
    }
    return all;
}

void BM_LoadAllClips(benchmark::State& state) {
    const auto folder = ContentAudio();
    if (folder.empty()) {
        state.SkipWithError("content/audio not found");
        return;
    }
    // A new AudioClips for each pass makes every pass load from nothing; its destruction is timed
    // too.
    for (auto _ : state) {
        engine::AudioClips clips;
        benchmark::DoNotOptimize(clips.LoadFolder(folder));
    }
}
BENCHMARK(BM_LoadAllClips)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SynthesizeAllClipsOneThread(benchmark::State& state) {
    const auto folder = ContentAudio();
    if (folder.empty()) {
        state.SkipWithError("content/audio not found");
        return;
    }
    // Parsed before the timed loop, so reading files and JSON stays out of the synthesis time.
    const auto recipes = Recipes(folder);
    for (auto _ : state) benchmark::DoNotOptimize(engine::SynthesizeClips(recipes, 1));
}
BENCHMARK(BM_SynthesizeAllClipsOneThread)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MixVoices(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    std::vector<float> tone(48000);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.1f * std::sin(0.05f * float(i));
    auto clip = std::make_shared<const engine::AudioClip>("tone", 1, 44100, std::move(tone));
    engine::AudioMixer mixer(48000);
    for (int v = 1; v <= voices; ++v) mixer.Start(uint32_t(v), clip, 0.0, 0.0, engine::VoiceParams{0.5f, 0.5f, 1.0f, false, true});
    // Two floats per frame for the 1024 frames mixed in each pass.
    std::vector<float> out(2 * 1024);
    for (auto _ : state) mixer.Mix(out.data(), 1024);
    state.SetItemsProcessed(state.iterations() * 1024);
}
// The cost of one voice follows from the differences between runs: the time at 128 voices minus
// the time at 32, divided by 96, leaves out the fixed cost of a call.
BENCHMARK(BM_MixVoices)->Arg(1)->Arg(32)->Arg(128);

}  // namespace

int main(int argc, char** argv) {
    spdlog::set_level(spdlog::level::warn);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    const auto folder = ContentAudio();
    if (!folder.empty()) {
        engine::AudioClips clips;
        clips.LoadFolder(folder);
        bench::ReportFigure("audio_startup_synthesis_ms", clips.lastLoadMilliseconds(), "ms");
        bench::ReportFigure("audio_clip_count", double(clips.size()), "clips");
        const auto recipes = Recipes(folder);
        const auto start = std::chrono::steady_clock::now();
        engine::SynthesizeClips(recipes, 1);
        bench::ReportFigure("audio_synthesis_one_thread_ms",
                            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
                            "ms");
    }
    benchmark::Shutdown();
    return 0;
}
