#pragma once
// A respawn-point marker: where an enemy may be brought in, and whether one has been.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

class EnemyRespawn final : public engine::Component {
    ORLO_COMPONENT(EnemyRespawn)
public:
    engine::Ref<engine::Transform> respawnTr;  ///< The point.
    bool hasEnemy = false;                     ///< An enemy was created here.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"respawnTr", &EnemyRespawn::respawnTr},
        engine::Field{"hasEnemy", &EnemyRespawn::hasEnemy},
    };

    /// Marks that an enemy was created here.
    void OnCreateEnemy() { hasEnemy = true; }
};

}  // namespace game
