#pragma once
// Vibration and haptic feedback for any screen or button: the plain vibration, the package's
// default one, and the seven pattern kinds.

#include "engine/core/Component.h"

namespace OrloSDK {

class MyShake final : public engine::Component {
    ORLO_COMPONENT(MyShake)
public:
    /// The platform's plain vibration.
    void TriggerDefault();
    /// The haptics package's default vibration.
    void TriggerVibrate();
    void TriggerSelection();
    void TriggerSuccess();
    void TriggerWarning();
    void TriggerFailure();
    void TriggerLightImpact();
    void TriggerMediumImpact();
    void TriggerHeavyImpact();
};

}  // namespace OrloSDK
