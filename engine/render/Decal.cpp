/*
 * Lists a decal in the main render registry from enabling until disabling or destruction;
 * EffectsPass::BuildDecals walks that list.
 */
#include "engine/render/Decal.h"

#include "engine/core/ComponentType.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

ORLO_DEFINE_COMPONENT(Decal)

void Decal::OnEnable() { render::RenderRegistry::Main().decals.Add(this, renderSlot_); }
void Decal::OnDisable() { render::RenderRegistry::Main().decals.Remove(renderSlot_); }
void Decal::OnDestroy() { render::RenderRegistry::Main().decals.Remove(renderSlot_); }

}  // namespace engine
