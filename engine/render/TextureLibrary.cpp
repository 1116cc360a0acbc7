/*
 * Turns texture recipes into square RGBA images and holds them in a list whose positions serve as
 * layer indexes. LoadFolder parses the JSON into recipes, GenerateAll fetches their pixels from
 * the asset cache or runs Generate for each, and Put stores the results by name. Generate calls
 * Texel once per pixel; Texel builds its pattern from hashed lattice noise and cell distances,
 * which depend only on position and seed, so a recipe gives the same pixels on every run. Changes
 * to the list raise version_, and Layer turns a name into an index, falling back to "plain".
 */
#include "engine/render/TextureLibrary.h"

#include "engine/content/AssetCache.h"
#include "engine/content/Content.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/ParallelFor.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {

// Scrambles the bits so that neighbouring inputs give unrelated outputs. Zero maps to zero, so
// callers blend a seed in before relying on it.
uint32_t Mix(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

/// A repeatable number in [0, 1) for a lattice point.
float Hash(int x, int y, uint32_t seed) {
    // The shift keeps the top 24 bits, which a float holds exactly, so dividing by 2^24 stays
    // below 1. Converting all 32 bits could round up to 1.0.
    return float(Mix(uint32_t(x) * 0x9E3779B1u ^ Mix(uint32_t(y) * 0x85EBCA77u ^ seed)) >> 8) / 16777216.0f;
}

// The % operator keeps the sign of v, so a negative remainder is moved up by one period: Wrap(-1,
// 8) gives 7. The period must not be 0.
int Wrap(int v, int period) {
    const int m = v % period;
    return m < 0 ? m + period : m;
}

// Eases t with zero slope at 0 and 1, so noise shows no creases where lattice cells meet. For
// example, 0.25 becomes 0.15625 and 0.5 stays 0.5.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

/// Value noise on a lattice that repeats every `period` cells; x, y in lattice units.
float ValueNoise(float x, float y, int period, uint32_t seed) {
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = Smooth(x - float(x0)), fy = Smooth(y - float(y0));
    // Corners are wrapped before hashing, so the cell at the far edge shares its corner values
    // with the one at the near edge. That is what makes the noise repeat.
    const auto h = [&](int i, int j) { return Hash(Wrap(i, period), Wrap(j, period), seed); };
    const float a = h(x0, y0), b = h(x0 + 1, y0), c = h(x0, y0 + 1), d = h(x0 + 1, y0 + 1);
    // Blends along x on the lower and upper lattice rows, then between those two results along y.
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

/// Layered noise in [0, 1] that tiles on the unit square; u, v in [0, 1).
float Fbm(float u, float v, int scale, int octaves, uint32_t seed) {
    // Each octave has half the strength and twice the frequency of the one before. With scale 4
    // and 3 octaves the periods are 4, 8 and 16 and the weights 0.5, 0.25 and 0.125. Every period
    // is a whole number, so each layer tiles and so does the sum.
    float sum = 0.0f, amp = 0.5f, total = 0.0f;
    int period = std::max(scale, 1);
    for (int o = 0; o < octaves; ++o) {
        sum += amp * ValueNoise(u * float(period), v * float(period), period, seed + uint32_t(o) * 101u);
        total += amp;
        amp *= 0.5f;
        period *= 2;
    }
    // Dividing by the weights used (0.875 for three octaves) keeps the range at 0..1 whatever the
    // octave count. Zero octaves give 0.
    return total > 0.0f ? sum / total : 0.0f;
}

// f1 and f2 are the two smallest distances found, and the ids are the wrapped cell of the nearest
// point. The huge starting distances let the first points tested replace them.
struct CellHit {
    float f1 = 1e9f, f2 = 1e9f;
    int idX = 0, idY = 0;
};

/// Nearest and second-nearest feature points of a tiling cell grid (distances in cell units).
CellHit Cells(float u, float v, int n, uint32_t seed) {
    const float x = u * float(n), y = v * float(n);
    const int cx = int(std::floor(x)), cy = int(std::floor(y));
    CellHit hit;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            const int gx = cx + i, gy = cy + j;
            // The hash takes the wrapped cell while the position keeps the unwrapped one. A point
            // across the texture's edge therefore lies at its true distance and matches its twin
            // on the other side.
            const int wx = Wrap(gx, n), wy = Wrap(gy, n);
            // The point stays between 0.15 and 0.85 of its cell, which keeps points in
            // neighbouring cells from meeting. The y offset uses a changed seed so that it does
            // not follow x.
            const float px = float(gx) + 0.15f + 0.7f * Hash(wx, wy, seed);
            const float py = float(gy) + 0.15f + 0.7f * Hash(wx, wy, seed ^ 0xABCDu);
            const float d = std::hypot(px - x, py - y);
            if (d < hit.f1) {
                // The old nearest distance becomes the second nearest before it is overwritten;
                // swapping these two lines would lose it.
                hit.f2 = hit.f1;
                hit.f1 = d;
                hit.idX = wx;
                hit.idY = wy;
            } else if (d < hit.f2) {
                hit.f2 = d;
            }
        }
    }
    return hit;
}

