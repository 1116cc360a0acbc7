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
#include <map>
#include <optional>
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

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"effect", &ImpactEffect::effect},
        engine::Field{"sound", &ImpactEffect::sound},
        engine::Field{"decal", &ImpactEffect::decal},
    };
};

class SurfaceTable {
public:
    /// Most decals kept at once by default.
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

    /// The table file as written; what it leaves out keeps the table's defaults.
    struct File {
        std::optional<Surface> defaultSurface;
        std::map<std::string, Surface, std::less<>> layerSurfaces;  ///< By layer name.
        std::optional<int> maxDecals;                                ///< [Limit: 0 .. 1024]
        std::optional<float> decalOffset;                            ///< [Limit: 0 .. 0.1]
        /// By impact event name, then surface name or "Default".
        std::map<std::string, std::map<std::string, ImpactEffect, std::less<>>, std::less<>> impacts;
        std::map<std::string, std::vector<std::string>, std::less<>> footsteps;  ///< By surface name.

        static constexpr auto Fields = engine::FieldList{
            engine::Field{"defaultSurface", &File::defaultSurface},
            engine::Field{"layerSurfaces", &File::layerSurfaces},
            engine::Field{"maxDecals", &File::maxDecals, engine::Min{0}, engine::Max{1024}},
            engine::Field{"decalOffset", &File::decalOffset, engine::Min{0.0f}, engine::Max{0.1f}},
            engine::Field{"impacts", &File::impacts},
            engine::Field{"footsteps", &File::footsteps},
        };
    };

    Surface defaultSurface = Surface::Stone;
    int maxDecals = kDefaultMaxDecals;  ///< Decals kept at once; the oldest is reused beyond.
    float decalOffset = 0.01f;          ///< Metres a decal sits off the surface against flicker.
    /// Warnings the last load logged.
    int warnings() const { return warnings_; }

private:
    void Take(const File& file, engine::LoadContext& ctx);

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
