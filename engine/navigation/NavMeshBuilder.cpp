/*
 * Turns loose triangles into one serialised Detour tile, or into nothing. Bake drops unusable
 * triangles and takes the bounds of the rest, then runs the Recast stages in a fixed order:
 * voxels, filters, compact field, erosion, regions, contours, polygons, detail heights. Later
 * stages read what earlier ones left, and a failed stage ends the bake with an empty result while
 * the owning pointers free what was built. KeyOf hashes the same geometry and settings, so a
 * stored tile can be matched to its input.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include "engine/core/Log.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>

namespace engine {

namespace {

// Bumped whenever the bake pipeline changes what it produces, so old cache files miss.
constexpr uint32_t kBakeFormatVersion = 1;

// Passes Recast's warnings and errors to the engine log and drops its progress messages; the
// timers are switched off.
class BakeContext final : public rcContext {
public:
    BakeContext() : rcContext(true) { enableTimer(false); }

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // A length of zero or less gives an empty text; cast directly, a negative one would become
        // a huge size.
        const std::string_view text(msg, len > 0 ? static_cast<size_t>(len) : 0);
        if (category == RC_LOG_ERROR) {
            log::Error("navigation bake: {}", text);
        } else if (category == RC_LOG_WARNING) {
            log::Warn("navigation bake: {}", text);
        }
    }
};

// Recast objects come from its own allocator, so each type needs its matching free function
// instead of delete.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// 64-bit FNV-1a: xor a byte, then multiply. The order of the Add calls is part of the result.
class Fnv64 {
public:
    void Add(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            hash_ ^= p[i];
            hash_ *= 0x100000001b3ull;
        }
    }
    // Hashes the raw bytes of the value, so T must have no padding, whose content is not defined.
    template <typename T>
    void AddValue(const T& v) { Add(&v, sizeof v); }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

// The settings are hashed as given, before validation, so two that validate to the same values
// still get different keys.
uint64_t NavMeshBuilder::KeyOf(const NavMeshGeometry& geometry, const NavMeshSettings& s) {
    Fnv64 h;
    h.AddValue(kBakeFormatVersion);
    h.AddValue(DT_NAVMESH_VERSION);
    // The fields go in one at a time, which keeps struct padding out of the hash. Reordering them
    // changes every key, and a new setting that affects the bake has to be added here or old tiles
    // would be taken for current ones.
    for (float f : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight,
                    s.minRegionArea, s.mergeRegionArea, s.maxEdgeLength, s.maxEdgeError,
                    s.detailSampleDistance, s.detailSampleMaxError}) {
        h.AddValue(f);
    }
    h.AddValue(s.maxVertsPerPoly);
    // Each count goes in ahead of its array, so the border between vertices and indices is part of
    // the hash.
    h.AddValue(static_cast<uint64_t>(geometry.vertices.size()));
    h.Add(geometry.vertices.data(), geometry.vertices.size() * sizeof(Vec3));
    h.AddValue(static_cast<uint64_t>(geometry.indices.size()));
    h.Add(geometry.indices.data(), geometry.indices.size() * sizeof(int));
    return h.value();
}

std::optional<NavMeshData> NavMeshBuilder::Bake(const NavMeshGeometry& geometry, const NavMeshSettings& settings) {
    const NavMeshSettings s = settings.Validated();
    BakeContext ctx;

    // Recast trusts its input; keep out triangles it would read out of bounds or NaNs from.
    const size_t nv = geometry.vertices.size();
    std::vector<float> verts(nv * 3);
    std::vector<unsigned char> finite(nv);
    for (size_t i = 0; i < nv; ++i) {
        const Vec3& v = geometry.vertices[i];
        std::memcpy(&verts[i * 3], &v, sizeof(float) * 3);
        // Bad vertices keep their place so that the indices still fit; only the triangles that use
        // them are dropped.
        finite[i] = Finite(v) ? 1 : 0;
    }
    std::vector<int> tris;
    tris.reserve(geometry.indices.size());
    size_t dropped = 0;
    Vec3 lo(0.0f), hi(0.0f);
    // The bound leaves out an incomplete last triangle: 7 indices give triangles at 0 and 3.
    for (size_t t = 0; t + 2 < geometry.indices.size(); t += 3) {
        const int a = geometry.indices[t], b = geometry.indices[t + 1], c = geometry.indices[t + 2];
        const auto usable = [&](int i) { return i >= 0 && static_cast<size_t>(i) < nv && finite[i]; };
        if (!usable(a) || !usable(b) || !usable(c)) {
            ++dropped;
            continue;
        }
        for (int i : {a, b, c}) {
            const Vec3& v = geometry.vertices[static_cast<size_t>(i)];
            // tris is empty only for the first kept corner, which then starts the bounds. The push
            // has to follow both lines, or the zero start values would be drawn into the box.
            lo = tris.empty() ? v : glm::min(lo, v);
            hi = tris.empty() ? v : glm::max(hi, v);
            tris.push_back(i);
        }
    }
    if (dropped > 0) {
        log::Warn("navigation bake: left out {} triangles with a bad vertex index or a non-finite corner", dropped);
    }
    if (geometry.indices.size() % 3 != 0) {
        log::Warn("navigation bake: {} trailing indices do not make a triangle; ignored", geometry.indices.size() % 3);
    }
    const int nt = static_cast<int>(tris.size() / 3);
    if (nt == 0) {
        log::Warn("navigation bake: no triangles to bake; no navigation mesh");
        return std::nullopt;
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so rounding errs on the strict side: with
    // 0.2 m cells a radius of 0.5 m takes 3 cells, and a climb of 0.5 m allows 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = s.maxEdgeError / s.cellSize;  // Recast takes it in cells
    // Square metres become cell counts: 2 m² with 0.25 m cells is 2 / 0.0625 = 32 cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (s.cellSize * s.cellSize));
    cfg.maxVertsPerPoly = s.maxVertsPerPoly;
    // A spacing under 0.9 cells becomes 0, which Recast reads as no extra height samples.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f * s.cellSize ? 0.0f : s.detailSampleDistance;
    cfg.detailSampleMaxError = s.detailSampleMaxError;
    // The y of bmin is replaced below. With lo.y 0 and 0.2 m cell height it becomes -0.2 + 0.002 =
    // -0.198, so a floor at 0 lies 0.99 cells up and rounds to 1.
    std::memcpy(cfg.bmin, &lo, sizeof cfg.bmin);
    std::memcpy(cfg.bmax, &hi, sizeof cfg.bmax);
    // Recast rounds span tops up to whole cells above bmin. With bmin one cell below a world
    // multiple of the cell height, plus a hair, a floor at such a height (0, 1.5, ...) lands
    // exactly on a cell top instead of a cell higher through float noise.
    cfg.bmin[1] = (std::floor(lo.y / cfg.ch) - 1.0f) * cfg.ch + 0.01f * cfg.ch;

    // Size check in double first: a huge or far-flung input must not overflow the grid maths.
    const double cellsX = (static_cast<double>(hi.x) - lo.x) / cfg.cs + 1.0;
    const double cellsZ = (static_cast<double>(hi.z) - lo.z) / cfg.cs + 1.0;
    // The product counts, not either side, so a long thin map can pass. With 0.25 m cells, 1000 x
    // 1000 m is about 4001 x 4001, or 16.0 million cells, under the limit of 16,777,216; 1100 x
    // 1100 m is refused.
    if (cellsX * cellsZ > static_cast<double>(kMaxGridCells)) {
        log::Error("navigation bake: the geometry spans {:.0f} x {:.0f} m, too large for {} m cells; "
                   "no navigation mesh", hi.x - lo.x, hi.z - lo.z, cfg.cs);
        return std::nullopt;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Recast rounds the extent to whole cells, so geometry thinner than half a cell, such as a
    // single upright wall along an axis, ends up with none.
    if (cfg.width <= 0 || cfg.height <= 0) {
        log::Warn("navigation bake: the geometry has no extent on the ground plane; no navigation mesh");
        return std::nullopt;
    }

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        log::Error("navigation bake: could not create the {} x {} voxel field", cfg.width, cfg.height);
        return std::nullopt;
    }
    // Triangles start as not walkable and only those within the slope limit are marked. The steep
    // ones are still rasterised, so they stand as obstacles.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), static_cast<int>(nv), tris.data(), nt,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(nv), tris.data(), areas.data(), nt, *solid,
                              cfg.walkableClimb)) {
        return std::nullopt;
    }
    // This filter can make spans walkable again, so it runs before the ledge filter; run
    // afterwards, it would undo part of that work. All three have to finish before the compact
    // field is built from the spans.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        return std::nullopt;
    }
    // The compact field no longer needs the voxels, so freeing them now lowers peak memory.
    solid.reset();
    // Erosion comes first, so that regions form only where the agent's centre can stand; the
    // region step then works from the distance field.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return std::nullopt;
    }
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return std::nullopt;
    }
    RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) {
        return std::nullopt;
    }
    RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        return std::nullopt;
    }
    // Kept until here because the detail mesh samples its heights from the compact field.
    chf.reset();
    contours.reset();
    // An empty polygon mesh is not an error to Recast, so it is caught here with a message of its
    // own.
    if (pmesh->npolys == 0) {
        log::Warn("navigation bake: nothing in the geometry is walkable for a {} m x {} m agent; "
                  "no navigation mesh", s.agentRadius, s.agentHeight);
        return std::nullopt;
    }
    // Detour passes over a polygon whose flags share no bit with the query filter, so the flag
    // must be set for the ground to be found.
    for (int i = 0; i < pmesh->npolys; ++i) {
        // Everything Recast kept is plain walkable ground: area 0, which area masks name as bit 0.
        pmesh->areas[i] = 0;
        pmesh->flags[i] = static_cast<unsigned short>(1u << 0);
    }

    // What is not set stays zero: a single tile at grid position 0, 0 without off-mesh
    // connections, which the cache's CheckTile also demands. The agent sizes go in as metres here,
    // not as the cell counts of rcConfig.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    std::memcpy(params.bmin, pmesh->bmin, sizeof params.bmin);
    std::memcpy(params.bmax, pmesh->bmax, sizeof params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* raw = nullptr;
    int rawSize = 0;
    if (!dtCreateNavMeshData(&params, &raw, &rawSize) || !raw) {
        log::Error("navigation bake: Detour refused the polygon mesh ({} vertices, {} polygons)", pmesh->nverts,
                   pmesh->npolys);
        return std::nullopt;
    }
    NavMeshData data;
    // Keyed from the settings as passed in, not from the validated copy: the cache computes its
    // key the same way, and would reject the file whenever validation had changed a value.
    data.key = KeyOf(geometry, settings);
    data.tile.assign(raw, raw + rawSize);
    // The block belongs to Detour's allocator, so dtFree has to release it; data holds its own
    // copy by now.
    dtFree(raw);
    data.polygonCount = pmesh->npolys;
    const Vec3 bmin(pmesh->bmin[0], pmesh->bmin[1], pmesh->bmin[2]);
    const Vec3 bmax(pmesh->bmax[0], pmesh->bmax[1], pmesh->bmax[2]);
    data.bounds = Bounds{(bmin + bmax) * 0.5f, (bmax - bmin) * 0.5f};
    return data;
}

}  // namespace engine
