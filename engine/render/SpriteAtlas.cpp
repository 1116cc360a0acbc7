/*
 * Turns sprite recipes written in JSON into pixels and packs them into one square texture image.
 * LoadFolder parses the recipes, takes their pixels from the asset cache or paints them, stores
 * them through Put and calls Pack. Pack lays out the painted sprites and rebuilds the atlas
 * pixels, the lookup list and the sizes registered with the interface. AddRecipe and Put change
 * only the painted list, so their sprites can't be found until the next Pack. WritePixels changes
 * the packed pixels directly and records the touched rows.
 */
#include "engine/render/SpriteAtlas.h"

#include "engine/content/AssetCache.h"
#include "engine/content/Content.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/ParallelFor.h"
#include "engine/ui/Sprites.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine::render {

namespace {

constexpr int kMaxSpriteSide = 512;
// Empty pixels on each side of a sprite, so neighbours stand 4 apart and filtering at an edge
// doesn't pick up the next sprite.
constexpr int kPadding = 2;
// Pack stops doubling here, even when sprites are left over.
constexpr int kMaxAtlasSide = 4096;

enum class ShapeKind { Circle, Rect, Line, Polygon };

// One struct for all kinds; kind decides which fields count. The radius is a circle's size or a
// rect's corner rounding, and a ring of 0 means a filled circle.
struct Shape {
    ShapeKind kind = ShapeKind::Circle;
    Vec2 a{0.0f}, b{0.0f};  // circle: centre; rect: min, max; line: from, to
    float radius = 0.0f;
    float ring = 0.0f;
    float width = 1.0f;
    std::vector<Vec2> points;
    Color color{1.0f};
    float soft = 1.0f;
    bool cut = false;
};

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // The nearest point is held between the two ends. From (0, 0) to (10, 0), the point (13, 4)
    // gives t = 1.3, held to 1, and a distance of 5. A segment of no length counts as a point,
    // which avoids dividing by zero.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

/// Signed distance in pixels: negative inside.
float Distance(const Shape& s, Vec2 p) {
    switch (s.kind) {
        case ShapeKind::Circle: {
            const float d = glm::length(p - s.a) - s.radius;
            // The ring lies inwards from the radius. Radius 10 with ring 2 fills the band from 8
            // to 10: at 9 from the centre the result is -1, and at the centre itself it is 8,
            // which is outside.
            return s.ring > 0.0f ? std::abs(d + s.ring * 0.5f) - s.ring * 0.5f : d;
        }
        case ShapeKind::Rect: {
            const Vec2 c = (s.a + s.b) * 0.5f, half = (s.b - s.a) * 0.5f;
            // Limits the rounding to half the shorter side: a 4 x 20 rect with radius 5 is rounded
            // by 2.
            const float r = std::min(s.radius, std::min(half.x, half.y));
            // Measures against a box shrunk by r, then takes r off the result, which rounds the
            // corners. The first term below is the distance outside that box, the second the
            // negative depth inside it; at most one of them is nonzero.
            const Vec2 q = glm::abs(p - c) - half + Vec2(r);
            return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
        }
        case ShapeKind::Line:
            // Distance to a segment is the same all around its ends, so lines get round caps.
            return SegmentDistance(p, s.a, s.b) - s.width * 0.5f;
        case ShapeKind::Polygon: {
            float d = 1e9f;
            bool inside = false;
            const size_t n = s.points.size();
            // j trails i and starts at the last point, so the closing edge is included. ParseShape
            // guarantees at least three points.
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                const Vec2 a = s.points[i], b = s.points[j];
                d = std::min(d, SegmentDistance(p, a, b));
                // Counts the edges crossed by a ray towards +x; an odd count means inside, so
                // areas a polygon covers twice are holes. Only edges with ends on different sides
                // of p.y pass the first test, so b.y - a.y is never zero in the division.
                if (((a.y > p.y) != (b.y > p.y)) && (p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)) inside = !inside;
            }
            return inside ? -d : d;
        }
    }
    return 1e9f;
}

bool ReadVec2(const Json* j, Vec2& out) { return j && detail::ReadScalar(*j, out); }

