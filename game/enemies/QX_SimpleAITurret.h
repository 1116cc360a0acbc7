#pragma once
// A stationary gun. Every WakeInterval it wakes: without a target it looks for the player
// within ViewRange (a clear line to a point 1 m above them), with one it lets it go, so that
// it attacks in every other interval while the player stays in range. While it holds a target
// it turns towards the target's middle at AimSpeed and fires its QX_AIShooter (on the same
// object) whenever it points within FireAngle of the player horizontally.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/render/LayerMaskField.h"
#include "framework/timers/Timers.h"

#include <vector>

namespace engine {
class Collider;
}  // namespace engine

namespace game {

class QX_AIShooter;

class QX_SimpleAITurret : public engine::Component {
    ORLO_COMPONENT(QX_SimpleAITurret)
public:
    float ViewRange = 10.0f;     ///< Search radius, metres. [Limit: >= 0]
    float AimSpeed = 50.0f;      ///< Turning speed, degrees per second. [Limit: >= 0]
    float WakeInterval = 2.0f;   ///< Seconds between two wake-ups. [Limit: > 0]
    float FireAngle = 10.0f;     ///< Largest horizontal aiming error it fires at, degrees. [Limit: 0-180]
    /// Layers that stop a bullet, for the line to the player (the player's own layer included:
    /// a line that meets the player itself is clear).
    engine::LayerMask BlockerLayers = engine::Physics::kDefaultRaycastLayers;

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"ViewRange", &QX_SimpleAITurret::ViewRange, engine::Min{0.0f}},
        engine::Field{"AimSpeed", &QX_SimpleAITurret::AimSpeed, engine::Min{0.0f}},
        engine::Field{"WakeInterval", &QX_SimpleAITurret::WakeInterval, engine::Min{0.01f}},
        engine::Field{"FireAngle", &QX_SimpleAITurret::FireAngle, engine::Min{0.0f}, engine::Max{180.0f}},
        engine::Field{"BlockerLayers", &QX_SimpleAITurret::BlockerLayers},
    };

    /// The player's collider within range with a clear line to it (its transform), or null.
    virtual engine::Transform* ScanForLocalPlayer();
    /// One step of turning towards the target and firing when on it.
    virtual void AttackTarget();

    /// The target held in this interval, or null.
    engine::Transform* target() const { return m_Target.Get(); }

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void WakeUp();

    QX_AIShooter* m_Shooter = nullptr;
    engine::Transform* m_Transform = nullptr;
    engine::Ref<engine::Transform> m_Target;
    engine::Ref<engine::Collider> m_TargetCollider;
    framework::TimerHandle m_Timer;
    std::vector<engine::Collider*> overlaps_;
};

}  // namespace game
