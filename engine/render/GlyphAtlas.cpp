/*
 * Turns a request for a glyph into a rectangle of coverage bytes in one square image, packing
 * rectangles left to right on shelves stacked downwards. Get drives it: a cached key returns at
 * once, otherwise the glyph is measured, given room by Place, rasterised into scratch_ and copied
 * into pixels_. When Place finds no room, Grow or Reset runs and Place is tried once more. Both
 * raise generation_ and mark all rows dirty, so uv values held elsewhere must be fetched again.
 */
#include "engine/render/GlyphAtlas.h"

#include "engine/core/Log.h"

#include <stb_truetype.h>

#include <algorithm>

namespace engine::render {

namespace {
constexpr int kPad = 1;

// Face takes the top 8 bits, size bits 32 to 47, glyph the low 32: face 1, size 20, glyph 5 gives
// 0x0100001400000005.
uint64_t Key(FontFace face, uint32_t glyph, int size) {
    return (uint64_t(face) << 56) | (uint64_t(size & 0xFFFF) << 32) | glyph;
}
}  // namespace

GlyphAtlas::GlyphAtlas() { pixels_.assign(size_t(side_) * size_t(side_), 0); }

void GlyphAtlas::Reset() {
    entries_.clear();
    std::fill(pixels_.begin(), pixels_.end(), uint8_t(0));
    shelfX_ = shelfY_ = 1;
    shelfH_ = 0;
    dirtyLo_ = 0;
    dirtyHi_ = side_ - 1;
    ++generation_;
}

void GlyphAtlas::MarkClean() {
    dirtyLo_ = 0;
    dirtyHi_ = -1;
}

void GlyphAtlas::Grow() {
    const int old = side_;
    side_ *= 2;
    std::vector<uint8_t> bigger(size_t(side_) * size_t(side_), 0);
    for (int y = 0; y < old; ++y) std::copy_n(&pixels_[size_t(y) * old], old, &bigger[size_t(y) * side_]);
    pixels_ = std::move(bigger);
    // Texel positions stay, texture coordinates halve.
    for (auto& [key, e] : entries_) e.uv *= 0.5f;
    dirtyLo_ = 0;
    dirtyHi_ = side_ - 1;
    ++generation_;
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    // On a 1024 side, x 1000 and width 30 reach 1031, so the glyph opens a new shelf below the
    // tallest glyph of this one.
    if (shelfX_ + w + kPad > side_) {
        shelfX_ = 1;
        shelfY_ += shelfH_ + kPad;
        shelfH_ = 0;
    }
    if (shelfY_ + h + kPad > side_ || w + 2 * kPad > side_) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kPad;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

// The reference survives later inserts but not a Reset, which a later call can trigger.
const GlyphEntry& GlyphAtlas::Get(FontFace face, uint32_t glyph, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    const uint64_t key = Key(face, glyph, pixelSize);
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;

    GlyphEntry entry;
    const Font* font = FontLibrary::Main().Get(face);
    if (!font) return entries_[key] = entry;
    const auto* info = static_cast<const stbtt_fontinfo*>(font->rasterInfo());
    const float scale = stbtt_ScaleForMappingEmToPixels(info, float(pixelSize));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(info, int(glyph), scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return entries_[key] = entry;

    int px = 0, py = 0;
    if (!Place(w, h, px, py)) {
        if (side_ < kMaxSide) {
            Grow();
        } else {
            log::Info("text: the glyph atlas is full; it starts over");
            Reset();
        }
        if (!Place(w, h, px, py)) return entries_[key] = entry;
    }
    scratch_.assign(size_t(w) * size_t(h), 0);
    stbtt_MakeGlyphBitmap(info, scratch_.data(), w, h, w, scale, scale, int(glyph));
    for (int row = 0; row < h; ++row) std::copy_n(&scratch_[size_t(row) * w], w, &pixels_[size_t(py + row) * side_ + px]);
    // A clean range is 0 to -1 and a plain min would keep row 0, so the first glyph after
    // MarkClean sets the low row itself.
    dirtyLo_ = dirtyHi_ < dirtyLo_ ? py : std::min(dirtyLo_, py);
    dirtyHi_ = std::max(dirtyHi_, py + h - 1);

    // Read after Place, since Grow may have doubled the side.
    const float s = float(side_);
    entry.uv = Vec4(float(px) / s, float(py) / s, float(px + w) / s, float(py + h) / s);
    entry.offset = Vec2(float(x0), float(y0));
    entry.size = Vec2(float(w), float(h));
    return entries_[key] = entry;
}

}  // namespace engine::render