// Fills s from one recipe entry. On failure it stores the reason in why and returns false through
// the comma operator, and s may be partly filled.
bool ParseShape(const Json& j, Shape& s, std::string& why) {
    if (!j.is_object()) return why = "a shape is an object", false;
    const Json* kind = json::Member(j, "shape");
    const std::string k = kind && kind->is_string() ? kind->get<std::string>() : "";
    if (const Json* c = json::Member(j, "color")) {
        if (!detail::ReadScalar(*c, s.color)) return why = "bad color", false;
    }
    if (const Json* soft = json::Member(j, "soft")) {
        // Paint divides by soft, so it must stay well above zero.
        if (!detail::ReadScalar(*soft, s.soft) || s.soft < 0.25f) return why = "soft must be >= 0.25", false;
    }
    if (const Json* op = json::Member(j, "op")) {
        const std::string o = op->is_string() ? op->get<std::string>() : "";
        if (o != "add" && o != "cut") return why = "op is \"add\" or \"cut\"", false;
        s.cut = o == "cut";
    }
    const auto num = [&](const char* key, float& out, bool required) {
        const Json* v = json::Member(j, key);
        // A missing optional value keeps the default, but one that is present and unreadable fails
        // even when optional.
        if (!v) return !required;
        return detail::ReadScalar(*v, out);
    };
    if (k == "circle") {
        s.kind = ShapeKind::Circle;
        if (!ReadVec2(json::Member(j, "center"), s.a) || !num("radius", s.radius, true) || !num("ring", s.ring, false))
            return why = "a circle needs center [x, y] and radius", false;
    } else if (k == "rect") {
        s.kind = ShapeKind::Rect;
        Vec4 r;
        const Json* rect = json::Member(j, "rect");
        if (!rect || !detail::ReadScalar(*rect, r) || !num("radius", s.radius, false))
            return why = "a rect needs rect [x, y, w, h]", false;
        s.a = Vec2(r.x, r.y);
        // The recipe gives a size and the shape keeps corners: [10, 20, 30, 5] becomes (10, 20)
        // and (40, 25).
        s.b = Vec2(r.x + r.z, r.y + r.w);
    } else if (k == "line") {
        s.kind = ShapeKind::Line;
        if (!ReadVec2(json::Member(j, "from"), s.a) || !ReadVec2(json::Member(j, "to"), s.b) || !num("width", s.width, true))
            return why = "a line needs from, to and width", false;
    } else if (k == "polygon") {
        s.kind = ShapeKind::Polygon;
        const Json* pts = json::Member(j, "points");
        if (!pts || !pts->is_array() || pts->size() < 3) return why = "a polygon needs three or more points", false;
        for (const Json& p : *pts) {
            Vec2 v;
            if (!detail::ReadScalar(p, v)) return why = "a point is [x, y]", false;
            s.points.push_back(v);
        }
    } else {
        return why = "unknown shape '" + k + "'", false;
    }
    return true;
}

}  // namespace

SpriteAtlas& SpriteAtlas::Main() {
    static SpriteAtlas atlas;
    return atlas;
}

