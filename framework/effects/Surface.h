#pragma once
// What a hit surface is made of, and what kind of impact met it. Content names them as written
// here ("Sand", "EnemyBullet").

#include "engine/core/Fields.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace framework {

enum class Surface : uint8_t { Sand, Stone, Ice, Metal, Wood, Flesh, Count };

enum class ImpactEvent : uint8_t { Bullet, Rocket, EnemyBullet, Count };

inline constexpr int kSurfaceCount = static_cast<int>(Surface::Count);
inline constexpr int kImpactEventCount = static_cast<int>(ImpactEvent::Count);

/// The content name of a surface ("Sand"; "" outside the list).
std::string_view SurfaceName(Surface surface);
/// The surface of a content name, exact spelling.
std::optional<Surface> ParseSurface(std::string_view name);
/// The content name of an impact event ("Bullet"; "" outside the list).
std::string_view ImpactEventName(ImpactEvent event);
/// The impact event of a content name, exact spelling.
std::optional<ImpactEvent> ParseImpactEvent(std::string_view name);

}  // namespace framework

template <>
struct engine::EnumNames<framework::Surface> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {{"Sand", 0},  {"Stone", 1}, {"Ice", 2},
                                                             {"Metal", 3}, {"Wood", 4},  {"Flesh", 5}};
};

template <>
struct engine::EnumNames<framework::ImpactEvent> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {{"Bullet", 0}, {"Rocket", 1}, {"EnemyBullet", 2}};
};
