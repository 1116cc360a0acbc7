#pragma once
// The navigation system of the running engine::World: the baked mesh, the queries on it and
// the crowd that moves every NavMeshAgent. One per world, one of its services: created on first
// use (an agent being enabled, or Get()) and destroyed with the world after its scenes.
//
// The crowd moves once per frame in FramePhase::Navigation, right after the physics step.
// Destinations set during Update are planned at the next frame's step; agents read
// pathPending until then.
//
// With bakeOnSceneLoad, each scene load gathers the static colliders of the bake layer, loads
// the matching mesh from the cache folder or bakes it (and stores it), and places the agents on
// it; a system created after its scene loaded builds at its first step instead. The app calls
// Get().Configure(...) at start-up to set the cache folder.
//
// A query observer (SetQueryObserver) hears of every Detour query run for the frame: the
// queries below and the agents' lookups of the mesh, with what it takes to run the same query
// again on the same mesh, when it starts and when it ends. Benchmarks use it to weigh our
// layers against the library's own work.

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/QueryObservation.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshCache.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class NavMeshAgent;
class World;

/// What Detour is asked to do by one query.
enum class NavigationQueryKind : uint8_t {
    SamplePosition,       ///< nearest mesh point (Navigation::SamplePosition)
    CalculatePath,        ///< path between the mesh points nearest two points
    Raycast,              ///< straight walk over the mesh
    RandomPoint,          ///< random point of the whole mesh
    RandomPointInRadius,  ///< random point near a centre
    AgentNearest,         ///< a NavMeshAgent puts a destination, a warp point or itself onto the mesh
};

/// One query as Detour runs it: enough to run the same query again on the same mesh.
struct NavigationQuery {
    NavigationQueryKind kind = NavigationQueryKind::SamplePosition;
    Vec3 from{0.0f};         ///< The point, path or line start, circle centre.
    Vec3 to{0.0f};           ///< Path or line end.
    Vec3 extents{0.0f};      ///< m, half size of the box searched for the nearest polygon (zero: none).
    float maxDistance = 0.0f;  ///< m, SamplePosition's limit (a true distance).
    float radius = 0.0f;     ///< m, RandomPointInRadius's circle.
    int areaMask = -1;       ///< Areas the query may use (bit per area).
};

/// Hears of the navigation queries the engine runs (see Navigation::SetQueryObserver). Called
/// on the main thread, inside the query; the query it is handed lives for the call only.
class NavigationQueryObserver {
public:
    virtual ~NavigationQueryObserver() = default;
    /// A query starts; nothing of it has run yet.
    virtual void OnQueryBegin(const NavigationQuery& query) = 0;
    /// The query told to OnQueryBegin has finished.
    virtual void OnQueryEnd(const NavigationQuery&) {}
};

struct NavigationOptions {
    std::filesystem::path cacheFolder;  ///< Folder of baked meshes (the app: data folder's navcache/); empty: none kept.
    NavMeshSettings settings;           ///< How scene geometry is baked.
    std::string bakeLayer = "MapMod";   ///< Layer whose static colliders make the walkable map.
    bool bakeOnSceneLoad = true;        ///< Build the mesh each time a scene has loaded.
    int maxAgents = 128;                ///< Agents the crowd moves at once. [Limit: 1 - 1024]
    float maxAgentRadius = 1.0f;        ///< m; largest agent radius the crowd plans for. [Limit: 0.05 - 10]
    /// m; half size of the box searched for the mesh around agents, destinations and path ends.
    Vec3 searchExtents{2.0f, 4.0f, 2.0f};
};

class Navigation : public WorldService<Navigation> {
    // Made only by the world (World::AddService, or T::Get()): it owns its subsystems.
    friend class World;
    /// Hooks into the current world's frame.
    Navigation();

public:
    ~Navigation();
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    /// Replaces the options. A changed crowd size re-creates the crowd and places the agents again.
    void Configure(const NavigationOptions& options);
    /// The options in force.
    const NavigationOptions& options() const { return options_; }

