#pragma once
// A sound: interleaved float PCM samples (mono or stereo) at one sample rate. Clips are made once
// at start-up (synthesized from recipes, see ClipRecipe.h) and shared read-only by every source
// and by the mixer thread through AudioClipPtr.

#include "engine/core/Fields.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
public:
    /// Wraps interleaved samples. channels must be 1 or 2 and frequency 8000-192000 Hz; a bad
    /// value is reported and replaced (mono, 44100 Hz); a trailing partial frame is dropped.
    AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);

    /// Name the content refers to the clip by.
    const std::string& name() const { return name_; }
    /// 1 (mono) or 2 (stereo, left first).
    int channels() const { return channels_; }
    /// Sample frames per second.
    int frequency() const { return frequency_; }
    /// Number of sample frames (one value per channel each).
    size_t frames() const { return frames_; }
    /// Length in seconds at pitch 1.
    float length() const { return length_; }
    /// Interleaved samples, frames() * channels() values in [-1, 1].
    const float* data() const { return samples_.data(); }
    /// Sample of one channel at a frame (0 outside the clip).
    float Sample(size_t frame, int channel) const {
        return frame < frames_ ? samples_[frame * channels_ + (channels_ == 2 ? channel : 0)] : 0.0f;
    }

private:
    std::string name_;
    int channels_ = 1;
    int frequency_ = 44100;
    size_t frames_ = 0;
    float length_ = 0.0f;
    std::vector<float> samples_;
};

/// Shared, read-only handle on a clip; what sources, components and the mixer keep.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// Sound clip fields in content name a clip of AudioClips::Main() ("shot_2M16A2"); null for none.
template <>
struct FieldTraits<AudioClipPtr> {
    static bool Read(const Json& j, AudioClipPtr& out, LoadContext& ctx, std::string_view key);
    static void Remap(AudioClipPtr&, const RefRemap&) {}
};

}  // namespace engine
