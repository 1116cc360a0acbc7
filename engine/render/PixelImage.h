#pragma once
// An RGBA picture in memory (a screenshot, a decoded icon) and its PNG form.

#include "engine/core/Math.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine::render {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  ///< Rows from the top down, 4 bytes per pixel.

    /// The colour of a pixel (0..1), x from the left, y from the top; black outside.
    Color At(int x, int y) const;
    bool empty() const { return width <= 0 || height <= 0; }
};

/// The PNG bytes of an image ("" when it is empty or cannot be encoded).
std::string EncodePng(const PixelImage& image);
/// Writes an image as PNG, replacing the file atomically; false (logged) on failure.
bool WritePng(const PixelImage& image, const std::filesystem::path& file);
/// Widest and tallest picture decoded unless a caller asks for less, pixels.
inline constexpr int kMaxImageSide = 16384;
/// Decodes PNG (or JPEG, ...) bytes; nothing (logged with `source`) when they do not decode or
/// either side is longer than `maxSide`, which is checked before any pixel is decoded.
std::optional<PixelImage> DecodeImage(const std::string& bytes, const std::string& source,
                                      int maxSide = kMaxImageSide);
/// Reads and decodes an image file of at most 32 MiB.
std::optional<PixelImage> ReadImage(const std::filesystem::path& file);

}  // namespace engine::render
