#pragma once
// The legacy clip player: a list of named clips, one playing at a time, in game time. Clips
// carry events like animator clips (AnimationClip.h), sent to this object. In content:
//
//   { "type": "Animation", "clip": "draw", "playAutomatically": true,
//     "clips": [ { "name": "draw", "length": 0.8 },
//                { "name": "reload", "length": 2.1,
//                  "events": [ { "time": 0.5, "function": "Play_M4A1_clipout" } ] } ] }
//
// Play always starts the clip from its beginning, also when it is already playing.

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animation final : public Component {
    ORLO_COMPONENT(Animation)
public:
    std::vector<AnimationClip> clips;   ///< The clips it can play, by name.
    std::string clip;                   ///< Default clip (Play() and playAutomatically); "" none.
    bool playAutomatically = true;      ///< Plays the default clip whenever it is enabled.
    WrapMode wrapMode = WrapMode::Once; ///< For clips whose own wrap mode is Default.

    static constexpr auto Fields = FieldList{
        Field{"clips", &Animation::clips},
        Field{"clip", &Animation::clip},
        Field{"playAutomatically", &Animation::playAutomatically},
        Field{"wrapMode", &Animation::wrapMode},
    };

    /// Plays the default clip from the start; false when there is none.
    bool Play();
    /// Plays the named clip from the start, stopping any other; false (and a warning) when
    /// there is no such clip.
    bool Play(std::string_view clipName);
    /// Stops whatever plays.
    void Stop();
    /// Stops the named clip if it is the one playing.
    void Stop(std::string_view clipName);
    /// True while the named clip plays.
    bool IsPlaying(std::string_view clipName) const;
    /// True while any clip plays.
    bool isPlaying() const { return playing_ >= 0; }

    /// The clip of that name, or null.
    const AnimationClip* GetClip(std::string_view clipName) const;
    /// Length in seconds of the named clip (0 when there is none).
    float GetClipLength(std::string_view clipName) const;
    /// Adds a clip (replacing one of the same name).
    void AddClip(AnimationClip newClip);

    /// Name of the playing clip ("" when none plays), for the renderer.
    const std::string& playingClipName() const;
    /// Seconds into the playing clip (wrapped when looping, held at the end when clamped).
    float playingClipTime() const;
    /// Share of the playing clip for posing, in [0, 1].
    float playingPhase() const;

    void OnFieldsLoaded() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    int Find(std::string_view clipName) const;
    WrapMode EffectiveWrap(const AnimationClip& c) const;

    int playing_ = -1;   // index into clips
    double time_ = 0.0;  // seconds since the clip started, not wrapped
    bool fresh_ = true;
    uint32_t serial_ = 0;
};

}  // namespace engine
