// Level 61 of each battle map with the autoplay bot fighting the soldiers, headless at the fixed
// step: the cost of a whole frame (median and p99), heap allocations per frame in steady state,
// and battle_overhead_ratio, the frame's cost over a raw replay of the physics and navigation
// queries that frame made.
//
// The queries are recorded without touching the engine: this program defines the query
// functions of engine::Physics and engine::Navigation itself, so that the dynamic linker binds
// every caller (the game, the framework and the engine's own library) to these definitions;
// each one notes its arguments and forwards to the library's function found with
// dlsym(RTLD_NEXT). After every frame the noted queries run again straight on the same Bullet
// world (btCollisionWorld::rayTest, contactTest, convexSweepTest with the same broadphase
// filtering) and on a raw Detour query over the same baked tile, timed on their own.

#include "Figures.h"

#include "engine/animation/AnimatorControllers.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Content.h"
#include "engine/content/JsonSceneLoader.h"
#include "engine/content/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Input.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Stores.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Layout.h"
#include "game/bot/BattleBot.h"
#include "game/bot/BotHands.h"
#include "game/combat/CombatSetup.h"
#include "game/state/GameData.h"
#include "game/state/PublisherConfig.h"
#include "sdk/Services.h"
#include "sdk/root/Orlo.h"
#include "sdk/ads/Ads.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <LinearMath/btAlignedAllocator.h>
#include <btBulletDynamicsCommon.h>

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

// --- heap allocations of the main thread (the SDK's worker threads are not the frame's) ---