// Clamping t lets callers stretch noise beyond 0..1 without overshooting either colour.
Color Lerp(const Color& a, const Color& b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// The index wraps round the list, so a recipe with a single colour gets that colour for both ends
// of a blend. An empty list gives white.
Color Pick(const std::vector<Color>& colors, size_t i) { return colors.empty() ? Color(1.0f) : colors[i % colors.size()]; }

/// Between the first two colours.
Color Two(const TextureRecipe& r, float t) { return Lerp(Pick(r.colors, 0), Pick(r.colors, 1), t); }

/// 0 inside a part, rising to 1 on the line between parts (d: distance to the nearest edge).
float EdgeAmount(float d, float width, float soft) {
    // A width of 0 turns the lines off altogether, where the formula below would still leave a
    // soft trace. With width 0.06 and soft 0.1, a distance of 0.06 gives 1, 0.11 gives 0.5 and
    // 0.16 gives 0.
    if (width <= 0.0f) return 0.0f;
    return 1.0f - std::clamp((d - width) / std::max(soft, 1e-4f), 0.0f, 1.0f);
}

Color Texel(const TextureRecipe& r, float u, float v, int size) {
    // Rounded to a whole number because the noise lattice must fit the texture a whole number of
    // times to tile.
    const int scale = std::max(1, int(std::lround(r.scale)));
    const float px = 1.0f / float(size);
    switch (r.pattern) {
        case TexturePattern::Solid:
            return Pick(r.colors, 0);
        case TexturePattern::Noise:
            // Stretches contrast around the middle: noise of 0.5 stays 0.5, while values below
            // about 0.19 or above about 0.81 become a pure end colour.
            return Two(r, Fbm(u, v, scale, r.octaves, r.seed) * 1.6f - 0.3f);
        case TexturePattern::Cells: {
            const CellHit c = Cells(u, v, r.cells, r.seed);
            // Hashing the cell's id gives one tone to the whole cell; the noise then varies it
            // slightly inside.
            const float tone = Hash(c.idX, c.idY, r.seed + 7u);
            Color base = Two(r, tone * 0.8f + 0.2f * Fbm(u, v, scale, r.octaves, r.seed + 3u));
            // The two distances are equal on the border between cells, so half their difference
            // grows from 0 there. The softness is one and a half pixels in cell units: 8 cells
            // over 128 pixels give about 0.094.
            const float edge = EdgeAmount((c.f2 - c.f1) * 0.5f, r.edgeWidth, px * float(r.cells) * 1.5f);
            return Lerp(base, r.edge, edge);
        }
        case TexturePattern::Cracks: {
            const Color base = Two(r, Fbm(u, v, scale, r.octaves, r.seed) * 1.4f - 0.2f);
            // The shifted seed keeps the crack layout independent of the base noise.
            const CellHit c = Cells(u, v, r.cells, r.seed + 11u);
            const float edge = EdgeAmount((c.f2 - c.f1) * 0.5f, r.edgeWidth, px * float(r.cells) * 1.5f);
            return Lerp(base, r.edge, edge * 0.75f);
        }
        case TexturePattern::Bricks: {
            const float rowH = 1.0f / float(r.rows);
            // The min guards against v / rowH rounding up to the row count just below v = 1.
            const int row = std::min(int(v / rowH), r.rows - 1);
            // Odd rows are moved by half a brick. The column can then reach r.columns at the right
            // edge, and wrapping it for the tone below gives that half brick the colour of the
            // half at the left edge.
            const float shifted = u * float(r.columns) + ((row % 2) ? 0.5f : 0.0f);
            const int col = int(std::floor(shifted));
            const float bx = shifted - float(col);
            const float by = v / rowH - float(row);
            // Mortar as thick across as along: both in units of a brick's height.
            const float aspect = (1.0f / float(r.columns)) / rowH;
            const float dEdge = std::min(std::min(by, 1.0f - by), std::min(bx, 1.0f - bx) * aspect);
            const float tone = Hash(Wrap(col, r.columns), row, r.seed);
            Color brick = Two(r, tone * 0.7f + 0.3f * Fbm(u, v, scale, r.octaves, r.seed + 5u));
            return Lerp(brick, r.edge, EdgeAmount(dEdge, r.edgeWidth, px * float(r.rows) * 1.5f));
        }
        case TexturePattern::Planks: {
            const float rowH = 1.0f / float(r.rows);
            const int row = std::min(int(v / rowH), r.rows - 1);
            const float by = v / rowH - float(row);
            // Each plank has one butt joint at its own place along its length.
            const float joint = Hash(row, 3, r.seed);
            // Measures distance to the joint round the texture's edge: u = 0.95 with the joint at
            // 0.05 gives 0.1, not 0.9. Dividing by the row height puts it in the same units as by.
            float dx = std::abs(u - joint);
            dx = std::min(dx, 1.0f - dx) / rowH;
            const float dEdge = std::min(std::min(by, 1.0f - by), dx);
            const float streak = ValueNoise(u * 2.0f, v * float(scale) * float(r.rows), std::max(scale * r.rows, 1), r.seed + uint32_t(row));
            const float tone = Hash(row, 9, r.seed) * 0.5f + streak * 0.5f;
            return Lerp(Two(r, tone), r.edge, EdgeAmount(dEdge, r.edgeWidth, px * float(r.rows) * 1.5f));
        }
        case TexturePattern::Plates: {
            const float cw = 1.0f / float(r.columns), rh = 1.0f / float(r.rows);
            const int col = std::min(int(u / cw), r.columns - 1), row = std::min(int(v / rh), r.rows - 1);
            const float bx = u / cw - float(col), by = v / rh - float(row);
            const float aspect = cw / rh;
            // Distances across are scaled to plate heights, so seams are equally thick both ways.
            // With 2 columns and 4 rows the aspect is 2.
            const float dEdge = std::min(std::min(by, 1.0f - by), std::min(bx, 1.0f - bx) * aspect);
            const float tone = Hash(col, row, r.seed);
            const float scratch = Fbm(u, v, scale * 4, 2, r.seed + 17u);
            Color plate = Two(r, tone * 0.6f + scratch * 0.4f);
            // A lit upper rim and a dark lower rim make the seam read as a bevel.
            if (by > 1.0f - r.edgeWidth * 2.0f) plate = plate * 1.08f;
            // v runs upwards, so a small by is the lower rim. The rims span twice edgeWidth while
            // the seam drawn last uses half of it, which leaves the shading visible beside the
            // seam.
            if (by < r.edgeWidth * 2.0f) plate = plate * 0.92f;
            if (r.rivets) {
                // Folding both coordinates to the nearest edge lets one distance test draw a rivet
                // in all four corners. Its centre is 0.08 plate heights from each edge and its
                // radius 0.035, bright in the middle and fading to the edge colour.
                const float ix = std::min(bx, 1.0f - bx) * aspect, iy = std::min(by, 1.0f - by);
                const float d = std::hypot(ix - 0.08f, iy - 0.08f);
                if (d < 0.035f) plate = Lerp(r.edge, Pick(r.colors, 0) * 1.2f, 1.0f - d / 0.035f);
            }
            return Lerp(plate, r.edge, EdgeAmount(dEdge, r.edgeWidth * 0.5f, px * float(r.rows) * 1.5f));
        }
        case TexturePattern::Blobs: {
            Color c = Pick(r.colors, 0);
            for (size_t k = 1; k < r.colors.size(); ++k) {
                const float n = Fbm(u, v, scale, r.octaves, r.seed + uint32_t(k) * 31u);
                // A narrow ramp gives blobs nearly hard outlines: noise of 0.52 or less leaves the
                // colour below, 0.535 mixes half and 0.55 covers it. Later colours are laid over
                // earlier ones.
                const float t = std::clamp((n - 0.52f) / 0.03f, 0.0f, 1.0f);
                c = Lerp(c, r.colors[k], t);
            }
            return c;
        }
    }
    return Pick(r.colors, 0);
}

// Recipe spellings of the patterns, matched exactly and case-sensitively. A new pattern needs an
// entry here to be usable from content, as well as a case in Texel.
const std::pair<const char*, TexturePattern> kPatterns[] = {
    {"solid", TexturePattern::Solid},   {"noise", TexturePattern::Noise},   {"cells", TexturePattern::Cells},
    {"cracks", TexturePattern::Cracks}, {"bricks", TexturePattern::Bricks}, {"planks", TexturePattern::Planks},
    {"plates", TexturePattern::Plates}, {"blobs", TexturePattern::Blobs},
};

}  // namespace

