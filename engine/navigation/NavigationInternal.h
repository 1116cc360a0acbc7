#pragma once
// Detour state of the navigation system, shared by its .cpp files only (Detour headers are not
// reachable from outside the engine).

#include "engine/navigation/Navigation.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {

namespace detail {

/// 64-bit FNV-1a hash of bytes.
uint64_t Fnv1a64(const void* data, size_t size, uint64_t seed = 0xcbf29ce484222325ull);

/// Area mask (bit per area) to the Detour polygon flags our bake writes.
inline unsigned short AreaFlags(int areaMask) { return static_cast<unsigned short>(areaMask & 0xffff); }

inline const float* Ptr(const Vec3& v) { return &v.x; }
inline Vec3 ToVec3(const float* p) { return Vec3(p[0], p[1], p[2]); }

struct DetourFree {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};
template <typename T>
using DetourPtr = std::unique_ptr<T, DetourFree>;

}  // namespace detail

struct Navigation::Impl {
    static constexpr int kMaxPathPolys = 512;
    static constexpr int kMaxCorners = 256;
    static constexpr int kQueryNodes = 4096;

    detail::DetourPtr<dtNavMesh> mesh;
    detail::DetourPtr<dtNavMeshQuery> query;  // for our own queries; the crowd has its own
    detail::DetourPtr<dtCrowd> crowd;
    // Scratch space of the queries (main thread only), sized once.
    dtPolyRef pathPolys[kMaxPathPolys];
    float cornerVerts[kMaxCorners * 3];
    unsigned char cornerFlags[kMaxCorners];
    dtPolyRef cornerPolys[kMaxCorners];

    /// The filter for an area mask.
    static dtQueryFilter Filter(int areaMask);
    /// The polygon nearest (true 3D distance) to `pos` among those overlapping the box of
    /// `halfExtents` around it; 0 when none. Writes the nearest point and its squared distance.
    dtPolyRef FindNearest(const float* pos, const float* halfExtents, const dtQueryFilter& filter, float* nearest,
                          float* distanceSqr) const;
    /// Length of the straight path from `start` along `polys` to `end`, m.
    float StraightPathLength(const float* start, const float* end, const dtPolyRef* polys, int count);
};

}  // namespace engine
