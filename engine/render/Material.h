#pragma once
// How a mesh's surface looks: a colour, a procedural texture (content/textures/) and how often
// the texture repeats. Textures are made for one repeat per metre of surface; `tiling`
// scales that.

#include "engine/core/Fields.h"
#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace engine {

struct Material {
    /// Multiplies the texture (RGBA 0..1); alpha below 1 draws the mesh see-through.
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    /// Name of a procedural texture: sand, stone, brick, ice, metal, wood, camouflage, skin,
    /// plain, ... (unknown names draw plain and are logged once).
    std::string texture = "plain";
    /// Repeats per metre along the surface's two directions. [Limit: > 0]
    Vec2 tiling{1.0f, 1.0f};
    /// Share of the colour that ignores lighting (glowing parts, muzzle flashes). [Limit: 0..1]
    float emission = 0.0f;
    /// How the surface is shaded: kLitShader (lit by the scene's lights) or kUnlitShader (drawn
    /// at its full colour, as if fully emissive). Other names shade as lit.
    std::string shader = std::string(kLitShader);

    static constexpr std::string_view kLitShader = "Mobile/Diffuse";
    static constexpr std::string_view kUnlitShader = "Mobile/Unlit (Supports Lightmap)";

    /// True when the shader ignores lighting.
    bool unlit() const { return shader == kUnlitShader; }

    static constexpr auto Fields = FieldList{
        Field{"color", &Material::color},
        Field{"texture", &Material::texture},
        Field{"tiling", &Material::tiling},
        Field{"emission", &Material::emission, Min{0.0f}, Max{1.0f}},
        Field{"shader", &Material::shader},
    };
};

}  // namespace engine
