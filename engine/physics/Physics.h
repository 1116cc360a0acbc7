#pragma once
// Scene queries against the physics world: rays, line tests, sphere overlaps and sphere
// sweeps, filtered by layer mask. Results go into caller-owned records; no query allocates
// on the heap once the caller's containers are sized.
//
// The queries see the world as of the last physics step (or Physics::SyncTransforms): objects
// moved or put on another layer by code since then are found as they were, unless
// autoSyncTransforms is on. Colliders enabled, disabled or resized take effect at once.
//
// A query observer (SetQueryObserver) hears of every Bullet query the engine runs for the
// frame: these functions and the CharacterController's sweeps, with what it takes to run the
// same query again on Bullet, when it starts and when it ends. Benchmarks use it to weigh our
// layers against the library's own work.

#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/QueryObservation.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <limits>
#include <vector>

class btCollisionObject;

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

/// What Bullet is asked to do by one query.
enum class PhysicsQueryKind : uint8_t {
    RayClosest,      ///< nearest hit along a ray (Raycast, Linecast, a controller's ground test)
    RayAll,          ///< every hit along a ray (RaycastAll, RaycastNonAlloc)
    SphereOverlap,   ///< colliders touching a sphere (OverlapSphere, CheckSphere)
    SphereSweep,     ///< first hit of a moving sphere (SphereCast)
    CapsuleSweep,    ///< first hit of a moving upright capsule (CharacterController::Move)
    CapsuleOverlap,  ///< what an upright capsule is pushed into (CharacterController::Move)
};

/// One query as Bullet runs it: enough to run the same query again on the same world.
struct PhysicsQuery {
    PhysicsQueryKind kind = PhysicsQueryKind::RayClosest;
    Vec3 origin{0.0f};       ///< Start of a ray or sweep; centre of a sphere or capsule overlap.
    Vec3 direction{0.0f};    ///< Unit direction of a ray or sweep; zero for overlaps and zero inputs.
    float length = 0.0f;     ///< m traced, after the cut to kMaxQueryDistance; 0: nothing is traced.
    float radius = 0.0f;     ///< m, of the sphere or capsule.
    float halfHeight = 0.0f; ///< m, half the straight part of the capsule (Bullet's capsule halfHeight).
    LayerMask mask;          ///< Layers whose colliders the query accepts.
    bool triggers = false;   ///< Whether trigger colliders count.
    /// The Bullet object the query passes over (a controller's own capsule), or null.
    const btCollisionObject* ignored = nullptr;
};

/// Hears of the physics queries the engine runs (see Physics::SetQueryObserver). Called on the
/// main thread, inside the query; the query it is handed lives for the call only.
class PhysicsQueryObserver {
public:
    virtual ~PhysicsQueryObserver() = default;
    /// A query starts; nothing of it has run yet.
    virtual void OnQueryBegin(const PhysicsQuery& query) = 0;
    /// The query told to OnQueryBegin has finished.
    virtual void OnQueryEnd(const PhysicsQuery&) {}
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

    /// Sets the one observer told of each outermost physics query, or removes it (null). A query
    /// run inside another one is the outer one's part and is not told. The caller keeps the
    /// observer alive while it is set. Without an observer a query pays one branch.
    static void SetQueryObserver(PhysicsQueryObserver* observer);
    /// The observer set, or null.
    static PhysicsQueryObserver* queryObserver() { return queryObservation_.observer(); }

    /// Runs `run` (engine code running a Bullet query for the frame) and returns what it returns;
    /// when an observer is set and no query is under way, it is told of `describe()` (called only
    /// then) before and after.
    template <typename Describe, typename Run>
    static decltype(auto) ObserveQuery(Describe&& describe, Run&& run) {
        return queryObservation_.Observe(describe, run);
    }

private:
    static inline QueryObservation<PhysicsQueryObserver, PhysicsQuery> queryObservation_;
};

}  // namespace engine
