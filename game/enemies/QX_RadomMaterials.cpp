/*
 * Draws one texture name in Start for the renderer cached in Awake; an empty list only logs a
 * warning and keeps the current texture.
 */
#include "game/enemies/QX_RadomMaterials.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"

namespace game {

ORLO_DEFINE_COMPONENT(QX_RadomMaterials)

void QX_RadomMaterials::Awake() { myMeshRenderer = GetComponent<engine::MeshRenderer>(); }

void QX_RadomMaterials::Start() {
    if (!myMeshRenderer) return;
    if (radomTextures.empty()) {
        engine::log::Warn("QX_RadomMaterials on '{}': no textures to choose from", gameObject().name());
        return;
    }
    // The upper bound is excluded, so three names give an index from 0 to 2.
    myMeshRenderer->material.texture =
        radomTextures[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(radomTextures.size())))];
}

}  // namespace game
