#pragma once
// One 64-bit hash of a content folder: every regular file under it, by its path relative to the
// folder (sorted, '/' separated) and its bytes. Recordings carry it, so that a replay knows
// whether it runs on the content the run was recorded with.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace engine {

/// The hash of `folder`'s files; nothing (logged) when the folder or a file cannot be read.
std::optional<uint64_t> HashContentFolder(const std::filesystem::path& folder);

}  // namespace engine
