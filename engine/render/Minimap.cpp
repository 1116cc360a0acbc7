/*
 * Chooses what a minimap follows and which layers it shows by default, and registers the map with
 * the renderer while enabled.
 */
#include "engine/render/Minimap.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

ORLO_DEFINE_COMPONENT(Minimap)

LayerMask Minimap::DefaultMask() {
    // Enemy, Ragdoll, Projectile, WeaponModel, Decal, LocalPlayer and the map-icon layer.
    constexpr uint32_t hidden = (1u << 9) | (1u << 10) | (1u << 11) | (1u << 28) | (1u << 29) | (1u << 30) | (1u << 31) |
                                (1u << 5);
    // Inverted, so a layer whose bit is not listed above shows on the map.
    return LayerMask{~hidden};
}

// A target that is set but inactive is passed over like an empty one, and is followed again once
// active. Callers must handle null.
GameObject* Minimap::ResolvedTarget() const {
    if (GameObject* t = target.Get(); t && t->activeInHierarchy()) return t;
    if (GameObject* player = GameObject::FindWithTag("Player")) return player;
    if (Camera* cam = Camera::main()) return &cam->gameObject();
    return nullptr;
}

void Minimap::OnEnable() { render::RenderRegistry::Main().minimaps.Add(this, renderSlot_); }
void Minimap::OnDisable() { render::RenderRegistry::Main().minimaps.Remove(renderSlot_); }
void Minimap::OnDestroy() { render::RenderRegistry::Main().minimaps.Remove(renderSlot_); }

}  // namespace engine
