/*
 * Enters a light in the renderer's registry on enable and takes it out on disable or destruction,
 * both through renderSlot_.
 */
#include "engine/render/Light.h"

#include "engine/core/ComponentType.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

ORLO_DEFINE_COMPONENT(Light)

void Light::OnEnable() { render::RenderRegistry::Main().lights.Add(this, renderSlot_); }
void Light::OnDisable() { render::RenderRegistry::Main().lights.Remove(renderSlot_); }
void Light::OnDestroy() { render::RenderRegistry::Main().lights.Remove(renderSlot_); }

}  // namespace engine
