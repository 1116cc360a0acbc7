#pragma once
// A sound: interleaved float PCM samples (mono or stereo) at one sample rate. Clips are made once
// at start-up (synthesized from recipes, see ClipRecipe.h) and shared read-only by every source
// and by the mixer thread through AudioClipPtr. A clip handed out while its samples are still
// being made has its final length from the start, so that everything timed by it runs the same;
// until the registry's worker fills it (once) it sounds silent, and a voice on it then goes on
// with the right samples from where it is.

#include "engine/core/Fields.h"

#include <atomic>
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
    /// A clip of `frames` sample frames whose samples come later, through Fill (see AudioClips).
    AudioClip(std::string name, int channels, int frequency, size_t frames);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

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
    /// Interleaved samples, frames() * channels() values in [-1, 1]; null until ready().
    const float* data() const { return ready() ? samples_.data() : nullptr; }
    /// Sample of one channel at a frame (0 outside the clip, and everywhere until ready()).
    float Sample(size_t frame, int channel) const {
        return frame < frames_ && ready() ? samples_[frame * channels_ + (channels_ == 2 ? channel : 0)] : 0.0f;
    }
    /// True once the samples are there (always, for a clip made with them).
    bool ready() const { return ready_.load(std::memory_order_acquire); }

private:
    friend class AudioClips;
    AudioClip(std::string name, int channels, int frequency, std::vector<float> samples, size_t frames);
    /// Hands the samples to a clip made without them; false (and nothing changes) when it has
    /// them already or `from` differs in channels, frequency or length.
    bool Fill(const AudioClip& from);

    std::string name_;
    int channels_ = 1;
    int frequency_ = 44100;
    size_t frames_ = 0;
    float length_ = 0.0f;
    std::vector<float> samples_;
    // Set once, after samples_ is written: samples_ is read only after an acquire load sees it.
    std::atomic<bool> ready_{false};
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
