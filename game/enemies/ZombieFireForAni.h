#pragma once
// Animation event of the zombie's attack clip: Attack fires the model's QX_AIShooter, whose
// projectile is the invisible short-range blow.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace game {

class QX_AIShooter;

class ZombieFireForAni final : public engine::Component {
    ORLO_COMPONENT(ZombieFireForAni)
public:
    engine::Ref<QX_AIShooter> myQX_AIShooter;  ///< The shooter the event fires.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"myQX_AIShooter", &ZombieFireForAni::myQX_AIShooter},
    };

    /// Event of the attack clip.
    void Attack();

    static constexpr auto Messages = engine::MessageList{
        engine::Message{"Attack", &ZombieFireForAni::Attack},
    };
};

}  // namespace game
