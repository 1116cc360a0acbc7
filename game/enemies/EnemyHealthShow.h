#pragma once
// Turns an enemy's floating health bar and death marker to face the main camera every frame
// (each looks along the camera's forward with the camera's up).

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
class Camera;
}  // namespace engine

namespace game {

class EnemyHealthShow final : public engine::Component {
    ORLO_COMPONENT(EnemyHealthShow)
public:
    engine::Ref<engine::Transform> dieOver;       ///< Death marker.
    engine::Ref<engine::Transform> healthSlider;  ///< Health bar.
    engine::Ref<engine::Camera> mainCamera;       ///< The camera of the object tagged "MainCamera", taken on activation.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"dieOver", &EnemyHealthShow::dieOver},
        engine::Field{"healthSlider", &EnemyHealthShow::healthSlider},
    };

    void OnEnable() override;
    void Update() override;
};

}  // namespace game
