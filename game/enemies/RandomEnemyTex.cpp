/*
 * Draws a texture name on every enable for the material found in Awake; the same name may come up
 * twice running.
 */
#include "game/enemies/RandomEnemyTex.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"

namespace game {

ORLO_DEFINE_COMPONENT(RandomEnemyTex)

void RandomEnemyTex::Awake() {
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) _enemyMaterial = &renderer->material;
}

void RandomEnemyTex::OnEnable() {
    if (!_enemyMaterial) return;
    // Checked before the draw, since an empty list has no valid index; the current texture stays.
    if (enemyTextures.empty()) {
        engine::log::Warn("RandomEnemyTex on '{}': no textures to choose from", gameObject().name());
        return;
    }
    _enemyMaterial->texture =
        enemyTextures[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(enemyTextures.size())))];
}

}  // namespace game
