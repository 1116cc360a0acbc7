/*
 * Sets its object's active state once, in Awake, to the opposite of Orlo::IsChinaVersion().
 */
#include "sdk/root/WorldVersionShow.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "sdk/root/Orlo.h"

namespace OrloSDK {

ORLO_DEFINE_COMPONENT(WorldVersionShow)

void WorldVersionShow::Awake() { gameObject().SetActive(!Orlo::IsChinaVersion()); }

}  // namespace OrloSDK
