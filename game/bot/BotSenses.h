#pragma once
// What the bot knows of the soldiers: where the living ones are (as the minimap shows them),
// which it can see (in front of it, in range, nothing of the map in between), where it last saw
// each one, and whether the crosshair is on one. A living soldier is a root object tagged
// "Enemy" on the layer "Enemy"; a dead one drops to another layer and is forgotten.
// The list is refreshed a few times a second; nothing allocates once it is sized.

#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/bot/BotSkill.h"

#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game::bot {

struct Soldier {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::Transform> head;   ///< The child tagged "Head", when there is one.
    engine::Vec3 feet{0.0f};               ///< Root position now.
    engine::Vec3 chest{0.0f};              ///< Middle of the body, world.
    engine::Vec3 headPoint{0.0f};          ///< Middle of the head, world.
    engine::Vec3 lastSeenAt{0.0f};         ///< Feet where it was last seen.
    double lastSeenTime = -1e9;            ///< Game time it was last seen.
    float distance = 0.0f;                 ///< Metres from the eye to the chest.
    bool inSight = false;                  ///< Nothing of the map between the eye and it (any direction).
    bool chestClear = false;               ///< Nothing of the map between the eye and the chest.
    bool headClear = false;                ///< Nothing of the map between the eye and the head.
    bool visible = false;                  ///< In sight, in range and in front of the view.
    bool alive = false;
};

class BotSenses {
public:
    /// Most soldiers followed at once. [Limit: > 0]
    static constexpr size_t kMaxSoldiers = 48;

    explicit BotSenses(const BotSkill& skill);

    /// Forgets every soldier (a new level).
    void Clear();
    /// Updates the soldiers from the eye and view direction. `time` is the game time.
    void Update(const engine::Vec3& eye, const engine::Vec3& view, double time);

    /// The soldiers followed (dead ones have alive false until the next refresh drops them).
    const std::vector<Soldier>& soldiers() const { return soldiers_; }
    /// Index of the living soldier nearest the eye, -1 none.
    int Nearest() const;
    /// Number of living soldiers followed.
    int aliveCount() const;
    /// True when nothing of the map lies between two points.
    bool LineClear(const engine::Vec3& from, const engine::Vec3& to) const;
    /// Index of the living soldier a shot from `from` along `view` would meet first (before a
    /// wall or anything else of `shotMask`: a body on the ground, a crate), -1 none.
    int UnderCrosshair(const engine::Vec3& from, const engine::Vec3& view, float range, engine::LayerMask shotMask) const;
    /// What a shot meets when the weapon does not say: the map, soldiers living and dead.
    engine::LayerMask defaultShotMask() const { return shotMask_; }
    /// Index of the soldier with this root, -1 when it is not followed.
    int IndexOf(const engine::GameObject* root) const;
    /// Layers that block sight (the map).
    engine::LayerMask mapMask() const { return mapMask_; }

private:
    void Refresh();
    void Place(Soldier& s) const;

    const BotSkill& skill_;
    std::vector<Soldier> soldiers_;
    std::vector<engine::GameObject*> scratch_;
    engine::LayerMask mapMask_{};
    engine::LayerMask shotMask_{};
    int enemyLayer_ = -1;
    double nextRefresh_ = -1e9;
};

}  // namespace game::bot
