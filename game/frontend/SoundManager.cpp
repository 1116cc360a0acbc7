#include "game/frontend/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "framework/timers/Timers.h"

#include <algorithm>

namespace game {

ORLO_REGISTER_COMPONENT(SoundManager)

void SoundManager::Awake() {
    if (instance_ && instance_.Get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance_ = this;
    // Only a root object survives a scene load.
    if (transform().parent()) transform().SetParent(nullptr, true);
    engine::DontDestroyOnLoad(gameObject());
}

void SoundManager::OnDestroy() {
    if (instance_.Get() == this) instance_ = nullptr;
}

void SoundManager::Play2DSound(const engine::AudioClipPtr& clip, float volume, float delay) {
    if (isMuteFXSound_b) return;
    engine::GameObject& emitter = engine::GameObject::Create("2DSound", gameObject().scene());
    emitter.transform().SetParent(&transform(), false);
    Play(emitter, clip, volume, delay, false);
}

void SoundManager::Play3DSound(const engine::Vec3& position, const engine::AudioClipPtr& clip, float volume,
                               float delay) {
    if (isMuteFXSound_b) return;
    engine::GameObject& emitter = engine::GameObject::Create("3DSound", gameObject().scene());
    emitter.transform().SetParent(&transform(), false);
    emitter.transform().SetPosition(position);
    Play(emitter, clip, volume, delay, true);
}

void SoundManager::PlayBtnSound() { Play2DSound(btnSound, soundVolume, 0.0f); }

void SoundManager::Play(engine::GameObject& emitter, const engine::AudioClipPtr& clip, float volume, float delay,
                        bool positioned) {
    auto& source = emitter.AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    source.clip = clip;
    source.volume = std::clamp(volume, 0.0f, 1.0f);
    if (positioned) {
        source.spatialBlend = 1.0f;
        source.minDistance = k3DMinDistance;
        source.maxDistance = k3DMaxDistance;
    }
    if (!clip) {
        engine::Destroy(&emitter);  // nothing to play: the object goes at once
        return;
    }
    const float length = clip->length();
    if (delay <= 0.0f) {
        source.Play();
        engine::Destroy(&emitter, length);
        return;
    }
    const engine::Ref<engine::AudioSource> ref(&source);
    framework::Timers::Schedule(delay, [ref, length] {
        engine::AudioSource* s = ref.Get();
        if (!s) return;
        s->Play();
        engine::Destroy(&s->gameObject(), length);
    });
}

}  // namespace game
