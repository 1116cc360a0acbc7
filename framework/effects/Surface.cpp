/*
 * Turns surfaces and impact events into their content names and back, both ways by walking the
 * EnumNames list of the type, so a value without an entry there has no name.
 */
#include "framework/effects/Surface.h"

namespace framework {

namespace {
template <typename E>
std::string_view NameOf(E value) {
    for (const auto& [name, v] : engine::EnumNames<E>::values) {
        // The names are string literals, so the returned view stays valid for the whole run.
        if (v == static_cast<int>(value)) return name;
    }
    return {};
}
template <typename E>
std::optional<E> Parse(std::string_view text) {
    for (const auto& [name, v] : engine::EnumNames<E>::values) {
        if (text == name) return static_cast<E>(v);
    }
    return std::nullopt;
}
}  // namespace

std::string_view SurfaceName(Surface surface) { return NameOf(surface); }
std::optional<Surface> ParseSurface(std::string_view name) { return Parse<Surface>(name); }
std::string_view ImpactEventName(ImpactEvent event) { return NameOf(event); }
std::optional<ImpactEvent> ParseImpactEvent(std::string_view name) { return Parse<ImpactEvent>(name); }

}  // namespace framework
