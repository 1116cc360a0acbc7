#pragma once
// How the enemies play their sounds: through the game's sound player when there is one, a
// random clip of a list drawn uniformly. An empty list or a missing clip plays nothing.

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "game/frontend/SoundManager.h"

#include <vector>

namespace game::enemysounds {

/// A uniformly drawn clip of `clips`; null (and no draw) for an empty list.
inline engine::AudioClipPtr RandomClip(const std::vector<engine::AudioClipPtr>& clips) {
    if (clips.empty()) return nullptr;
    return clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
}

/// Plays a flat sound after `delay` seconds.
inline void Play2D(const engine::AudioClipPtr& clip, float volume, float delay = 0.0f) {
    if (!clip) return;
    if (SoundManager* player = SoundManager::Instance()) player->Play2DSound(clip, volume, delay);
}

/// Plays a positioned sound after `delay` seconds.
inline void Play3D(const engine::Vec3& position, const engine::AudioClipPtr& clip, float volume, float delay = 0.0f) {
    if (!clip) return;
    if (SoundManager* player = SoundManager::Instance()) player->Play3DSound(position, clip, volume, delay);
}

}  // namespace game::enemysounds
