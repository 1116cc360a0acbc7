/*
 * Builds a mip chain by repeated halving: MipLevelsBelow passes each result of HalveLevel back in
 * as the next source, so a level is averaged from the one above it and not from the full image.
 */
#include "engine/render/MipLevels.h"

#include <algorithm>

namespace engine::render {

MipLevel HalveLevel(const uint8_t* pixels, int width, int height, int channels) {
    MipLevel out;
    out.width = std::max(1, width / 2);
    out.height = std::max(1, height / 2);
    out.pixels.resize(size_t(out.width) * size_t(out.height) * size_t(channels));
    // When a side is 1 pixel long, the second sample of a pair would fall outside the image; the
    // clamp brings it back to index 0, so that pixel counts twice.
    const auto at = [&](int x, int y, int c) {
        return unsigned(pixels[(size_t(std::min(y, height - 1)) * size_t(width) + size_t(std::min(x, width - 1))) *
                                   size_t(channels) + size_t(c)]);
    };
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            uint8_t* p = &out.pixels[(size_t(y) * size_t(out.width) + size_t(x)) * size_t(channels)];
            for (int c = 0; c < channels; ++c) {
                const unsigned sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                                     at(2 * x + 1, 2 * y + 1, c);
                // Adding 2 rounds to nearest: a sum of 6 gives 2, not 1. The largest sum, 1020,
                // gives 255 and still fits a byte.
                p[c] = uint8_t((sum + 2) / 4);
            }
        }
    }
    return out;
}

std::vector<MipLevel> MipLevelsBelow(const uint8_t* pixels, int width, int height, int channels) {
    std::vector<MipLevel> levels;
    while (width > 1 || height > 1) {
        levels.push_back(HalveLevel(pixels, width, height, channels));
        // HalveLevel has finished reading through this pointer before push_back can move the
        // levels, and the pointer is then replaced.
        pixels = levels.back().pixels.data();
        width = levels.back().width;
        height = levels.back().height;
    }
    return levels;
}

}  // namespace engine::render
