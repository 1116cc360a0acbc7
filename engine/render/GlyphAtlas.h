#pragma once
// Glyph bitmaps for the text shown: each (font, glyph, pixel size) is rasterised the first
// time a string needs it and packed into one 8-bit coverage atlas. When the atlas is full it
// grows (up to kMaxSide), then starts over (the next frame re-adds what it shows), so
// atlases hold the glyphs of the strings actually on screen. Needs no GL: the renderer
// uploads the rows that changed.

#include "engine/core/Math.h"
#include "engine/render/FontLibrary.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine::render {

struct GlyphEntry {
    Vec4 uv{0.0f};       ///< u0, v0 (top row of the bitmap), u1, v1 (bottom row) in the atlas.
    Vec2 offset{0.0f};   ///< Top-left of the bitmap relative to the pen on the baseline, pixels (y down).
    Vec2 size{0.0f};     ///< Bitmap size in pixels (0 for blank glyphs such as spaces).
};

class GlyphAtlas {
public:
    static constexpr int kInitialSide = 1024;
    static constexpr int kMaxSide = 2048;
    /// Largest pixel size rasterised; bigger text is drawn scaled up from it.
    static constexpr int kMaxPixelSize = 160;

    GlyphAtlas();

    /// The glyph's bitmap place, rasterising it on first use. `pixelSize` is rounded to whole
    /// pixels. Never fails: a glyph that does not fit after a reset comes back blank.
    const GlyphEntry& Get(FontFace face, uint32_t glyph, int pixelSize);

    int side() const { return side_; }
    /// Coverage bytes, `side` x `side`, row 0 at v = 0.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    /// Rows changed since MarkClean (empty when lo > hi).
    int dirtyLow() const { return dirtyLo_; }
    int dirtyHigh() const { return dirtyHi_; }
    void MarkClean();
    /// Changes whenever entries were dropped or the atlas grew (uv of earlier entries invalid).
    uint64_t generation() const { return generation_; }
    size_t glyphCount() const { return entries_.size(); }
    /// Drops every glyph.
    void Reset();

private:
    bool Place(int w, int h, int& x, int& y);
    void Grow();

    int side_ = kInitialSide;
    std::vector<uint8_t> pixels_;
    std::unordered_map<uint64_t, GlyphEntry> entries_;
    int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
    int dirtyLo_ = 0, dirtyHi_ = -1;
    uint64_t generation_ = 1;
    std::vector<uint8_t> scratch_;
};

}  // namespace engine::render
