#pragma once
// How loud a sound is in each ear: distance rolloff of positioned (3D) sounds, equal-power
// stereo panning, and the blend between flat (2D) and positioned sound.

#include "engine/core/Fields.h"
#include "engine/core/Math.h"

#include <utility>

namespace engine {

/// How a positioned sound fades between its minimum and maximum distance.
enum class AudioRolloffMode {
    Logarithmic,  ///< minDistance / distance, like real sound; stays at its maxDistance level beyond it
    Linear,       ///< straight from full volume at minDistance to silence at maxDistance
};

template <>
struct EnumNames<AudioRolloffMode> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {{"Logarithmic", 0}, {"Linear", 1}};
};

/// Gain per channel.
struct StereoGain {
    float left = 1.0f;
    float right = 1.0f;
};

/// Where the listener is and which way its right ear points (unit length).
struct ListenerPose {
    Vec3 position{0.0f};
    Vec3 right{1.0f, 0.0f, 0.0f};
};

/// Everything about a source that decides its loudness in each ear.
struct SpatialSettings {
    float volume = 1.0f;        ///< [Limit: 0-1]
    float spatialBlend = 0.0f;  ///< 0 flat, 1 positioned. [Limit: 0-1]
    AudioRolloffMode rolloff = AudioRolloffMode::Logarithmic;
    float minDistance = 1.0f;   ///< World units. [Limit: >= 0]
    float maxDistance = 500.0f; ///< World units. [Limit: >= minDistance]
};

/// Gain in [0, 1] of a positioned sound at `distance` world units.
float DistanceAttenuation(AudioRolloffMode mode, float distance, float minDistance, float maxDistance);

/// Equal-power pan from -1 (left) through 0 (centre, gain 1 in both ears) to 1 (right, gain
/// sqrt 2 in the right ear): the sum of the squared gains is the same everywhere.
StereoGain PanGains(float pan);

/// Gains of a source at `position` heard by `listener`.
StereoGain SpatialGains(const SpatialSettings& settings, const Vec3& position, const ListenerPose& listener);

}  // namespace engine
