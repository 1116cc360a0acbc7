/*
 * Decodes the video stream of a file into RGBA pictures of a size the caller picks, and can write
 * a small moving test clip. Open fills an Impl step by step and hands it over only when complete.
 * NextFrame then pulls a frame through Impl::Decode, scales it and reports its time, while Rewind
 * resets the file position and the decoder together. FFmpeg is reached through the table loaded at
 * run time, so both entry points check that it loaded first.
 */
#include "engine/video/VideoDecoder.h"

#include "engine/core/Log.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "engine/video/FfmpegLibrary.h"

#include <algorithm>

namespace engine::video {

namespace {

// Only called once Open or WriteTestClip found the library loaded.
const FfmpegLibrary& Ff() { return *FfmpegLibrary::Get(); }

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    Ff().av_strerror(code, text, sizeof text);
    return text;
}

// Limits both the source picture and the requested output, so one RGBA picture takes at most 4096
// * 4096 * 4 = 67,108,864 bytes.
constexpr int kMaxSide = 4096;

}  // namespace

// Owns the FFmpeg objects of one open file. Members start null and FFmpeg's free functions accept
// null, so the destructor also cleans up after an Open that failed halfway.
struct VideoDecoder::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    int stream = -1;
    // Set once input has run out and the decoder is only giving back held frames; Rewind clears
    // it.
    bool flushing = false;
    int scaledW = 0, scaledH = 0;

    ~Impl() {
        Ff().sws_freeContext(scaler);
        Ff().av_packet_free(&packet);
        Ff().av_frame_free(&frame);
        Ff().avcodec_free_context(&codec);
        Ff().avformat_close_input(&format);
    }

    // The next decoded frame into `frame`; false at the end or on an error.
    bool Decode() {
        // Asks for a frame before feeding data, because one packet may yield no frame or several.
        // EAGAIN means the decoder needs more input, so the loop reads on.
        for (;;) {
            const int got = Ff().avcodec_receive_frame(codec, frame);
            if (got == 0) return true;
            if (got != AVERROR(EAGAIN)) return false;  // the end, or an error
            if (flushing) return false;
            const int read = Ff().av_read_frame(format, packet);
            if (read < 0) {
                flushing = true;
                // A null packet tells the decoder that input is over, so it releases the frames it
                // held back for reordering. Without it the last pictures of a clip could be lost.
                Ff().avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == stream) {
                const int sent = Ff().avcodec_send_packet(codec, packet);
                if (sent < 0 && sent != AVERROR(EAGAIN)) {
                    Ff().av_packet_unref(packet);
                    return false;
                }
            }
            // Packets of other streams, such as sound, are released here too; the packet is reused
            // for the next read.
            Ff().av_packet_unref(packet);
        }
    }
};

VideoDecoder::VideoDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<VideoDecoder> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    // Must come before the Impl is created, since even its destructor calls through the loaded
    // library.
    if (!FfmpegLibrary::Get()) return fail(FfmpegLibrary::loadError());
    // FFmpeg's own console lines stay quiet; what matters comes back as `error`.
    static const bool quiet = (Ff().av_log_set_level(AV_LOG_QUIET), true);
    (void)quiet;
    auto impl = std::make_unique<Impl>();
    if (int e = Ff().avformat_open_input(&impl->format, file.string().c_str(), nullptr, nullptr); e < 0) {
        return fail("cannot open: " + AvError(e));
    }
    if (int e = Ff().avformat_find_stream_info(impl->format, nullptr); e < 0) return fail("no stream information: " + AvError(e));
    const AVCodec* decoder = nullptr;
    impl->stream = Ff().av_find_best_stream(impl->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (impl->stream < 0 || !decoder) return fail("no video stream");
    const AVCodecParameters* params = impl->format->streams[impl->stream]->codecpar;
    // Checked before the decoder is set up, so an empty or oversized picture is refused early.
    if (params->width <= 0 || params->height <= 0 || params->width > kMaxSide || params->height > kMaxSide) {
        return fail("picture size out of range");
    }
    impl->codec = Ff().avcodec_alloc_context3(decoder);
    if (!impl->codec || Ff().avcodec_parameters_to_context(impl->codec, params) < 0) return fail("no decoder context");
    impl->codec->thread_count = 1;
    if (int e = Ff().avcodec_open2(impl->codec, decoder, nullptr); e < 0) return fail("cannot start the decoder: " + AvError(e));
    impl->frame = Ff().av_frame_alloc();
    impl->packet = Ff().av_packet_alloc();
    if (!impl->frame || !impl->packet) return fail("out of memory");
    return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(impl)));
}

// The size of the source picture, not the size asked of NextFrame.
int VideoDecoder::width() const { return impl_->codec->width; }
int VideoDecoder::height() const { return impl_->codec->height; }

double VideoDecoder::frameSeconds() const {
    // The base rate the stream states; the average drifts on short clips.
    const AVStream* st = impl_->format->streams[impl_->stream];
    const AVRational rate = (st->r_frame_rate.num > 0 && st->r_frame_rate.den > 0) ? st->r_frame_rate : st->avg_frame_rate;
    // Inverts the rate: 30000/1001 frames a second becomes 1001/30000, about 0.0334 s. With no
    // usable rate, 30 frames a second is assumed.
    return (rate.num > 0 && rate.den > 0) ? av_q2d(av_inv_q(rate)) : 1.0 / 30.0;
}

