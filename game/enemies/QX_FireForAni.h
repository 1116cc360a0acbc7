#pragma once
// Animation events of an animated enemy model: the crouched and the standing firing clips call
// CrouchFire and StandFire, both of which fire the model's QX_AIShooter.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace game {

class Enemy;
class QX_AIShooter;

class QX_FireForAni final : public engine::Component {
    ORLO_COMPONENT(QX_FireForAni)
public:
    engine::Ref<Enemy> enemy;                   ///< The soldier of the model (not read).
    engine::Ref<QX_AIShooter> myQX_AIShooter;   ///< The shooter the events fire.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"enemy", &QX_FireForAni::enemy},
        engine::Field{"myQX_AIShooter", &QX_FireForAni::myQX_AIShooter},
    };

    /// Event of the crouched firing clip.
    void CrouchFire();
    /// Event of the standing firing clip.
    void StandFire();

    static constexpr auto Messages = engine::MessageList{
        engine::Message{"CrouchFire", &QX_FireForAni::CrouchFire},
        engine::Message{"StandFire", &QX_FireForAni::StandFire},
    };
};

}  // namespace game
