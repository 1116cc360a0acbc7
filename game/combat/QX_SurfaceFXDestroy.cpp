/*
 * Waits out lifeTime, then passes the object to QX_Utility::Destroy.
 */
#include "game/combat/QX_SurfaceFXDestroy.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "game/common/QX_Utility.h"

namespace game {

ORLO_DEFINE_COMPONENT(QX_SurfaceFXDestroy)

void QX_SurfaceFXDestroy::OnEnable() { StartSequence("RemoveLater", RemoveLater()); }

// Started from OnEnable because a pooled instance is reactivated, not recreated, when reused.
engine::Sequence QX_SurfaceFXDestroy::RemoveLater() {
    co_await engine::Wait(lifeTime);
    QX_Utility::Destroy(&gameObject());
}

}  // namespace game
