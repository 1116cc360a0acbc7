/*
 * Turns recipe files into named clips, through the asset cache where possible. A folder load runs
 * in three stages: ReadFolder parses the recipes and builds the cache key, MakeFolder fetches or
 * synthesizes the samples, and AddMade registers the clips. The background load instead registers
 * clips without samples first, runs MakeFolder on a worker and fills those clips from its result.
 * Loading and adding calls go through FinishBackgroundLoad before they change the registry, so at
 * most one background job is pending at a time.
 */
#include "engine/audio/AudioClips.h"

#include "engine/audio/ClipRecipe.h"
#include "engine/audio/ClipSynth.h"
#include "engine/content/AssetCache.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/ParallelFor.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// Recipe files are small; anything this big is not one.
constexpr std::uintmax_t kMaxRecipeFileBytes = 4u << 20;

// Raise whenever synthesis makes other samples from the same recipe: the cached sounds of
// earlier builds are then synthesized again.
constexpr uint32_t kSynthVersion = 1;
constexpr const char* kCacheKind = "sounds";

// Appends the recipes of one file, and its name and text to `key`; logs and adds nothing when
// the file cannot be used.
void ReadRecipes(const std::filesystem::path& file, std::vector<ClipRecipe>& out, StateHash& key) {
    const std::string name = file.generic_string();
    std::error_code ec;
    // The size is checked before the file is opened, so an oversized file is never read into
    // memory.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        log::Warn("{}: cannot read sound recipes ({}); no clips from it", name, ec.message());
        return;
    }
    if (size > kMaxRecipeFileBytes) {
        log::Warn("{}: {} bytes is too big for a recipe file; no clips from it", name, size);
        return;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
        log::Warn("{}: cannot open sound recipes; no clips from it", name);
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string bytes = text.str();
    // Name and text both go into the key, so renaming or editing a file leads to new synthesis.
    // This happens before parsing, so even a file that turns out not to be valid JSON changes the
    // key.
    key.Add(std::string_view(file.filename().string())).Add(std::string_view(bytes));
    Json parsed;
    try {
        parsed = Json::parse(bytes);
    } catch (const Json::parse_error& e) {
        log::Warn("{}: not valid JSON ({}); no clips from it", name, e.what());
        return;
    }
    std::vector<ClipRecipe> recipes = ParseRecipeFile(parsed, name);
    for (ClipRecipe& r : recipes) out.push_back(std::move(r));
}

// Checks the whole blob against the recipes before building a clip. On false, out is untouched and
// the caller synthesizes instead.
bool ReadCached(std::string_view bytes, const std::vector<ClipRecipe>& recipes, std::vector<AudioClipPtr>& out) {
    AssetCache::Reader in(bytes);
    uint32_t count = 0;
    if (!in.Get(count) || count != recipes.size()) return false;
    // Where each clip's samples lie; copied out over the cores once all of them check out.
    struct Stored {
        int32_t channels = 0, frequency = 0;
        size_t count = 0;
        const char* samples = nullptr;
    };
    std::vector<Stored> stored(count);
    std::string name;
    // Upper bound for one stored array: the longest clip, at the highest sample rate, in stereo.
    // It keeps a damaged count from being taken at its word.
    constexpr size_t kMaxSamples = size_t(kMaxClipSeconds * 192000.0f) * 2;
    for (size_t i = 0; i < recipes.size(); ++i) {
        Stored& s = stored[i];
        if (!in.Get(name) || name != recipes[i].name || !in.Get(s.channels) || s.channels != recipes[i].channels ||
            !in.Get(s.frequency) || s.frequency != recipes[i].sampleRate)
            return false;
        // The pointer leads into the blob itself, so the blob has to outlive the parallel copy
        // below; MakeClips holds it until this function returns.
        s.samples = in.SkipArray<float>(s.count, kMaxSamples);
        // The samples must make up whole frames: 7 values for a stereo clip leave a remainder of 1
        // and reject the blob.
        if (!s.samples || s.count % size_t(s.channels) != 0) return false;
    }
    // Bytes left over mean the blob was written for something else, even if every clip so far
    // matched.
    if (!in.done()) return false;
    out.assign(count, nullptr);
    // Each task writes only its own slot of out, which was sized beforehand, so no lock is needed
    // and the clips keep the order of the recipes.
    ParallelFor(count, [&](size_t i) {
        std::vector<float> samples(stored[i].count);
        if (!samples.empty()) std::memcpy(samples.data(), stored[i].samples, samples.size() * sizeof(float));
        out[i] = std::make_shared<const AudioClip>(recipes[i].name, stored[i].channels, stored[i].frequency, std::move(samples));
    });
    return true;
}

