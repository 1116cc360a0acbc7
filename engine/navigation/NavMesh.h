#pragma once
// Questions about the navigation mesh of the live world: the nearest point on it, a path, a
// line along it, a random point. They read the mesh that engine::Navigation holds and answer
// "nothing found" while there is none.

#include "engine/core/Math.h"

#include <limits>
#include <vector>

namespace engine {

/// Result of a point query or a line test on the navigation mesh.
struct NavMeshHit {
    Vec3 position{0.0f};   ///< The point found on the mesh (or where the line stopped).
    Vec3 normal{0.0f};     ///< Line tests: the normal of the border that was hit; otherwise up.
    float distance = std::numeric_limits<float>::infinity();  ///< m from the query point.
    int mask = 0;          ///< Area bit of the polygon the point lies on (1 << area).
    bool hit = false;      ///< True when something was found.
};

enum class NavMeshPathStatus {
    PathComplete, ///< the path reaches the target
    PathPartial,  ///< the target cannot be reached; the path ends as close to it as the mesh allows
    PathInvalid,  ///< no path (an end is off the mesh)
};

/// Corners of a path over the navigation mesh. Reuse one to avoid allocating per query.
struct NavMeshPath {
    std::vector<Vec3> corners;  ///< Start, each turn, end.
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    /// Forgets the corners (keeps the memory).
    void Clear() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
    /// Length along the corners, m.
    float Length() const;
};

class NavMesh {
public:
    /// Area mask that takes in every area.
    static constexpr int AllAreas = -1;

    /// Nearest point of the mesh within `maxDistance` m (a true distance, not a box) of `point`.
    static bool SamplePosition(const Vec3& point, NavMeshHit& hit, float maxDistance, int areaMask = AllAreas);
    /// Path from near `from` to near `to`; true for a complete or partial path.
    static bool CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path, int areaMask = AllAreas);
    /// Walks a straight line over the mesh from `from` towards `to`; true when a border stops it
    /// (hit.position is where). False when the line gets through (or `from` is off the mesh).
    static bool Raycast(const Vec3& from, const Vec3& to, NavMeshHit& hit, int areaMask = AllAreas);
    /// A uniformly random point of the whole mesh (by area), from engine::Random.
    static bool RandomPoint(Vec3& point, int areaMask = AllAreas);
    /// A random point of the mesh within `radius` m of `center` and reachable from near it.
    static bool RandomPointInRadius(const Vec3& center, float radius, Vec3& point, int areaMask = AllAreas);
};

}  // namespace engine
