/*
 * Converts between pixels in memory and image file bytes. WritePng encodes through EncodePng and
 * hands the bytes to an atomic file write; ReadImage does a size-limited read and passes the bytes
 * to DecodeImage. Pixels are held as 4 bytes each, whatever the channel count of the source.
 * Failure is reported by an empty string, false or nullopt.
 */
#include "engine/render/PixelImage.h"

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>

namespace engine::render {

namespace {
// 32 x 1,048,576 = 33,554,432 bytes; limits both the file read and the bytes given to DecodeImage.
constexpr size_t kMaxImageFileBytes = 32u << 20;
}  // namespace

Color PixelImage::At(int x, int y) const {
    // Outside the picture the result is opaque black, with alpha 1.
    if (x < 0 || y < 0 || x >= width || y >= height) return Color(0.0f, 0.0f, 0.0f, 1.0f);
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

std::string EncodePng(const PixelImage& image) {
    // The encoder reads width x height x 4 bytes, so a shorter buffer would be read past its end;
    // a longer one is accepted.
    if (image.empty() || image.rgba.size() < size_t(image.width) * size_t(image.height) * 4) return {};
    std::string bytes;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
    };
    if (!stbi_write_png_to_func(append, &bytes, image.width, image.height, 4, image.rgba.data(), image.width * 4))
        return {};
    return bytes;
}

bool WritePng(const PixelImage& image, const std::filesystem::path& file) {
    const std::string bytes = EncodePng(image);
    if (bytes.empty()) {
        log::Error("screenshot: the image could not be encoded as PNG ({} x {})", image.width, image.height);
        return false;
    }
    std::error_code ec;
    // The `error_code` overload reports a failure without throwing. The function goes on
    // regardless, and its result is that of the write below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    return platform::AtomicFile::Write(file, bytes,
                                       std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read | std::filesystem::perms::others_read);
}

std::optional<PixelImage> DecodeImage(const std::string& bytes, const std::string& source, int maxSide) {
    // A caller can lower the limit but not raise it: asking for 20000 still gives 16384.
    maxSide = std::min(maxSide, kMaxImageSide);
    // stb_image takes the length as an int, so the size has to fit one before the casts below.
    if (bytes.empty() || bytes.size() > kMaxImageFileBytes || bytes.size() > size_t(INT_MAX)) {
        log::Warn("image '{}': {} bytes is not a usable image size", source, bytes.size());
        return std::nullopt;
    }
    int w = 0, h = 0, channels = 0;
    // Check the size before decoding, so that a forged header cannot ask for gigabytes.
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &w, &h, &channels) ||
        w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        log::Warn("image '{}' is not an image of a usable size (at most {} pixels a side)", source, maxSide);
        return std::nullopt;
    }
    // The final 4 makes stb_image deliver RGBA for any source. `channels` still receives the
    // file's own count, so it must not be used to size the buffer.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &w, &h,
                                          &channels, 4);
    if (!data) {
        log::Warn("image '{}' does not decode: {}", source, stbi_failure_reason());
        return std::nullopt;
    }
    PixelImage img;
    img.width = w;
    img.height = h;
    // The pixels are copied because stb_image's buffer has to be released with stbi_image_free and
    // cannot be handed to the vector.
    img.rgba.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return img;
}

std::optional<PixelImage> ReadImage(const std::filesystem::path& file) {
    const std::optional<std::string> bytes = platform::AtomicFile::Read(file, kMaxImageFileBytes);
    if (!bytes) return std::nullopt;
    return DecodeImage(*bytes, file.string());
}

}  // namespace engine::render
