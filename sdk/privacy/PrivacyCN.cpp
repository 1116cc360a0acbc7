/*
 * Registers both consent panel components; their behaviour comes from PrivacyPanel.
 */
#include "sdk/privacy/PrivacyCN.h"

#include "engine/core/ComponentType.h"
#include "sdk/privacy/PrivacyEN.h"

namespace OrloSDK {

ORLO_DEFINE_COMPONENT(PrivacyCN)
ORLO_DEFINE_COMPONENT(PrivacyEN)

}  // namespace OrloSDK
