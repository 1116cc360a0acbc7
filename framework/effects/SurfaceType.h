#pragma once
// Marks what the colliders of an object, and of every object below it, are made of. The
// nearest mark on a hit collider's object or above it decides its surface; without one the
// surface table's default for the collider's layer applies. A mark on a map's root object thus
// gives the whole map its ground, and marks below it make exceptions (a metal container).

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "framework/effects/Surface.h"

namespace engine {
class GameObject;
}

namespace framework {

class SurfaceType final : public engine::Component {
    ORLO_COMPONENT(SurfaceType)
public:
    Surface surface = Surface::Stone;  ///< What the marked objects are made of.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"surface", &SurfaceType::surface},
    };

    /// The surface of the nearest enabled mark on the object or above it, or nothing.
    static std::optional<Surface> Find(const engine::GameObject& object);

    void OnFieldsLoaded() override;
};

}  // namespace framework
