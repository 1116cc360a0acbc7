/*
 * Tracks whether an icon shows, through two flags that gameplay calls change and isShown combines
 * with the component's active state, and registers it with the renderer.
 */
#include "engine/render/MinimapIcon.h"

#include "engine/core/ComponentType.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

ORLO_DEFINE_COMPONENT(MinimapIcon)

void MinimapIcon::Show() {
    visible_ = true;
    removed_ = false;
}

void MinimapIcon::Hide() { visible_ = false; }

void MinimapIcon::Remove() {
    removed_ = true;
    visible_ = false;
}

bool MinimapIcon::isShown() const { return visible_ && !removed_ && isActiveAndEnabled(); }

// Overwrites what Show or Hide set before Awake ran; removed_ is untouched, so an earlier Remove
// still holds.
void MinimapIcon::Awake() { visible_ = visibleOnStart; }

void MinimapIcon::OnEnable() { render::RenderRegistry::Main().minimapIcons.Add(this, renderSlot_); }
void MinimapIcon::OnDisable() { render::RenderRegistry::Main().minimapIcons.Remove(renderSlot_); }
void MinimapIcon::OnDestroy() { render::RenderRegistry::Main().minimapIcons.Remove(renderSlot_); }

}  // namespace engine
