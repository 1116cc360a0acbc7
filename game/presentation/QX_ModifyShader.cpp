/*
 * Alternates the material's shader by the parity of a press counter, whatever shader the material
 * has at the time.
 */
#include "game/presentation/QX_ModifyShader.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

#include <string>

namespace game {

ORLO_DEFINE_COMPONENT(QX_ModifyShader)

void QX_ModifyShader::ModifyShader() {
    // Taken before counting: the first press sees 0 and picks unlit, the second sees 1 and picks
    // lit.
    const bool wasOdd = x % 2 != 0;
    ++x;
    engine::MeshRenderer* renderer = gameObject().GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    const std::string_view target = wasOdd ? engine::Material::kLitShader : engine::Material::kUnlitShader;
    if (renderer->material.shader != target) renderer->material.shader = std::string(target);
}

}  // namespace game