namespace {
std::atomic<uint64_t> g_allocs{0};
thread_local bool t_countHere = false;

void* CountingDetourAlloc(size_t size, dtAllocHint) {
    if (t_countHere) ++g_allocs;
    return std::malloc(size);
}
void DetourFreeMemory(void* p) { std::free(p); }
void* CountingBulletAlloc(size_t size) {
    if (t_countHere) ++g_allocs;
    return std::malloc(size);
}
void BulletFree(void* p) { std::free(p); }
}  // namespace

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t n) {
    if (t_countHere) ++g_allocs;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

// --- the query log ---

namespace {

using engine::LayerMask;
using engine::QueryTriggerInteraction;
using engine::Vec3;

enum class QueryKind : uint8_t {
    RayClosest,   // closest hit along a ray (Raycast, Linecast)
    RayAll,       // every hit along a ray (RaycastAll, RaycastNonAlloc)
    Overlap,      // colliders in a sphere (OverlapSphere, CheckSphere)
    SphereSweep,  // SphereCast
    NavSample,
    NavPath,
    NavRay,
    NavRandom,
    NavRandomAround,
};

struct Query {
    QueryKind kind;
    Vec3 a, b;      // origin and direction, or two points
    float length;   // ray length or sample distance, m
    float radius;   // sphere radius, m
    uint32_t mask;  // layer mask, or nav area mask
    bool triggers;
};

constexpr size_t kMaxQueries = 1 << 16;
std::array<Query, kMaxQueries> g_queries;
size_t g_queryCount = 0;
uint64_t g_queriesDropped = 0;
bool g_recording = false;
int g_depth = 0;  // queries made inside other queries are the outer one's business

double g_layerUs = 0.0;  // time spent in the recorded queries through our layers this frame

// Marks a query call; the outermost one of a nest is noted and timed.
struct Nested {
    bool outer;
    std::chrono::steady_clock::time_point start;
    Nested() : outer(g_depth++ == 0) {
        if (outer && g_recording) start = std::chrono::steady_clock::now();
    }
    ~Nested() {
        --g_depth;
        if (outer && g_recording)
            g_layerUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
};

void Note(const Query& q) {
    if (!g_recording) return;
    if (g_queryCount < kMaxQueries) {
        g_queries[g_queryCount++] = q;
    } else {
        ++g_queriesDropped;
    }
}

bool Triggers(QueryTriggerInteraction t) {
    return t == QueryTriggerInteraction::UseGlobal ? engine::Physics::queriesHitTriggers()
                                                   : t == QueryTriggerInteraction::Collide;
}

template <typename Fn>
Fn Real(const char* symbol) {
    void* p = dlsym(RTLD_NEXT, symbol);
    if (!p) {
        std::fprintf(stderr, "BattleBench: the engine has no symbol %s; the query layer changed\n", symbol);
        std::abort();
    }
    return reinterpret_cast<Fn>(p);
}

Vec3 Unit(const Vec3& v) { return engine::SafeNormalize(v); }

}  // namespace

// --- the recording definitions (same signatures as engine/physics/Physics.h, NavMesh queries) ---

namespace engine {

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
    using Fn = bool (*)(const Vec3&, const Vec3&, RaycastHit&, float, LayerMask, QueryTriggerInteraction);
    static const Fn real = Real<Fn>(
        "_ZN6engine7Physics7RaycastERKN3glm3vecILi3EfLNS1_9qualifierE0EEES6_RNS_10RaycastHitEfNS_9LayerMaskENS_"
        "23QueryTriggerInteractionE");
    Nested n;
    if (n.outer) Note({QueryKind::RayClosest, origin, Unit(direction), maxDistance, 0.0f, mask.value, Triggers(triggers)});
    return real(origin, direction, hit, maxDistance, mask, triggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
    using Fn = bool (*)(const Vec3&, const Vec3&, float, LayerMask, QueryTriggerInteraction);
    static const Fn real = Real<Fn>(
        "_ZN6engine7Physics7RaycastERKN3glm3vecILi3EfLNS1_9qualifierE0EEES6_fNS_9LayerMaskENS_"
        "23QueryTriggerInteractionE");
    Nested n;
    if (n.outer) Note({QueryKind::RayClosest, origin, Unit(direction), maxDistance, 0.0f, mask.value, Triggers(triggers)});
    return real(origin, direction, maxDistance, mask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
    using Fn = bool (*)(const Ray&, RaycastHit&, float, LayerMask, QueryTriggerInteraction);
    static const Fn real = Real<Fn>(
        "_ZN6engine7Physics7RaycastERKNS_3RayERNS_10RaycastHitEfNS_9LayerMaskENS_23QueryTriggerInteractionE");
    Nested n;
    if (n.outer)
        Note({QueryKind::RayClosest, ray.origin, Unit(ray.direction), maxDistance, 0.0f, mask.value, Triggers(triggers)});
    return real(ray, hit, maxDistance, mask, triggers);
}

int Physics::RaycastNonAlloc(const Vec3& origin, const Vec3& direction, RaycastHit* results, int maxResults,
                             float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    using Fn = int (*)(const Vec3&, const Vec3&, RaycastHit*, int, float, LayerMask, QueryTriggerInteraction);
    static const Fn real = Real<Fn>(
        "_ZN6engine7Physics15RaycastNonAllocERKN3glm3vecILi3EfLNS1_9qualifierE0EEES6_PNS_10RaycastHitEifNS_"
        "9LayerMaskENS_23QueryTriggerInteractionE");
    Nested n;
    if (n.outer) Note({QueryKind::RayAll, origin, Unit(direction), maxDistance, 0.0f, mask.value, Triggers(triggers)});
    return real(origin, direction, results, maxResults, maxDistance, mask, triggers);
}

int Physics::RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& results, float maxDistance,
                        LayerMask mask, QueryTriggerInteraction triggers) {
    using Fn = int (*)(const Vec3&, const Vec3&, std::vector<RaycastHit>&, float, LayerMask, QueryTriggerInteraction);
    static const Fn real = Real<Fn>(
        "_ZN6engine7Physics10RaycastAllERKN3glm3vecILi3EfLNS1_9qualifierE0EEES6_RSt6vectorINS_10RaycastHitESaIS8_"
        "EEfNS_9LayerMaskENS_23QueryTriggerInteractionE");
    Nested n;
    if (n.outer) Note({QueryKind::RayAll, origin, Unit(direction), maxDistance, 0.0f, mask.value, Triggers(triggers)});
    return real(origin, direction, results, maxDistance, mask, triggers);
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, LayerMask mask,
                       QueryTriggerInteraction triggers) {
    using Fn = bool (*)(const Vec3&, const Vec3&, RaycastHit&, LayerMask, QueryTriggerInteraction);
    static const Fn real = Real<Fn>(
        "_ZN6engine7Physics8LinecastERKN3glm3vecILi3EfLNS1_9qualifierE0EEES6_RNS_10RaycastHitENS_9LayerMaskENS_"
        "23QueryTriggerInteractionE");
    Nested n;
    if (n.outer)
        Note({QueryKind::RayClosest, start, Unit(end - start), glm::length(end - start), 0.0f, mask.value,
              Triggers(triggers)});
    return real(start, end, hit, mask, triggers);
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, LayerMask mask, QueryTriggerInteraction triggers) {
    using Fn = bool (*)(const Vec3&, const Vec3&, LayerMask, QueryTriggerInteraction);
    static const Fn real = Real<Fn>(
        "_ZN6engine7Physics8LinecastERKN3glm3vecILi3EfLNS1_9qualifierE0EEES6_NS_9LayerMaskENS_"
        "23QueryTriggerInteractionE");
    Nested n;
    if (n.outer)
        Note({QueryKind::RayClosest, start, Unit(end - start), glm::length(end - start), 0.0f, mask.value,
              Triggers(triggers)});
    return real(start, end, mask, triggers);
}

int Physics::OverlapSphere(const Vec3& center, float radius, Collider** results, int maxResults, LayerMask mask,
                           QueryTriggerInteraction triggers) {
    using Fn = int (*)(const Vec3&, float, Collider**, int, LayerMask, QueryTriggerInteraction);
    static const Fn real = Real<Fn>(
        "_ZN6engine7Physics13OverlapSphereERKN3glm3vecILi3EfLNS1_9qualifierE0EEEfPPNS_8ColliderEiNS_9LayerMaskENS_"
        "23QueryTriggerInteractionE");
    Nested n;
    if (n.outer) Note({QueryKind::Overlap, center, Vec3(0.0f), 0.0f, radius, mask.value, Triggers(triggers)});
    return real(center, radius, results, maxResults, mask, triggers);
}

int Physics::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& results, LayerMask mask,
                           QueryTriggerInteraction triggers) {
    using Fn = int (*)(const Vec3&, float, std::vector<Collider*>&, LayerMask, QueryTriggerInteraction);
    static const Fn real = Real<Fn>(
        "_ZN6engine7Physics13OverlapSphereERKN3glm3vecILi3EfLNS1_9qualifierE0EEEfRSt6vectorIPNS_8ColliderESaIS9_"
        "EENS_9LayerMaskENS_23QueryTriggerInteractionE");
    Nested n;
    if (n.outer) Note({QueryKind::Overlap, center, Vec3(0.0f), 0.0f, radius, mask.value, Triggers(triggers)});
    return real(center, radius, results, mask, triggers);
}

bool Physics::CheckSphere(const Vec3& center, float radius, LayerMask mask, QueryTriggerInteraction triggers) {
    using Fn = bool (*)(const Vec3&, float, LayerMask, QueryTriggerInteraction);
    static const Fn real = Real<Fn>(
        "_ZN6engine7Physics11CheckSphereERKN3glm3vecILi3EfLNS1_9qualifierE0EEEfNS_9LayerMaskENS_"
        "23QueryTriggerInteractionE");
    Nested n;
    if (n.outer) Note({QueryKind::Overlap, center, Vec3(0.0f), 0.0f, radius, mask.value, Triggers(triggers)});
    return real(center, radius, mask, triggers);
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                         LayerMask mask, QueryTriggerInteraction triggers) {
    using Fn = bool (*)(const Vec3&, float, const Vec3&, RaycastHit&, float, LayerMask, QueryTriggerInteraction);
    static const Fn real = Real<Fn>(
        "_ZN6engine7Physics10SphereCastERKN3glm3vecILi3EfLNS1_9qualifierE0EEEfS6_RNS_10RaycastHitEfNS_9LayerMaskENS_"
        "23QueryTriggerInteractionE");
    Nested n;
    if (n.outer)
        Note({QueryKind::SphereSweep, origin, Unit(direction), maxDistance, radius, mask.value, Triggers(triggers)});
    return real(origin, radius, direction, hit, maxDistance, mask, triggers);
}

// Member functions are called through a plain pointer with the object first (the Itanium ABI).
bool Navigation::SamplePosition(const Vec3& point, NavMeshHit& hit, float maxDistance, int areaMask) const {
    using Fn = bool (*)(const Navigation*, const Vec3&, NavMeshHit&, float, int);
    static const Fn real = Real<Fn>(
        "_ZNK6engine10Navigation14SamplePositionERKN3glm3vecILi3EfLNS1_9qualifierE0EEERNS_10NavMeshHitEfi");
    Nested n;
    if (n.outer) Note({QueryKind::NavSample, point, Vec3(0.0f), maxDistance, 0.0f, static_cast<uint32_t>(areaMask), false});
    return real(this, point, hit, maxDistance, areaMask);
}

bool Navigation::CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path, int areaMask) const {
    using Fn = bool (*)(const Navigation*, const Vec3&, const Vec3&, NavMeshPath&, int);
    static const Fn real = Real<Fn>(
        "_ZNK6engine10Navigation13CalculatePathERKN3glm3vecILi3EfLNS1_9qualifierE0EEES6_RNS_11NavMeshPathEi");
    Nested n;
    if (n.outer) Note({QueryKind::NavPath, from, to, 0.0f, 0.0f, static_cast<uint32_t>(areaMask), false});
    return real(this, from, to, path, areaMask);
}

bool Navigation::Raycast(const Vec3& from, const Vec3& to, NavMeshHit& hit, int areaMask) const {
    using Fn = bool (*)(const Navigation*, const Vec3&, const Vec3&, NavMeshHit&, int);
    static const Fn real = Real<Fn>(
        "_ZNK6engine10Navigation7RaycastERKN3glm3vecILi3EfLNS1_9qualifierE0EEES6_RNS_10NavMeshHitEi");
    Nested n;
    if (n.outer) Note({QueryKind::NavRay, from, to, 0.0f, 0.0f, static_cast<uint32_t>(areaMask), false});
    return real(this, from, to, hit, areaMask);
}

bool Navigation::RandomPoint(Vec3& point, int areaMask) const {
    using Fn = bool (*)(const Navigation*, Vec3&, int);
    static const Fn real =
        Real<Fn>("_ZNK6engine10Navigation11RandomPointERN3glm3vecILi3EfLNS1_9qualifierE0EEEi");
    Nested n;
    if (n.outer) Note({QueryKind::NavRandom, Vec3(0.0f), Vec3(0.0f), 0.0f, 0.0f, static_cast<uint32_t>(areaMask), false});
    return real(this, point, areaMask);
}

bool Navigation::RandomPointInRadius(const Vec3& center, float radius, Vec3& point, int areaMask) const {
    using Fn = bool (*)(const Navigation*, const Vec3&, float, Vec3&, int);
    static const Fn real = Real<Fn>(
        "_ZNK6engine10Navigation19RandomPointInRadiusERKN3glm3vecILi3EfLNS1_9qualifierE0EEEfRS4_i");
    Nested n;
    if (n.outer)
        Note({QueryKind::NavRandomAround, center, Vec3(0.0f), 0.0f, radius, static_cast<uint32_t>(areaMask), false});
    return real(this, center, radius, point, areaMask);
}

}  // namespace engine

