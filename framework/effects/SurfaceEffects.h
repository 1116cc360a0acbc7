#pragma once
// The surface-effect manager: shows an impact the way the hit surface calls for. For a hit
// (point, normal, collider) and an impact event it finds the collider's surface (SurfaceType
// marks, else the table's layer default), then from the surface table
//  - creates the effect template at the point facing out of the surface, through the creation
//    hook (the game installs its pooled creation; by default a plain copy),
//  - plays the sound clip at the point (through the sound hook, by default a few 3D sources),
//  - and places a decal on the surface: on layer "Decal", at most the table's maxDecals at once,
//    the oldest reused beyond. A decal on a moving object is parented to it so that it moves and
//    goes with it; one on static geometry (which never moves) sits in the object's scene and
//    goes when the object does. Decals that leave are kept, inactive, for the next ones.
// One manager per world, created on first use with the table of content/config/surfaces.json.
// Preload, at the start of a battle, reads every template the table names and makes the sound
// sources and a full set of decals of each kind, so that no hit reads a file or makes an object.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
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

class SurfaceEffects : public engine::WorldService<SurfaceEffects> {
    // Made only by the world (World::AddService, or T::Get()): it owns its subsystems.
    friend class engine::World;
    SurfaceEffects();

public:
    /// How effects are created: template root, position, rotation -> the new object (or null).
    using Factory = std::function<engine::GameObject*(engine::GameObject* prefab, const engine::Vec3& position,
                                                      const engine::Quat& rotation)>;
    /// How impact sounds are played: clip name and world position.
    using SoundPlayer = std::function<void(const std::string& clip, const engine::Vec3& position)>;

    ~SurfaceEffects();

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

    /// Reads every effect and decal template the table names and makes the impact sound
    /// sources and maxDecals decals of each kind (inactive). Call when a battle starts; calling
    /// again only tops the decals up.
    void Preload();

    /// Decals placed now.
    int decalCount();
    /// Decals kept inactive for reuse.
    int spareDecalCount();

private:
    struct Decal {
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::GameObject> prefab;  // the template it is a copy of
        engine::Ref<engine::GameObject> pinnedTo;  // the static object it sits on, when pinned
        bool pinned = false;                       // on static geometry: not parented to it
    };

    engine::GameObject* Template(const std::string& name);
    void PlaceDecal(const std::string& templateName, const engine::Vec3& point, const engine::Vec3& normal,
                    engine::Collider& collider);
    void PlaySound(const std::string& clip, const engine::Vec3& position);
    void MakeVoices();
    engine::Transform& SpareRoot();
    engine::GameObject* TakeSpare(const engine::GameObject& prefab);
    void Park(const Decal& decal);
    void DropDeadDecals();
    void TrimDecals(size_t keep);

    SurfaceTable table_;
    std::vector<Decal> decals_;  // oldest first
    std::vector<Decal> spares_;  // inactive, under the spare root
    std::set<std::string, std::less<>> missing_;  // template and clip names already warned about
    std::vector<engine::Ref<engine::GameObject>> voices_;
    size_t nextVoice_ = 0;
    engine::Ref<engine::GameObject> voiceRoot_;
    engine::Ref<engine::GameObject> spareRoot_;
};

}  // namespace framework
