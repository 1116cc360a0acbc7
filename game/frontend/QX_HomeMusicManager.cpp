/*
 * Leaves the work to the homemusic helpers: a false result from Prepare means no delayed Play is
 * scheduled, while Follow still runs every frame.
 */
#include "game/frontend/QX_HomeMusicManager.h"

#include "engine/core/ComponentType.h"
#include "game/frontend/HomeMusic.h"

namespace game {

ORLO_DEFINE_COMPONENT(QX_HomeMusicManager)

void QX_HomeMusicManager::Start() {
    if (!homemusic::Prepare(BGMusicAudioSource)) return;
    Invoke("PlayBGMusic", [this] { PlayBGMusic(); }, homemusic::kStartDelay);
}

void QX_HomeMusicManager::PlayBGMusic() { homemusic::Play(BGMusicAudioSource); }

void QX_HomeMusicManager::Update() { homemusic::Follow(BGMusicAudioSource); }

}  // namespace game
