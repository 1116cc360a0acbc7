#pragma once
// The registry of sound clips by name. At start-up the app loads every recipe file of
// content/audio/ into AudioClips::Main(); sound clip fields in scenes and templates resolve
// their names there. What a folder load synthesizes is kept in the asset cache
// (engine/content/AssetCache.h) and read back on later launches. The clips themselves are
// listed in content/audio/README.md.

#include "engine/audio/AudioClip.h"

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
    /// LoadFolderOnce on a worker thread, so that the sounds are made while the window and the
    /// renderer start: returns at once, and every later use of the registry waits for the clips.
    void LoadFolderOnceInBackground(const std::filesystem::path& folder);
    /// Waits for a load started in the background, if one is under way, and adds its clips.
    void FinishBackgroundLoad() const;
    /// Synthesizes the clips of one recipe file and adds them; returns how many were added.
    int LoadFile(const std::filesystem::path& file);
    /// Adds a clip under its name; a name already taken is logged and the first clip kept.
    bool Add(AudioClipPtr clip);

    /// The clip of that name, or null.
    AudioClipPtr Get(std::string_view name) const;
    /// True when a clip of that name is loaded.
    bool Contains(std::string_view name) const {
        FinishBackgroundLoad();
        return clips_.find(name) != clips_.end();
    }
    /// Names of every loaded clip, sorted.
    std::vector<std::string> Names() const;
    /// Number of loaded clips.
    size_t size() const {
        FinishBackgroundLoad();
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

    /// The clips of a folder, made and not yet added (what a background load hands over).
    struct Made {
        std::vector<AudioClipPtr> clips;
        bool found = false;  ///< the folder exists
        size_t files = 0;
        bool fromCache = false;
        std::chrono::steady_clock::time_point started;
    };

private:
    static Made MakeFolder(const std::filesystem::path& folder);
    int AddMade(Made made) const;
    int AddAll(std::vector<AudioClipPtr> clips) const;
    bool AddClip(AudioClipPtr clip) const;

    // Filled by a background load on the registry's first use after it. Readers may look clips
    // up from several threads at once, as they could before: the first of them adds the load's
    // clips under the lock, and the others wait for it.
    mutable std::map<std::string, AudioClipPtr, std::less<>> clips_;
    mutable std::future<Made> pending_;
    mutable std::atomic<bool> loading_{false};
    mutable std::mutex pendingMutex_;
    std::vector<std::filesystem::path> loadedFolders_;
    mutable double lastLoadMs_ = 0.0;
};

}  // namespace engine
