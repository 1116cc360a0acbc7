/*
 * Turns one JSON value into layer bits: a number is taken as the mask itself, while a string, or
 * each string of a list, goes through AddName. The result is written to out only when the value
 * has an accepted form.
 */
#include "engine/render/LayerMaskField.h"

#include <string>

namespace engine::detail {

namespace {
bool AddName(const std::string& name, LayerMask& mask, LoadContext& ctx, std::string_view key, const Json& j) {
    if (name == "Everything") {
        mask = LayerMask::All();
        return true;
    }
    // Adds no bits and clears none, so ["Enemy", "Nothing"] keeps Enemy.
    if (name == "Nothing") return true;
    const int layer = Layers::NameToLayer(name);
    if (layer < 0) {
        ctx.Warn(key, &j, "unknown layer name '" + name + "'; left out");
        return false;
    }
    mask.value |= 1u << layer;
    return true;
}
}  // namespace

bool ReadLayerMask(const Json& j, LayerMask& out, LoadContext& ctx, std::string_view key) {
    if (json::IsNumber(j)) {
        const long long v = json::AsInt(j);
        // Checked before narrowing to 32 bits: 4294967296 would otherwise wrap to 0.
        if (v < 0 || v > 0xFFFFFFFFll) return false;
        out = LayerMask{static_cast<uint32_t>(v)};
        return true;
    }
    LayerMask mask;
    if (json::IsString(j)) {
        // An unknown name still counts as read, with a warning.
        AddName(json::AsString(j), mask, ctx, key, j);
        out = mask;
        return true;
    }
    if (!json::IsArray(j)) return false;
    for (size_t i = 0; i < json::Size(j); ++i) {
        const Json& item = json::At(j, i);
        if (!json::IsString(item)) {
            ctx.Warn(key, &item, "a layer mask lists layer names; item skipped");
            continue;
        }
        AddName(json::AsString(item), mask, ctx, key, item);
    }
    out = mask;
    return true;
}

}  // namespace engine::detail
