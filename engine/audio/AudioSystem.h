#pragma once
// The audio system of a world: once per frame (an EndOfFrame hook) it brings every source's
// playback clock up to date, works out each sound's gain in the two ears from the listener, and
// hands that state to the mixer. The mixer then runs either
//   - on an SDL2 audio device, pulled by SDL's audio thread in real time (SDL's "dummy" driver
//     when the machine has no sound card), or
//   - headless: with no device at all, pulled by the frame loop, which moves the voices on by
//     exactly the real time each frame covers (Time::unscaledDeltaTime). Samples are mixed
//     only when asked (mixHeadless), for tests that read the output; otherwise nobody hears
//     them and the voices just move on in time.
// Sound keeps real time: the time scale does not slow or stop it. Pausing the game does not
// pause sound by itself; the game pauses the sources it wants held (AudioSource::Pause).
//
// One per world, one of its services: the app (or a test) adds it to its world with its
// options (world.AddService<AudioSystem>(options)); it goes with the world. The audio thread
// sees only the mixer, never a scene object.

#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {


struct AudioSystemOptions {
    bool headless = true;          ///< No device: the frame loop pulls the mix (tests, bots, servers).
    bool mixHeadless = false;      ///< Headless: make the samples each frame, for lastMix() (tests of what is heard).
    int sampleRate = 48000;        ///< Mix rate in Hz asked of the device (it may pick another). [Limit: 8000-192000]
    int deviceBufferFrames = 1024; ///< Frames per device callback: lower is less latency, more risk of gaps. [Limit: 64-8192]
    float masterVolume = 1.0f;     ///< Gain on the whole mix. [Limit: 0-1]
};

class AudioSystem : public WorldService<AudioSystem> {
    // Made only by the world (World::AddService, or T::Get()): it owns its subsystems.
    friend class World;
    /// Starts audio for the current World (adds its frame hook; opens the device unless headless).
    explicit AudioSystem(const AudioSystemOptions& options = {});

public:
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// True when an SDL device plays the mix.
    bool hasDevice() const { return device_ != 0; }
    /// Name of the SDL audio driver in use ("" headless).
    const std::string& driver() const { return driver_; }
    /// Output frames per second.
    int sampleRate() const { return mixer_->sampleRate(); }
    /// Gain on the whole mix. [Limit: 0-1]
    void SetMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }

    /// The mixer (commands are safe from the main thread).
    AudioMixer& mixer() { return *mixer_; }
    /// Headless with mixHeadless: the interleaved stereo frames mixed in the last frame (empty
    /// otherwise).
    std::span<const float> lastMix() const { return {mix_.data(), mixFrames_ * 2}; }

    /// The per-frame work: sources to mixer, and in headless runs the mix itself. The frame
    /// hook calls it; call it directly only outside World::Step.
    void Update();

private:
    struct Tracked {
        uint32_t id = 0;
        VoiceParams sent;
        uint64_t seenFrame = 0;
    };

    bool OpenDevice(const AudioSystemOptions& options);
    bool TryOpen(const AudioSystemOptions& options);
    void CloseDevice();
    static void Callback(void* self, uint8_t* stream, int bytes);

    std::unique_ptr<AudioMixer> mixer_;
    World* world_ = nullptr;  // whose frame hook this is
    uint64_t hookId_ = 0;
    uint32_t device_ = 0;
    bool sdlAudioStarted_ = false;
    std::string driver_;
    float masterVolume_ = 1.0f;
    bool mixHeadless_ = false;
    std::vector<Tracked> tracked_;  // voices the mixer was told about, by id
    uint64_t frame_ = 0;
    uint64_t droppedReported_ = 0;
    double pendingFrames_ = 0.0;
    std::vector<float> mix_;
    size_t mixFrames_ = 0;

};

}  // namespace engine