// Coordinates outside the image read the nearest border pixel, and an image without a size reads
// as transparent black.
Color TextureImage::At(int x, int y) const {
    if (size <= 0) return Color(0.0f);
    x = std::clamp(x, 0, size - 1);
    y = std::clamp(y, 0, size - 1);
    const uint8_t* p = &rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
    return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

// Sums the raw bytes and scales once at the end. The pixel count comes from the buffer, so an
// empty image gives transparent black instead of a division by zero.
Color TextureImage::Average() const {
    Color sum(0.0f);
    const size_t n = rgba.size() / 4;
    for (size_t i = 0; i < n; ++i)
        sum += Color(rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2], rgba[i * 4 + 3]);
    return n ? sum / (255.0f * float(n)) : Color(0.0f);
}

// Built on the first call and shared from then on.
TextureLibrary& TextureLibrary::Main() {
    static TextureLibrary library;
    return library;
}

TextureImage TextureLibrary::Generate(const TextureRecipe& recipe, int size) {
    TextureImage img;
    img.name = recipe.name;
    img.size = size;
    img.rgba.resize(size_t(size) * size_t(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples at pixel centres, so u and v stay strictly between 0 and 1, as the row and
            // column lookups in Texel expect.
            const float u = (float(x) + 0.5f) / float(size), v = (float(y) + 0.5f) / float(size);
            Color c = Texel(recipe, u, v, size);
            // Grain brightens or darkens a pixel by up to half its value: 0.05 gives factors from
            // 0.975 to 1.025. It is hashed from pixel coordinates, so it stays one pixel fine at
            // any size.
            if (recipe.grain > 0.0f) c *= 1.0f + (Hash(x, y, recipe.seed + 99u) - 0.5f) * recipe.grain;
            uint8_t* p = &img.rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
            // Clamped first because grain and the plate highlights can exceed 1; adding 0.5 rounds
            // to the nearest byte.
            for (int k = 0; k < 3; ++k) p[k] = uint8_t(std::clamp(c[k], 0.0f, 1.0f) * 255.0f + 0.5f);
            p[3] = 255;
        }
    }
    return img;
}

