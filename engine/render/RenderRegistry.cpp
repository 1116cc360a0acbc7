/*
 * Builds the shared registry on the first call to Get and hands out that same object afterwards.
 */
#include "engine/render/RenderRegistry.h"

namespace engine::render {

RenderRegistry& RenderRegistry::Get() {
    static RenderRegistry registry;
    return registry;
}

}  // namespace engine::render