namespace {

// Raise whenever painting draws other pixels from the same shapes: the cached sprites of
// earlier builds are then painted again.
constexpr uint32_t kPainterVersion = 1;
constexpr const char* kCacheKind = "sprites";

/// A sprite's recipe as read: its size, border and shapes.
struct SpriteRecipe {
    std::string name;
    int w = 0, h = 0;
    Vec4 border{0.0f};
    std::vector<Shape> shapes;
    std::string text;  // the recipe as read, what the cache is keyed on
};

// One bad part drops the whole sprite: the reason is logged with its source and name, the warning
// is counted, and the other sprites carry on.
std::optional<SpriteRecipe> ParseSprite(std::string_view name, const Json& j, std::string_view source) {
    const auto fail = [&](const std::string& why) -> std::optional<SpriteRecipe> {
        log::Warn("{}: sprites.{}: {}; sprite skipped", source, name, why);
        Content::CountWarning();
        return std::nullopt;
    };
    if (!j.is_object()) return fail("not an object");
    Vec2 size;
    if (!ReadVec2(json::Member(j, "size"), size) || size.x < 1 || size.y < 1 || size.x > kMaxSpriteSide ||
        size.y > kMaxSpriteSide)
        return fail("size must be [w, h] within 1.." + std::to_string(kMaxSpriteSide));
    SpriteRecipe r;
    if (const Json* b = json::Member(j, "border")) {
        if (!detail::ReadScalar(*b, r.border) || glm::any(glm::lessThan(r.border, Vec4(0.0f))))
            return fail("border must be [left, bottom, right, top] >= 0");
    }
    const Json* shapes = json::Member(j, "shapes");
    if (!shapes || !shapes->is_array()) return fail("needs a list of shapes");
    for (size_t i = 0; i < shapes->size(); ++i) {
        Shape s;
        std::string why;
        if (!ParseShape((*shapes)[i], s, why)) return fail("shapes[" + std::to_string(i) + "]: " + why);
        r.shapes.push_back(std::move(s));
    }
    r.name = std::string(name);
    // Fractions are cut off, so 32.7 becomes 32. The check above for at least 1 keeps the result
    // from being zero.
    r.w = int(size.x);
    r.h = int(size.y);
    // Written out again from the parsed JSON, so a change of spacing in the file doesn't make the
    // cached pixels stale.
    r.text = j.dump();
    return r;
}

/// Paints the shapes in order, straight alpha, rows bottom-up.
std::vector<uint8_t> Paint(const SpriteRecipe& r) {
    std::vector<uint8_t> rgba(size_t(r.w) * size_t(r.h) * 4, 0);
    for (int y = 0; y < r.h; ++y) {
        for (int x = 0; x < r.w; ++x) {
            // Samples at the pixel's centre, in the recipe's own coordinates, where y = 0 is the
            // bottom row.
            const Vec2 at(float(x) + 0.5f, float(y) + 0.5f);
            Color c(0.0f);
            for (const Shape& s : r.shapes) {
                // Turns distance into coverage. With soft 1 the edge itself gets 0.5, half a pixel
                // inside gets 1 and half a pixel outside 0. A larger soft widens the fade inwards:
                // with 4 it runs from 0.5 outside to 3.5 inside.
                const float cover = std::clamp((0.5f - Distance(s, at)) / s.soft, 0.0f, 1.0f);
                if (cover <= 0.0f) continue;
                if (s.cut) {
                    // Lowers the alpha of what earlier shapes painted; shapes later in the list
                    // can fill the hole again.
                    c.a *= 1.0f - cover;
                    continue;
                }
                // Straight-alpha "over".
                const float a = s.color.a * cover;
                const float outA = a + c.a * (1.0f - a);
                if (outA > 0.0f) {
                    // Dividing by outA keeps the colour free of alpha. Opaque red at half coverage
                    // over an empty pixel stays pure red with alpha 0.5; over opaque blue it
                    // becomes an even mix with alpha 1.
                    const Vec3 rgb = (Vec3(s.color) * a + Vec3(c) * c.a * (1.0f - a)) / outA;
                    c = Color(rgb, outA);
                }
            }
            uint8_t* px = &rgba[(size_t(y) * size_t(r.w) + size_t(x)) * 4];
            for (int k = 0; k < 4; ++k) px[k] = uint8_t(std::clamp(c[k], 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    }
    return rgba;
}

// Depends on the painter version and on the count, names, texts and order of the recipes. The
// order matters because cached pixels are matched to recipes by position.
uint64_t CacheKey(const std::vector<SpriteRecipe>& recipes) {
    StateHash key = AssetCache::Key(kPainterVersion);
    key.Add(uint64_t(recipes.size()));
    for (const SpriteRecipe& r : recipes) key.Add(std::string_view(r.name)).Add(std::string_view(r.text));
    return key.value();
}

bool ReadCached(std::string_view bytes, const std::vector<SpriteRecipe>& recipes, std::vector<std::vector<uint8_t>>& out) {
    AssetCache::Reader in(bytes);
    uint32_t count = 0;
    if (!in.Get(count) || count != recipes.size()) return false;
    out.resize(count);
    std::string name;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t pixelBytes = size_t(recipes[i].w) * size_t(recipes[i].h) * 4;
        // Names and byte counts are checked against the recipes, since Pack later copies w x h
        // pixels from these buffers without checking their length.
        if (!in.Get(name) || name != recipes[i].name || !in.GetArray(out[i], pixelBytes) || out[i].size() != pixelBytes)
            return false;
    }
    // Bytes left over also count as a mismatch.
    return in.done();
}

/// The pixels of every recipe, in order: from the asset cache when it holds them, else painted
/// (spread over the cores) and stored there.
std::vector<std::vector<uint8_t>> PaintAll(const std::vector<SpriteRecipe>& recipes) {
    const uint64_t key = CacheKey(recipes);
    AssetCache& cache = AssetCache::Main();
    std::vector<std::vector<uint8_t>> pixels;
    if (std::optional<AssetCache::Blob> blob = cache.Load(kCacheKind, key)) {
        if (ReadCached(blob->payload(), recipes, pixels)) {
            log::Info("sprites: {} read from the asset cache", pixels.size());
            return pixels;
        }
        log::Warn("asset cache: {} does not match the recipes; painting the sprites again", cache.FileFor(kCacheKind).string());
    }
    // A failed cache read may have left some sprites filled in, so the list starts again empty.
    pixels.assign(recipes.size(), {});
    // Tasks write only to their own slot of a list that is already full size, so they need no
    // lock.
    ParallelFor(recipes.size(), [&](size_t i) { pixels[i] = Paint(recipes[i]); });
    if (cache.enabled()) {
        AssetCache::Writer out;
        out.Put(uint32_t(pixels.size()));
        // Must keep the order ReadCached expects: the count first, then a name and its pixels for
        // each sprite.
        for (size_t i = 0; i < pixels.size(); ++i) out.Put(std::string_view(recipes[i].name)).PutArray(pixels[i]);
        cache.Store(kCacheKind, key, out);
    }
    return pixels;
}

}  // namespace

void SpriteAtlas::Put(SpriteInfo info, int w, int h, std::vector<uint8_t> rgba) {
    Painted p;
    p.info = std::move(info);
    p.w = w;
    p.h = h;
    p.rgba = std::move(rgba);
    // A sprite of the same name is replaced in place, so the latest one wins and names stay
    // unique. The atlas doesn't change until Pack runs.
    for (Painted& existing : painted_) {
        if (existing.info.name == p.info.name) {
            existing = std::move(p);
            return;
        }
    }
    painted_.push_back(std::move(p));
}

bool SpriteAtlas::AddRecipe(std::string_view name, const Json& j, std::string_view source) {
    std::optional<SpriteRecipe> r = ParseSprite(name, j, source);
    if (!r) return false;
    SpriteInfo info;
    info.name = r->name;
    info.size = Vec2(float(r->w), float(r->h));
    info.border = r->border;
    // Painted directly, without the asset cache, and not yet packed.
    Put(std::move(info), r->w, r->h, Paint(*r));
    return true;
}

int SpriteAtlas::LoadFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(folder, ec)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        }
    } else {
        log::Warn("sprites: no folder '{}'; images draw as plain rectangles", folder.string());
    }
    // Directory order isn't specified. Sorting makes the cache key repeatable and settles which
    // file wins when two define the same sprite: the later name.
    std::sort(files.begin(), files.end());
    std::vector<SpriteRecipe> recipes;
    for (const auto& file : files) {
        const std::optional<Json> doc = Content::ReadJson(file, 1u << 20);
        if (!doc) continue;
        const Json* sprites = json::Member(*doc, "sprites");
        if (!sprites) continue;
        if (!sprites->is_object()) {
            log::Warn("{}: \"sprites\" must be an object of recipes", file.string());
            Content::CountWarning();
            continue;
        }
        for (auto it = sprites->begin(); it != sprites->end(); ++it) {
            if (std::optional<SpriteRecipe> r = ParseSprite(it.key(), it.value(), file.filename().string()))
                recipes.push_back(std::move(*r));
        }
    }
    std::vector<std::vector<uint8_t>> pixels = PaintAll(recipes);
    for (size_t i = 0; i < recipes.size(); ++i) {
        SpriteInfo info;
        info.name = recipes[i].name;
        info.size = Vec2(float(recipes[i].w), float(recipes[i].h));
        info.border = recipes[i].border;
        Put(std::move(info), recipes[i].w, recipes[i].h, std::move(pixels[i]));
    }
    // Runs even when no recipe was found, so the white block exists for plain quads.
    Pack();
    // Counts the whole atlas, including sprites added before this call.
    return int(sprites_.size());
}

