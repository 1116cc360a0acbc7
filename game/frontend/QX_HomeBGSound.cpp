/*
 * Schedules the music after homemusic::kStartDelay only if Prepare accepts the source; Update
 * calls Follow on the source every frame in either case.
 */
#include "game/frontend/QX_HomeBGSound.h"

#include "engine/core/ComponentType.h"
#include "game/frontend/HomeMusic.h"

namespace game {

ORLO_DEFINE_COMPONENT(QX_HomeBGSound)

void QX_HomeBGSound::Start() {
    if (!homemusic::Prepare(BGMusicAudioSource)) return;
    Invoke("PlayBGMusic", [this] { PlayBGMusic(); }, homemusic::kStartDelay);
}

void QX_HomeBGSound::PlayBGMusic() { homemusic::Play(BGMusicAudioSource); }

void QX_HomeBGSound::Update() { homemusic::Follow(BGMusicAudioSource); }

}  // namespace game