// --- the raw replay ---

namespace {

constexpr int kProxyTrigger = 1;  // the physics layer's broadphase flags (BulletBridge.h)
constexpr int kProxyEmpty = 2;

bool AcceptProxy(const btBroadphaseProxy& p, uint32_t mask, bool triggers) {
    if ((static_cast<uint32_t>(p.m_collisionFilterGroup) & mask) == 0) return false;
    if (p.m_collisionFilterMask & kProxyEmpty) return false;
    return triggers || (p.m_collisionFilterMask & kProxyTrigger) == 0;
}

struct RawClosest final : btCollisionWorld::ClosestRayResultCallback {
    uint32_t mask;
    bool triggers;
    RawClosest(const btVector3& from, const btVector3& to, uint32_t m, bool t)
        : ClosestRayResultCallback(from, to), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return AcceptProxy(*proxy, mask, triggers); }
};

struct RawAll final : btCollisionWorld::RayResultCallback {
    uint32_t mask;
    bool triggers;
    int hits = 0;
    RawAll(uint32_t m, bool t) : mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return AcceptProxy(*proxy, mask, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
        ++hits;
        return m_closestHitFraction;
    }
};

struct RawContacts final : btCollisionWorld::ContactResultCallback {
    uint32_t mask;
    bool triggers;
    int hits = 0;
    RawContacts(uint32_t m, bool t) : mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return AcceptProxy(*proxy, mask, triggers); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() <= 0.0f) ++hits;
        return 0;
    }
};

