#pragma once
// Picks one of three body models for an enemy each time it becomes active, so that a soldier
// reused from the pool may change its look: exactly one of them is shown.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class QX_RadomEnemy final : public engine::Component {
    ORLO_COMPONENT(QX_RadomEnemy)
public:
    engine::Ref<engine::GameObject> guerilla;  ///< Shown on a draw of 0.
    engine::Ref<engine::GameObject> arctic;    ///< Shown on a draw of 1.
    engine::Ref<engine::GameObject> terror;    ///< Shown on a draw of 2.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"guerilla", &QX_RadomEnemy::guerilla},
        engine::Field{"arctic", &QX_RadomEnemy::arctic},
        engine::Field{"terror", &QX_RadomEnemy::terror},
    };

    void OnEnable() override;
};

}  // namespace game
