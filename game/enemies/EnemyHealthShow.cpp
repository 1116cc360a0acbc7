/*
 * Caches the tagged camera at each activation and gives both transforms one shared rotation per
 * frame, so they lie parallel to the view plane rather than aimed at the camera's position;
 * without a camera they keep their last rotation.
 */
#include "game/enemies/EnemyHealthShow.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace game {

ORLO_DEFINE_COMPONENT(EnemyHealthShow)

void EnemyHealthShow::OnEnable() {
    engine::GameObject* tagged = engine::GameObject::FindWithTag("MainCamera");
    mainCamera = tagged ? tagged->GetComponent<engine::Camera>() : nullptr;
}

void EnemyHealthShow::Update() {
    const engine::Camera* camera = mainCamera.Get();
    if (!camera) return;
    const engine::Quat facing = engine::LookRotation(camera->transform().forward(), camera->transform().up());
    if (engine::Transform* marker = dieOver.Get()) marker->SetRotation(facing);
    if (engine::Transform* bar = healthSlider.Get()) bar->SetRotation(facing);
}

}  // namespace game
