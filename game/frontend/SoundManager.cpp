/*
 * Plays one-shot sounds on pooled child objects, each with its own audio source, so sounds can
 * overlap. Play2DSound and Play3DSound take an object from idle_, Play configures and starts its
 * source, and a timer hands the object to PutAway once the clip has run its length. When the pool
 * is empty a new object is made, and it joins the pool afterwards. One instance serves the whole
 * game and survives scene loads.
 */
#include "game/frontend/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "framework/timers/Timers.h"

#include <algorithm>

namespace game {

ORLO_DEFINE_COMPONENT(SoundManager)

void SoundManager::Awake() {
    // A second instance removes its own object and leaves instance_ alone; the check in OnDestroy
    // then keeps its end from clearing the surviving one.
    if (instance_ && instance_.Get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance_ = this;
    // Only a root object survives a scene load.
    if (transform().parent()) transform().SetParent(nullptr, true);
    engine::DontDestroyOnLoad(gameObject());
    // The sound objects, and the timers that put them away, are ready before the first sound.
    framework::Timers::Get();
    idle_.reserve(kReadyEmitters * 2);
    for (int i = 0; i < kReadyEmitters; ++i) PutAway(MakeEmitter("2DSound"));
}

void SoundManager::OnDestroy() {
    if (instance_.Get() == this) instance_ = nullptr;
}

engine::GameObject& SoundManager::TakeEmitter(const char* name) {
    // Entries whose object has been destroyed or is being destroyed are dropped on the way to a
    // usable one.
    while (!idle_.empty()) {
        engine::GameObject* go = idle_.back().Get();
        idle_.pop_back();
        if (!go || go->IsDestroying()) continue;
        go->SetName(name);
        go->SetActive(true);
        return *go;
    }
    return MakeEmitter(name);
}

engine::GameObject& SoundManager::MakeEmitter(const char* name) {
    engine::GameObject& emitter = engine::GameObject::Create(name, gameObject().scene());
    emitter.transform().SetParent(&transform(), false);
    // Without this, activating a reused object in TakeEmitter could start its old clip before Play
    // has set it up.
    emitter.AddComponent<engine::AudioSource>().playOnAwake = false;
    return emitter;
}

void SoundManager::PutAway(engine::GameObject& emitter) {
    if (emitter.IsDestroying()) return;
    emitter.SetActive(false);  // stops whatever it still plays
    // An object listed twice could be handed to two sounds at once, the second cutting off the
    // first.
    for (const engine::Ref<engine::GameObject>& waiting : idle_) {
        if (waiting.Get() == &emitter) return;
    }
    idle_.emplace_back(&emitter);
}

void SoundManager::Play2DSound(const engine::AudioClipPtr& clip, float volume, float delay) {
    // Checked before TakeEmitter, so a muted sound takes no object out of the pool.
    if (isMuteFXSound_b) return;
    engine::GameObject& emitter = TakeEmitter("2DSound");
    emitter.transform().SetLocalPosition(engine::vec3::zero);
    Play(emitter, clip, volume, delay, false);
}

void SoundManager::Play3DSound(const engine::Vec3& position, const engine::AudioClipPtr& clip, float volume,
                               float delay) {
    if (isMuteFXSound_b) return;
    engine::GameObject& emitter = TakeEmitter("3DSound");
    emitter.transform().SetPosition(position);
    Play(emitter, clip, volume, delay, true);
}

void SoundManager::PlayBtnSound() { Play2DSound(btnSound, soundVolume, 0.0f); }

void SoundManager::Play(engine::GameObject& emitter, const engine::AudioClipPtr& clip, float volume, float delay,
                        bool positioned) {
    auto* found = emitter.GetComponent<engine::AudioSource>();
    auto& source = found ? *found : emitter.AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    source.clip = clip;
    source.volume = std::clamp(volume, 0.0f, 1.0f);
    // A reused object starts from a plain source.
    source.pitch = 1.0f;
    source.loop = false;
    source.mute = false;
    source.spatialBlend = positioned ? 1.0f : 0.0f;
    source.minDistance = positioned ? k3DMinDistance : 1.0f;
    source.maxDistance = positioned ? k3DMaxDistance : 500.0f;
    if (!clip) {
        PutAway(emitter);  // nothing to play: the object goes back at once
        return;
    }
    // The pitch was reset to 1 above, so the clip's length is also its playing time.
    const float length = clip->length();
    // The timers hold a Ref because the source may be destroyed before they fire; they then find
    // null and do nothing.
    const engine::Ref<engine::AudioSource> ref(&source);
    if (delay <= 0.0f) {
        source.Play();
        PutAwayLater(ref, length);
        return;
    }
    // The put-away timer starts only when the sound does: a 2 s clip delayed by 0.5 s returns to
    // the pool after about 2.5 s.
    framework::Timers::Schedule(delay, [ref, length] {
        engine::AudioSource* s = ref.Get();
        if (!s) return;
        s->Play();
        PutAwayLater(ref, length);
    });
}

void SoundManager::PutAwayLater(engine::Ref<engine::AudioSource> source, float seconds) {
    // The manager is looked up when the timer fires, since it may be gone by then.
    framework::Timers::Schedule(seconds, [source] {
        engine::AudioSource* s = source.Get();
        SoundManager* player = Instance();
        if (s && player) player->PutAway(s->gameObject());
    });
}

}  // namespace game
