/*
 * Plays randomly picked ambience clips at a fixed period, each at a slightly varied volume. Start
 * delays PlayMusic, which runs the PlayAmbience loop; each round leaves its volume ratio in
 * drawnScale_, and Update applies that ratio to the current music volume.
 */
#include "game/frontend/QX_LevelBGSound.h"

#include "engine/core/ComponentType.h"
#include "game/frontend/HomeMusic.h"
#include "game/frontend/SoundManager.h"

#include <algorithm>

namespace game {

ORLO_DEFINE_COMPONENT(QX_LevelBGSound)

float QX_LevelBGSound::ClipVolume(float v, float u) {
    if (v <= 0.5f) return v;
    // At v = 0.8, u = 0 gives 0.6, u = 0.5 gives 0.7 and u = 1 gives 0.8.
    return v - kVolumeSpread + kVolumeSpread * std::clamp(u, 0.0f, 1.0f);
}

void QX_LevelBGSound::Start() {
    Invoke("PlayMusic", [this] { PlayMusic(); }, kStartDelay);
}

void QX_LevelBGSound::PlayMusic() { StartSequence("PlayAmbience", PlayAmbience()); }

engine::Sequence QX_LevelBGSound::PlayAmbience() {
    while (!SoundManager::isMuteMusic_b) {
        engine::AudioSource* source = BGMusicAudioSource.Get();
        if (source && !LevelBGSounds.empty()) {
            // Draw can return exactly 1, which with five clips would give index 5; the minimum
            // holds it at 4.
            const size_t pick = std::min(size_t(Draw() * float(LevelBGSounds.size())), LevelBGSounds.size() - 1);
            const float v = homemusic::MusicVolume();
            const float volume = ClipVolume(v, Draw());
            // A clip drawn at 0.6 from volume 0.8 keeps 0.75, so moving the slider to 0.4 plays it
            // at 0.3. Zero volume takes 1 to avoid dividing by zero.
            drawnScale_ = v > 0.0f ? volume / v : 1.0f;
            source->clip = LevelBGSounds[pick];
            source->volume = volume;
            source->loop = false;
            source->Play();
        }
        co_await engine::Wait(kPeriod);
    }
}

void QX_LevelBGSound::Update() {
    // The player's slider reaches a clip already playing.
    engine::AudioSource* source = BGMusicAudioSource.Get();
    if (!source || SoundManager::isMuteMusic_b || !source->isPlaying()) return;
    const float volume = std::clamp(homemusic::MusicVolume() * drawnScale_, 0.0f, 1.0f);
    if (source->volume != volume) source->volume = volume;
}

float QX_LevelBGSound::Draw() {
    // splitmix64: one step per draw, 24 bits of it as a fraction.
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return float(z >> 40) / float((1u << 24) - 1);
}

}  // namespace game
