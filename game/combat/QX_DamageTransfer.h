#pragma once
// Sits on a body part (a collider of its own) and passes the damage messages it receives on to
// the object that keeps the health.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace game {

class QX_DamageTransfer final : public engine::Component {
    ORLO_COMPONENT(QX_DamageTransfer)
public:
    engine::Ref<engine::GameObject> TargetObject;  ///< Receives the forwarded messages.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"TargetObject", &QX_DamageTransfer::TargetObject},
    };

    /// Forwards "Damage" with the amount received (nothing while the component is disabled).
    void Damage(float damage);
    /// Forwards "HeadShot" with the amount received (nothing while the component is disabled).
    void HeadShot(float damage);

    static constexpr auto Messages = engine::MessageList{
        engine::Message{"Damage", &QX_DamageTransfer::Damage},
        engine::Message{"HeadShot", &QX_DamageTransfer::HeadShot},
    };

private:
    void Forward(engine::NameId message, float damage);

    bool forwarding_ = false;
};

}  // namespace game
