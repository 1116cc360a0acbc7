/*
 * Registers the Decal component and keeps enabled decals in the render registry, where the effects
 * pass finds them to build their quads.
 */
#include "engine/render/Decal.h"

#include "engine/core/ComponentType.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

ORLO_REGISTER_COMPONENT(Decal)

void Decal::OnEnable() { render::RenderRegistry::Get().decals.Add(this, renderSlot_); }
void Decal::OnDisable() { render::RenderRegistry::Get().decals.Remove(renderSlot_); }
void Decal::OnDestroy() { render::RenderRegistry::Get().decals.Remove(renderSlot_); }

}  // namespace engine
