/*
 * Captures what a frame asks of physics and navigation, then repeats it without the engine's
 * layers, so the two costs can be compared. The engine's observers call QueryLog at the start and
 * end of a query; it copies the query into fixed arrays and adds up the time spent. After the
 * frame, the logged entries can go one by one to ReplayPhysics with a Bullet world and to
 * RawNav::Run, which first needs a successful Load of a tile such as BakedTile returns. StartFrame
 * must open each frame, since it resets the counts that the replay reads. StartCountingAllocations
 * belongs on the measured thread, before Detour or Bullet allocate.
 */
#pragma once
// What the frame benchmarks share (include it in one file of a program): heap allocations of
// the main thread counted through bench/AllocationCounter.h (the SDK's worker threads are not
// the frame's), the log of every outermost physics and navigation
// query a frame makes (through the engine's query observers), the same queries replayed
// straight on Bullet and Detour, and percentiles.

#include "AllocationCounter.h"

#include "engine/core/Layers.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <LinearMath/btAlignedAllocator.h>
#include <btBulletDynamicsCommon.h>

#include <execinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

// --- heap allocations of the main thread (the SDK's worker threads are not the frame's) ---

namespace {
// True just on a thread that has called StartCountingAllocations; elsewhere it keeps its initial
// false, and CountAlloc turns those allocations away.
thread_local bool t_countHere = false;

// With ORLO_BENCH_ALLOC_SITES=1 the call stacks of the allocations made in measured frames are
// kept (up to a fixed number, no allocation of their own) and printed at the end.
constexpr int kSiteDepth = 14;
constexpr int kMaxSites = 2048;
// depth is the number of entries backtrace really filled, which is below kSiteDepth when the stack
// is shallow.
struct AllocSite {
    void* frames[kSiteDepth];
    int depth;
};
AllocSite g_sites[kMaxSites];
// A plain int is enough while one thread counts: CountAlloc returns before touching it on the
// others.
int g_siteCount = 0;
bool g_traceSites = false;
// Starts false and no function here changes it, so a program that wants call stacks has to raise
// it around the frames it measures.
bool g_inMeasuredFrame = false;

// The filter given to the allocation counter: true means the allocation counts. It runs in the
// middle of an allocation, so it must not allocate itself. Once kMaxSites stacks are kept, later
// allocations still return true; just their stacks are lost.
bool CountAlloc() {
    if (!t_countHere) return false;
    if (g_traceSites && g_inMeasuredFrame && g_siteCount < kMaxSites) {
        AllocSite& site = g_sites[g_siteCount++];
        site.depth = backtrace(site.frames, kSiteDepth);
    }
    return true;
}

void PrintAllocSites() {
    if (!g_traceSites) return;
    std::fprintf(stderr, "%d allocation call stacks kept\n", g_siteCount);
    for (int i = 0; i < g_siteCount; ++i) {
        std::fprintf(stderr, "--- allocation %d\n", i);
        // Writes straight to descriptor 2 (standard error) without calling malloc, unlike
        // backtrace_symbols, which returns an allocated array.
        backtrace_symbols_fd(g_sites[i].frames, g_sites[i].depth, 2);
    }
}

void* CountingDetourAlloc(size_t size, dtAllocHint) { return bench::CountedMalloc(size); }

// Counts this thread's allocations from now on, Detour's and Bullet's included; with
// ORLO_BENCH_ALLOC_SITES=1 it also keeps their call stacks.
void StartCountingAllocations() {
    // The value must be exactly "1"; anything else, or an unset variable, leaves tracing off.
    if (const char* sites = std::getenv("ORLO_BENCH_ALLOC_SITES"); sites && std::strcmp(sites, "1") == 0) {
        g_traceSites = true;
        void* first[1];
        backtrace(first, 1);  // loads the unwinder now, not inside a measured frame
    }
    // The flag is thread-local, so this marks the calling thread alone. Call it from the thread
    // that runs the frames.
    t_countHere = true;
    bench::SetAllocationFilter(&CountAlloc);
    // Both halves of each library's allocator pair are replaced together. A block taken from the
    // previous allocator would later be released through CountedFree, so this has to happen before
    // either library allocates.
    dtAllocSetCustom(&CountingDetourAlloc, &bench::CountedFree);
    btAlignedAllocSetCustom(&bench::CountedMalloc, &bench::CountedFree);
}
}  // namespace

// --- the query log ---

