extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/macros.h>
#include <libswscale/swscale.h>
}

#include "engine/video/FfmpegLibrary.h"

#include "engine/core/Log.h"

#include <dlfcn.h>

#include <memory>

namespace engine::video {

namespace {

// The major versions the code was built against are in the libraries' names: a library of
// another major version is another ABI and is not loaded.
constexpr const char* kFormatLibrary = "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR);
constexpr const char* kScaleLibrary = "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR);

std::string g_error;

std::unique_ptr<FfmpegLibrary> Load() {
    // Kept loaded for the rest of the run: decoders may live until the end.
    void* format = ::dlopen(kFormatLibrary, RTLD_NOW | RTLD_LOCAL);
    void* scale = format ? ::dlopen(kScaleLibrary, RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (!format || !scale) {
        const char* why = ::dlerror();
        g_error = std::string("cannot load ") + (format ? kScaleLibrary : kFormatLibrary) + ": " + (why ? why : "?");
        log::Error("video: {}; videos do not play", g_error);
        return nullptr;
    }
    auto lib = std::make_unique<FfmpegLibrary>();
    // A handle finds the functions of the libraries it depends on too (avcodec, avutil).
#define ORLO_FFMPEG_LOAD(handle, name)                                             \
    lib->name = reinterpret_cast<decltype(lib->name)>(::dlsym(handle, #name));     \
    if (!lib->name) {                                                              \
        g_error = "FFmpeg has no function " #name;                                 \
        log::Error("video: {}; videos do not play", g_error);                      \
        return nullptr;                                                            \
    }
    ORLO_FFMPEG_FUNCTIONS(ORLO_FFMPEG_LOAD)
#undef ORLO_FFMPEG_LOAD
    return lib;
}

}  // namespace

const FfmpegLibrary* FfmpegLibrary::Get() {
    static const std::unique_ptr<FfmpegLibrary> lib = Load();
    return lib.get();
}

const std::string& FfmpegLibrary::loadError() { return g_error; }

}  // namespace engine::video
