#pragma once
// The smaller levels of a texture, made on the CPU. llvmpipe makes mipmaps with a blit shader
// that it compiles at the first glGenerateMipmap of each texture kind, which costs tens of
// milliseconds at start-up; a 2 x 2 box filter here gives the same levels in a fraction of that.
// Needs no GL.

#include <cstdint>
#include <vector>

namespace engine::render {

/// One level: `width` x `height` pixels of `channels` bytes each, rows as in the level above.
struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

/// The level below a w x h image of `channels` bytes per pixel: half the size (at least 1) and
/// each pixel the rounded mean of the 2 x 2 pixels above it (edge pixels repeat on odd sizes).
MipLevel HalveLevel(const uint8_t* pixels, int width, int height, int channels);

/// Every level below the image, down to 1 x 1 (empty for a 1 x 1 image).
std::vector<MipLevel> MipLevelsBelow(const uint8_t* pixels, int width, int height, int channels);

}  // namespace engine::render
