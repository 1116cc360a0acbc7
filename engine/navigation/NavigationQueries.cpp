// Point, path, line and random queries of the navigation system. Each public query runs its
// body through ObserveQuery, which tells a query observer of it.
#include "engine/core/Random.h"
#include "engine/navigation/NavigationInternal.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine {

namespace detail {

// Runs xor before multiply, which is what makes this FNV-1a; the other order gives different
// hashes. The whole state is `h`, so passing one call's result as the next call's seed hashes
// several buffers as if they were joined. A size of 0 returns the seed unchanged.
uint64_t Fnv1a64(const void* data, size_t size, uint64_t seed) {
    const auto* p = static_cast<const unsigned char*>(data);
    uint64_t h = seed;
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

}  // namespace detail

namespace {

using detail::Ptr;
using detail::ToVec3;

// One NaN or infinite coordinate is enough to fail; the queries below test this before they hand a
// position to Detour.
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Detour wants [0, 1); engine::Random's value includes 1.
float RandomUnit() { return std::min(Random::value(), 0.99999994f); }

// Keeps the polygon whose closest point is truly nearest; Detour's own nearest-polygon search
// ranks a point above a polygon by height minus the climb, which is not the distance.
class NearestPoly final : public dtPolyQuery {
public:
    // Keeps a reference and a pointer, not copies, so both arguments must outlive the search.
    // FindNearest uses it as a local for one call.
    NearestPoly(const dtNavMeshQuery& query, const float* pos) : query_(query), pos_(pos) {}

    // Detour hands over the candidates in batches and may call this several times in one search,
    // so the best result lives in members and carries over between calls.
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            // A polygon that gives no closest point is skipped without ending the search.
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], pos_, closest, nullptr))) continue;
            const float d = dtVdistSqr(pos_, closest);
            // Strictly less, so of two polygons at the same distance the one met first stays.
            if (d < bestDistSqr) {
                bestDistSqr = d;
                best = refs[i];
                dtVcopy(bestPoint, closest);
            }
        }
    }

    // Stays 0, Detour's null reference, until a polygon is accepted; FindNearest reads that as
    // nothing found.
    dtPolyRef best = 0;
    float bestPoint[3] = {0.0f, 0.0f, 0.0f};
    // Starts at the largest float so that the first measured polygon wins, whatever its distance.
    float bestDistSqr = FLT_MAX;

private:
    const dtNavMeshQuery& query_;
    const float* pos_;
};

}  // namespace

// A polygon passes when it shares at least one flag bit with the mask. Only the low 16 bits
// survive: a mask of -1 becomes 0xffff and admits every flagged polygon, while 0 or 1 << 16
// becomes 0 and admits none.
dtQueryFilter Navigation::Impl::Filter(int areaMask) {
    dtQueryFilter f;
    f.setIncludeFlags(detail::AreaFlags(areaMask));
    f.setExcludeFlags(0);
    return f;
}

// `nearest` and `distanceSqr` are written only on success, so callers must test the returned
// reference before they use either.
dtPolyRef Navigation::Impl::FindNearest(const float* pos, const float* halfExtents, const dtQueryFilter& filter,
                                        float* nearest, float* distanceSqr) const {
    if (!query) return 0;
    NearestPoly q(*query, pos);
    if (dtStatusFailed(query->queryPolygons(pos, halfExtents, &filter, &q)) || !q.best) return 0;
    dtVcopy(nearest, q.bestPoint);
    *distanceSqr = q.bestDistSqr;
    return q.best;
}

// Overwrites the shared corner buffers, so corners of an earlier query must be copied out before
// this is called.
float Navigation::Impl::StraightPathLength(const float* start, const float* end, const dtPolyRef* polys,
                                           int count) {
    if (!query || count <= 0) return 0.0f;
    int n = 0;
    const dtStatus status = query->findStraightPath(start, end, polys, count, cornerVerts, cornerFlags,
                                                    cornerPolys, &n, kMaxCorners);
    // Without a usable corner list the direct distance stands in for the path length.
    if (dtStatusFailed(status) || n <= 0) return dtVdist(start, end);
    // The first corner is the start moved onto the first polygon, so any gap between the two
    // counts. Corners (0,0,0), (3,0,0) and (3,0,4) with the start on the first give 0 + 3 + 4 = 7.
    float length = dtVdist(start, &cornerVerts[0]);
    for (int i = 1; i < n; ++i) length += dtVdist(&cornerVerts[(i - 1) * 3], &cornerVerts[i * 3]);
    // A path with more turns than the buffer holds: the rest counts as a straight line.
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) length += dtVdist(&cornerVerts[(n - 1) * 3], end);
    return length;
}

