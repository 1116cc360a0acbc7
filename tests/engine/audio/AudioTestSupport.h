#pragma once
// Helpers shared by the audio tests: locating the game's recipe folder, measuring levels.

#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace audiotest {

/// content/audio of the source tree, found by walking up from the working directory and from
/// the test program; empty when not found.
inline std::filesystem::path ContentAudioFolder() {
    std::vector<std::filesystem::path> starts{std::filesystem::current_path()};
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) starts.push_back(exe.parent_path());
    for (std::filesystem::path dir : starts) {
        for (int up = 0; up < 8 && !dir.empty(); ++up, dir = dir.parent_path()) {
            const auto candidate = dir / "content" / "audio";
            if (std::filesystem::is_directory(candidate, ec)) return candidate;
            if (dir == dir.parent_path()) break;
        }
    }
    return {};
}

/// A mono clip of a sine at `hz` and `amplitude`, `seconds` long.
inline engine::AudioClipPtr SineClip(float hz, float amplitude, float seconds, int rate = 48000,
                                     const std::string& name = "test_sine") {
    std::vector<float> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = amplitude * std::sin(2.0 * M_PI * hz * double(i) / rate);
    return std::make_shared<const engine::AudioClip>(name, 1, rate, std::move(s));
}

/// RMS of one channel of interleaved stereo frames.
inline double ChannelRms(std::span<const float> stereo, int channel) {
    double sum = 0.0;
    const size_t frames = stereo.size() / 2;
    for (size_t i = 0; i < frames; ++i) sum += double(stereo[2 * i + channel]) * stereo[2 * i + channel];
    return frames ? std::sqrt(sum / double(frames)) : 0.0;
}

/// RMS over every sample of a clip.
inline double ClipRms(const engine::AudioClip& clip) {
    double sum = 0.0;
    const size_t n = clip.frames() * clip.channels();
    for (size_t i = 0; i < n; ++i) sum += double(clip.data()[i]) * clip.data()[i];
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

}  // namespace audiotest
