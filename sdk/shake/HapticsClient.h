#pragma once
// The platform's vibration and haptic feedback, behind one small interface; the desktop's
// backend rumbles a game controller where one is connected.

#include <memory>

namespace OrloSDK {

/// The pattern kinds of the haptics package.
enum class HapticType { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };

class HapticsClient {
public:
    virtual ~HapticsClient() = default;
    /// The platform's plain vibration.
    virtual void Vibrate() = 0;
    /// The package's default vibration.
    virtual void DefaultVibration() = 0;
    /// One pattern kind.
    virtual void Play(HapticType type) = 0;

    /// The installed backend (the controller rumble unless a test installed another).
    static HapticsClient& Current();
    /// Installs a backend; null restores the controller rumble.
    static void Install(std::shared_ptr<HapticsClient> client);
};

}  // namespace OrloSDK
