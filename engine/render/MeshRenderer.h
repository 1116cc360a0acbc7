#pragma once
// Draws one primitive mesh (box, cylinder, sphere, capsule, wedge, plane, cone) of a given
// size with a material, placed by its object's transform. Characters, weapons and props are
// built from several of these on child objects.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

#include <string>

namespace engine {

/// The primitive shapes. Each fills the box `size` centred on `center`:
/// Box; Cylinder, Capsule (axis along y); Sphere (an ellipsoid when the size is uneven);
/// Wedge (a ramp rising from low at -z to high at +z); Plane (flat at the box's middle, facing
/// +y; size.y unused); Cone (base at the bottom, apex at the top); Quad (flat at the middle,
/// facing -z, size.z unused: seen from a camera looking along +z).
enum class MeshKind { Box, Cylinder, Sphere, Capsule, Wedge, Plane, Cone, Quad, Count };

template <>
struct EnumNames<MeshKind> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {
        {"Box", 0}, {"Cylinder", 1}, {"Sphere", 2}, {"Capsule", 3}, {"Wedge", 4}, {"Ramp", 4},
        {"Plane", 5}, {"Cone", 6}, {"Quad", 7}, {"Cube", 0}};
};

class MeshRenderer final : public Component {
    ORLO_COMPONENT(MeshRenderer)
public:
    /// The shape drawn.
    MeshKind mesh = MeshKind::Box;
    /// Size of the shape's box in the object's local space, metres (scaled by the transform).
    /// [Limit: >= 0 on each axis]
    Vec3 size{1.0f, 1.0f, 1.0f};
    /// Centre of the shape in the object's local space, metres.
    Vec3 center{0.0f, 0.0f, 0.0f};
    /// Surface colour and texture.
    Material material;

    /// Local-to-world matrix of the unit shape (transform x offset x size), built each frame.
    Mat4 ShapeMatrix() const;
    /// Box around the shape in world space.
    Bounds worldBounds() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static constexpr auto Fields = FieldList{
        Field{"mesh", &MeshRenderer::mesh},
        Field{"size", &MeshRenderer::size},
        Field{"center", &MeshRenderer::center},
        Field{"material", &MeshRenderer::material},
    };

    // Renderer's cache of the texture lookup (name last resolved, its layer, its library version).
    mutable std::string resolvedTexture_;
    mutable int textureLayer_ = -1;
    mutable uint64_t textureVersion_ = 0;

private:
    int renderSlot_ = -1;
};

}  // namespace engine
