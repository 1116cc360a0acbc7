#pragma once
// A mark on a surface: a bullet hole, a scorch, a blood splat. A flat sprite in its object's
// local x-y plane, facing along the object's forward (+z), drawn a hair in front of what it
// lies on. Put decal objects on the "Decal" layer (29) and turn their forward to the surface
// normal (LookRotation(normal)).

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

#include <string>

namespace engine {

class Decal final : public Component {
    ORLO_COMPONENT(Decal)
public:
    /// Sprite drawn (see SpriteAtlas: bullet_hole, scorch, blood, ...).
    std::string sprite = "bullet_hole";
    /// Width and height, metres. [Limit: > 0]
    Vec2 size{0.12f, 0.12f};
    /// Colour multiplying the sprite (RGBA 0..1).
    Color color{1.0f, 1.0f, 1.0f, 1.0f};

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static constexpr auto Fields = FieldList{
        Field{"sprite", &Decal::sprite},
        Field{"size", &Decal::size},
        Field{"color", &Decal::color},
    };

private:
    int renderSlot_ = -1;
};

}  // namespace engine
