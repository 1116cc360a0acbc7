/*
 * Finds what an object is made of by walking from it up through its parents to the first enabled
 * mark, and replaces an out-of-range surface with Stone after loading.
 */
#include "framework/effects/SurfaceType.h"

#include "engine/content/Content.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace framework {

ORLO_DEFINE_COMPONENT(SurfaceType)

void SurfaceType::OnFieldsLoaded() {
    if (surface < Surface::Count) return;
    engine::log::Warn("SurfaceType on '{}': surface {} is not a surface; Stone used", name(), static_cast<int>(surface));
    engine::Content::CountWarning();
    surface = Surface::Stone;
}

std::optional<Surface> SurfaceType::Find(const engine::GameObject& object) {
    for (const engine::Transform* t = &object.transform(); t; t = t->parent()) {
        // The range is checked again here because surface is a public field that can change after
        // loading.
        if (const SurfaceType* mark = t->gameObject().GetComponent<SurfaceType>(); mark && mark->enabled())
            return mark->surface < Surface::Count ? mark->surface : Surface::Stone;
    }
    return std::nullopt;
}

}  // namespace framework
