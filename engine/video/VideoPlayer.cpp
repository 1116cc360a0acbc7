/*
 * Runs a clock on game time and decodes frames until one lies ahead of it or the catch-up limit is
 * reached. An open decoder is what counts as playing: Play makes it, Stop drops it, and Update
 * does nothing without it. haveNext_ marks a decoded frame still waiting for its time, so later
 * updates don't decode past it.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Sprites.h"

#include <cmath>

namespace engine::video {

ORLO_DEFINE_COMPONENT(VideoPlayer)

namespace {
// Frames decoded at most per update, so a long pause never stalls the frame catching up.
constexpr int kMaxCatchUpFrames = 4;
}  // namespace

void VideoPlayer::OnEnable() {
    if (playOnAwake && !url.empty()) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

bool VideoPlayer::Play() {
    Stop();
    std::string error;
    decoder_ = VideoDecoder::Open(url, &error);
    if (!decoder_) {
        log::Warn("video {}: {}", url, error);
        return false;
    }
    clock_ = 0.0;
    haveNext_ = false;
    framesShown_ = 0;
    return true;
}

void VideoPlayer::Stop() {
    decoder_.reset();
    haveNext_ = false;
}

void VideoPlayer::Update() {
    if (!decoder_) return;
    clock_ += Time::deltaTime();
    // The sprite's size decides the decoded size; a missing sprite still plays at the stream's.
    const auto size = ui::Sprites::Size(targetSprite);
    const int w = size ? int(std::lround(size->x)) : decoder_->width();
    const int h = size ? int(std::lround(size->y)) : decoder_->height();
    bool painted = false;
    for (int i = 0; i < kMaxCatchUpFrames; ++i) {
        if (!haveNext_) {
            if (!decoder_->NextFrame(frame_, w, h, nextSeconds_)) {
                // Frame times start over after a rewind, so the clock must too, or every frame of
                // the new round would be overdue.
                if (isLooping && decoder_->Rewind()) {
                    clock_ = 0.0;
                    if (!decoder_->NextFrame(frame_, w, h, nextSeconds_)) break;
                } else {
                    Stop();
                    return;
                }
            }
            haveNext_ = true;
        }
        // The first frame counts as due whatever its time, so a stream that starts late still
        // shows a picture at once.
        if (nextSeconds_ > clock_ && framesShown_ > 0) break;
        painted = true;
        haveNext_ = false;
        ++framesShown_;
    }
    if (painted) render::SpriteAtlas::Main().WritePixels(targetSprite, frame_);
}

}  // namespace engine::video
