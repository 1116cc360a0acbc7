/*
 * Guards a single persistent object through a static reference claimed in Awake.
 */
#include "game/common/QX_DontDestroy.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"

namespace game {

ORLO_DEFINE_COMPONENT(QX_DontDestroy)

void QX_DontDestroy::Awake() {
    // After the holder is destroyed the reference reads null, letting a later copy take over.
    if (instance && instance.Get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void QX_DontDestroy::OnDestroyGameObjet() { engine::Destroy(&gameObject()); }

}  // namespace game