// Fills a local recipe and moves it to `out` only on success, so a rejected recipe leaves `out`
// untouched. Only a non-object or an unknown pattern rejects it; other bad values raise a warning
// and the rest is still used.
bool TextureLibrary::ParseRecipe(std::string_view name, const Json& j, std::string_view source, TextureRecipe& out) {
    TextureRecipe r;
    r.name = std::string(name);
    if (!j.is_object()) {
        log::Warn("{}: texture '{}' is not an object; skipped", source, name);
        return false;
    }
    bool ok = true;
    const auto warn = [&](const char* key, const std::string& why) {
        log::Warn("{}: textures.{}.{}: {}; default kept", source, name, key, why);
        Content::CountWarning();
    };
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "#" || key.starts_with("comment")) continue;
        if (key == "pattern") {
            bool found = false;
            if (v.is_string()) {
                for (const auto& [text, p] : kPatterns) {
                    if (v.get<std::string>() == text) {
                        r.pattern = p;
                        found = true;
                    }
                }
            }
            if (!found) {
                log::Warn("{}: textures.{}.pattern = {}: unknown pattern; skipped", source, name, json::Brief(v));
                Content::CountWarning();
                ok = false;
            }
        } else if (key == "colors") {
            std::vector<Color> colors;
            if (v.is_array()) {
                for (const Json& c : v) {
                    Color col;
                    // An entry that does not read as a Color is tried as three components and made
                    // opaque. Readable entries are used even if others in the list fail.
                    if (detail::ReadScalar(c, col)) colors.push_back(col);
                    else if (Vec3 c3; detail::ReadScalar(c, c3)) colors.emplace_back(c3, 1.0f);
                }
            }
            if (colors.empty() || (v.is_array() && colors.size() != v.size())) warn("colors", "needs a list of \"#rrggbb\" colours");
            if (!colors.empty()) r.colors = std::move(colors);
        } else if (key == "edge" || key == "mortar") {
            Color c;
            if (detail::ReadScalar(v, c)) r.edge = c;
            else warn(key.c_str(), "not a colour");
        } else if (key == "rivets") {
            if (!detail::ReadScalar(v, r.rivets)) warn("rivets", "not true or false");
        } else {
            // Describes one numeric key: exactly one of f and i is set, and lo and hi are the
            // inclusive limits.
            struct Num {
                const char* key;
                float* f;
                int* i;
                float lo, hi;
            };
            // The seed goes through a float because the table points only to floats and ints. Its
            // limit of 1e6 is below 2^24, so whole seeds survive the round trip exactly.
            float seed = float(r.seed);
            const Num nums[] = {{"scale", &r.scale, nullptr, 1, 64},       {"octaves", nullptr, &r.octaves, 1, 6},
                                {"rows", nullptr, &r.rows, 1, 32},         {"columns", nullptr, &r.columns, 1, 32},
                                {"cells", nullptr, &r.cells, 1, 32},       {"edgeWidth", &r.edgeWidth, nullptr, 0, 0.5f},
                                {"grain", &r.grain, nullptr, 0, 1},        {"seed", &seed, nullptr, 0, 1e6f}};
            bool known = false;
            for (const Num& n : nums) {
                if (key != n.key) continue;
                known = true;
                float value = 0.0f;
                // The range is checked before integers are rounded, so "rows": 0.6 is refused
                // while 2.5 becomes 3.
                if (!detail::ReadScalar(v, value) || value < n.lo || value > n.hi) {
                    warn(n.key, "not a number in " + std::to_string(n.lo) + ".." + std::to_string(n.hi));
                } else if (n.f) {
                    *n.f = value;
                } else {
                    *n.i = int(std::lround(value));
                }
            }
            r.seed = uint32_t(seed);
            if (!known) warn(key.c_str(), "unknown key");
        }
    }
    if (!ok) return false;
    out = std::move(r);
    return true;
}

