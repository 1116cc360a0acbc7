#pragma once
// What the two home-music components share: the music source started 1.5 s after the scene
// starts, at the player's volume, and kept at it while the player moves the sound slider.
// Looping and the clip are the source's own settings.

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

namespace game::homemusic {

/// Seconds of game time between the component's start and the music.
inline constexpr float kStartDelay = 1.5f;

/// The volume music plays at: the process-wide volume scaled by the player's setting.
float MusicVolume();
/// Sets the source's volume to MusicVolume(); false when music is off or there is no source.
bool Prepare(const engine::Ref<engine::AudioSource>& source);
/// Starts the source (PlayBGMusic).
void Play(const engine::Ref<engine::AudioSource>& source);
/// Keeps a playing source at MusicVolume(); called every frame.
void Follow(const engine::Ref<engine::AudioSource>& source);

}  // namespace game::homemusic
