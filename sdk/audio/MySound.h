#pragma once
// The services SDK's one-shot sound player, built on pooled sound objects: each sound takes an
// instance of the "AudioSource" template from the services pool (MyPool), plays its clip once,
// flat or positioned, and goes back to the pool when the clip has played. The SDK's screens use
// it for their button sound. The first MySound created becomes the instance and survives scene
// loads; a later copy destroys its own object. Every call is static and does nothing while no
// MySound exists.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string_view>

namespace OrloSDK {

class MySound final : public engine::Component {
    ORLO_COMPONENT(MySound)
public:
    /// Volume of calls that give none. [Limit: 0-1] Nothing in the SDK changes it.
    static inline float SoundVolume = 1.0f;
    /// When set nothing is played. Nothing in the SDK sets it.
    static inline bool isMute = false;

    /// Name of the sound-object template taken from the pool.
    static constexpr std::string_view kSoundTemplate = "AudioSource";
    /// Minimum and maximum distance of positioned sounds, world units.
    static constexpr float k3DMinDistance = 5.0f;
    static constexpr float k3DMaxDistance = 15.0f;

    engine::AudioClipPtr buttonSound;  ///< The SDK screens' button sound.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"buttonSound", &MySound::buttonSound},
    };

    /// The live player, or null.
    static MySound* Instance() { return instance_.Get(); }

    /// Plays `clip` flat at SoundVolume now.
    static void Play2DSound(const engine::AudioClipPtr& clip);
    /// Plays `clip` flat at `volume` (0-1) now.
    static void Play2DSound(const engine::AudioClipPtr& clip, float volume);
    /// Plays `clip` flat at `volume` after `delay` seconds of game time (0: now).
    static void Play2DSound(const engine::AudioClipPtr& clip, float volume, float delay);
    /// Plays `clip` at a world position at SoundVolume now.
    static void Play3DSound(const engine::Vec3& position, const engine::AudioClipPtr& clip);
    /// Plays `clip` at a world position at `volume` now.
    static void Play3DSound(const engine::Vec3& position, const engine::AudioClipPtr& clip, float volume);
    /// Plays `clip` at a world position at `volume` after `delay` seconds of game time.
    static void Play3DSound(const engine::Vec3& position, const engine::AudioClipPtr& clip, float volume,
                            float delay);
    /// Plays the instance's button sound.
    static void PlayBtnSound();

    void Awake() override;
    void OnDestroy() override;

private:
    void Play(const engine::Vec3* position, const engine::AudioClipPtr& clip, float volume, float delay);

    engine::Ref<engine::GameObject> soundTemplate_;  // the "AudioSource" template's root
    engine::Ref<engine::Transform> myTransform;      // parent of every sound object

    static inline engine::Ref<MySound> instance_;
};

}  // namespace OrloSDK
