/*
 * Sets, starts and keeps up the volume of a music source. Prepare, Play and Follow do nothing when
 * music is muted or the source is gone, so callers need no checks of their own.
 */
#include "game/frontend/HomeMusic.h"

#include "game/frontend/SoundManager.h"
#include "game/state/GameData.h"

#include <algorithm>

namespace game::homemusic {

// Clamped to the range 0 to 1: 1.5 times 0.8 gives 1, not 1.2.
float MusicVolume() { return std::clamp(SoundManager::soundVolume * GameData::SoundVolume, 0.0f, 1.0f); }

bool Prepare(const engine::Ref<engine::AudioSource>& source) {
    engine::AudioSource* s = source.Get();
    if (SoundManager::isMuteMusic_b || !s) return false;
    s->volume = MusicVolume();
    return true;
}

void Play(const engine::Ref<engine::AudioSource>& source) {
    if (engine::AudioSource* s = source.Get(); s && !SoundManager::isMuteMusic_b) s->Play();
}

void Follow(const engine::Ref<engine::AudioSource>& source) {
    engine::AudioSource* s = source.Get();
    if (!s || SoundManager::isMuteMusic_b) return;
    const float v = MusicVolume();
    if (s->volume != v) s->volume = v;
}

}  // namespace game::homemusic