struct RawSweep final : btCollisionWorld::ClosestConvexResultCallback {
    uint32_t mask;
    bool triggers;
    RawSweep(const btVector3& from, const btVector3& to, uint32_t m, bool t)
        : ClosestConvexResultCallback(from, to), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return AcceptProxy(*proxy, mask, triggers); }
};

btVector3 Bt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }

float RawRandom() {
    static uint32_t s = 12345u;
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / 16777216.0f;
}

// Detour straight on the tile the navigation system baked for the map.
class RawNav {
public:
    bool Load(const engine::NavMeshData& data) {
        mesh_ = dtAllocNavMesh();
        auto* buffer = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.tile.size()), DT_ALLOC_PERM));
        std::memcpy(buffer, data.tile.data(), data.tile.size());
        if (dtStatusFailed(mesh_->init(buffer, static_cast<int>(data.tile.size()), DT_TILE_FREE_DATA))) return false;
        query_ = dtAllocNavMeshQuery();
        return dtStatusSucceed(query_->init(mesh_, 4096));
    }
    ~RawNav() {
        if (query_) dtFreeNavMeshQuery(query_);
        if (mesh_) dtFreeNavMesh(mesh_);
    }
    void Run(const Query& q) {
        dtQueryFilter filter;
        filter.setIncludeFlags(static_cast<unsigned short>(q.mask & 0xffff));
        const float extents[3] = {2.0f, 4.0f, 2.0f};
        float start[3], end[3];
        dtPolyRef a = 0, b = 0;
        switch (q.kind) {
            case QueryKind::NavSample: {
                const float e[3] = {q.length, q.length, q.length};
                query_->findNearestPoly(&q.a.x, e, &filter, &a, start);
                break;
            }
            case QueryKind::NavPath: {
                query_->findNearestPoly(&q.a.x, extents, &filter, &a, start);
                query_->findNearestPoly(&q.b.x, extents, &filter, &b, end);
                if (!a || !b) break;
                int count = 0;
                query_->findPath(a, b, start, end, &filter, polys_, &count, kPolys);
                if (count <= 0) break;
                int corners = 0;
                query_->findStraightPath(start, end, polys_, count, cornerVerts_, cornerFlags_, cornerPolys_, &corners,
                                         kCorners);
                break;
            }
            case QueryKind::NavRay: {
                query_->findNearestPoly(&q.a.x, extents, &filter, &a, start);
                if (!a) break;
                dtRaycastHit hit{};
                hit.path = polys_;
                hit.maxPath = kPolys;
                query_->raycast(a, start, &q.b.x, &filter, 0, &hit);
                break;
            }
            case QueryKind::NavRandom:
                query_->findRandomPoint(&filter, &RawRandom, &a, start);
                break;
            case QueryKind::NavRandomAround:
                query_->findNearestPoly(&q.a.x, extents, &filter, &a, start);
                if (a) query_->findRandomPointAroundCircle(a, start, q.radius, &filter, &RawRandom, &b, end);
                break;
            default: break;
        }
    }

