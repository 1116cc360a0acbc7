/*
 * Turns a source's settings and place into a left and right gain. SpatialGains finds distance and
 * direction, takes the fade from DistanceAttenuation and the balance from PanGains, then mixes
 * that with the flat sound.
 */
#include "engine/audio/AudioSpatial.h"

#include <algorithm>
#include <cmath>

namespace engine {

float DistanceAttenuation(AudioRolloffMode mode, float distance, float minDistance, float maxDistance) {
    minDistance = std::max(minDistance, 0.0f);
    maxDistance = std::max(maxDistance, minDistance);
    if (!(distance > minDistance)) return 1.0f;  // also NaN
    if (mode == AudioRolloffMode::Linear) {
        if (distance >= maxDistance) return 0.0f;
        // With a range of 2 to 10, distance 4 gives 6 / 8 = 0.75.
        return (maxDistance - distance) / (maxDistance - minDistance);
    }
    // With minDistance 2, distance 8 gives 0.25.
    return minDistance / std::min(distance, maxDistance);
}

StereoGain PanGains(float pan) {
    const float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    // Centre is pi/4, where cosine and sine times sqrt 2 are both 1.
    const float angle = (p + 1.0f) * 0.785398163f;  // 0 .. pi/2
    constexpr float kSqrt2 = 1.41421356f;
    return {std::cos(angle) * kSqrt2, std::sin(angle) * kSqrt2};
}

StereoGain SpatialGains(const SpatialSettings& s, const Vec3& position, const ListenerPose& listener) {
    const float volume = std::clamp(s.volume, 0.0f, 1.0f);
    const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    StereoGain spatial{0.0f, 0.0f};
    if (blend > 0.0f) {
        const Vec3 offset = position - listener.position;
        const float distance = glm::length(offset);
        // On top of the listener there is no direction to normalise, so the sound is centred.
        const float pan = distance > 1e-4f ? glm::dot(offset / distance, listener.right) : 0.0f;
        const float attenuation = DistanceAttenuation(s.rolloff, distance, s.minDistance, s.maxDistance);
        spatial = PanGains(pan);
        spatial.left *= attenuation;
        spatial.right *= attenuation;
    }
    return {volume * ((1.0f - blend) + blend * spatial.left), volume * ((1.0f - blend) + blend * spatial.right)};
}

}  // namespace engine
