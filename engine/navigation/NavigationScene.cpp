// Building the mesh from the map: the static colliders of the bake layer in the loaded scenes.
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Collider.h"

#include <vector>

namespace engine {

int Navigation::GatherStaticGeometry(int layer, NavMeshGeometry& out) {
    int used = 0;
    std::vector<Collider*> colliders;
    detail::ForEachActiveObject([&](GameObject& go) {
        if (go.layer() != layer) return false;
        colliders.clear();
        go.GetComponents<Collider>(colliders);
        for (const Collider* c : colliders) {
            // Moving pieces (anything riding a rigid body) and trigger volumes are not ground.
            if (!c->isActiveAndEnabled() || c->isTrigger() || c->attachedRigidbody()) continue;
            c->AppendWorldTriangles(out.vertices, out.indices);
            ++used;
        }
        return false;
    });
    return used;
}

bool Navigation::BuildFromScenes() {
    buildPending_ = false;
    const int layer = Layers::NameToLayer(options_.bakeLayer);
    if (layer < 0) {
        log::Warn("navigation: no layer is named \"{}\"; no navigation mesh", options_.bakeLayer);
        Unload();
        return false;
    }
    NavMeshGeometry geometry;
    const int colliders = GatherStaticGeometry(layer, geometry);
    if (colliders == 0) {
        log::Info("navigation: no static colliders on layer \"{}\"; no navigation mesh", options_.bakeLayer);
        Unload();
        return false;
    }
    log::Info("navigation: {} colliders on layer \"{}\" give {} triangles", colliders, options_.bakeLayer,
              geometry.triangleCount());
    return Build(geometry);
}

}  // namespace engine