private:
    static constexpr int kPolys = 512;
    static constexpr int kCorners = 256;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtPolyRef polys_[kPolys];
    float cornerVerts_[kCorners * 3];
    unsigned char cornerFlags_[kCorners];
    dtPolyRef cornerPolys_[kCorners];
};

void ReplayPhysics(btCollisionWorld& world, const Query& q) {
    switch (q.kind) {
        case QueryKind::RayClosest: {
            const float length = std::min(std::isfinite(q.length) ? q.length : 1e5f, 1e5f);
            const btVector3 from = Bt(q.a), to = Bt(q.a + q.b * length);
            RawClosest cb(from, to, q.mask, q.triggers);
            world.rayTest(from, to, cb);
            break;
        }
        case QueryKind::RayAll: {
            const float length = std::min(std::isfinite(q.length) ? q.length : 1e5f, 1e5f);
            RawAll cb(q.mask, q.triggers);
            world.rayTest(Bt(q.a), Bt(q.a + q.b * length), cb);
            break;
        }
        case QueryKind::Overlap: {
            btSphereShape sphere(std::max(q.radius, 0.0001f));
            btCollisionObject probe;
            probe.setCollisionShape(&sphere);
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(q.a)));
            RawContacts cb(q.mask, q.triggers);
            world.contactTest(&probe, cb);
            break;
        }
        case QueryKind::SphereSweep: {
            const float length = std::min(std::isfinite(q.length) ? q.length : 1e5f, 1e5f);
            btSphereShape sphere(std::max(q.radius, 0.0001f));
            const btTransform from(btQuaternion::getIdentity(), Bt(q.a));
            const btTransform to(btQuaternion::getIdentity(), Bt(q.a + q.b * length));
            RawSweep cb(from.getOrigin(), to.getOrigin(), q.mask, q.triggers);
            world.convexSweepTest(&sphere, from, to, cb);
            break;
        }
        default: break;
    }
}

