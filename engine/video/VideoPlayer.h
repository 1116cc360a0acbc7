#pragma once
// Plays a video file onto a sprite of the interface: each frame, in game time, the frame due
// is decoded and painted over `targetSprite` (an Image showing that sprite shows the video).
// A file that does not open is logged once and shows nothing.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/video/VideoDecoder.h"

#include <memory>
#include <string>

namespace engine::video {

class VideoPlayer final : public Component {
    ORLO_COMPONENT(VideoPlayer)
public:
    /// The file played (a path of this machine).
    std::string url;
    /// The interface sprite the frames are painted over.
    std::string targetSprite;
    /// Starts again from the first frame at the end.
    bool isLooping = true;
    /// Starts playing when the object becomes active.
    bool playOnAwake = false;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Opens `url` and starts from its first frame; false (logged) when it does not open.
    bool Play();
    void Stop();
    bool isPlaying() const { return decoder_ != nullptr; }
    /// Frames painted since Play.
    int framesShown() const { return framesShown_; }

    static constexpr auto Fields = FieldList{
        Field{"url", &VideoPlayer::url},
        Field{"targetSprite", &VideoPlayer::targetSprite},
        Field{"isLooping", &VideoPlayer::isLooping},
        Field{"playOnAwake", &VideoPlayer::playOnAwake},
    };

private:
    std::unique_ptr<VideoDecoder> decoder_;
    render::PixelImage frame_;
    double clock_ = 0.0;
    double nextSeconds_ = 0.0;
    bool haveNext_ = false;
    int framesShown_ = 0;
};

}  // namespace engine::video