// The clips of these recipes, in order: from the asset cache when it holds them under `key`,
// else synthesized and stored there.
std::vector<AudioClipPtr> MakeClips(const std::vector<ClipRecipe>& recipes, uint64_t key, bool& fromCache) {
    AssetCache& cache = AssetCache::Main();
    std::vector<AudioClipPtr> clips;
    fromCache = false;
    if (std::optional<AssetCache::Blob> blob = cache.Load(kCacheKind, key)) {
        fromCache = ReadCached(blob->payload(), recipes, clips);
        if (fromCache) return clips;
        log::Warn("asset cache: {} does not match the recipes; synthesizing the sounds again", cache.FileFor(kCacheKind).string());
    }
    clips = SynthesizeClips(recipes);
    if (cache.enabled()) {
        AssetCache::Writer out;
        size_t bytes = 0;
        // Only a size to reserve, at 4 bytes a sample plus 64 a clip: one second of mono at 44100
        // Hz counts as 176400 + 64 = 176464 bytes.
        for (const AudioClipPtr& clip : clips) bytes += clip->frames() * size_t(clip->channels()) * sizeof(float) + 64;
        out.Reserve(bytes);
        // The layout has to match what ReadCached takes out: the clip count, then for each clip
        // its name, channels, frequency and samples. Change both together.
        out.Put(uint32_t(clips.size()));
        for (const AudioClipPtr& clip : clips) {
            out.Put(std::string_view(clip->name())).Put(int32_t(clip->channels())).Put(int32_t(clip->frequency()));
            out.PutArray(clip->data(), clip->frames() * size_t(clip->channels()));
        }
        cache.Store(kCacheKind, key, out);
    }
    return clips;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

AudioClips& AudioClips::Main() {
    static AudioClips registry;
    return registry;
}

AudioClips::Recipes AudioClips::ReadFolder(const std::filesystem::path& folder) {
    Recipes read;
    read.started = std::chrono::steady_clock::now();
    std::error_code ec;
    // A missing folder leaves found false, which is how the later stages tell it from a folder
    // that exists but holds no recipes.
    if (!std::filesystem::is_directory(folder, ec)) {
        log::Warn("{}: no sound recipe folder; no clips loaded", folder.generic_string());
        return read;
    }
    read.found = true;
    std::vector<std::filesystem::path> files;
    // The error_code forms are used so that a failing directory read ends the listing instead of
    // throwing.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".json") files.push_back(it->path());
    }
    // Directory order is unspecified. Sorting keeps the key the same from run to run, and also
    // settles which clip wins when two files use the same name, since the first one added is kept.
    std::sort(files.begin(), files.end());
    StateHash key = AssetCache::Key(kSynthVersion);
    for (const auto& f : files) ReadRecipes(f, read.recipes, key);
    read.files = files.size();
    read.key = key.value();
    return read;
}

// Static, and works only on what it is given, so the background worker can run it without touching
// the registry.
AudioClips::Made AudioClips::MakeFolder(const Recipes& read) {
    Made made;
    made.started = read.started;
    made.found = read.found;
    made.files = read.files;
    if (read.found) made.clips = MakeClips(read.recipes, read.key, made.fromCache);
    return made;
}

int AudioClips::AddMade(Made made) const {
    if (!made.found) return 0;
    const int added = AddAll(std::move(made.clips));
    // Counted from the start of ReadFolder, so the time includes reading the recipes.
    lastLoadMs_ = MillisecondsSince(made.started);
    double seconds = 0.0;
    for (const auto& [name, clip] : clips_) seconds += clip->length();
    log::Info("audio: {} clips ({:.1f} s of sound) from {} files in {:.0f} ms{}", added, seconds, made.files, lastLoadMs_,
              made.fromCache ? ", read from the asset cache" : "");
    return added;
}

int AudioClips::LoadFolder(const std::filesystem::path& folder) {
    FinishBackgroundLoad();
    return AddMade(MakeFolder(ReadFolder(folder)));
}

// Does nothing unless a load is pending. get() blocks until the worker is done and leaves the
// future invalid, so a second caller that was waiting for the lock finds valid() false and does
// not call get() again. The members it changes are mutable, which lets it be const.
void AudioClips::FinishBackgroundLoad() const {
    if (!loading_.load(std::memory_order_acquire)) return;
    const std::lock_guard<std::mutex> lock(pendingMutex_);
    if (pending_.valid()) lastLoadMs_ = pending_.get().milliseconds;
    loading_.store(false, std::memory_order_release);
}

