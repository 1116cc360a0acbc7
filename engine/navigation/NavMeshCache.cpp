/*
 * Keeps baked tiles in files named after the hash of their input, and bakes when no file fits.
 * LoadOrBake computes the key, tries ReadFile, falls back to NavMeshBuilder::Bake and then writes
 * the result for the next run. A file has to pass its header fields, the checksum and CheckTile in
 * that order, and a rejected one costs only a new bake. An empty folder switches the files off,
 * and a failed write does not fail the call.
 */
#include "engine/navigation/NavMeshCache.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavigationInternal.h"
#include "engine/platform/AtomicFile.h"

#include <DetourNavMesh.h>

#include <cmath>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine {

namespace {

constexpr char kMagic[8] = {'O', 'R', 'L', 'O', 'N', 'A', 'V', '\0'};
constexpr uint32_t kFileVersion = 1;

// Laid out without padding; written in the machine's byte order (the cache never leaves it).
struct FileHeader {
    char magic[8];
    uint32_t version;
    uint32_t headerBytes;
    uint64_t key;
    uint64_t tileBytes;
    uint64_t tileChecksum;
    int32_t polygonCount;
    float bmin[3];
    float bmax[3];
    uint32_t reserved;
};
// 8 + 4 + 4 + 3 x 8 + 4 + 12 + 12 + 4 = 72, so padding or a changed field stops the build instead
// of silently changing the file layout.
static_assert(std::is_trivially_copyable_v<FileHeader> && sizeof(FileHeader) == 72);

// Rounds up to a multiple of 4, as Detour pads each section of a tile: 13 becomes 16, and 16
// stays.
constexpr int Align4(size_t x) { return static_cast<int>((x + 3) & ~size_t{3}); }

// Detour reads a tile through the counts in its header without checking them against the
// buffer, so a tile from disk is checked here first: layout, indices and tree jumps in range.
const char* CheckTile(const unsigned char* data, size_t size) {
    // The result is null for a tile that passes, otherwise a literal naming the reason. The size
    // comes first because the header is copied out next.
    if (size < sizeof(dtMeshHeader)) return "tile shorter than its header";
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC) return "not a Detour tile";
    if (h.version != DT_NAVMESH_VERSION) return "Detour tile version differs";
    // The cap of 4,194,304 keeps each section size within the int that Align4 returns: at 32 bytes
    // a polygon, that is 134,217,728 bytes.
    constexpr int kMaxCount = 1 << 22;
    for (int c : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                  h.detailTriCount, h.bvNodeCount, h.offMeshConCount}) {
        if (c < 0 || c > kMaxCount) return "tile count out of range";
    }
    // The polygon loop below uses one index for polygons and detail meshes alike, so their counts
    // have to be equal.
    if (h.polyCount < 1 || h.detailMeshCount != h.polyCount || h.offMeshConCount != 0 ||
        h.offMeshBase != h.polyCount) {
        return "tile counts inconsistent";
    }
    for (float f : {h.bmin[0], h.bmin[1], h.bmin[2], h.bmax[0], h.bmax[1], h.bmax[2], h.walkableHeight,
                    h.walkableRadius, h.walkableClimb, h.bvQuantFactor}) {
        if (!std::isfinite(f)) return "tile bounds not finite";
    }
    // Sections follow in Detour's order: vertices, polygons, links, detail meshes, detail
    // vertices, detail triangles, tree. Once their sum equals the size, the loops below can step
    // through them without checking for the end of the buffer.
    const size_t headerSize = Align4(sizeof(dtMeshHeader));
    const size_t vertsSize = Align4(sizeof(float) * 3 * h.vertCount);
    const size_t polysSize = Align4(sizeof(dtPoly) * h.polyCount);
    const size_t linksSize = Align4(sizeof(dtLink) * h.maxLinkCount);
    const size_t detailMeshesSize = Align4(sizeof(dtPolyDetail) * h.detailMeshCount);
    const size_t detailVertsSize = Align4(sizeof(float) * 3 * h.detailVertCount);
    const size_t detailTrisSize = Align4(4 * static_cast<size_t>(h.detailTriCount));
    const size_t bvSize = Align4(sizeof(dtBVNode) * h.bvNodeCount);
    if (headerSize + vertsSize + polysSize + linksSize + detailMeshesSize + detailVertsSize + detailTrisSize +
            bvSize != size) {
        return "tile size does not match its counts";
    }
    const unsigned char* p = data + headerSize;
    const unsigned char* verts = p;
    p += vertsSize;
    const unsigned char* polys = p;
    p += polysSize + linksSize;
    const unsigned char* details = p;
    p += detailMeshesSize + detailVertsSize;
    const unsigned char* tris = p;
    p += detailTrisSize;
    const unsigned char* nodes = p;

    for (int i = 0; i < h.vertCount * 3; ++i) {
        float f;
        std::memcpy(&f, verts + sizeof(float) * i, sizeof f);
        if (!std::isfinite(f)) return "tile vertex not finite";
    }
    for (int i = 0; i < h.polyCount; ++i) {
        dtPoly poly;
        std::memcpy(&poly, polys + sizeof(dtPoly) * i, sizeof poly);
        // Checked before the corner loop, since the count indexes arrays of fixed length inside
        // dtPoly.
        if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON) return "polygon corner count";
        for (int j = 0; j < poly.vertCount; ++j) {
            if (poly.verts[j] >= h.vertCount) return "polygon corner out of range";
            const unsigned short n = poly.neis[j];
            // Neighbours are stored plus one, with 0 for a border, so polygon 5 appears as 6. With
            // DT_EXT_LINK set, the value names a tile side and not a polygon.
            if (n != 0 && !(n & DT_EXT_LINK) && n - 1 >= h.polyCount) return "polygon neighbour out of range";
        }
        dtPolyDetail d;
        std::memcpy(&d, details + sizeof(dtPolyDetail) * i, sizeof d);
        // The bases are unsigned 32-bit values; adding in 64 bits keeps a huge one from wrapping
        // round into range.
        if (static_cast<int64_t>(d.vertBase) + d.vertCount > h.detailVertCount ||
            static_cast<int64_t>(d.triBase) + d.triCount > h.detailTriCount) {
            return "detail mesh out of range";
        }
        for (int t = 0; t < d.triCount; ++t) {
            const unsigned char* tri = tris + 4 * (static_cast<size_t>(d.triBase) + t);
            for (int k = 0; k < 3; ++k) {
                // Indices name the polygon's corners first, then its extra detail vertices: 4
                // corners and 2 extras allow 0 to 5.
                if (tri[k] >= poly.vertCount + d.vertCount) return "detail triangle out of range";
            }
        }
    }
    for (int i = 0; i < h.bvNodeCount; ++i) {
        dtBVNode node;
        std::memcpy(&node, nodes + sizeof(dtBVNode) * i, sizeof node);
        // A leaf holds a polygon index. A negative value is a jump forward past a subtree: -4 at
        // node 3 leads to 7, which a tree of 7 nodes allows, as landing on the end finishes the
        // walk.
        if (node.i >= 0 ? node.i >= h.polyCount : static_cast<int64_t>(i) - node.i > h.bvNodeCount) {
            return "bounding tree out of range";
        }
    }
    return nullptr;
}

}  // namespace