namespace {

using engine::NavigationQuery;
using engine::NavigationQueryKind;
using engine::PhysicsQuery;
using engine::PhysicsQueryKind;
using engine::Vec3;

// Every outermost query the frame makes, as the engine's query observers tell them, and the
// time spent in them through our layers.
class QueryLog final : public engine::PhysicsQueryObserver, public engine::NavigationQueryObserver {
public:
    // Room for 65536 queries of each kind per frame. The storage is fixed so that logging never
    // allocates inside a measured frame.
    static constexpr size_t kMaxQueries = 1 << 16;

    // Resets the counts and the time but not the entries, which the next queries overwrite.
    // dropped_ is left alone, so it totals over all frames.
    void StartFrame() {
        physicsCount_ = 0;
        navCount_ = 0;
        layerSeconds_ = 0.0;
    }
    void OnQueryBegin(const PhysicsQuery& q) override {
        if (physicsCount_ < kMaxQueries) {
            physics_[physicsCount_++] = q;
        } else {
            // A query past the limit is not stored, yet its time still enters layerSeconds_. When
            // dropped() is above zero, the replay covers fewer queries than the measured time
            // does.
            ++dropped_;
        }
        // Read last, so that copying the query into the log is not charged to the layer. One start
        // time per kind is enough because nested queries are not reported.
        physicsStart_ = Clock::now();
    }
    void OnQueryEnd(const PhysicsQuery&) override { layerSeconds_ += Seconds(physicsStart_); }
    void OnQueryBegin(const NavigationQuery& q) override {
        if (navCount_ < kMaxQueries) {
            nav_[navCount_++] = q;
        } else {
            ++dropped_;
        }
        navStart_ = Clock::now();
    }
    void OnQueryEnd(const NavigationQuery&) override { layerSeconds_ += Seconds(navStart_); }

    // Valid up to physicsCount(); entries beyond that are left from earlier frames or were never
    // filled.
    const PhysicsQuery* physics() const { return physics_.data(); }
    size_t physicsCount() const { return physicsCount_; }
    const NavigationQuery* nav() const { return nav_.data(); }
    size_t navCount() const { return navCount_; }
    size_t count() const { return physicsCount_ + navCount_; }
    double layerSeconds() const { return layerSeconds_; }
    uint64_t dropped() const { return dropped_; }

private:
    using Clock = std::chrono::steady_clock;
    static double Seconds(Clock::time_point since) {
        return std::chrono::duration<double>(Clock::now() - since).count();
    }

    std::array<PhysicsQuery, kMaxQueries> physics_;
    std::array<NavigationQuery, kMaxQueries> nav_;
    size_t physicsCount_ = 0, navCount_ = 0;
    Clock::time_point physicsStart_, navStart_;
    double layerSeconds_ = 0.0;
    uint64_t dropped_ = 0;
};

// Holds two arrays of 65536 queries, too much for a typical stack, hence a global.
QueryLog g_log;

}  // namespace

// --- the raw replay ---

namespace {

// Bits looked for in an entry's m_collisionFilterMask. They have to match what the physics layer
// writes there, or the replay would trace other objects than the frame did.
constexpr int kProxyTrigger = 1;  // the physics layer's broadphase flags (BulletBridge.h)
constexpr int kProxyEmpty = 2;

// The broadphase test of our queries: the entry's group holds its layer bits, its mask the flags.
struct RawFilter {
    uint32_t mask;
    bool triggers;
    // Compared by address and never dereferenced; null excludes nothing.
    const btCollisionObject* ignored;