namespace {

// Raise whenever Generate draws other pixels from the same recipe: the cached textures of
// earlier builds are then made again.
constexpr uint32_t kGeneratorVersion = 1;
// Load and Store must use the same kind, or stored textures would not be found again.
constexpr const char* kCacheKind = "textures";

// Reads fields in the order GenerateAll writes them and checks each against the recipes and the
// current size. On false, `out` may be partly filled and must be discarded.
bool ReadCached(std::string_view bytes, const std::vector<TextureRecipe>& recipes, std::vector<TextureImage>& out) {
    AssetCache::Reader in(bytes);
    uint32_t count = 0;
    if (!in.Get(count) || count != recipes.size()) return false;
    const size_t pixelBytes = size_t(TextureLibrary::kSize) * TextureLibrary::kSize * 4;
    out.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        TextureImage& img = out[i];
        if (!in.Get(img.name) || img.name != recipes[i].name || !in.Get(img.size) || img.size != TextureLibrary::kSize ||
            !in.GetArray(img.rgba, pixelBytes) || img.rgba.size() != pixelBytes)
            return false;
    }
    return in.done();
}

}  // namespace

// Hashes the recipe's text instead of its parsed fields, so a new recipe key needs no change here.
// Even an edited comment inside a recipe changes the key.
uint64_t TextureLibrary::CacheKey(const std::vector<std::pair<TextureRecipe, std::string>>& recipes) {
    StateHash key = AssetCache::Key(kGeneratorVersion);
    key.Add(kSize).Add(uint64_t(recipes.size()));
    for (const auto& [recipe, text] : recipes) key.Add(std::string_view(recipe.name)).Add(std::string_view(text));
    return key.value();
}

