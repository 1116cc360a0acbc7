/*
 * Sets its object's active state once, on Awake, from the channel test in Orlo::IsChinaVersion.
 */
#include "sdk/root/ChinaVersionShow.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "sdk/root/Orlo.h"

namespace OrloSDK {

ORLO_DEFINE_COMPONENT(ChinaVersionShow)

void ChinaVersionShow::Awake() { gameObject().SetActive(Orlo::IsChinaVersion()); }

}  // namespace OrloSDK
