/*
 * Once a frame, turns the state of the live audio sources into voice starts and parameter changes
 * for the mixer, and sees that the mixer is pulled. With a device, SDL's audio thread pulls it
 * through Callback; without one, Update moves it on by the real time of the frame. The constructor
 * makes the mixer first, then may open a device, and last hooks Update into the world's end of
 * frame. The tracked voice list belongs to the main thread; the mixer is what the two threads
 * share.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

AudioSystem::AudioSystem(const AudioSystemOptions& options) {
    // Made before anything else, since SetMasterVolume and TryOpen both dereference mixer_.
    mixer_ = std::make_unique<AudioMixer>(std::clamp(options.sampleRate, 8000, 192000));
    SetMasterVolume(options.masterVolume);
    mixHeadless_ = options.mixHeadless;
    tracked_.reserve(AudioMixer::kMaxVoices);
    // A failed open leaves device_ at 0, so Update then pulls the mixer itself, just as in a
    // headless run.
    if (!options.headless && !OpenDevice(options)) {
        log::Error("audio: no sound device could be opened; sound is mixed without output");
    }
    if (QX_ASSERT(World::HasCurrent(), "create the World before its AudioSystem")) {
        world_ = &World::Current();
        hookId_ = world_->AddHook(FramePhase::EndOfFrame, [this] { Update(); }, "audio");
    }
}

AudioSystem::~AudioSystem() {
    // The device goes first: its callback reaches mixer_ through this object, and the members are
    // destroyed as soon as this body ends.
    CloseDevice();
    // world_ is null when no World was current at construction; there is no hook to remove then.
    if (world_) world_->RemoveHook(hookId_);
}

void AudioSystem::SetMasterVolume(float volume) {
    // std::clamp would let NaN through, so a value that is not finite becomes full volume; 1.7
    // becomes 1 and -0.5 becomes 0.
    masterVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    mixer_->SetMasterVolume(masterVolume_);
}

bool AudioSystem::TryOpen(const AudioSystemOptions& options) {
    SDL_AudioSpec want{};
    want.freq = mixer_->sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    // The upper bound also keeps the value within the 16 bits of SDL's field.
    want.samples = static_cast<Uint16>(std::clamp(options.deviceBufferFrames, 64, 8192));
    want.callback = &AudioSystem::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Only the rate and the buffer size may differ from the request. Format and channel count may
    // not, so SDL converts where needed and Callback can rely on interleaved float stereo.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device_ == 0) return false;
    // The device starts paused, so the mixer can still be swapped for one at the device's rate.
    if (have.freq != mixer_->sampleRate()) {
        mixer_ = std::make_unique<AudioMixer>(std::clamp(have.freq, 8000, 192000));
        // The replacement mixer knows nothing of the volume set on the first one.
        mixer_->SetMasterVolume(masterVolume_);
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    driver_ = driver ? driver : "";
    log::Info("audio: device open on driver \"{}\", {} Hz, {} frames per callback", driver_, have.freq,
              have.samples);
    // From here on the callback may run at any moment on SDL's thread, so mixer_ must not be
    // replaced after this.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

// Tries the usual driver, then the dummy one. sdlAudioStarted_ is true only while a successful
// SDL_InitSubSystem still awaits its quit, so each failed attempt undoes its own start and
// CloseDevice does not quit twice.
bool AudioSystem::OpenDevice(const AudioSystemOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        sdlAudioStarted_ = true;
        if (TryOpen(options)) return true;
        log::Warn("audio: cannot open a sound device ({}); trying SDL's dummy driver", SDL_GetError());
        // SDL chooses its driver when the audio subsystem starts, so it has to be shut down before
        // the hint below can take effect.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudioStarted_ = false;
    } else {
        log::Warn("audio: cannot start SDL audio ({}); trying SDL's dummy driver", SDL_GetError());
    }
    // No sound card (a server, a container): the dummy driver consumes sound in real time.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Warn("audio: SDL's dummy driver did not start either ({})", SDL_GetError());
        return false;
    }
    sdlAudioStarted_ = true;
    if (TryOpen(options)) return true;
    log::Warn("audio: SDL's dummy driver gave no device ({})", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudioStarted_ = false;
    return false;
}

// Both fields are reset, so a second call does nothing.
void AudioSystem::CloseDevice() {
    if (device_) SDL_CloseAudioDevice(device_);  // waits for a running callback to return
    device_ = 0;
    if (sdlAudioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudioStarted_ = false;
}

// Runs on SDL's audio thread. A frame is two floats, 8 bytes, so a request of 8192 bytes asks for
// 1024 frames.
void AudioSystem::Callback(void* self, uint8_t* stream, int bytes) {
    static_cast<AudioSystem*>(self)->mixer_->Mix(reinterpret_cast<float*>(stream),
                                                 bytes / static_cast<int>(2 * sizeof(float)));
}

void AudioSystem::Update() {
    ++frame_;
    mixer_->CollectReleased();
    // The mixer's count is a running total, so the warning comes only in frames where it has
    // changed.
    if (const uint64_t dropped = mixer_->droppedVoices(); dropped != droppedReported_) {
        log::Warn("audio: {} sounds dropped so far: more than {} were playing at once", dropped,
                  AudioMixer::kMaxVoices);
        droppedReported_ = dropped;
    }

    ListenerPose listener;
    if (AudioListener* active = AudioListener::Active()) {
        listener.position = active->transform().position();
        listener.right = active->transform().right();
    }

    // Voices started in the loop below are appended behind this index, and the search leaves them
    // out.
    const size_t known = tracked_.size();  // sorted by id up to here
    for (AudioSource* source : AudioSource::Live()) {
        // Ended sounds must be dropped before the voices are listed, or they would be marked as
        // still playing.
        source->Advance();
        const SpatialSettings settings = source->spatialSettings();
        const StereoGain gain = settings.spatialBlend > 0.0f
                                    ? SpatialGains(settings, source->transform().position(), listener)
                                    : SpatialGains(settings, vec3::zero, listener);
        VoiceParams params;
        // The lower bound is 0, not the 0.01 of the content field, because code may set 0 to hold
        // a sound still. NaN and infinity fall back to normal speed.
        params.pitch = std::isfinite(source->pitch) ? std::clamp(source->pitch, 0.0f, 3.0f) : 1.0f;
        params.paused = source->isPaused() || AudioListener::pause();
        source->ForEachVoice([&](const AudioSource::Voice& v) {
            params.gainLeft = gain.left * v.volumeScale;
            params.gainRight = gain.right * v.volumeScale;
            params.loop = v.loops;
            auto end = tracked_.begin() + static_cast<std::ptrdiff_t>(known);
            auto it = std::lower_bound(tracked_.begin(), end, v.id,
                                       [](const Tracked& t, uint32_t id) { return t.id < id; });
            if (it != end && it->id == v.id) {
                // A voice whose parameters equal those last sent costs no mixer command.
                if (!(it->sent == params)) mixer_->Update(v.id, params);
                it->sent = params;
                it->seenFrame = frame_;
            } else {
                // Position and delay are handed over only here; for a voice already tracked this
                // loop sends parameters alone, and the mixer keeps its own place in the clip.
                mixer_->Start(v.id, v.clip, v.position, v.delay, params);
                tracked_.push_back(Tracked{v.id, params, frame_});
            }
        });
    }
    // Voices no source plays any more ended by themselves or were cut (the source sent the stop).
    std::erase_if(tracked_, [&](const Tracked& t) { return t.seenFrame != frame_; });
    if (tracked_.size() > known) {
        std::sort(tracked_.begin(), tracked_.end(), [](const Tracked& a, const Tracked& b) { return a.id < b.id; });
    }

    if (device_ == 0) {
        // No device: mix (or just move the voices on by) the real time this frame covered.
        pendingFrames_ += static_cast<double>(Time::unscaledDeltaTime()) * mixer_->sampleRate();
        // Only whole frames can be mixed, and the fraction waits for the next update so that no
        // time is lost: 0.0167 s at 44100 Hz is 736.47 frames, so 736 are mixed and 0.47 is kept.
        const size_t frames = static_cast<size_t>(pendingFrames_);
        pendingFrames_ -= static_cast<double>(frames);
        if (mixHeadless_) {
            mixFrames_ = frames;
            // The buffer grows but never shrinks, so mixFrames_, not the buffer's size, says how
            // much of it lastMix may show.
            if (mix_.size() < mixFrames_ * 2) mix_.resize(mixFrames_ * 2);
            if (mixFrames_ > 0) mixer_->Mix(mix_.data(), static_cast<int>(mixFrames_));
        } else {
            // Keeps lastMix empty, as no samples are made on this path.
            mixFrames_ = 0;
            mixer_->Advance(static_cast<int>(frames));
        }
    }
}

}  // namespace engine