    explicit RawFilter(const PhysicsQuery& q) : mask(q.mask.value), triggers(q.triggers), ignored(q.ignored) {}
    // An entry on layer 8 has group bit 256, so a query mask of 256 lets it through and 512 does
    // not. Of the flags, kProxyEmpty rejects it in any case, while kProxyTrigger rejects it unless
    // the query asked for triggers.
    bool Accept(const btBroadphaseProxy& p) const {
        if (p.m_clientObject == ignored) return false;
        if ((static_cast<uint32_t>(p.m_collisionFilterGroup) & mask) == 0) return false;
        if (p.m_collisionFilterMask & kProxyEmpty) return false;
        return triggers || (p.m_collisionFilterMask & kProxyTrigger) == 0;
    }
};

struct RawClosest final : btCollisionWorld::ClosestRayResultCallback {
    RawFilter filter;
    RawClosest(const btVector3& from, const btVector3& to, const RawFilter& f)
        : ClosestRayResultCallback(from, to), filter(f) {}
    // Replaces Bullet's own two-way group and mask test, which would misread the flags in
    // m_collisionFilterMask as layer bits.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accept(*proxy); }
};

struct RawAll final : btCollisionWorld::RayResultCallback {
    RawFilter filter;
    int hits = 0;
    explicit RawAll(const RawFilter& f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accept(*proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult&, bool) override {
        ++hits;
        // Returning the unchanged fraction keeps the ray at full length; returning the hit's own
        // fraction would cut off whatever lies behind it.
        return m_closestHitFraction;
    }
};

struct RawContacts final : btCollisionWorld::ContactResultCallback {
    RawFilter filter;
    int hits = 0;
    explicit RawContacts(const RawFilter& f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accept(*proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet also reports points of shapes that are near but still apart, with a positive
        // distance; those are no overlap.
        if (cp.getDistance() <= 0.0f) ++hits;
        return 0;
    }
};

struct RawSweep final : btCollisionWorld::ClosestConvexResultCallback {
    RawFilter filter;
    RawSweep(const btVector3& from, const btVector3& to, const RawFilter& f)
        : ClosestConvexResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accept(*proxy); }
};

btVector3 Bt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }

// The state carries on from call to call, so a run draws a repeatable sequence. The shift keeps 24
// bits, which a float holds exactly, so the result stays below 1. The first call gives s =
// 87628868, then 342300 / 16777216, about 0.0204.
float RawRandom() {
    static uint32_t s = 12345u;
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / 16777216.0f;
}

// Detour straight on the tile the navigation system baked for the map.
class RawNav {
public:
    // Call it once, and use Run only if it returned true. The tile is copied into a dtAlloc block
    // because DT_TILE_FREE_DATA makes the mesh own the buffer and release it with Detour's
    // allocator.
    bool Load(const engine::NavMeshData& data) {
        mesh_ = dtAllocNavMesh();
        auto* buffer = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.tile.size()), DT_ALLOC_PERM));
        std::memcpy(buffer, data.tile.data(), data.tile.size());
        if (dtStatusFailed(mesh_->init(buffer, static_cast<int>(data.tile.size()), DT_TILE_FREE_DATA))) return false;
        query_ = dtAllocNavMeshQuery();
        return dtStatusSucceed(query_->init(mesh_, 4096));
    }
    ~RawNav() {
        // The query goes first, since it holds a pointer to the mesh.
        if (query_) dtFreeNavMeshQuery(query_);
        if (mesh_) dtFreeNavMesh(mesh_);
    }
    // Does the same Detour work as the logged query and throws the results away, since the time is
    // what counts. Every case but the random point first snaps its position to the nearest
    // polygon; a zero reference means none lay within the extents, and the query ends there.
    void Run(const NavigationQuery& q) {
        dtQueryFilter filter;
        // Detour's polygon flags are 16 bits wide, so just the low half of the area mask can
        // matter.
        filter.setIncludeFlags(static_cast<unsigned short>(q.areaMask & 0xffff));
        const float* extents = &q.extents.x;
        float start[3], end[3];
        dtPolyRef a = 0, b = 0;
        switch (q.kind) {
            case NavigationQueryKind::SamplePosition:
            case NavigationQueryKind::AgentNearest:
                if (q.extents.x > 0.0f) query_->findNearestPoly(&q.from.x, extents, &filter, &a, start);
                break;
            case NavigationQueryKind::CalculatePath: {
                query_->findNearestPoly(&q.from.x, extents, &filter, &a, start);
                query_->findNearestPoly(&q.to.x, extents, &filter, &b, end);
                if (!a || !b) break;
                int count = 0;
                // If the goal cannot be reached, Detour returns a corridor to the polygon nearest
                // to it, so count can be positive for a partial path. Corridors stop at kPolys
                // polygons and the corner list at kCorners.
                query_->findPath(a, b, start, end, &filter, polys_, &count, kPolys);
                if (count <= 0) break;
                int corners = 0;
                query_->findStraightPath(start, end, polys_, count, cornerVerts_, cornerFlags_, cornerPolys_, &corners,
                                         kCorners);
                break;
            }
            case NavigationQueryKind::Raycast: {
                query_->findNearestPoly(&q.from.x, extents, &filter, &a, start);
                if (!a) break;
                dtRaycastHit hit{};
                // Detour writes the polygons the ray crosses here, up to maxPath, so this buffer
                // makes the raycast do that work too.
                hit.path = polys_;
                hit.maxPath = kPolys;
                query_->raycast(a, start, &q.to.x, &filter, 0, &hit);
                break;
            }
            case NavigationQueryKind::RandomPoint:
                query_->findRandomPoint(&filter, &RawRandom, &a, start);
                break;
            case NavigationQueryKind::RandomPointInRadius:
                query_->findNearestPoly(&q.from.x, extents, &filter, &a, start);
                if (a) query_->findRandomPointAroundCircle(a, start, q.radius, &filter, &RawRandom, &b, end);
                break;
        }
    }

