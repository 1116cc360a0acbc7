/*
 * Forwards each trigger to whichever HapticsClient is installed at the moment of the call. The
 * component keeps no state, so a backend swapped in through Install takes effect from the next
 * trigger.
 */
#include "sdk/shake/MyShake.h"

#include "engine/core/ComponentType.h"
#include "sdk/shake/HapticsClient.h"

namespace OrloSDK {

ORLO_DEFINE_COMPONENT(MyShake)

void MyShake::TriggerDefault() { HapticsClient::Current().Vibrate(); }
// Despite the names, this one plays the package's default, while TriggerDefault calls Vibrate.
void MyShake::TriggerVibrate() { HapticsClient::Current().DefaultVibration(); }
void MyShake::TriggerSelection() { HapticsClient::Current().Play(HapticType::Selection); }
void MyShake::TriggerSuccess() { HapticsClient::Current().Play(HapticType::Success); }
void MyShake::TriggerWarning() { HapticsClient::Current().Play(HapticType::Warning); }
void MyShake::TriggerFailure() { HapticsClient::Current().Play(HapticType::Failure); }
void MyShake::TriggerLightImpact() { HapticsClient::Current().Play(HapticType::LightImpact); }
void MyShake::TriggerMediumImpact() { HapticsClient::Current().Play(HapticType::MediumImpact); }
void MyShake::TriggerHeavyImpact() { HapticsClient::Current().Play(HapticType::HeavyImpact); }

}  // namespace OrloSDK
