#pragma once
// Whole-file writes that never leave a half-written file in place of a good one, and the
// quarantine of files that could not be read.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::platform {

/// Atomic replacement, bounded reading and setting aside of data files.
class AtomicFile {
public:
    /// Largest file Read accepts by default (bytes). Data files of the game are far smaller.
    static constexpr std::size_t kDefaultMaxReadBytes = 16u * 1024u * 1024u;

    /// Replaces the file with the bytes: writes a temporary file in the same folder, syncs it,
    /// renames it over the target and syncs the folder. The file gets the given permissions.
    /// On failure the old file is untouched, the error is logged and false is returned.
    static bool Write(const std::filesystem::path& file, std::string_view bytes,
                      std::filesystem::perms permissions = std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_write);

    /// Replaces the file with the bytes through a temporary file and a rename, like Write, but
    /// syncs nothing: for caches, which are checked when read and made again when lost, where a
    /// disk sync would cost more than making them again.
    static bool WriteUnsynced(const std::filesystem::path& file, std::string_view bytes);

    /// Longest a Read may take by default.
    static constexpr std::chrono::milliseconds kDefaultReadTimeLimit{10000};

    /// Reads the whole file without ever waiting for a writer. Empty when it does not exist, is
    /// not a regular file (a FIFO, a device, a folder), cannot be read, is larger than maxBytes
    /// or takes longer than timeLimit (all but the first logged).
    static std::optional<std::string> Read(const std::filesystem::path& file,
                                           std::size_t maxBytes = kDefaultMaxReadBytes,
                                           std::chrono::milliseconds timeLimit = kDefaultReadTimeLimit);

    /// Renames a file that could not be used to "<name>.corrupt-<UTC time>" beside it, so that
    /// nothing is lost, and logs where it went. Returns the new path, or empty when the file is
    /// absent or could not be moved (logged).
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                                          std::string_view reason);

    /// Copies a file to "<name>.corrupt-<UTC time>" beside it and leaves the original in place.
    static std::optional<std::filesystem::path> CopyAside(const std::filesystem::path& file,
                                                          std::string_view reason);

    /// Removes temporary files that an interrupted Write of this file left behind. Call when
    /// opening the file, before anything else writes it.
    static void RemoveStaleTemporaries(const std::filesystem::path& file);

    /// Syncs a folder so that renames and new files in it survive a power loss.
    static bool SyncFolder(const std::filesystem::path& folder);

private:
    static bool Replace(const std::filesystem::path& file, std::string_view bytes, std::filesystem::perms permissions,
                        bool sync);
};

}  // namespace engine::platform
