#pragma once
// Haptics on the desktop: each pattern is a rumble of the connected game controller (motor
// strengths and length per kind); with no controller nothing happens.

#include "sdk/shake/HapticsClient.h"

namespace OrloSDK {

class ControllerHaptics final : public HapticsClient {
public:
    /// A rumble: low- and high-frequency motor strengths (0..1) and its length in seconds.
    struct Rumble {
        float low = 0.0f;
        float high = 0.0f;
        float seconds = 0.0f;
    };
    /// The rumble of a pattern kind.
    static Rumble PatternOf(HapticType type);
    /// The rumble of the plain vibrations.
    static constexpr Rumble kVibrate{0.8f, 0.8f, 0.4f};

    void Vibrate() override;
    void DefaultVibration() override;
    void Play(HapticType type) override;
};

}  // namespace OrloSDK