bool Navigation::SamplePosition(const Vec3& point, NavMeshHit& hit, float maxDistance, int areaMask) const {
    return ObserveQuery(
        [&] {
            return NavigationQuery{.kind = NavigationQueryKind::SamplePosition,
                                   .from = point,
                                   .extents = Vec3(maxDistance),
                                   .maxDistance = maxDistance,
                                   .areaMask = areaMask};
        },
        [&] {
            // Cleared before the checks, so a failed query leaves no result of an earlier one in
            // `hit`.
            hit = NavMeshHit{};
            // Written as a negated comparison so that a NaN distance is refused too, along with
            // zero and negative ones.
            if (!impl_->query || !Finite(point) || !(maxDistance > 0.0f) || !std::isfinite(maxDistance)) return false;
            const dtQueryFilter filter = Impl::Filter(areaMask);
            // With a distance of 2 the box reaches corners about 3.46 m away; a nearest point
            // there has d2 = 12, which the check against 4 below rejects.
            const float extents[3] = {maxDistance, maxDistance, maxDistance};
            float nearest[3];
            float d2 = 0.0f;
            const dtPolyRef ref = impl_->FindNearest(Ptr(point), extents, filter, nearest, &d2);
            // The search covers a box; only points within the sphere count.
            if (!ref || d2 > maxDistance * maxDistance) return false;
            unsigned char area = 0;
            impl_->mesh->getPolyArea(ref, &area);
            hit.position = ToVec3(nearest);
            hit.normal = vec3::up;
            hit.distance = std::sqrt(d2);
            // The area number becomes a bit, the same form as `areaMask`: area 3 gives 8.
            hit.mask = 1 << area;
            hit.hit = true;
            return true;
        });
}

// Moves both ends onto the mesh, finds the chain of polygons between them, then pulls a line
// through that chain to get the corners. A partial path also returns true, so callers that must
// arrive have to check `path.status`. On false the path is left empty.
bool Navigation::CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path, int areaMask) const {
    return ObserveQuery(
        [&] {
            return NavigationQuery{.kind = NavigationQueryKind::CalculatePath,
                                   .from = from,
                                   .to = to,
                                   .extents = options_.searchExtents,
                                   .areaMask = areaMask};
        },
        [&] {
            path.Clear();
            // The method is const, yet it writes the scratch buffers behind `impl_`; two queries
            // must therefore not run at the same time.
            Impl& m = *impl_;
            if (!m.query || !Finite(from) || !Finite(to)) return false;
            const dtQueryFilter filter = Impl::Filter(areaMask);
            float start[3], end[3], d2 = 0.0f;
            const dtPolyRef startRef = m.FindNearest(Ptr(from), Ptr(options_.searchExtents), filter, start, &d2);
            // Reuses `d2` because neither snapping distance is needed here.
            const dtPolyRef endRef = m.FindNearest(Ptr(to), Ptr(options_.searchExtents), filter, end, &d2);
            if (!startRef || !endRef) return false;
            int count = 0;
            const dtStatus status =
                m.query->findPath(startRef, endRef, start, end, &filter, m.pathPolys, &count, Impl::kMaxPathPolys);
            if (dtStatusFailed(status) || count <= 0) return false;
            // Both tests matter: the chain can end short of the target polygon when that cannot be
            // reached, or be cut off when it needs more than kMaxPathPolys entries.
            const bool complete = m.pathPolys[count - 1] == endRef && !dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
            // A partial path ends at the point of its last polygon nearest the target.
            float goal[3];
            // Set to the end point first, so `goal` still holds a valid position if the lookup for
            // a partial path fails.
            dtVcopy(goal, end);
            if (!complete) m.query->closestPointOnPoly(m.pathPolys[count - 1], end, goal, nullptr);
            int n = 0;
            if (dtStatusFailed(m.query->findStraightPath(start, goal, m.pathPolys, count, m.cornerVerts, m.cornerFlags,
                                                         m.cornerPolys, &n, Impl::kMaxCorners)) ||
                n <= 0) {
                return false;
            }
            path.corners.reserve(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) path.corners.push_back(ToVec3(&m.cornerVerts[i * 3]));
            path.status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
            return true;
        });
}

