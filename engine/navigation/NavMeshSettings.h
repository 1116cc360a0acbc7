#pragma once
// What a navigation mesh is baked for: the agent it must fit and the voxel grid it is built on.
// The defaults fit a soldier (0.4 m radius, 1.8 m tall) on maps of about 100 x 100 m.

#include <cstdint>

namespace engine {

struct NavMeshSettings {
    float agentRadius = 0.4f;        ///< m; walls are kept this far from the walkable area. [Limit: >= 0]
    float agentHeight = 1.8f;        ///< m; least free height above a walkable floor. [Limit: > 0]
    float agentMaxClimb = 0.4f;      ///< m; highest step an agent walks up or down. [Limit: >= 0]
    float agentMaxSlope = 45.0f;     ///< degrees; steepest walkable floor. [Limit: 0 - 89]
    float cellSize = 0.2f;           ///< m; horizontal voxel size (smaller: finer, slower). [Limit: 0.05 - 2]
    float cellHeight = 0.1f;         ///< m; vertical voxel size. [Limit: 0.02 - 1]
    float minRegionArea = 2.0f;      ///< m²; walkable islands smaller than this are dropped. [Limit: >= 0]
    float mergeRegionArea = 16.0f;   ///< m²; regions smaller than this merge into neighbours. [Limit: >= 0]
    float maxEdgeLength = 12.0f;     ///< m; longest polygon border edge (0: no limit). [Limit: >= 0]
    float maxEdgeError = 0.26f;      ///< m; how far simplified borders may leave the voxel outline. [Limit: >= 0]
    float detailSampleDistance = 1.2f;  ///< m; spacing of height samples (under 0.9 cells: none). [Limit: >= 0]
    float detailSampleMaxError = 0.1f;  ///< m; largest height error of the detail mesh. [Limit: >= 0]
    int maxVertsPerPoly = 6;         ///< Corners per navigation polygon. [Limit: 3 - 6]

    /// A copy with every field inside its limits; logs each field it had to change.
    NavMeshSettings Validated() const;
};

}  // namespace engine
