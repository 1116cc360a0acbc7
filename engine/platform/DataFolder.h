#pragma once
// Where the game keeps its stores, caches, screenshots and analytics lines.

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine::platform {

/// Finding and creating the per-user data folder.
class DataFolder {
public:
    /// The data folder for the application id: the override when one is given, else
    /// $XDG_DATA_HOME/<appId>/, else ~/.local/share/<appId>/. Empty (logged) when the id is not a
    /// plain folder name or no home folder is known.
    static std::optional<std::filesystem::path> Resolve(std::string_view appId,
                                                        const std::filesystem::path& overridePath = {});

    /// Creates the folder (and missing parents) if needed; a folder this call creates is
    /// readable by its owner only. False (logged) when it cannot be created.
    static bool Create(const std::filesystem::path& folder);
};

}  // namespace engine::platform