// Returns true when the line is blocked. False covers both a clear line and a query that could not
// run; a clear line still fills in the position and distance.
bool Navigation::Raycast(const Vec3& from, const Vec3& to, NavMeshHit& hit, int areaMask) const {
    return ObserveQuery(
        [&] {
            return NavigationQuery{.kind = NavigationQueryKind::Raycast,
                                   .from = from,
                                   .to = to,
                                   .extents = options_.searchExtents,
                                   .areaMask = areaMask};
        },
        [&] {
            hit = NavMeshHit{};
            Impl& m = *impl_;
            if (!m.query || !Finite(from) || !Finite(to)) return false;
            const dtQueryFilter filter = Impl::Filter(areaMask);
            float start[3], d2 = 0.0f;
            const dtPolyRef startRef = m.FindNearest(Ptr(from), Ptr(options_.searchExtents), filter, start, &d2);
            if (!startRef) return false;
            dtRaycastHit rh{};
            // The visited polygons go into the shared path buffer; the last of them supplies the
            // height below.
            rh.path = m.pathPolys;
            rh.maxPath = Impl::kMaxPathPolys;
            if (dtStatusFailed(m.query->raycast(startRef, start, Ptr(to), &filter, 0, &rh))) return false;
            // Detour leaves `t` at FLT_MAX when the line reaches its end without meeting a wall;
            // otherwise it is the fraction travelled.
            const bool blocked = rh.t != FLT_MAX;
            float point[3];
            // From (0,0,0) to (10,0,0) with t = 0.4 the point is (4,0,0). A clear line uses 1,
            // since FLT_MAX is no usable fraction.
            dtVlerp(point, start, Ptr(to), blocked ? rh.t : 1.0f);
            // The line runs on the ground plane; take the height from the polygon it ended on.
            if (rh.pathCount > 0) {
                float onPoly[3];
                // If this fails, the interpolated height stays.
                if (dtStatusSucceed(m.query->closestPointOnPoly(rh.path[rh.pathCount - 1], point, onPoly, nullptr))) {
                    dtVcopy(point, onPoly);
                }
            }
            hit.position = ToVec3(point);
            // Measured from the start moved onto the mesh, not from `from`, and after the height
            // correction, so a slope adds to it.
            hit.distance = dtVdist(start, point);
            hit.normal = blocked ? ToVec3(rh.hitNormal) : vec3::up;
            hit.mask = 1;
            hit.hit = blocked;
            return blocked;
        });
}

// `point` is written only on success; on false it keeps the caller's value.
bool Navigation::RandomPoint(Vec3& point, int areaMask) const {
    return ObserveQuery(
        [&] {
            return NavigationQuery{.kind = NavigationQueryKind::RandomPoint,
                                   .areaMask = areaMask};
        },
        [&] {
            Impl& m = *impl_;
            if (!m.query) return false;
            const dtQueryFilter filter = Impl::Filter(areaMask);
            dtPolyRef ref = 0;
            float pt[3];
            if (dtStatusFailed(m.query->findRandomPoint(&filter, &RandomUnit, &ref, pt)) || !ref) return false;
            point = ToVec3(pt);
            return true;
        });
}

// Draws around the centre moved onto the mesh, but accepts points by their distance from the
// centre as given. `point` changes only on success.
bool Navigation::RandomPointInRadius(const Vec3& center, float radius, Vec3& point, int areaMask) const {
    return ObserveQuery(
        [&] {
            return NavigationQuery{.kind = NavigationQueryKind::RandomPointInRadius,
                                   .from = center,
                                   .extents = options_.searchExtents,
                                   .radius = radius,
                                   .areaMask = areaMask};
        },
        [&] {
            Impl& m = *impl_;
            if (!m.query || !Finite(center) || !(radius > 0.0f) || !std::isfinite(radius)) return false;
            const dtQueryFilter filter = Impl::Filter(areaMask);
            float start[3], d2 = 0.0f;
            const dtPolyRef startRef = m.FindNearest(Ptr(center), Ptr(options_.searchExtents), filter, start, &d2);
            if (!startRef) return false;
            // Detour samples whole polygons touching the circle, so a point may lie a little outside
            // it; draw again a few times, then settle for the nearest mesh point to the centre.
            for (int attempt = 0; attempt < 8; ++attempt) {
                dtPolyRef ref = 0;
                float pt[3];
                if (dtStatusFailed(m.query->findRandomPointAroundCircle(startRef, start, radius, &filter,
                                                                        &RandomUnit, &ref, pt)) ||
                    !ref) {
                    // Leaves the loop instead of failing, because the snapped centre may still
                    // serve as the answer.
                    break;
                }
                // Height is ignored: with radius 5, an offset of (3, 9, 4) counts as 9 + 16 = 25
                // and is accepted.
                if (dtVdist2DSqr(pt, Ptr(center)) <= radius * radius) {
                    point = ToVec3(pt);
                    return true;
                }
            }
            // The search box can reach beyond the circle. With radius 1 and the nearest mesh point
            // 3 m to the side, 9 > 1 and the query fails.
            if (dtVdist2DSqr(start, Ptr(center)) > radius * radius) return false;
            point = ToVec3(start);
            return true;
        });
}

}  // namespace engine