NavMeshCache::NavMeshCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path NavMeshCache::FileFor(uint64_t key) const {
    char name[40];
    // The name takes 8 + 16 + 4 = 28 characters plus the closing zero; small keys are padded with
    // zeros, so the length is fixed.
    std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
    return folder_ / name;
}

std::optional<NavMeshData> NavMeshCache::ReadFile(const std::filesystem::path& file, uint64_t expectedKey) {
    std::error_code ec;
    // A missing file is the ordinary first run and passes without a warning; a failed lookup is
    // treated alike.
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    const std::optional<std::string> bytes = platform::AtomicFile::Read(file, kMaxFileBytes);
    if (!bytes) return std::nullopt;  // AtomicFile logged why
    const auto reject = [&](const char* why) -> std::optional<NavMeshData> {
        log::Warn("navigation cache: {} is unusable ({}); baking again", file.string(), why);
        return std::nullopt;
    };
    if (bytes->size() < sizeof(FileHeader)) return reject("shorter than its header");
    FileHeader h;
    std::memcpy(&h, bytes->data(), sizeof h);
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) return reject("not a navigation cache file");
    if (h.version != kFileVersion || h.headerBytes != sizeof(FileHeader)) return reject("other file version");
    // The name already carries the key, but a renamed or copied file would hold another map's
    // tile.
    if (h.key != expectedKey) return reject("baked from other geometry or settings");
    // Has to come before the checksum, which reads tileBytes bytes. The subtraction cannot wrap,
    // because a file shorter than the header was turned away above.
    if (h.tileBytes != bytes->size() - sizeof(FileHeader)) return reject("truncated or padded");
    const auto* tile = reinterpret_cast<const unsigned char*>(bytes->data()) + sizeof(FileHeader);
    if (detail::Fnv1a64(tile, h.tileBytes) != h.tileChecksum) return reject("checksum mismatch");
    // A matching checksum shows only that the bytes are as they were written; whether their counts
    // and indices fit together is tested here.
    if (const char* why = CheckTile(tile, h.tileBytes)) return reject(why);

    NavMeshData data;
    data.key = h.key;
    data.tile.assign(tile, tile + h.tileBytes);
    data.polygonCount = h.polygonCount;
    const Vec3 bmin(h.bmin[0], h.bmin[1], h.bmin[2]);
    const Vec3 bmax(h.bmax[0], h.bmax[1], h.bmax[2]);
    data.bounds = Bounds{(bmin + bmax) * 0.5f, (bmax - bmin) * 0.5f};
    return data;
}