    /// Loads a baked mesh in place of the current one and places every agent on it again.
    /// False (logged, no mesh afterwards) when Detour cannot use the data.
    bool Load(const NavMeshData& data);
    /// Drops the mesh; agents are off the mesh until another one loads.
    void Unload();
    /// Loads the mesh of `geometry` from the cache or bakes it; a mesh of the same input as the
    /// loaded one is kept as it is. False when nothing walkable came out (the mesh is dropped).
    bool Build(const NavMeshGeometry& geometry);
    /// Gathers the static colliders of the bake layer in the loaded scenes and builds from them.
    bool BuildFromScenes();
    /// Appends the world-space triangles of the enabled, solid colliders without a rigid body
    /// on active objects of `layer` in the loaded scenes; returns how many colliders were used.
    static int GatherStaticGeometry(int layer, NavMeshGeometry& out);

    /// True while a mesh is loaded.
    bool hasNavMesh() const;
    /// Key (input hash) of the loaded mesh, 0 when none.
    uint64_t navMeshKey() const { return meshKey_; }
    /// Number of polygons of the loaded mesh.
    int polygonCount() const { return polygonCount_; }
    /// The cache the builds go through.
    NavMeshCache& cache() { return cache_; }

    // The queries behind NavMesh's static functions, on this system's mesh (see NavMesh.h).
    /// Nearest mesh point within `maxDistance` m (true distance) of `point`.
    bool SamplePosition(const Vec3& point, NavMeshHit& hit, float maxDistance, int areaMask = NavMesh::AllAreas) const;
    /// Path between the mesh points nearest `from` and `to`; true for a complete or partial path.
    bool CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path, int areaMask = NavMesh::AllAreas) const;
    /// Straight walk over the mesh; true when a border stops it.
    bool Raycast(const Vec3& from, const Vec3& to, NavMeshHit& hit, int areaMask = NavMesh::AllAreas) const;
    /// Uniform random mesh point (by area), drawn from engine::Random.
    bool RandomPoint(Vec3& point, int areaMask = NavMesh::AllAreas) const;
    /// Random mesh point within `radius` m of `center`, reachable from near it.
    bool RandomPointInRadius(const Vec3& center, float radius, Vec3& point, int areaMask = NavMesh::AllAreas) const;

    /// Moves the crowd by `dt` seconds and writes the agents' transforms. The frame hook calls
    /// it with the frame's game time.
    void Tick(float dt);
    /// Agents enabled in the world (on the mesh or not).
    size_t agentCount() const { return agents_.size(); }
    /// Seconds (wall clock) spent inside Detour's crowd update during the last Tick.
    double lastCrowdSeconds() const { return lastCrowdSeconds_; }

    /// Sets the one observer told of each outermost navigation query, or removes it (null). A
    /// query run inside another one is the outer one's part and is not told. The caller keeps
    /// the observer alive while it is set. Without an observer a query pays one branch.
    static void SetQueryObserver(NavigationQueryObserver* observer);
    /// The observer set, or null.
    static NavigationQueryObserver* queryObserver() { return queryObservation_.observer(); }

    /// Runs `run` (engine code running a Detour query for the frame) and returns what it
    /// returns; when an observer is set and no query is under way, it is told of `describe()`
    /// (called only then) before and after.
    template <typename Describe, typename Run>
    static decltype(auto) ObserveQuery(Describe&& describe, Run&& run) {
        return queryObservation_.Observe(describe, run);
    }

    struct Impl;  // Detour objects; defined where the Detour headers are reachable

private:
    friend class NavMeshAgent;

    bool CreateCrowd();
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    void PlaceAgentsAgain();
    void Subscribe();

    World& world_;
    NavigationOptions options_;
    NavMeshCache cache_;
    std::unique_ptr<Impl> impl_;
    std::vector<NavMeshAgent*> agents_;  // enabled agents; each knows its index here
    uint64_t hookId_ = 0;
    Subscription sceneLoaded_;
    uint64_t meshKey_ = 0;
    int polygonCount_ = 0;
    bool buildPending_ = true;  // no build for the loaded scenes yet (bakeOnSceneLoad)
    double lastCrowdSeconds_ = 0.0;  // s inside dtCrowd::update in the last Tick

    static inline QueryObservation<NavigationQueryObserver, NavigationQuery> queryObservation_;
};

}  // namespace engine
