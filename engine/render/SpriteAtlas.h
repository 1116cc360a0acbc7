#pragma once
// The flat sprites of the interface, decals and particles, drawn at start-up from shape lists
// (the "sprites" object of content/textures/*.json) and packed into one RGBA atlas. Every
// sprite's pixel size is registered with ui::Sprites. What LoadFolder paints is kept in the asset
// cache (engine/content/AssetCache.h) and read back on later launches. Needs no GL.
//
// A sprite: "size": [w, h] pixels, "border": [left, bottom, right, top] pixels kept unstretched
// when nine-sliced, and "shapes": painted in order, each one of
//   {"shape": "circle", "center": [x, y], "radius": r, "ring": width}
//   {"shape": "rect", "rect": [x, y, w, h], "radius": cornerRadius}
//   {"shape": "line", "from": [x, y], "to": [x, y], "width": w}
//   {"shape": "polygon", "points": [[x, y], ...]}
// with "color" ("#rrggbb" or four numbers; default white), "soft" (edge ramp in pixels,
// default 1) and "op" ("add" paints over, "cut" clears). Coordinates are pixels from the
// lower-left corner, y up.

#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/render/PixelImage.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

struct SpriteInfo {
    std::string name;
    Vec2 size{0.0f};          ///< Pixels.
    Vec4 border{0.0f};        ///< Left, bottom, right, top, pixels.
    Vec4 uv{0.0f};            ///< u0, v0 (lower-left), u1, v1 in the atlas.
};

class SpriteAtlas {
public:
    /// The process-wide atlas.
    static SpriteAtlas& Main();

    /// Reads the "sprites" of every *.json file in `folder`, paints and packs them, and
    /// registers their sizes with the UI. Returns how many sprites there are. Bad recipes are
    /// logged and skipped.
    int LoadFolder(const std::filesystem::path& folder);
    /// Paints and adds one sprite from its recipe; false (logged) when unusable.
    bool AddRecipe(std::string_view name, const Json& recipe, std::string_view source);
    /// Packs the painted sprites into the atlas (after adding).
    void Pack();

    /// A sprite by name, or null.
    const SpriteInfo* Find(std::string_view name) const;
    /// The uv of a pure white texel (for plain colours).
    Vec2 whiteUv() const { return whiteUv_; }
    int width() const { return width_; }
    int height() const { return height_; }
    /// Atlas pixels, RGBA, rows from v = 0 up.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    /// Alpha (0..1) of a sprite's pixel, x and y from its lower-left corner.
    float AlphaAt(const SpriteInfo& sprite, int x, int y) const;
    /// Paints a picture (rows from the top down) over a packed sprite, scaled to its size: how
    /// downloaded icons and video frames reach the interface. False when there is no such sprite.
    bool WritePixels(std::string_view name, const PixelImage& image);
    /// Rows changed by WritePixels since the renderer last took them (low > high: none).
    int dirtyLow() const { return dirtyLow_; }
    int dirtyHigh() const { return dirtyHigh_; }
    /// The renderer took the changed rows.
    void ClearDirty() { dirtyLow_ = 1 << 30; dirtyHigh_ = -1; }

    /// Changes whenever the atlas is repacked.
    uint64_t version() const { return version_; }
    size_t size() const { return sprites_.size(); }
    void Clear();

private:
    void Put(SpriteInfo info, int w, int h, std::vector<uint8_t> rgba);

    struct Painted {
        SpriteInfo info;
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;  // premultiplied? no: straight alpha, rows bottom-up
    };
    std::vector<Painted> painted_;
    std::vector<SpriteInfo> sprites_;
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
    Vec2 whiteUv_{0.0f};
    uint64_t version_ = 0;
    int dirtyLow_ = 1 << 30;
    int dirtyHigh_ = -1;
};

}  // namespace engine::render