// --- one map ---

// Where a frame's time goes, by the frame's phases (engine/core/World.h).
constexpr int kPhases = 7;
constexpr const char* kPhaseNames[kPhases] = {"input", "physics+navigation", "updates", "sequences+late+bot",
                                              "render", "end of frame", "destroys"};
std::chrono::steady_clock::time_point g_phaseMarks[kPhases];

struct MapFigures {
    std::string map;
    std::array<double, kPhases> phaseUs{};
    size_t components = 0;
    std::vector<double> frameUs, replayUs, layerUs;
    std::vector<uint64_t> allocs;
    std::vector<size_t> queries;
    int soldiers = 0;
    int64_t playedFrames = 0;
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

engine::NavMeshData BakedTile() {
    engine::Navigation& nav = engine::Navigation::Instance();
    engine::NavMeshGeometry geometry;
    engine::Navigation::GatherStaticGeometry(engine::Layers::NameToLayer(nav.options().bakeLayer), geometry);
    auto result = nav.cache().LoadOrBake(geometry, nav.options().settings);
    return result.data ? *result.data : engine::NavMeshData{};
}

int CountSoldiers() {
    std::vector<engine::GameObject*> tagged;
    engine::GameObject::FindGameObjectsWithTag("Enemy", tagged);
    const int enemy = engine::Layers::NameToLayer("Enemy");
    int n = 0;
    for (engine::GameObject* go : tagged) n += go->layer() == enemy ? 1 : 0;
    return n;
}

MapFigures RunMap(const std::string& map, const std::filesystem::path& dataFolder) {
    constexpr int kWarmupFrames = 240;
    constexpr int kMeasuredFrames = 60 * 45;
    MapFigures f;
    f.map = map;

    using game::GameData;
    GameData::CurrentMapId = map == "IceWorld" ? game::MapId::IceWorld : map == "Awp" ? game::MapId::Awp : game::MapId::Dust2;
    GameData::CurrentGameMode = game::GameMode::LevelMode;
    GameData::CurrentSelectLevelCount = 61;

    engine::World world({.seed = 61, .headless = true});
    engine::Input::Reset();
    engine::Input::Attach(world);
    engine::TweenManager tweens(world);
    engine::AudioSystemOptions audioOptions;
    audioOptions.headless = true;
    engine::AudioSystem audio(audioOptions);
    engine::NavigationOptions navOptions;
    navOptions.cacheFolder = dataFolder / "navcache";
    engine::Navigation::Instance().Configure(navOptions);
    engine::JsonSceneLoader loader;
    world.scenes().SetLoader(&loader);
    OrloSDK::SdkOptions sdkOptions;
    sdkOptions.appId = "com.orlo.fps.shooter";
    sdkOptions.dataFolder = dataFolder;
    sdkOptions.seed = 61;
    sdkOptions.headless = true;
    OrloSDK::Services sdk(sdkOptions);
    game::CombatSetup::Install();
    if (!world.scenes().LoadScene(map)) {
        std::fprintf(stderr, "BattleBench: scene %s did not load\n", map.c_str());
        return f;
    }
    if (OrloSDK::Orlo* root = sdk.EnsureRoot()) {
        if (auto* ads = root->ads()) ads->InitServices();
    }

    // The bot plays as in an autoplay run: decisions after the frame's update, input for the next.
    game::bot::BotSkill skill;
    game::bot::BotHands hands;
    game::bot::BattleBot bot(hands, skill);
    const uint64_t hook = world.AddHook(engine::FramePhase::LateUpdate, [&] {
        if (!bot.bound()) bot.Bind();
        bot.Step(engine::Time::deltaTime());
        hands.Flush();
    });

    // Marks after each phase's own work (these hooks are the last of their phases).
    const engine::FramePhase phases[] = {engine::FramePhase::Input, engine::FramePhase::Physics,
                                         engine::FramePhase::AfterUpdate, engine::FramePhase::LateUpdate,
                                         engine::FramePhase::Render, engine::FramePhase::EndOfFrame};
    std::vector<uint64_t> markHooks;
    for (int p = 0; p < kPhases - 1; ++p)
        markHooks.push_back(world.AddHook(phases[p], [p] { g_phaseMarks[p] = std::chrono::steady_clock::now(); }));

    RawNav rawNav;
    world.StepFrames(1);  // the mesh is baked at the first step
    const bool navOk = rawNav.Load(BakedTile());
    for (int i = 0; i < kWarmupFrames; ++i) world.Step(1.0f / 60.0f);
    f.soldiers = CountSoldiers();

    btCollisionWorld& bullet = engine::PhysicsWorld::Instance().bullet();
    f.frameUs.reserve(kMeasuredFrames);
    f.replayUs.reserve(kMeasuredFrames);
    f.layerUs.reserve(kMeasuredFrames);
    f.allocs.reserve(kMeasuredFrames);
    f.queries.reserve(kMeasuredFrames);
    for (int i = 0; i < kMeasuredFrames; ++i) {
        // The measured stretch is the fight: it ends when the player or the last soldier falls.
        if (bot.mode() == game::bot::BattleBot::Mode::Idle || CountSoldiers() == 0) break;
        g_queryCount = 0;
        g_layerUs = 0.0;
        g_recording = true;
        const uint64_t before = g_allocs.load();
        const auto t0 = std::chrono::steady_clock::now();
        world.Step(1.0f / 60.0f);
        const auto t1 = std::chrono::steady_clock::now();
        const uint64_t after = g_allocs.load();
        g_recording = false;
        const auto t2 = std::chrono::steady_clock::now();
        for (size_t q = 0; q < g_queryCount; ++q) {
            const Query& query = g_queries[q];
            if (query.kind >= QueryKind::NavSample) {
                if (navOk) rawNav.Run(query);
            } else {
                ReplayPhysics(bullet, query);
            }
        }
        const auto t3 = std::chrono::steady_clock::now();
        auto from = t0;
        for (int p = 0; p < kPhases; ++p) {
            const auto to = p < kPhases - 1 ? g_phaseMarks[p] : t1;
            f.phaseUs[p] += std::chrono::duration<double, std::micro>(to - from).count();
            from = to;
        }
        f.frameUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        f.replayUs.push_back(std::chrono::duration<double, std::micro>(t3 - t2).count());
        f.layerUs.push_back(g_layerUs);
        f.allocs.push_back(after - before);
        f.queries.push_back(g_queryCount);
    }
    f.playedFrames = static_cast<int64_t>(f.frameUs.size());
    f.components = world.componentCount();
    world.RemoveHook(hook);
    for (uint64_t id : markHooks) world.RemoveHook(id);
    game::CombatSetup::Uninstall();
    engine::Templates::Clear();
    return f;
}

void Report(const std::vector<MapFigures>& maps) {
    std::vector<double> allFrames;
    double frameSum = 0.0, replaySum = 0.0, layerSum = 0.0;
    uint64_t allocSum = 0, frames = 0;
    for (const MapFigures& m : maps) {
        if (m.frameUs.empty()) {
            std::fprintf(stderr, "%s level 61: no fight to measure (%d soldiers after the warm-up)\n", m.map.c_str(),
                         m.soldiers);
            continue;
        }
        double fs = 0.0, rs = 0.0, ls = 0.0;
        uint64_t as = 0;
        size_t qs = 0;
        for (size_t i = 0; i < m.frameUs.size(); ++i) {
            fs += m.frameUs[i];
            rs += m.replayUs[i];
            ls += m.layerUs[i];
            as += m.allocs[i];
            qs += m.queries[i];
        }
        const double n = static_cast<double>(m.frameUs.size());
        const uint64_t worst = *std::max_element(m.allocs.begin(), m.allocs.end());
        std::fprintf(stderr,
                     "%s level 61: %d soldiers, %lld frames of fighting; frame median %.1f us, p99 %.1f us; %.1f "
                     "queries per frame, %.1f us through our layers, %.1f us replayed raw; %.2f allocations per "
                     "frame (worst %llu)\n",
                     m.map.c_str(), m.soldiers, static_cast<long long>(m.playedFrames), Percentile(m.frameUs, 0.5),
                     Percentile(m.frameUs, 0.99), static_cast<double>(qs) / n, ls / n, rs / n, static_cast<double>(as) / n,
                     static_cast<unsigned long long>(worst));
        std::string split;
        for (int p = 0; p < kPhases; ++p) {
            char part[64];
            std::snprintf(part, sizeof part, "%s%s %.1f", p ? ", " : "", kPhaseNames[p], m.phaseUs[p] / n);
            split += part;
        }
        std::fprintf(stderr, "%s: %zu components; mean us per phase: %s\n", m.map.c_str(), m.components, split.c_str());
        bench::ReportFigure("battle_frame_median_us_" + m.map, Percentile(m.frameUs, 0.5), "us");
        bench::ReportFigure("battle_frame_p99_us_" + m.map, Percentile(m.frameUs, 0.99), "us");
        bench::ReportFigure("battle_allocs_per_frame_" + m.map, static_cast<double>(as) / n, "allocs");
        bench::ReportFigure("battle_overhead_ratio_" + m.map, rs > 0.0 ? fs / rs : 0.0, "x");
        bench::ReportFigure("battle_query_overhead_ratio_" + m.map, rs > 0.0 ? ls / rs : 0.0, "x");
        allFrames.insert(allFrames.end(), m.frameUs.begin(), m.frameUs.end());
        frameSum += fs;
        replaySum += rs;
        layerSum += ls;
        allocSum += as;
        frames += m.frameUs.size();
    }
    if (frames == 0) return;
    if (g_queriesDropped) std::fprintf(stderr, "BattleBench: %llu queries past the log's size were not replayed\n",
                                       static_cast<unsigned long long>(g_queriesDropped));
    bench::ReportFigure("battle_frame_median_us", Percentile(allFrames, 0.5), "us");
    bench::ReportFigure("battle_frame_p99_us", Percentile(allFrames, 0.99), "us");
    bench::ReportFigure("battle_allocs_per_frame", static_cast<double>(allocSum) / static_cast<double>(frames), "allocs");
    bench::ReportFigure("battle_overhead_ratio", replaySum > 0.0 ? frameSum / replaySum : 0.0, "x");
    // The same queries through our physics and navigation layers, against their raw replay.
    bench::ReportFigure("battle_query_overhead_ratio", replaySum > 0.0 ? layerSum / replaySum : 0.0, "x");
}

}  // namespace