// Returns false at the end, on an error or for a size out of range, leaving `out` and `seconds`
// untouched.
bool VideoDecoder::NextFrame(render::PixelImage& out, int w, int h, double& seconds) {
    Impl& d = *impl_;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return false;
    if (!d.Decode()) return false;
    // Reuses the scaler while sizes and format stay the same, otherwise frees it and makes
    // another, so the result must replace d.scaler.
    d.scaler = Ff().sws_getCachedContext(d.scaler, d.frame->width, d.frame->height, static_cast<AVPixelFormat>(d.frame->format),
                                    w, h, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!d.scaler) return false;
    out.width = w;
    out.height = h;
    out.rgba.resize(size_t(w) * size_t(h) * 4);
    uint8_t* planes[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
    // Rows are packed without padding: a width of 320 gives a stride of 1280 bytes.
    int strides[4] = {w * 4, 0, 0, 0};
    Ff().sws_scale(d.scaler, d.frame->data, d.frame->linesize, 0, d.frame->height, planes, strides);
    const AVRational base = d.format->streams[d.stream]->time_base;
    const int64_t pts = d.frame->best_effort_timestamp;
    // Timestamps count in units of the stream's time base: 1024 at 1/15360 is about 0.067 s. A
    // frame without one reports 0.
    seconds = pts == AV_NOPTS_VALUE ? 0.0 : double(pts) * av_q2d(base);
    Ff().av_frame_unref(d.frame);
    return true;
}

bool VideoDecoder::Rewind() {
    Impl& d = *impl_;
    if (Ff().av_seek_frame(d.format, d.stream, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
    // Drops frames from before the seek and takes the decoder out of its end-of-input state;
    // otherwise it would keep reporting the end.
    Ff().avcodec_flush_buffers(d.codec);
    d.flushing = false;
    return true;
}

bool WriteTestClip(const std::filesystem::path& file, int width, int height, int frames) {
    if (!FfmpegLibrary::Get()) return false;  // logged
    AVFormatContext* format = nullptr;
    if (Ff().avformat_alloc_output_context2(&format, nullptr, "mp4", file.string().c_str()) < 0 || !format) {
        log::Warn("test clip: no mp4 writer");
        return false;
    }
    const AVCodec* encoder = Ff().avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVStream* stream = encoder ? Ff().avformat_new_stream(format, nullptr) : nullptr;
    AVCodecContext* codec = encoder ? Ff().avcodec_alloc_context3(encoder) : nullptr;
    AVFrame* frame = Ff().av_frame_alloc();
    AVPacket* packet = Ff().av_packet_alloc();
    // From here `ok` carries the first failure forward: later stages are skipped, but the cleanup
    // at the bottom still runs.
    bool ok = stream && codec && frame && packet;
    if (ok) {
        codec->width = width;
        codec->height = height;
        // One tick per frame, so the frame index serves as the timestamp: frame 45 is at 1.5 s.
        codec->time_base = AVRational{1, 30};
        codec->framerate = AVRational{30, 1};
        codec->pix_fmt = AV_PIX_FMT_YUV420P;
        codec->gop_size = 10;
        codec->bit_rate = 400'000;
        // MP4 stores the codec headers once in the container, and the encoder must know this
        // before it is opened.
        if (format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        ok = Ff().avcodec_open2(codec, encoder, nullptr) >= 0 && Ff().avcodec_parameters_from_context(stream->codecpar, codec) >= 0;
        stream->time_base = codec->time_base;
    }
    if (ok) ok = Ff().avio_open(&format->pb, file.string().c_str(), AVIO_FLAG_WRITE) >= 0;
    if (ok) ok = Ff().avformat_write_header(format, nullptr) >= 0;
    if (ok) {
        // av_frame_get_buffer sizes its planes from these three fields, so they are set first.
        frame->format = codec->pix_fmt;
        frame->width = width;
        frame->height = height;
        ok = Ff().av_frame_get_buffer(frame, 0) >= 0;
    }
    auto drain = [&] {
        while (Ff().avcodec_receive_packet(codec, packet) == 0) {
            // Writing the header may change the stream's time base, so packet times are converted
            // from the encoder's.
            Ff().av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // Takes over the packet's data and leaves it blank, so no unref is needed before the
            // next receive.
            Ff().av_interleaved_write_frame(format, packet);
        }
    };
    for (int i = 0; ok && i < frames; ++i) {
        // The encoder may still hold the previous picture's buffer; this gives the frame its own
        // copy before it is drawn over.
        ok = Ff().av_frame_make_writable(frame) >= 0;
        // A warm field whose bright bar moves across the picture.
        const int bar = (i * 4) % std::max(1, width);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool inBar = x >= bar && x < bar + width / 8;
                // Rows are addressed by linesize, which may exceed the width because of padding.
                frame->data[0][y * frame->linesize[0] + x] = static_cast<uint8_t>(inBar ? 235 : 90 + (y * 60) / height);
            }
        }
        // YUV420P colour planes have half the width and half the height of the brightness plane.
        for (int y = 0; y < height / 2; ++y) {
            for (int x = 0; x < width / 2; ++x) {
                frame->data[1][y * frame->linesize[1] + x] = 90;
                frame->data[2][y * frame->linesize[2] + x] = 200;
            }
        }
        frame->pts = i;
        ok = ok && Ff().avcodec_send_frame(codec, frame) >= 0;
        drain();
    }
    if (ok) {
        // A null frame makes the encoder give out its delayed packets. They must be written before
        // the trailer, which completes the MP4 index.
        Ff().avcodec_send_frame(codec, nullptr);
        drain();
        Ff().av_write_trailer(format);
    }
    // avformat_free_context does not close the output file, so that is done first.
    if (format->pb) Ff().avio_closep(&format->pb);
    Ff().av_packet_free(&packet);
    Ff().av_frame_free(&frame);
    Ff().avcodec_free_context(&codec);
    Ff().avformat_free_context(format);
    if (!ok) log::Warn("test clip: {} could not be written", file.string());
    return ok;
}

}  // namespace engine::video
