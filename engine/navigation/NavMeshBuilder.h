#pragma once
// Bakes a navigation mesh from world-space triangles with Recast: voxelise, keep what an agent
// fits on, trace regions into convex polygons, and write one Detour tile for the whole map.

#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshSettings.h"

#include <cstdint>
#include <optional>

namespace engine {

class NavMeshBuilder {
public:
    /// Largest voxel grid a bake accepts (cells across x times z); bigger inputs are refused.
    static constexpr int64_t kMaxGridCells = 4096ll * 4096ll;

    /// Bakes the mesh; empty (and logged) when nothing is walkable or the input is unusable.
    /// Triangles with an index out of range or a non-finite corner are left out with a warning.
    static std::optional<NavMeshData> Bake(const NavMeshGeometry& geometry, const NavMeshSettings& settings);

    /// The hash a bake of this input is stored under: geometry, settings and the bake's format.
    static uint64_t KeyOf(const NavMeshGeometry& geometry, const NavMeshSettings& settings);
};

}  // namespace engine