int main(int argc, char** argv) {
    t_countHere = true;
    dtAllocSetCustom(&CountingDetourAlloc, &DetourFreeMemory);
    btAlignedAllocSetCustom(&CountingBulletAlloc, &BulletFree);
    benchmark::Initialize(&argc, argv);

    engine::log::Init(false);
    spdlog::set_level(spdlog::level::warn);
    const char* contentEnv = std::getenv("ORLO_CONTENT_DIR");
    const std::filesystem::path content = contentEnv ? contentEnv : std::filesystem::absolute("content");
    engine::Content::SetRoot(content);
    engine::Layers::Load(engine::Content::Path("config/layers.json"));
    engine::AnimatorControllers::SetFolder(engine::Content::Path("animators"));
    engine::Localization::SetFolder(engine::Content::Path("localization"));
    engine::Localization::Load("Localization");
    engine::AudioClips::Main().LoadFolder(engine::Content::Path("audio"));
    game::PublisherConfig::Install(game::PublisherConfig::LoadFile(engine::Content::Path("config/publisher.json")));

    std::string pattern = (std::filesystem::temp_directory_path() / "orlo-battle-bench-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    const std::filesystem::path dataFolder = made ? made : std::filesystem::temp_directory_path();
    engine::platform::Stores::Open(dataFolder);

    std::vector<MapFigures> maps;
    for (const char* map : {"Dust2", "IceWorld", "Awp"}) maps.push_back(RunMap(map, dataFolder));
    engine::platform::Stores::Close();
    std::error_code ec;
    if (made) std::filesystem::remove_all(dataFolder, ec);
    Report(maps);
    benchmark::Shutdown();
    return 0;
}
