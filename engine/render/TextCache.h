#pragma once
// Shaped strings kept between frames: a label that shows the same text at the same size is
// shaped once, not every frame. Entries unused for a while are dropped. Needs no GL.

#include "engine/render/TextShaper.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::render {

class TextCache {
public:
    /// Frames an unused entry is kept.
    static constexpr uint64_t kKeepFrames = 300;

    /// The shaped form of `text` with these options (shaped now when not cached).
    const ShapedText& Get(std::string_view text, const ShapeOptions& options);
    /// Ends a frame: drops entries unused for kKeepFrames frames.
    void EndFrame();
    void Clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::string text;
        std::string language;
        float pixelSize, maxWidth, lineSpacing;
        bool richText;
        Color color;
        ShapedText shaped;
        uint64_t lastUsed = 0;
    };
    std::unordered_multimap<uint64_t, Entry> entries_;
    uint64_t frame_ = 0;
};

}  // namespace engine::render
