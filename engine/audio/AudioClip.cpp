/*
 * Builds a clip either with its samples or with only its format and length, and lets the second
 * kind take its samples later, once. All constructors end in the private one, which settles the
 * format before any length is worked out from it.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Assert.h"

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples, size_t frames)
    : name_(std::move(name)), samples_(std::move(samples)) {
    if (!QX_ASSERT(channels == 1 || channels == 2, "an audio clip has 1 or 2 channels")) channels = 1;
    if (!QX_ASSERT(frequency >= 8000 && frequency <= 192000, "clip frequency must be 8000-192000 Hz"))
        frequency = 44100;
    channels_ = channels;
    frequency_ = frequency;
    frames_ = frames;
    length_ = static_cast<float>(static_cast<double>(frames_) / frequency_);
}

// Delegates with 0 frames, because the checked channel count is needed first: 7 stereo floats give
// 3 frames, and the seventh float is cut off.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : AudioClip(std::move(name), channels, frequency, std::move(samples), 0) {
    frames_ = samples_.size() / static_cast<size_t>(channels_);
    samples_.resize(frames_ * channels_);
    length_ = static_cast<float>(static_cast<double>(frames_) / frequency_);
    ready_.store(true, std::memory_order_relaxed);  // published with the clip itself
}

AudioClip::AudioClip(std::string name, int channels, int frequency, size_t frames)
    : AudioClip(std::move(name), channels, frequency, {}, frames) {}

bool AudioClip::Fill(const AudioClip& from) {
    if (ready() || !from.ready() || from.channels_ != channels_ || from.frequency_ != frequency_ || from.frames_ != frames_)
        return false;
    samples_ = from.samples_;
    // Must stay after the copy: a thread that sees ready() turn true then also sees the whole of
    // samples_.
    ready_.store(true, std::memory_order_release);
    return true;
}

}  // namespace engine