private:
    static constexpr int kPolys = 512;
    static constexpr int kCorners = 256;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    // Reused by each Run, so a replayed query needs no buffers of its own from the heap.
    dtPolyRef polys_[kPolys];
    float cornerVerts_[kCorners * 3];
    unsigned char cornerFlags_[kCorners];
    dtPolyRef cornerPolys_[kCorners];
};

// The same query straight on the Bullet world; queries that trace nothing do nothing.
void ReplayPhysics(btCollisionWorld& world, const PhysicsQuery& q) {
    const RawFilter filter(q);
    // Without rotation a capsule stands upright, because btCapsuleShape runs along the Y axis.
    const btTransform at(btQuaternion::getIdentity(), Bt(q.origin));
    const btTransform to(btQuaternion::getIdentity(), Bt(q.origin + q.direction * q.length));
    switch (q.kind) {
        case PhysicsQueryKind::RayClosest: {
            if (q.length <= 0.0f) break;
            RawClosest cb(at.getOrigin(), to.getOrigin(), filter);
            world.rayTest(at.getOrigin(), to.getOrigin(), cb);
            break;
        }
        case PhysicsQueryKind::RayAll: {
            if (q.length <= 0.0f) break;
            RawAll cb(filter);
            world.rayTest(at.getOrigin(), to.getOrigin(), cb);
            break;
        }
        case PhysicsQueryKind::SphereOverlap: {
            // Written as a negation so that a NaN radius is refused as well as zero and negative
            // ones.
            if (!(q.radius > 0.0f)) break;
            btSphereShape sphere(q.radius);
            btCollisionObject probe;
            probe.setCollisionShape(&sphere);
            probe.setWorldTransform(at);
            RawContacts cb(filter);
            world.contactTest(&probe, cb);
            break;
        }
        case PhysicsQueryKind::SphereSweep: {
            if (q.length <= 0.0f) break;
            btSphereShape sphere(q.radius);
            RawSweep cb(at.getOrigin(), to.getOrigin(), filter);
            world.convexSweepTest(&sphere, at, to, cb, 0.0f);
            break;
        }
        case PhysicsQueryKind::CapsuleSweep: {
            if (q.length <= 0.0f) break;
            // Bullet's height is the distance between the centres of the two caps, without the
            // caps. Radius 0.4 and halfHeight 0.5 give height 1.0 and a capsule 1.8 tall.
            btCapsuleShape capsule(q.radius, 2.0f * q.halfHeight);
            RawSweep cb(at.getOrigin(), to.getOrigin(), filter);
            world.convexSweepTest(&capsule, at, to, cb, 0.0f);
            break;
        }
        case PhysicsQueryKind::CapsuleOverlap: {
            btCapsuleShape capsule(q.radius, 2.0f * q.halfHeight);
            // Never added to the world: contactTest takes a free-standing object and tests it
            // against those in the world.
            btCollisionObject probe;
            probe.setCollisionShape(&capsule);
            probe.setWorldTransform(at);
            RawContacts cb(filter);
            world.contactTest(&probe, cb);
            break;
        }
    }
}

// Takes p from 0 to 1 and returns the value at the nearest rank, without interpolation. For 100
// values and p = 0.95 the index is 94.05 + 0.5, cut to 94. v is a copy, so the caller's order
// survives the sort; an empty list gives 0.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

// The tile the navigation system baked (or cached) for the loaded map.
engine::NavMeshData BakedTile() {
    engine::Navigation& nav = engine::Navigation::Get();
    engine::NavMeshGeometry geometry;
    engine::Navigation::GatherStaticGeometry(engine::Layers::NameToLayer(nav.options().bakeLayer), geometry);
    auto result = nav.cache().LoadOrBake(geometry, nav.options().settings);
    return result.data ? *result.data : engine::NavMeshData{};
}

}  // namespace
