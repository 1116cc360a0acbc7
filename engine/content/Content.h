#pragma once
// Where the game's data lives (content/ of the source tree, or --content) and a count of the
// content warnings of this run, which the validator and the tests read.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Json.h"

namespace engine {

class Content {
public:
    /// Sets the content folder. Call once at start-up (tests: the source tree's content/).
    static void SetRoot(const std::filesystem::path& root);
    /// The content folder.
    static const std::filesystem::path& Root();
    /// A path inside the content folder, e.g. Path("scenes/Home.json").
    static std::filesystem::path Path(std::string_view relative);

    /// Reads and parses a JSON file of at most `maxBytes`; logs and returns nullopt on failure.
    static std::optional<Json> ReadJson(const std::filesystem::path& file, size_t maxBytes = 16u << 20);

    /// Counts a content warning (the loaders call it for every warning they log).
    static void CountWarning();
    /// Content warnings logged since start-up (or the last reset).
    static int WarningCount();
    static void ResetWarningCount();
};

}  // namespace engine
