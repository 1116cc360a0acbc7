/*
 * Takes over the samples and derives frame count and length from them, once a bad channel count or
 * rate has been replaced, because both divisions rely on those values.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Assert.h"

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {
    if (!QX_ASSERT(channels == 1 || channels == 2, "an audio clip has 1 or 2 channels")) channels = 1;
    if (!QX_ASSERT(frequency >= 8000 && frequency <= 192000, "clip frequency must be 8000-192000 Hz"))
        frequency = 44100;
    channels_ = channels;
    frequency_ = frequency;
    frames_ = samples_.size() / static_cast<size_t>(channels_);
    // Five values in stereo make 2 frames, and the fifth is cut off.
    samples_.resize(frames_ * channels_);
    length_ = static_cast<float>(static_cast<double>(frames_) / frequency_);
}

}  // namespace engine
