/*
 * Adds the light to the render registry on enabling and removes it on disabling or destruction,
 * passing renderSlot_ each time.
 */
#include "engine/render/Light.h"

#include "engine/core/ComponentType.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

ORLO_REGISTER_COMPONENT(Light)

void Light::OnEnable() { render::RenderRegistry::Get().lights.Add(this, renderSlot_); }
void Light::OnDisable() { render::RenderRegistry::Get().lights.Remove(renderSlot_); }
void Light::OnDestroy() { render::RenderRegistry::Get().lights.Remove(renderSlot_); }

}  // namespace engine