std::vector<TextureImage> TextureLibrary::GenerateAll(const std::vector<std::pair<TextureRecipe, std::string>>& recipes) {
    std::vector<TextureRecipe> plain;
    plain.reserve(recipes.size());
    for (const auto& [recipe, text] : recipes) plain.push_back(recipe);
    const uint64_t key = CacheKey(recipes);
    AssetCache& cache = AssetCache::Main();
    if (std::optional<AssetCache::Blob> blob = cache.Load(kCacheKind, key)) {
        std::vector<TextureImage> images;
        // A blob that fails the check is not fatal: control falls through, and the newly generated
        // images are stored under the same key.
        if (ReadCached(blob->payload(), plain, images)) {
            log::Info("textures: {} read from the asset cache", images.size());
            return images;
        }
        log::Warn("asset cache: {} does not match the recipes; making the textures again", cache.FileFor(kCacheKind).string());
    }
    std::vector<TextureImage> images(plain.size());
    // The vector has its full size beforehand and each job writes only its own slot, so the jobs
    // need no lock and the results keep recipe order.
    ParallelFor(plain.size(), [&](size_t i) { images[i] = Generate(plain[i]); });
    if (cache.enabled()) {
        AssetCache::Writer out;
        out.Put(uint32_t(images.size()));
        // This field order is the format ReadCached expects; change both together.
        for (const TextureImage& img : images) out.Put(std::string_view(img.name)).Put(img.size).PutArray(img.rgba);
        cache.Store(kCacheKind, key, out);
    }
    return images;
}

int TextureLibrary::LoadFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        log::Warn("textures: no folder '{}'; surfaces draw plain", folder.string());
        EnsurePlain();
        return 0;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Directory order is unspecified. Sorting makes layer indexes repeatable and decides which
    // file wins when two define the same name: the later one.
    std::sort(files.begin(), files.end());
    // Every recipe with its text: the text is what the cached pixels are keyed on.
    std::vector<std::pair<TextureRecipe, std::string>> recipes;
    for (const auto& file : files) {
        const std::optional<Json> doc = Content::ReadJson(file, 1u << 20);
        if (!doc) continue;
        const Json* textures = json::Member(*doc, "textures");
        if (!textures) continue;
        if (!textures->is_object()) {
            log::Warn("{}: \"textures\" must be an object of recipes", file.string());
            Content::CountWarning();
            continue;
        }
        for (auto it = textures->begin(); it != textures->end(); ++it) {
            TextureRecipe recipe;
            if (ParseRecipe(it.key(), it.value(), file.filename().string(), recipe))
                recipes.emplace_back(std::move(recipe), it.value().dump());
        }
    }
    for (TextureImage& img : GenerateAll(recipes)) Put(std::move(img));
    // Runs after the recipes are added, so a "plain" defined in the folder is used instead of the
    // built-in one.
    EnsurePlain();
    return int(recipes.size());
}

void TextureLibrary::Add(const TextureRecipe& recipe) { Put(Generate(recipe)); }

// A texture with a known name is replaced in place, so its layer index and those after it stay
// valid; a new name goes to the end. Both paths raise version_.
void TextureLibrary::Put(TextureImage img) {
    for (TextureImage& existing : images_) {
        if (existing.name == img.name) {
            existing = std::move(img);
            ++version_;
            return;
        }
    }
    images_.push_back(std::move(img));
    ++version_;
}

void TextureLibrary::EnsurePlain() {
    if (Contains("plain")) return;
    TextureRecipe plain;
    plain.name = "plain";
    // The default recipe is solid white; without grain every pixel comes out exactly 255.
    plain.grain = 0.0f;
    Add(plain);
}

int TextureLibrary::Layer(std::string_view name) const {
    for (size_t i = 0; i < images_.size(); ++i) {
        if (images_[i].name == name) return int(i);
    }
    // Remembers names already reported, so a lookup repeated every frame logs once. The list is
    // mutable because this method is const.
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        log::Warn("textures: no texture named '{}'; drawn plain", name);
        warned_.emplace_back(name);
    }
    for (size_t i = 0; i < images_.size(); ++i) {
        if (images_[i].name == "plain") return int(i);
    }
    // Without a "plain" the first layer stands in; -1 means the library is empty, so callers must
    // check before using it as an index.
    return images_.empty() ? -1 : 0;
}

bool TextureLibrary::Contains(std::string_view name) const {
    return std::any_of(images_.begin(), images_.end(), [&](const TextureImage& i) { return i.name == name; });
}

// The version goes up instead of being reset, so anyone comparing it with a remembered value
// notices the change. "plain" is removed too, and unknown names will be logged afresh.
void TextureLibrary::Clear() {
    images_.clear();
    warned_.clear();
    ++version_;
}

}  // namespace engine::render
