#pragma once
// Walks the parts of an enemy's body that will be active.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

/// Visits `go` and every descendant whose own active flags (up to `go`) are all set: the
/// objects that are active once the hierarchy is, even while it is still being activated.
template <typename Fn>
void ForEachActiveSelf(engine::GameObject& go, const Fn& fn) {
    if (!go.activeSelf()) return;
    fn(go);
    for (engine::Transform* child : go.transform().children()) ForEachActiveSelf(child->gameObject(), fn);
}

}  // namespace game
