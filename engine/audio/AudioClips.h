#pragma once
// The registry of sound clips by name. At start-up the app loads every recipe file of
// content/audio/ into AudioClips::Main(); sound clip fields in scenes and templates resolve
// their names there. The clips themselves are listed in content/audio/README.md.

#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <map>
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
    /// Synthesizes the clips of one recipe file and adds them; returns how many were added.
    int LoadFile(const std::filesystem::path& file);
    /// Adds a clip under its name; a name already taken is logged and the first clip kept.
    bool Add(AudioClipPtr clip);

    /// The clip of that name, or null.
    AudioClipPtr Get(std::string_view name) const;
    /// True when a clip of that name is loaded.
    bool Contains(std::string_view name) const { return clips_.find(name) != clips_.end(); }
    /// Names of every loaded clip, sorted.
    std::vector<std::string> Names() const;
    /// Number of loaded clips.
    size_t size() const { return clips_.size(); }
    /// Drops every clip (sources that hold one keep theirs alive).
    void Clear() {
        clips_.clear();
        loadedFolders_.clear();
    }

    /// Wall-clock milliseconds the last LoadFolder/LoadFile took (reading and synthesis).
    double lastLoadMilliseconds() const { return lastLoadMs_; }

private:
    int AddAll(std::vector<AudioClipPtr> clips);

    std::map<std::string, AudioClipPtr, std::less<>> clips_;
    std::vector<std::filesystem::path> loadedFolders_;
    double lastLoadMs_ = 0.0;
};

}  // namespace engine
