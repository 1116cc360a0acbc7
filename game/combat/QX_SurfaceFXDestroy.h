#pragma once
// Gives an impact-effect object a limited life from each activation (3 seconds unless its
// template says otherwise); then it goes back to the pool (or is destroyed when no pool is active).

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class QX_SurfaceFXDestroy final : public engine::Component {
    ORLO_COMPONENT(QX_SurfaceFXDestroy)
public:
    /// Default life of an effect, seconds of game time.
    static constexpr float kLifeTime = 3.0f;

    float lifeTime = kLifeTime;  ///< Seconds of game time an effect lives. [Limit: >= 0]

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"lifeTime", &QX_SurfaceFXDestroy::lifeTime, engine::Min{0.0f}},
    };

    void OnEnable() override;

private:
    engine::Sequence RemoveLater();
};

}  // namespace game
