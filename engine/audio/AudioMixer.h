#pragma once
// The software mixer: sums every playing voice into stereo float frames, applies the master
// volume and a limiter that keeps the output inside [-1, 1].
//
// Threads: the main thread sends commands (start, update, stop); Mix() runs on the device's
// audio thread (or on the main thread in headless runs). The two meet only in short locked
// swaps of command and release lists, so the audio thread never waits for a frame and never
// frees a clip: clips a voice let go of go back to the main thread, which drops them in
// CollectReleased().

#include "engine/audio/AudioClip.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace engine {

/// What the main thread sets for a voice each frame.
struct VoiceParams {
    float gainLeft = 1.0f;   ///< Linear gain into the left channel. [Limit: >= 0]
    float gainRight = 1.0f;  ///< Linear gain into the right channel. [Limit: >= 0]
    float pitch = 1.0f;      ///< Playback speed; 0 holds the voice still. [Limit: 0-3]
    bool paused = false;
    bool loop = false;       ///< At the clip's end, start again instead of ending.

    friend bool operator==(const VoiceParams&, const VoiceParams&) = default;
};

class AudioMixer {
public:
    /// Most voices that play at once; further starts are dropped (and counted).
    static constexpr int kMaxVoices = 256;

    /// A mixer producing `sampleRate` frames per second. [Limit: 8000-192000]
    explicit AudioMixer(int sampleRate);

    /// Output frames per second.
    int sampleRate() const { return sampleRate_; }

    // --- main thread ---
    /// Starts voice `id` (unique, never 0) on `clip` at `offsetSeconds` into the clip, after
    /// `delaySeconds` of output time.
    void Start(uint32_t id, AudioClipPtr clip, double offsetSeconds, double delaySeconds,
               const VoiceParams& params);
    /// New gains, pitch and pause state for a voice; the gains glide over one mix call.
    void Update(uint32_t id, const VoiceParams& params);
    /// Ends a voice.
    void Stop(uint32_t id);
    /// Ends every voice.
    void StopAll();
    /// Master volume. [Limit: 0-1]
    void SetMasterVolume(float volume);
    /// Drops clips that finished voices let go of; call once per frame.
    void CollectReleased();
    /// Voices playing after the last mix.
    int activeVoices() const { return activeCount_.load(std::memory_order_relaxed); }
    /// Starts refused so far because kMaxVoices were playing.
    uint64_t droppedVoices() const { return dropped_.load(std::memory_order_relaxed); }

    // --- audio thread (one at a time) ---
    /// Mixes `frames` interleaved stereo frames into `out` (overwritten).
    void Mix(float* out, int frames);
    /// Moves every voice on by `frames` output frames as Mix would, without making samples:
    /// voices end, wait out delays and loop as they would while heard (the limiter is left as
    /// it was). For runs nobody listens to.
    void Advance(int frames);

private:
    struct Command {
        enum class Kind : uint8_t { Start, Update, Stop, StopAll };
        Kind kind = Kind::Stop;
        uint32_t id = 0;
        VoiceParams params;
        double offset = 0.0;  // frames of the clip
        double delay = 0.0;   // output frames
        AudioClipPtr clip;
    };
    struct Voice {
        uint32_t id = 0;
        AudioClipPtr clip;
        double position = 0.0;  // frames of the clip
        double delay = 0.0;     // output frames still to wait
        VoiceParams target;
        float gainLeft = 0.0f, gainRight = 0.0f;  // where the glide starts
        bool fresh = true;                        // first mix: no glide
    };

    void Push(Command&& command);
    void Apply(Command& command);
    Voice* Find(uint32_t id);
    void Release(size_t index);
    void MixVoice(Voice& v, float* out, int frames, bool& finished);
    void AdvanceVoice(Voice& v, int frames, bool& finished);
    float TakeCommands();  // applies the main thread's commands; returns the master volume

    const int sampleRate_;
    std::mutex mutex_;               // guards pending_, released_ and masterVolume_
    std::vector<Command> pending_;   // main -> audio
    std::vector<AudioClipPtr> released_;  // audio -> main
    float masterVolume_ = 1.0f;
    std::vector<AudioClipPtr> collected_;  // main thread: dropped in CollectReleased

    // Audio-thread state.
    std::vector<Command> working_;
    std::vector<AudioClipPtr> releasing_;
    std::vector<Voice> voices_;
    float limiterGain_ = 1.0f;
    float releaseCoefficient_ = 0.0f;
    std::atomic<int> activeCount_{0};
    std::atomic<uint64_t> dropped_{0};
};

}  // namespace engine
