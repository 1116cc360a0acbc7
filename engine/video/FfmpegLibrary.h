#pragma once
// FFmpeg's functions, loaded on the first video instead of linked into the game: FFmpeg's
// libraries bring some 300 more shared libraries with them, and loading those took about 20 ms
// of every launch, headless ones included, whether a video ad ever played or not. Include this
// after FFmpeg's own headers (it takes its types from them).

#include <string>

namespace engine::video {

// Every FFmpeg function the video code calls, with the library that holds it.
#define ORLO_FFMPEG_FUNCTIONS(X)                                                                             \
    X(format, av_strerror) X(format, av_log_set_level) X(format, av_frame_alloc) X(format, av_frame_free)   \
    X(format, av_frame_unref) X(format, av_frame_get_buffer) X(format, av_frame_make_writable)              \
    X(format, av_packet_alloc) X(format, av_packet_free) X(format, av_packet_unref)                          \
    X(format, av_packet_rescale_ts) X(format, avcodec_alloc_context3) X(format, avcodec_free_context)        \
    X(format, avcodec_parameters_to_context) X(format, avcodec_parameters_from_context)                      \
    X(format, avcodec_open2) X(format, avcodec_send_packet) X(format, avcodec_receive_frame)                 \
    X(format, avcodec_send_frame) X(format, avcodec_receive_packet) X(format, avcodec_flush_buffers)         \
    X(format, avcodec_find_encoder) X(format, avformat_open_input) X(format, avformat_find_stream_info)      \
    X(format, avformat_close_input) X(format, av_find_best_stream) X(format, av_read_frame)                  \
    X(format, av_seek_frame) X(format, avformat_alloc_output_context2) X(format, avformat_new_stream)        \
    X(format, avformat_write_header) X(format, av_interleaved_write_frame) X(format, av_write_trailer)       \
    X(format, avformat_free_context) X(format, avio_open) X(format, avio_closep)                             \
    X(scale, sws_getCachedContext) X(scale, sws_scale) X(scale, sws_freeContext)

/// The loaded functions, named as FFmpeg names them.
struct FfmpegLibrary {
#define ORLO_FFMPEG_MEMBER(lib, name) decltype(&::name) name = nullptr;
    ORLO_FFMPEG_FUNCTIONS(ORLO_FFMPEG_MEMBER)
#undef ORLO_FFMPEG_MEMBER

    /// The functions, loaded on the first call (thread-safe); null, logged once, when FFmpeg's
    /// libraries or one of the functions cannot be found.
    static const FfmpegLibrary* Get();
    /// Why Get() gave null ("" when it did not).
    static const std::string& loadError();
};

}  // namespace engine::video
