#pragma once
// The registry of sound clips by name. At start-up the app loads every recipe file of
// content/audio/ into AudioClips::Main(); sound clip fields in scenes and templates resolve
// their names there. What a folder load synthesizes is kept in the asset cache
// (engine/content/AssetCache.h) and read back on later launches. The clips themselves are
// listed in content/audio/README.md.

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipRecipe.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClips {
public:
    /// The process-wide registry that content fields resolve clip names in.
    static AudioClips& Main();

    /// Synthesizes the clips of every *.json recipe file in `folder` (in name order) and adds
    /// them; returns how many were added. Unreadable files and bad recipes are logged with file
    /// and key and skipped.
    int LoadFolder(const std::filesystem::path& folder);
    /// LoadFolder unless this folder was loaded since the registry was last cleared.
    int LoadFolderOnce(const std::filesystem::path& folder);
    /// LoadFolderOnce with the samples made on a worker thread, so that they are made while the
    /// window, the renderer and the first scene start: the recipes are read here and every clip
    /// is in the registry, with its name and length, when this returns, but without its samples
    /// (AudioClip::ready()). The clips get their samples when the worker has made them all; a
    /// voice playing before then is silent up to there. Loading, adding and clearing wait for the
    /// worker first.
    void LoadFolderOnceInBackground(const std::filesystem::path& folder);
    /// Waits for the samples of a load started in the background, if one is under way.
    void FinishBackgroundLoad() const;
    /// Synthesizes the clips of one recipe file and adds them; returns how many were added.
    int LoadFile(const std::filesystem::path& file);
    /// Adds a clip under its name; a name already taken is logged and the first clip kept.
    bool Add(AudioClipPtr clip);

    /// The clip of that name, or null.
    AudioClipPtr Get(std::string_view name) const;
    /// True when a clip of that name is loaded.
    bool Contains(std::string_view name) const {
        return clips_.find(name) != clips_.end();
    }
    /// Names of every loaded clip, sorted.
    std::vector<std::string> Names() const;
    /// Number of loaded clips.
    size_t size() const {
        return clips_.size();
    }
    /// Drops every clip (sources that hold one keep theirs alive).
    void Clear() {
        FinishBackgroundLoad();
        clips_.clear();
        loadedFolders_.clear();
    }

    /// Wall-clock milliseconds the last LoadFolder/LoadFile took (reading and synthesis).
    double lastLoadMilliseconds() const { return lastLoadMs_; }

    /// The recipes of a folder, read and not yet made.
    struct Recipes {
        std::vector<ClipRecipe> recipes;
        uint64_t key = 0;     ///< the asset cache's key for the samples
        bool found = false;   ///< the folder exists
        size_t files = 0;
        std::chrono::steady_clock::time_point started;
    };
    /// The clips of a folder, made and not yet added.
    struct Made {
        std::vector<AudioClipPtr> clips;
        bool found = false;  ///< the folder exists
        size_t files = 0;
        bool fromCache = false;
        std::chrono::steady_clock::time_point started;
        double milliseconds = 0.0;  ///< what a background load took, when done
    };

private:
    static Recipes ReadFolder(const std::filesystem::path& folder);
    static Made MakeFolder(const Recipes& read);
    int AddMade(Made made) const;
    int AddAll(std::vector<AudioClipPtr> clips) const;
    bool AddClip(AudioClipPtr clip) const;

    // Changed only by the loading and adding calls, never by the worker, which writes nothing
    // but the samples of the clips it was handed. The lock keeps two waiters off the future.
    mutable std::map<std::string, AudioClipPtr, std::less<>> clips_;
    mutable std::future<Made> pending_;
    mutable std::atomic<bool> loading_{false};
    mutable std::mutex pendingMutex_;
    std::vector<std::filesystem::path> loadedFolders_;
    mutable double lastLoadMs_ = 0.0;
};

}  // namespace engine
