#pragma once
// The surface table (content/config/surfaces.json): for each impact event and surface the
// effect template, the sound clip and the decal template of an impact; the surface of each
// layer when nothing marks a collider; footstep clips per surface; the decal limit.
//
//   { "defaultSurface": "Stone",
//     "layerSurfaces": { "Enemy": "Flesh", ... },
//     "maxDecals": 64, "decalOffset": 0.01,
//     "impacts": { "Bullet": { "Sand": { "effect": "FX_ImpactSand", "sound": "impact_sand",
//                                         "decal": "Decal_BulletHole" }, ...,
//                              "Default": { ... } },      <- surfaces not listed
//                  "Rocket": { ... }, "EnemyBullet": { ... } },
//     "footsteps": { "Sand": ["footstep_1", "footstep_2"], ... } }
//
// Every part is optional; an empty name means "none". Bad entries are warned about with the
// file and key and left empty.

#include "engine/core/Json.h"
#include "framework/effects/Surface.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

/// What one impact on one surface produces; empty names produce nothing.
struct ImpactEffect {
    std::string effect;  ///< Template created at the hit point, facing out of the surface.
    std::string sound;   ///< Sound clip played at the hit point.
    std::string decal;   ///< Template placed on the surface (layer "Decal").
};

class SurfaceTable {
public:
    /// Most decals kept at once by default. [Limit: 0-1024]
    static constexpr int kDefaultMaxDecals = 64;

    /// Reads a table file; a missing or unreadable file gives an empty table (and a warning).
    static SurfaceTable Load(const std::filesystem::path& file);
    /// Reads a table from parsed JSON; `file` names it in warnings.
    static SurfaceTable FromJson(const engine::Json& j, std::string_view file);

    /// The effect of an impact event on a surface (empty for values outside the lists).
    const ImpactEffect& Find(ImpactEvent event, Surface surface) const;
    /// The surface of colliders on `layer` that no mark names: the layer's entry, else the default.
    Surface SurfaceOfLayer(int layer) const;
    /// Footstep clips for walking on a surface (may be empty).
    const std::vector<std::string>& Footsteps(Surface surface) const;

    Surface defaultSurface = Surface::Stone;
    int maxDecals = kDefaultMaxDecals;  ///< Decals kept at once; the oldest is reused beyond. [Limit: 0-1024]
    float decalOffset = 0.01f;          ///< Metres a decal sits off the surface against flicker. [Limit: 0-0.1]
    /// Warnings the last load logged.
    int warnings() const { return warnings_; }

private:
    void Warn(std::string_view file, std::string_view key, const engine::Json* value, std::string_view why);
    void ReadImpacts(const engine::Json& j, std::string_view file);
    bool ReadEffect(const engine::Json& j, std::string_view file, const std::string& key, ImpactEffect& out);

    std::array<std::array<ImpactEffect, kSurfaceCount>, kImpactEventCount> cells_{};
    std::array<int8_t, 32> layerSurface_ = MakeNoLayers();
    std::array<std::vector<std::string>, kSurfaceCount> footsteps_{};
    int warnings_ = 0;

    static constexpr std::array<int8_t, 32> MakeNoLayers() {
        std::array<int8_t, 32> a{};
        for (auto& v : a) v = -1;
        return a;
    }
};

}  // namespace framework
