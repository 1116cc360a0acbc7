#pragma once
// Content form of a layer mask: a list of layer names (["MapMod", "Enemy"]), one name,
// "Everything", "Nothing", or the raw bit mask as a number. Unknown names are warned about
// and left out.

#include "engine/core/Fields.h"
#include "engine/core/Layers.h"

namespace engine {

namespace detail {
/// Reads a layer mask in any of its content forms; false when the value has none of them.
bool ReadLayerMask(const Json& j, LayerMask& out, LoadContext& ctx, std::string_view key);
}  // namespace detail

template <>
struct FieldTraits<LayerMask> {
    static bool Read(const Json& j, LayerMask& out, LoadContext& ctx, std::string_view key) {
        return detail::ReadLayerMask(j, out, ctx, key);
    }
    static void Remap(LayerMask&, const RefRemap&) {}
};

}  // namespace engine
