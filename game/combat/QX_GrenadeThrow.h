#pragma once
// A thrown grenade. Each time it becomes active it is given a velocity change of `throwPower`
// along QX_Data::throwDir (set by whoever throws it), shows its model and starts its fuse: after
// `explosionTime` the model goes, the flash shows, the explosion template is set off where the
// grenade lies (through the pool), and the grenade itself goes back to the pool.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace game {

class QX_GrenadeThrow final : public engine::Component {
    ORLO_COMPONENT(QX_GrenadeThrow)
public:
    float throwPower = 100.0f;    ///< Speed given along the throw direction, m/s. [Limit: >= 0]
    float explosionTime = 3.0f;   ///< Fuse, seconds of game time. [Limit: >= 0]
    engine::Ref<engine::GameObject> explosionFX;   ///< Child shown when the fuse runs out (the flash).
    engine::Ref<engine::GameObject> grenadeAlone;  ///< Child with the grenade model.
    engine::TemplateRef explosionPrefab;           ///< The blast set off at the grenade.
    float flashTime = 0.15f;      ///< Seconds the flash shows before the grenade goes back to the pool. [Limit: >= 0]

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"throwPower", &QX_GrenadeThrow::throwPower, engine::Min{0.0f}},
        engine::Field{"explosionTime", &QX_GrenadeThrow::explosionTime, engine::Min{0.0f}},
        engine::Field{"explosionFX", &QX_GrenadeThrow::explosionFX},
        engine::Field{"grenadeAlone", &QX_GrenadeThrow::grenadeAlone},
        engine::Field{"explosionPrefab", &QX_GrenadeThrow::explosionPrefab},
        engine::Field{"flashTime", &QX_GrenadeThrow::flashTime, engine::Min{0.0f}},
    };

    /// The grenade's rigid body, looked up on activation.
    engine::Rigidbody* myRigidbody() const { return myRigidbody_; }
    /// True once the fuse of this flight has run out.
    bool hasExploded() const { return exploded_; }

    void OnEnable() override;

private:
    engine::Sequence Fuse();

    engine::Rigidbody* myRigidbody_ = nullptr;
    bool exploded_ = false;
};

}  // namespace game