void SpriteAtlas::Pack() {
    // Tallest first onto shelves; the atlas doubles until everything fits.
    std::vector<size_t> order(painted_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts indices and not the sprites, so places[i] still belongs to painted_[i].
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return painted_[a].h > painted_[b].h; });
    constexpr int kWhite = 4;
    int side = 256;
    std::vector<Vec2> places(painted_.size());
    for (;; side *= 2) {
        // The first shelf starts to the right of the white block. In a 256 atlas, three 100 x 100
        // sprites take 104 each: two land at x = 10 and 114, and the third would reach 320, so it
        // opens a new shelf at (2, 106).
        int x = kWhite + kPadding * 2, y = 0, shelf = kWhite + kPadding;
        bool fits = true;
        for (size_t i : order) {
            const int w = painted_[i].w + kPadding * 2, h = painted_[i].h + kPadding * 2;
            if (x + w > side) {
                x = 0;
                y += shelf;
                shelf = 0;
            }
            if (w > side || y + h > side) {
                fits = false;
                break;
            }
            places[i] = Vec2(float(x + kPadding), float(y + kPadding));
            x += w;
            shelf = std::max(shelf, h);
        }
        if (fits || side >= kMaxAtlasSide) {
            if (!fits) log::Error("sprites: the sprites do not fit a {} x {} atlas; some draw blank", side, side);
            break;
        }
    }
    width_ = height_ = side;
    // Rebuilt from painted_ alone, so pictures put in by WritePixels are gone after a repack and
    // have to be written again.
    pixels_.assign(size_t(side) * size_t(side) * 4, 0);
    for (int y = 0; y < kWhite; ++y) {
        for (int x = 0; x < kWhite; ++x) std::fill_n(&pixels_[(size_t(y) * side + x) * 4], 4, uint8_t(255));
    }
    // The middle of the white block, two pixels in from its borders, so filtered samples meet only
    // white.
    whiteUv_ = Vec2(kWhite * 0.5f / float(side), kWhite * 0.5f / float(side));
    // The list is rebuilt, so pointers returned by Find before this are no longer valid.
    sprites_.clear();
    for (size_t i = 0; i < painted_.size(); ++i) {
        const Painted& p = painted_[i];
        SpriteInfo info = p.info;
        const int px = int(places[i].x), py = int(places[i].y);
        if (px + p.w <= side && py + p.h <= side) {
            for (int y = 0; y < p.h; ++y)
                std::copy_n(&p.rgba[size_t(y) * p.w * 4], size_t(p.w) * 4, &pixels_[(size_t(py + y) * side + px) * 4]);
        }
        // Covers the sprite without its padding, as left, bottom, right, top in shares of the
        // atlas side.
        info.uv = Vec4(float(px) / float(side), float(py) / float(side), float(px + p.w) / float(side),
                       float(py + p.h) / float(side));
        ui::Sprites::Register(info.name, info.size);
        sprites_.push_back(std::move(info));
    }
    // Tells users of the atlas that its layout and pixels were replaced. WritePixels leaves the
    // number alone and widens the dirty rows instead.
    ++version_;
}