bool NavMeshCache::WriteFile(const std::filesystem::path& file, const NavMeshData& data) {
    // Zeroed first, so that the reserved field has a fixed value in the file.
    FileHeader h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kFileVersion;
    h.headerBytes = sizeof(FileHeader);
    h.key = data.key;
    h.tileBytes = data.tile.size();
    h.tileChecksum = detail::Fnv1a64(data.tile.data(), data.tile.size());
    h.polygonCount = data.polygonCount;
    const Vec3 bmin = data.bounds.Min(), bmax = data.bounds.Max();
    std::memcpy(h.bmin, &bmin, sizeof h.bmin);
    std::memcpy(h.bmax, &bmax, sizeof h.bmax);
    // Header and tile are joined in one buffer, so the whole file goes out in a single atomic
    // write.
    std::string bytes(sizeof h + data.tile.size(), '\0');
    std::memcpy(bytes.data(), &h, sizeof h);
    if (!data.tile.empty()) std::memcpy(bytes.data() + sizeof h, data.tile.data(), data.tile.size());
    return platform::AtomicFile::Write(file, bytes);
}

NavMeshCache::Result NavMeshCache::LoadOrBake(const NavMeshGeometry& geometry, const NavMeshSettings& settings) {
    const uint64_t key = NavMeshBuilder::KeyOf(geometry, settings);
    // An empty path stands for "no cache" and skips both the read and the write below.
    const std::filesystem::path file = folder_.empty() ? std::filesystem::path{} : FileFor(key);
    if (!file.empty()) {
        if (std::optional<NavMeshData> cached = ReadFile(file, key)) {
            ++loads_;
            log::Info("navigation cache: loaded {} ({} polygons)", file.filename().string(), cached->polygonCount);
            return Result{std::move(cached), Source::Cache};
        }
    }
    // Counted before the attempt, so bakes that fail are included.
    ++bakes_;
    std::optional<NavMeshData> baked = NavMeshBuilder::Bake(geometry, settings);
    if (!baked) return Result{std::nullopt, Source::Failed};
    log::Info("navigation: baked {} polygons from {} triangles", baked->polygonCount, geometry.triangleCount());
    // From here on trouble is at most logged; the baked mesh is returned either way.
    if (!file.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
        if (ec) {
            log::Warn("navigation cache: cannot create {}: {}; the mesh is not kept", folder_.string(), ec.message());
        } else if (WriteFile(file, *baked)) {
            log::Info("navigation cache: wrote {}", file.filename().string());
        }
    }
    return Result{std::move(baked), Source::Baked};
}

}  // namespace engine
