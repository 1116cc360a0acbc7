#pragma once
// Gives an impact-effect object a life of 3 seconds from each activation; then it goes back to
// the pool (or is destroyed when no pool is active).

#include "engine/core/Component.h"

namespace game {

class QX_SurfaceFXDestroy final : public engine::Component {
    ORLO_COMPONENT(QX_SurfaceFXDestroy)
public:
    /// Seconds of game time an effect lives.
    static constexpr float kLifeTime = 3.0f;

    void OnEnable() override;

private:
    engine::Sequence RemoveLater();
};

}  // namespace game
