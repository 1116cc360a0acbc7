#pragma once
// The surface textures of the world, made at start-up from recipes (content/textures/*.json,
// the "textures" object of each file): sand, stone, brick, ice, metal, wood, camouflage, skin,
// plain, ... Every texture tiles seamlessly and has the same size, so the renderer keeps them
// as layers of one texture array. What LoadFolder makes is kept in the asset cache
// (engine/content/AssetCache.h) and read back on later launches. Needs no GL.
//
// Recipe keys: "pattern" (solid, noise, cells, cracks, bricks, planks, plates, blobs),
// "colors" (two or more "#rrggbb"; blobs use each in turn), "edge" / "mortar" (lines between
// cells, bricks, planks and plates), "scale" (features across the texture), "octaves",
// "rows", "columns", "cells", "edgeWidth" (share of a cell), "grain" (per-pixel noise 0..1),
// "rivets" (plates), "seed".

#include "engine/core/Json.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::render {

enum class TexturePattern { Solid, Noise, Cells, Cracks, Bricks, Planks, Plates, Blobs };

/// One texture's recipe, as read from content.
struct TextureRecipe {
    std::string name;
    TexturePattern pattern = TexturePattern::Solid;
    std::vector<Color> colors{Color(1.0f)};
    Color edge{0.3f, 0.3f, 0.3f, 1.0f};
    float scale = 4.0f;      ///< Features across the texture. [Limit: 1..64]
    int octaves = 3;         ///< Noise layers. [Limit: 1..6]
    int rows = 4;            ///< Bricks, planks, plates. [Limit: 1..32]
    int columns = 2;         ///< Bricks, plates. [Limit: 1..32]
    int cells = 8;           ///< Cells, cracks: cells across. [Limit: 1..32]
    float edgeWidth = 0.06f; ///< Lines between parts, share of a part. [Limit: 0..0.5]
    float grain = 0.05f;     ///< Per-pixel brightness noise. [Limit: 0..1]
    bool rivets = false;     ///< Plates: rivets in the corners.
    uint32_t seed = 1;
};

/// A generated texture: RGBA, `size` x `size`, rows from v = 0 up.
struct TextureImage {
    std::string name;
    int size = 0;
    std::vector<uint8_t> rgba;

    /// The colour at a pixel (0..1).
    Color At(int x, int y) const;
    /// Mean colour of the whole image (0..1).
    Color Average() const;
};

class TextureLibrary {
public:
    /// Edge length of every texture, pixels.
    static constexpr int kSize = 128;

    /// The process-wide library the renderer draws from.
    static TextureLibrary& Main();

    /// Reads the "textures" of every *.json file in `folder` (name order) and generates them;
    /// returns how many were added. Bad files and recipes are logged and skipped.
    int LoadFolder(const std::filesystem::path& folder);
    /// Reads one recipe; false (logged with `source`) when it is unusable.
    static bool ParseRecipe(std::string_view name, const Json& j, std::string_view source, TextureRecipe& out);
    /// Generates and adds (or replaces) a texture.
    void Add(const TextureRecipe& recipe);
    /// Adds (or replaces) a texture made elsewhere.
    void Put(TextureImage image);
    /// Makes sure "plain" exists (it is what unknown names draw).
    void EnsurePlain();

    /// Index of a texture, or the index of "plain" when unknown (logged once per name).
    int Layer(std::string_view name) const;
    /// True when a texture of that name exists.
    bool Contains(std::string_view name) const;
    const std::vector<TextureImage>& images() const { return images_; }
    /// Changes whenever textures are added or replaced.
    uint64_t version() const { return version_; }
    void Clear();

    /// Makes the pixels of a recipe.
    static TextureImage Generate(const TextureRecipe& recipe, int size = kSize);
    /// The textures of these recipes (each with its text as read), in order: from the asset
    /// cache when it holds them, else generated (spread over the cores) and stored there.
    static std::vector<TextureImage> GenerateAll(const std::vector<std::pair<TextureRecipe, std::string>>& recipes);
    /// What the cached textures of these recipes are keyed on: their names and texts, the size
    /// and the generator's version.
    static uint64_t CacheKey(const std::vector<std::pair<TextureRecipe, std::string>>& recipes);

private:
    std::vector<TextureImage> images_;
    uint64_t version_ = 1;
    mutable std::vector<std::string> warned_;
};

}  // namespace engine::render
