/*
 * Keeps shaped strings in a multimap keyed by a hash of the text and some options. Get returns a
 * stored entry or shapes a new one through TextShaper, and EndFrame advances the frame count that
 * ages the entries.
 */
#include "engine/render/TextCache.h"

#include <functional>

namespace engine::render {

// The reference stays valid while other entries are added, but not after an EndFrame or Clear that
// removes the entry.
const ShapedText& TextCache::Get(std::string_view text, const ShapeOptions& o) {
    size_t h = std::hash<std::string_view>{}(text);
    const auto mix = [&h](size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    mix(std::hash<float>{}(o.pixelSize));
    mix(std::hash<float>{}(o.maxWidth));
    mix(std::hash<std::string_view>{}(o.language));
    const auto range = entries_.equal_range(h);
    for (auto it = range.first; it != range.second; ++it) {
        // Equal hashes prove nothing, and line spacing, rich text and colour are not hashed, so
        // each field is compared.
        Entry& e = it->second;
        if (e.text == text && e.pixelSize == o.pixelSize && e.maxWidth == o.maxWidth && e.lineSpacing == o.lineSpacing &&
            e.richText == o.richText && e.language == o.language && e.color == o.color) {
            e.lastUsed = frame_;
            return e.shaped;
        }
    }
    Entry e{std::string(text), std::string(o.language), o.pixelSize, o.maxWidth, o.lineSpacing, o.richText, o.color, {}, frame_};
    TextShaper::Shape(text, o, e.shaped);
    return entries_.emplace(h, std::move(e))->second.shaped;
}

void TextCache::EndFrame() {
    ++frame_;
    // Sweeps only every 60th frame: an entry last used at frame 10 survives frame 300 and goes at
    // 360.
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) it = entries_.erase(it);
        else ++it;
    }
}

}  // namespace engine::render
