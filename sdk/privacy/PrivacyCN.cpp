#include "sdk/privacy/PrivacyCN.h"

#include "engine/core/ComponentType.h"
#include "sdk/privacy/PrivacyEN.h"

namespace OrloSDK {

ORLO_REGISTER_COMPONENT(PrivacyCN)
ORLO_REGISTER_COMPONENT(PrivacyEN)

}  // namespace OrloSDK
