/*
 * Plays one-shot sounds through short-lived emitter objects, with one MySound instance serving the
 * static calls. The shorter overloads fill in volume and delay and end in Play, which takes an
 * emitter from the pool, sets up its audio source, and starts it now or after the delay. Starting
 * a sound also schedules the emitter's return for when the clip ends.
 */
#include "sdk/audio/MySound.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/Templates.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "sdk/common/MyPool.h"

#include <algorithm>

namespace OrloSDK {

ORLO_DEFINE_COMPONENT(MySound)

void MySound::Awake() {
    soundTemplate_ = engine::Templates::Get(kSoundTemplate);
    myTransform = &transform();
    // A second copy leaves before it can replace the live instance.
    if (instance_ && instance_.Get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance_ = this;
    // Only an object without a parent is marked to outlive the scene; a child is left to its
    // parent's lifetime.
    if (!transform().parent()) engine::DontDestroyOnLoad(gameObject());
}

void MySound::OnDestroy() {
    // A rejected duplicate also passes through here and must not clear the live instance.
    if (instance_.Get() == this) instance_ = nullptr;
}

void MySound::Play2DSound(const engine::AudioClipPtr& clip) { Play2DSound(clip, SoundVolume, 0.0f); }

void MySound::Play2DSound(const engine::AudioClipPtr& clip, float volume) { Play2DSound(clip, volume, 0.0f); }

void MySound::Play2DSound(const engine::AudioClipPtr& clip, float volume, float delay) {
    if (MySound* player = Instance()) player->Play(nullptr, clip, volume, delay);
}

void MySound::Play3DSound(const engine::Vec3& position, const engine::AudioClipPtr& clip) {
    Play3DSound(position, clip, SoundVolume, 0.0f);
}

void MySound::Play3DSound(const engine::Vec3& position, const engine::AudioClipPtr& clip, float volume) {
    Play3DSound(position, clip, volume, 0.0f);
}

void MySound::Play3DSound(const engine::Vec3& position, const engine::AudioClipPtr& clip, float volume,
                          float delay) {
    if (MySound* player = Instance()) player->Play(&position, clip, volume, delay);
}

void MySound::PlayBtnSound() {
    if (MySound* player = Instance()) Play2DSound(player->buttonSound);
}

void MySound::Play(const engine::Vec3* position, const engine::AudioClipPtr& clip, float volume, float delay) {
    // Volume and mute are tested once, when the sound is requested, and not again when a delayed
    // sound starts.
    if (volume <= 0.0f || isMute || !clip) return;
    engine::GameObject* prefab = soundTemplate_.Get();
    if (!prefab) {
        engine::log::Warn("MySound: no '{}' template; '{}' is not played", kSoundTemplate, clip->name());
        return;
    }
    engine::Transform* parent = myTransform.Get();
    // A flat sound has no position of its own and is placed at the player, or at the origin if the
    // player's transform is gone.
    const engine::Vec3 at = position ? *position : (parent ? parent->position() : engine::Vec3(0.0f));
    engine::GameObject* emitter = MyPool::Spawn(prefab, at, engine::QuatIdentity(), parent);
    if (!emitter) {
        // No services pool in this scene: a plain copy does the same and is removed after.
        emitter = engine::Instantiate(*prefab, at, engine::QuatIdentity(), parent);
        if (!emitter) return;
    }
    auto* source = emitter->GetComponent<engine::AudioSource>();
    if (!source) source = &emitter->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->clip = clip;
    // Zero and negative volumes were turned away above, so the result lies above 0 and at most 1:
    // 1.5 becomes 1.
    source->volume = std::min(volume, 1.0f);
    // Written for flat sounds too, because a reused emitter may still carry the 1 of an earlier
    // positioned sound.
    source->spatialBlend = position ? 1.0f : 0.0f;
    if (position) {
        source->minDistance = k3DMinDistance;
        source->maxDistance = k3DMaxDistance;
    }
    // The emitter can be destroyed during the delay, so the callback holds a Ref and gives up when
    // it has become null.
    const engine::Ref<engine::AudioSource> ref(source);
    const float length = clip->length();
    auto start = [ref, length] {
        engine::AudioSource* s = ref.Get();
        if (!s) return;
        s->Play();
        engine::GameObject* go = &s->gameObject();
        if (MyPool::Instance()) {
            // The wait counts from the actual start: with a delay of 0.5 s and a 2 s clip, the
            // emitter goes back 2.5 s after the request.
            MyPool::Despawn(go, length);
        } else {
            engine::Destroy(go, length);
        }
    };
    if (delay > 0.0f) {
        Invoke("PlaySound", std::move(start), delay);
    } else {
        start();
    }
}

}  // namespace OrloSDK
