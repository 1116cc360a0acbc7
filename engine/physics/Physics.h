#pragma once
// Scene queries against the physics world: rays, line tests, sphere overlaps and sphere
// sweeps, filtered by layer mask. Results go into caller-owned records; no query allocates
// on the heap once the caller's containers are sized.
//
// The queries see the world as of the last physics step (or Physics::SyncTransforms): objects
// moved or put on another layer by code since then are found as they were, unless
// autoSyncTransforms is on. Colliders enabled, disabled or resized take effect at once.

#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

#include <limits>
#include <vector>

namespace engine {

class Collider;

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal = 0,  ///< as Physics::queriesHitTriggers says (default: yes)
    Ignore = 1,
    Collide = 2,
};

template <>
struct EnumNames<QueryTriggerInteraction> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {{"UseGlobal", 0}, {"Ignore", 1}, {"Collide", 2}};
};

class Physics {
public:
    /// Longest distance a query traces, in metres (longer or infinite distances are cut to it).
    static constexpr float kMaxQueryDistance = 100000.0f;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    /// Every layer but "Ignore Raycast" (2).
    static constexpr LayerMask kDefaultRaycastLayers{~(1u << 2)};

    /// Closest hit along a ray (direction of any length), up to maxDistance metres.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                        LayerMask mask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// True when a ray hits anything.
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        LayerMask mask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Closest hit along a ray.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        LayerMask mask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider a ray passes through, nearest first, into `results`; returns how many
    /// (at most maxResults: the nearest ones are kept).
    static int RaycastNonAlloc(const Vec3& origin, const Vec3& direction, RaycastHit* results, int maxResults,
                               float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider a ray passes through, nearest first, replacing the contents of `results`.
    static int RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& results,
                          float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Closest hit on the segment from start to end.
    static bool Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, LayerMask mask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// True when something lies on the segment from start to end.
    static bool Linecast(const Vec3& start, const Vec3& end, LayerMask mask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Colliders that overlap a sphere (exactly, not just their boxes), each once, into
    /// `results`; returns how many (at most maxResults).
    static int OverlapSphere(const Vec3& center, float radius, Collider** results, int maxResults,
                             LayerMask mask = LayerMask::All(),
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// As above, replacing the contents of `results`.
    static int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& results,
                             LayerMask mask = LayerMask::All(),
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// True when any collider overlaps the sphere.
    static bool CheckSphere(const Vec3& center, float radius, LayerMask mask = kDefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// First hit of a sphere of `radius` moved along a direction; colliders the sphere
    /// already overlaps at the start are not reported.
    static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Whether queries report triggers when they say UseGlobal (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    /// Whether every query first brings the physics world up to date with moved transforms
    /// (default false: it costs a pass over all colliders per query).
    static bool autoSyncTransforms();
    static void SetAutoSyncTransforms(bool sync);
    /// Brings the physics world up to date with transforms moved by code since the last step.
    static void SyncTransforms();
    /// Gravity of the physics world in m/s².
    static Vec3 gravity();
    static void SetGravity(const Vec3& gravity);
    /// Makes two layers pass through each other (or collide again).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
};

}  // namespace engine
