#pragma once
// Names of the 32 object layers and which layer pairs collide, from content/config/layers.json.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// A set of layers as a bit mask.
struct LayerMask {
    uint32_t value = 0;

    static constexpr LayerMask All() { return LayerMask{0xFFFFFFFFu}; }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    friend constexpr LayerMask operator|(LayerMask a, LayerMask b) { return {a.value | b.value}; }
    friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

class Layers {
public:
    /// Reads layer names and the collision table; on a bad file logs and keeps the built-in names.
    static bool Load(const std::filesystem::path& file);
    /// The layer of a name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    /// The name of a layer ("" when unnamed).
    static const std::string& LayerToName(int layer);
    /// Mask of the named layers; unknown names are warned about and left out.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    /// True when objects on the two layers collide.
    static bool Collide(int a, int b);
    /// Sets whether two layers collide (both directions).
    static void SetCollision(int a, int b, bool collide);
    /// Mask of the layers that collide with `layer`.
    static LayerMask CollisionMask(int layer);
    /// Back to the built-in names (Default, TransparentFX, Ignore Raycast, Water, UI) and a
    /// table where everything collides.
    static void Reset();
};

}  // namespace engine
