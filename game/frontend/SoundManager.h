#pragma once
// The game's one-shot sound player: plays a clip once, flat (2D) or at a point in the world
// (3D), optionally after a delay, on a child object of its own that is put away (inactive)
// when the clip has played and reused by a later sound; a few are made ready when the player
// is created, so that sounds in a battle make no objects. Every game component plays its
// effects through SoundManager::Instance(). The first SoundManager created becomes the instance
// and survives scene loads; a later copy (the next scene's) destroys its own object.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <vector>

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
    /// Sound objects made ready when the player is created (more are made when all are busy).
    static constexpr int kReadyEmitters = 24;

    engine::AudioClipPtr btnSound;  ///< The button sound of PlayBtnSound.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"btnSound", &SoundManager::btnSound},
    };

    /// The live player, or null.
    static SoundManager* Instance() { return instance_.Get(); }

    /// Plays `clip` flat at `volume` (0-1) after `delay` seconds of game time (0: now). Each
    /// call has an object of its own named "2DSound" while it plays, so sounds overlap freely.
    void Play2DSound(const engine::AudioClipPtr& clip, float volume, float delay);
    /// Plays `clip` at a world position, fully positioned, after `delay` seconds ("3DSound").
    void Play3DSound(const engine::Vec3& position, const engine::AudioClipPtr& clip, float volume, float delay);
    /// Plays the button sound at soundVolume.
    void PlayBtnSound();

    void Awake() override;
    void OnDestroy() override;

    /// Sound objects waiting, inactive, for a sound.
    size_t idleEmitterCount() const { return idle_.size(); }

private:
    engine::GameObject& TakeEmitter(const char* name);
    engine::GameObject& MakeEmitter(const char* name);
    void PutAway(engine::GameObject& emitter);
    /// Puts the source's object away `seconds` from now, once its clip has played.
    static void PutAwayLater(engine::Ref<engine::AudioSource> source, float seconds);
    void Play(engine::GameObject& emitter, const engine::AudioClipPtr& clip, float volume, float delay,
              bool positioned);

    std::vector<engine::Ref<engine::GameObject>> idle_;
    static inline engine::Ref<SoundManager> instance_;
};

}  // namespace game
