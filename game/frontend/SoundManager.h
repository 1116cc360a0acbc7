#pragma once
// The game's one-shot sound player: plays a clip once, flat (2D) or at a point in the world
// (3D), optionally after a delay, on a temporary child object that removes itself when the
// clip has played. Every game component plays its effects through SoundManager::Instance().
// The first SoundManager created becomes the instance and survives scene loads; a later copy
// (the next scene's) destroys its own object.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class SoundManager final : public engine::Component {
    ORLO_COMPONENT(SoundManager)
public:
    /// When set no effect is played. Nothing in the game sets it.
    static inline bool isMuteFXSound_b = false;
    /// When set the music components stay silent. Nothing in the game sets it.
    static inline bool isMuteMusic_b = false;
    /// Volume most effects are played at. [Limit: 0-1] Nothing in the game changes it.
    static inline float soundVolume = 1.0f;

    /// Minimum and maximum distance of positioned sounds, world units.
    static constexpr float k3DMinDistance = 10.0f;
    static constexpr float k3DMaxDistance = 50.0f;

    engine::AudioClipPtr btnSound;  ///< The button sound of PlayBtnSound.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"btnSound", &SoundManager::btnSound},
    };

    /// The live player, or null.
    static SoundManager* Instance() { return instance_.Get(); }

    /// Plays `clip` flat at `volume` (0-1) after `delay` seconds of game time (0: now). Each
    /// call makes its own object named "2DSound", so sounds overlap freely.
    void Play2DSound(const engine::AudioClipPtr& clip, float volume, float delay);
    /// Plays `clip` at a world position, fully positioned, after `delay` seconds ("3DSound").
    void Play3DSound(const engine::Vec3& position, const engine::AudioClipPtr& clip, float volume, float delay);
    /// Plays the button sound at soundVolume.
    void PlayBtnSound();

    void Awake() override;
    void OnDestroy() override;

private:
    void Play(engine::GameObject& emitter, const engine::AudioClipPtr& clip, float volume, float delay,
              bool positioned);

    static inline engine::Ref<SoundManager> instance_;
};

}  // namespace game
