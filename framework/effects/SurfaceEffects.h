#pragma once
// The surface-effect manager: shows an impact the way the hit surface calls for. For a hit
// (point, normal, collider) and an impact event it finds the collider's surface (SurfaceType
// marks, else the table's layer default), then from the surface table
//  - creates the effect template at the point facing out of the surface, through the creation
//    hook (the game installs its pooled creation; by default a plain copy),
//  - plays the sound clip at the point (through the sound hook, by default a few 3D sources),
//  - and places a decal on the surface: on layer "Decal", parented to the hit object so that it
//    moves and goes with it, at most the table's maxDecals at once, the oldest reused beyond.
// One manager per world, created on first use with the table of content/config/surfaces.json.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/effects/Surface.h"
#include "framework/effects/SurfaceTable.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace framework {

class SurfaceEffects {
public:
    /// How effects are created: template root, position, rotation -> the new object (or null).
    using Factory = std::function<engine::GameObject*(engine::GameObject* prefab, const engine::Vec3& position,
                                                      const engine::Quat& rotation)>;
    /// How impact sounds are played: clip name and world position.
    using SoundPlayer = std::function<void(const std::string& clip, const engine::Vec3& position)>;

    SurfaceEffects();
    ~SurfaceEffects();

    /// The manager of the current world.
    static SurfaceEffects& Get();
    /// Installs the creation of effect objects (empty: plain copies). Kept across worlds.
    static void SetCreationHook(Factory factory);
    /// Installs how impact sounds play (empty: the manager's own 3D sources). Kept across worlds.
    static void SetSoundPlayer(SoundPlayer player);

    /// Shows an impact on the current world's manager; see Spawn.
    static void SpawnImpact(const engine::Vec3& point, const engine::Vec3& normal, engine::Collider* collider,
                            ImpactEvent impactEvent, bool allowDecal = true,
                            std::optional<Surface> surfaceOverride = std::nullopt);
    /// Shows an impact: effect, sound and (when allowed and the table has one) a decal. A null
    /// collider gets the table's default surface and no decal. `surfaceOverride` replaces the
    /// collider's own surface.
    void Spawn(const engine::Vec3& point, const engine::Vec3& normal, engine::Collider* collider,
               ImpactEvent impactEvent, bool allowDecal = true, std::optional<Surface> surfaceOverride = std::nullopt);

    /// What a collider is made of: the nearest SurfaceType mark, else its layer's default.
    Surface SurfaceOf(const engine::Collider* collider) const;

    /// The table in use.
    const SurfaceTable& table() const { return table_; }
    /// Replaces the table (a test's, or a scene's own); live decals beyond its limit go.
    void SetTable(SurfaceTable table);
    /// Reads the table from a file (see SurfaceTable::Load).
    void LoadTable(const std::filesystem::path& file) { SetTable(SurfaceTable::Load(file)); }

    /// Decals alive now.
    int decalCount();

private:
    struct Decal {
        engine::Ref<engine::GameObject> object;
        std::string templateName;
    };

    engine::GameObject* Template(const std::string& name);
    void PlaceDecal(const std::string& templateName, const engine::Vec3& point, const engine::Vec3& normal,
                    engine::Collider& collider);
    void PlaySound(const std::string& clip, const engine::Vec3& position);
    void DropDeadDecals();
    void TrimDecals(size_t keep);

    SurfaceTable table_;
    std::vector<Decal> decals_;  // oldest first
    std::set<std::string, std::less<>> missing_;  // template and clip names already warned about
    std::vector<engine::Ref<engine::GameObject>> voices_;
    size_t nextVoice_ = 0;
    engine::Ref<engine::GameObject> voiceRoot_;
};

}  // namespace framework