bool SpriteAtlas::WritePixels(std::string_view name, const PixelImage& image) {
    const SpriteInfo* s = Find(name);
    if (!s || image.empty() || width_ <= 0) return false;
    // Recovers whole pixels from the stored shares. Rounding matters: a float that comes out as
    // 9.9999 would be cut to 9.
    const int px = int(std::lround(s->uv.x * float(width_))), py = int(std::lround(s->uv.y * float(height_)));
    const int w = int(std::lround((s->uv.z - s->uv.x) * float(width_)));
    const int h = int(std::lround((s->uv.w - s->uv.y) * float(height_)));
    if (w <= 0 || h <= 0 || px + w > width_ || py + h > height_) return false;
    // Scales the picture to the sprite's size by picking single pixels. For 8 picture rows onto 4
    // sprite rows, the bottom row y = 0 reads row 3 * 8 / 4 = 6, and the top row y = 3 reads row
    // 0.
    for (int y = 0; y < h; ++y) {
        // Atlas rows run bottom-up, picture rows top-down.
        const int sy = std::min(image.height - 1, (h - 1 - y) * image.height / h);
        uint8_t* row = &pixels_[(size_t(py + y) * size_t(width_) + size_t(px)) * 4];
        for (int x = 0; x < w; ++x) {
            const int sx = std::min(image.width - 1, x * image.width / w);
            std::copy_n(&image.rgba[(size_t(sy) * size_t(image.width) + size_t(sx)) * 4], 4, row + size_t(x) * 4);
        }
    }
    // One inclusive range of atlas rows covers several writes: rows 10 to 19 and then 40 to 49
    // give 10 to 49.
    dirtyLow_ = std::min(dirtyLow_, py);
    dirtyHigh_ = std::max(dirtyHigh_, py + h - 1);
    return true;
}

// Searches the packed sprites one by one. The pointer is good until the next Pack or Clear.
const SpriteInfo* SpriteAtlas::Find(std::string_view name) const {
    for (const SpriteInfo& s : sprites_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

float SpriteAtlas::AlphaAt(const SpriteInfo& s, int x, int y) const {
    // x and y count from the sprite's bottom left pixel. Only the atlas bounds are checked, so the
    // caller keeps them within the sprite's size.
    const int px = int(std::lround(s.uv.x * float(width_))) + x;
    const int py = int(std::lround(s.uv.y * float(height_))) + y;
    if (px < 0 || py < 0 || px >= width_ || py >= height_) return 0.0f;
    return float(pixels_[(size_t(py) * width_ + px) * 4 + 3]) / 255.0f;
}

void SpriteAtlas::Clear() {
    // Must come before sprites_ is cleared, since the names to unregister are read from it.
    for (const SpriteInfo& s : sprites_) ui::Sprites::Unregister(s.name);
    painted_.clear();
    sprites_.clear();
    pixels_.clear();
    width_ = height_ = 0;
    ++version_;
}

}  // namespace engine::render
