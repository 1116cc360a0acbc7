#pragma once
// A baked navigation mesh as bytes: what the bake produced, what the cache stores and what the
// navigation system loads.

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

struct NavMeshData {
    uint64_t key = 0;                ///< Hash of the geometry and settings it was baked from.
    std::vector<unsigned char> tile; ///< The single Detour tile, as the bake wrote it.
    int polygonCount = 0;            ///< Walkable polygons in the tile.
    Bounds bounds;                   ///< World-space box of the tile, m.

    /// True when there is a tile to load.
    bool empty() const { return tile.empty(); }
};

}  // namespace engine
