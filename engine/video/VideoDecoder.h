#pragma once
// Reads the pictures of a video file (MP4 and whatever else FFmpeg opens) one frame after the
// other, scaled to a requested size as RGBA. Sound is not read. A file that does not open or
// decode gives a clear error and no decoder, never a crash.

#include "engine/render/PixelImage.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine::video {

class VideoDecoder {
public:
    /// Opens a file; null, with `error` saying why, when it holds no decodable video stream.
    static std::unique_ptr<VideoDecoder> Open(const std::filesystem::path& file, std::string* error = nullptr);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    /// The stream's picture size in pixels.
    int width() const;
    int height() const;
    /// Seconds per frame as the stream states it (1/30 when it states none).
    double frameSeconds() const;

    /// Decodes the next frame into `out`, scaled to `w` x `h` (at most 4096 each); `seconds` is
    /// its presentation time. False at the end of the stream or on a decoding error.
    bool NextFrame(render::PixelImage& out, int w, int h, double& seconds);
    /// Goes back to the first frame; false when the file cannot seek.
    bool Rewind();

    struct Impl;

private:
    explicit VideoDecoder(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

/// Writes a short test clip (a colour field with a moving bar, MPEG-4 in MP4) of `frames`
/// frames at 30 per second; false (logged) when it cannot. For tests and local servers.
bool WriteTestClip(const std::filesystem::path& file, int width, int height, int frames);

}  // namespace engine::video