void AudioClips::LoadFolderOnceInBackground(const std::filesystem::path& folder) {
    FinishBackgroundLoad();
    std::error_code ec;
    // Compared in canonical form, so that "content/audio" and "content/./audio" count as one
    // folder.
    const auto canonical = std::filesystem::weakly_canonical(folder, ec);
    for (const auto& loaded : loadedFolders_) {
        if (loaded == canonical) return;
    }
    loadedFolders_.push_back(canonical);
    // The recipes are read here, so every clip is known by name and length at once; the worker
    // makes the samples (from the asset cache or by synthesis) and fills each clip with them.
    Recipes read = ReadFolder(folder);
    if (!read.found) return;
    std::vector<std::shared_ptr<AudioClip>> empty;
    empty.reserve(read.recipes.size());
    for (const ClipRecipe& r : read.recipes) {
        // ClipFrames has to give the same frame count as synthesis does, or Fill refuses the
        // samples and the clip stays silent.
        empty.push_back(std::make_shared<AudioClip>(r.name, r.channels, r.sampleRate, ClipFrames(r)));
        // AddClip may refuse a name already taken. The clip still stays in empty, because the
        // worker pairs clips with recipes by index and a gap would shift all that follow.
        AddClip(empty.back());
    }
    // Owns everything the worker needs: the recipes to make and shared handles on the clips to
    // fill. Clips dropped from the registry would therefore still be alive while it runs.
    struct Job {
        Recipes read;
        std::vector<std::shared_ptr<AudioClip>> empty;
        Made Run() const {
            Made made = MakeFolder(read);
            if (made.clips.size() != empty.size())
                log::Error("audio: {} clips made for {} recipes; the others stay silent", made.clips.size(), empty.size());
            // Relies on MakeFolder returning clips in recipe order; the smaller of the two sizes
            // guards the indexing if the counts differ.
            for (size_t i = 0; i < std::min(made.clips.size(), empty.size()); ++i) {
                if (!empty[i]->Fill(*made.clips[i]))
                    log::Error("audio: clip \"{}\" was made unlike its recipe; it stays silent", empty[i]->name());
            }
            made.milliseconds = MillisecondsSince(made.started);
            log::Info("audio: {} clips from {} files in {:.0f} ms{}, in the background", made.clips.size(), made.files,
                      made.milliseconds, made.fromCache ? ", read from the asset cache" : "");
            made.clips = {};  // the registry's clips hold the samples now
            return made;
        }
    };
    // Shared, so that the job is still at hand in the catch block when starting the thread fails.
    auto job = std::make_shared<const Job>(Job{std::move(read), std::move(empty)});
    try {
        pending_ = std::async(std::launch::async, [job] { return job->Run(); });
    } catch (const std::system_error&) {
        // No thread to be had: here and now.
        std::promise<Made> done;
        // The result goes through a promise so that FinishBackgroundLoad finds a valid future
        // whichever way the job ran.
        done.set_value(job->Run());
        pending_ = done.get_future();
    }
    // Set only once pending_ holds the future, so a caller that sees true finds something to wait
    // for.
    loading_.store(true, std::memory_order_release);
}

// Always synthesizes: the key that ReadRecipes fills is dropped here, and the asset cache is
// neither read nor written.
int AudioClips::LoadFile(const std::filesystem::path& file) {
    FinishBackgroundLoad();
    const auto start = std::chrono::steady_clock::now();
    std::vector<ClipRecipe> recipes;
    StateHash key;
    ReadRecipes(file, recipes, key);
    const int added = AddAll(SynthesizeClips(recipes));
    lastLoadMs_ = MillisecondsSince(start);
    return added;
}

int AudioClips::AddAll(std::vector<AudioClipPtr> clips) const {
    int added = 0;
    for (AudioClipPtr& clip : clips) added += AddClip(std::move(clip)) ? 1 : 0;
    return added;
}

bool AudioClips::Add(AudioClipPtr clip) {
    FinishBackgroundLoad();
    return AddClip(std::move(clip));
}

// Does not wait for a background load, unlike Add, because the background load itself registers
// its clips through it.
bool AudioClips::AddClip(AudioClipPtr clip) const {
    if (!QX_ASSERT(clip != nullptr, "AudioClips::Add needs a clip")) return false;
    if (clips_.find(clip->name()) != clips_.end()) {
        log::Warn("audio: a clip named \"{}\" is already loaded; the first one is kept", clip->name());
        return false;
    }
    // Copied first, so that the map key does not depend on the clip handle being moved in the same
    // call.
    const std::string name = clip->name();
    clips_.emplace(name, std::move(clip));
    return true;
}

// The map's std::less<> comparator allows the lookup by string_view without building a string.
AudioClipPtr AudioClips::Get(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> AudioClips::Names() const {
    std::vector<std::string> names;
    names.reserve(clips_.size());
    for (const auto& [name, clip] : clips_) names.push_back(name);
    return names;
}

// Returns false only for a value of the wrong type. An unknown name gives a warning and a null
// clip but still counts as read, so the content loads without the sound.
bool FieldTraits<AudioClipPtr>::Read(const Json& j, AudioClipPtr& out, LoadContext& ctx, std::string_view key) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string()) return false;
    out = AudioClips::Main().Get(j.get<std::string>());
    if (!out) ctx.Warn(key, &j, "no sound clip of that name");
    return true;  // warned already when missing
}

int AudioClips::LoadFolderOnce(const std::filesystem::path& folder) {
    FinishBackgroundLoad();
    std::error_code ec;
    const auto key = std::filesystem::weakly_canonical(folder, ec);
    for (const auto& loaded : loadedFolders_) {
        if (loaded == key) return 0;
    }
    // Recorded before the load, so a later call with the same folder returns 0 until Clear()
    // empties the list.
    loadedFolders_.push_back(key);
    return LoadFolder(folder);
}

}  // namespace engine
