#pragma once
// Baked navigation meshes kept on disk, one file per bake input (named by its hash), so a map
// loads its mesh instead of baking it again. A missing, corrupt or mismatched file is logged,
// baked again and replaced atomically; a bad file never stops the game.

#include "engine/navigation/NavMeshBuilder.h"

#include <filesystem>
#include <optional>

namespace engine {

class NavMeshCache {
public:
    /// Largest cache file read, in bytes; bigger files count as corrupt.
    static constexpr size_t kMaxFileBytes = 64u * 1024u * 1024u;

    enum class Source {
        Cache,  ///< loaded from the cache file
        Baked,  ///< baked now (and written to the cache when possible)
        Failed, ///< nothing walkable or the bake failed
    };
    struct Result {
        std::optional<NavMeshData> data;
        Source source = Source::Failed;
    };

    /// A cache in `folder` (created when needed). An empty path keeps nothing on disk.
    explicit NavMeshCache(std::filesystem::path folder);

    /// The mesh for this input: from the cache file when it is sound, else baked and stored.
    Result LoadOrBake(const NavMeshGeometry& geometry, const NavMeshSettings& settings);

    /// The file a bake with this key is kept in.
    std::filesystem::path FileFor(uint64_t key) const;
    /// Reads a cache file; empty (and logged) when it is missing, corrupt or holds another key.
    static std::optional<NavMeshData> ReadFile(const std::filesystem::path& file, uint64_t expectedKey);
    /// Writes a cache file atomically (temporary file, then rename); false (logged) on failure.
    static bool WriteFile(const std::filesystem::path& file, const NavMeshData& data);

    /// Bakes this cache ran, and meshes it loaded from disk.
    int bakeCount() const { return bakes_; }
    int loadCount() const { return loads_; }

private:
    std::filesystem::path folder_;
    int bakes_ = 0;
    int loads_ = 0;
};

}  // namespace engine
