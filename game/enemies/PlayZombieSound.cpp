/*
 * Forwards each clip event to the shared 2D player, reading the sound volume at the moment of the
 * call; an unset clip stays silent.
 */
#include "game/enemies/PlayZombieSound.h"

#include "engine/core/ComponentType.h"
#include "game/enemies/EnemySounds.h"

namespace game {

ORLO_DEFINE_COMPONENT(PlayZombieSound)

void PlayZombieSound::Play_attack1Sound() { enemysounds::Play2D(attack1Sound, SoundManager::soundVolume); }

void PlayZombieSound::Play_attack2Sound() { enemysounds::Play2D(attack2Sound, SoundManager::soundVolume); }

void PlayZombieSound::Play_damageSound() { enemysounds::Play2D(damagedSound, SoundManager::soundVolume); }

}  // namespace game
