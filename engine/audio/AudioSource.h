#pragma once
// A sound player on a scene object: plays its clip (and any number of overlapping one-shots),
// flat (2D) or from the object's position (3D).
//
// Sources run on real time: a clip of length L at pitch p plays for L / p seconds of real time,
// whatever the time scale, and isPlaying() turns false then. A time scale of 0 does not pause
// sound; the game pauses the sources it wants silent (Pause/UnPause) and scales pitch itself
// where sound should follow game time. While the listener is paused (AudioListener::SetPause)
// every source stands still where it is.
//
// Content fields:
// | key            | type            | default     | limits                                  |
// |----------------|-----------------|-------------|-----------------------------------------|
// | clip           | clip name       | none        | a clip of AudioClips::Main()            |
// | volume         | float           | 1           | 0-1                                     |
// | pitch          | float           | 1           | 0.01-3                                  |
// | loop           | bool            | false       |                                         |
// | playOnAwake    | bool            | true        | plays the clip on every activation      |
// | mute           | bool            | false       | silent, but keeps playing               |
// | spatialBlend   | float           | 0           | 0 flat 2D - 1 positioned 3D             |
// | minDistance    | float           | 1           | >= 0 world units                        |
// | maxDistance    | float           | 500         | >= 0 world units                        |
// | rolloffMode    | "Logarithmic" / "Linear" | Logarithmic |                                |

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSpatial.h"
#include "engine/core/ComponentType.h"

#include <cstdint>
#include <vector>

namespace engine {

class AudioSource final : public Component {
    ORLO_COMPONENT(AudioSource)
public:
    AudioClipPtr clip;             ///< What Play() plays; null plays nothing.
    float volume = 1.0f;           ///< Linear gain. [Limit: 0-1]
    float pitch = 1.0f;            ///< Playback speed: 2 is an octave up and half as long. [Limit: 0.01-3; 0 set at run time holds the sound still]
    bool loop = false;             ///< The clip starts again when it ends (one-shots never loop).
    bool playOnAwake = true;       ///< Plays the clip each time the object is activated.
    bool mute = false;             ///< Silent while set; playback goes on.
    float spatialBlend = 0.0f;     ///< 0 = flat 2D sound, 1 = fully positioned 3D sound. [Limit: 0-1]
    float minDistance = 1.0f;      ///< World units within which a 3D sound is at full volume. [Limit: >= 0]
    float maxDistance = 500.0f;    ///< World units where a 3D sound stops fading (Logarithmic) or is silent (Linear). [Limit: >= 0]
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;  ///< How a 3D sound fades with distance.

    static constexpr auto Fields = FieldList{
        Field{"clip", &AudioSource::clip},
        Field{"volume", &AudioSource::volume, Min{0.0f}, Max{1.0f}},
        Field{"pitch", &AudioSource::pitch, Min{0.01f}, Max{3.0f}},
        Field{"loop", &AudioSource::loop},
        Field{"playOnAwake", &AudioSource::playOnAwake},
        Field{"mute", &AudioSource::mute},
        Field{"spatialBlend", &AudioSource::spatialBlend, Min{0.0f}, Max{1.0f}},
        Field{"minDistance", &AudioSource::minDistance, Min{0.0f}},
        Field{"maxDistance", &AudioSource::maxDistance, Min{0.0f}},
        Field{"rolloffMode", &AudioSource::rolloffMode},
    };

    /// Plays the clip from its start after `delaySeconds` of real time, replacing what the
    /// clip was playing (one-shots go on). Needs an enabled source on an active object.
    void Play(float delaySeconds = 0.0f);
    /// Plays `oneShotClip` once over whatever is playing, at volume * volumeScale. [volumeScale >= 0]
    void PlayOneShot(const AudioClipPtr& oneShotClip, float volumeScale = 1.0f);
    /// Stops the clip and every one-shot.
    void Stop();
    /// Holds the clip and the one-shots where they are.
    void Pause();
    /// Lets paused sound go on from where it was held.
    void UnPause();

    /// True while the clip or a one-shot sounds (or waits out its delay); false while paused.
    bool isPlaying() const;
    /// True between Pause and UnPause (or Play/Stop).
    bool isPaused() const { return paused_; }
    /// Seconds into the clip (0 when it is not playing).
    float time() const;
    /// Jumps the playing clip to `seconds` into it.
    void SetTime(float seconds);

    /// Settings that decide its loudness in each ear.
    SpatialSettings spatialSettings() const {
        return {mute ? 0.0f : volume, spatialBlend, rolloffMode, minDistance, maxDistance};
    }

    /// One sound of the source as the audio system sees it.
    struct Voice {
        uint32_t id = 0;
        AudioClipPtr clip;
        double position = 0.0;  ///< Seconds into the clip.
        double delay = 0.0;     ///< Real seconds still to wait before it sounds.
        float volumeScale = 1.0f;
        bool loops = false;
    };
    /// Brings the playback clocks up to the frame's real time and drops sounds that ended.
    void Advance();
    /// The sounds playing now (after Advance), the clip first.
    template <typename Fn>
    void ForEachVoice(Fn&& fn) const {
        if (main_.id) fn(main_);
        for (const Voice& v : oneShots_) fn(v);
    }
    /// Every enabled source on an active object.
    static const std::vector<AudioSource*>& Live();

    ~AudioSource() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Real seconds to move the sounds on by since the last Advance.
    double SinceAdvance() const;
    // Moves a voice on by `seconds` of real time; false once it has ended.
    bool Step(Voice& v, double seconds) const;
    void Cut(Voice& v);
    void Unlist();

    Voice main_;
    std::vector<Voice> oneShots_;
    bool paused_ = false;
    double lastRealtime_ = 0.0;
    size_t liveSlot_ = SIZE_MAX;
};

}  // namespace engine
