/*
 * Holds the single shared registry, built on the first Main call.
 */
#include "engine/render/RenderRegistry.h"

namespace engine::render {

RenderRegistry& RenderRegistry::Main() {
    static RenderRegistry registry;
    return registry;
}

}  // namespace engine::render
