#pragma once
// The zombie's body as its damage handler (AiDamageHandler of kind Zombie) and the player's
// projectiles see it: hit reactions, death, and the ragdoll that a push on the dead body wakes.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Ray.h"
#include "game/combat/BodyPushTarget.h"

#include <vector>

namespace engine {
class Animator;
class Collider;
class MinimapIcon;
class NavMeshAgent;
class Rigidbody;
namespace ui {
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class AiDamageHandler;

class Zombie final : public engine::Component, public BodyPushTarget {
    ORLO_COMPONENT(Zombie)
public:
    engine::Ref<engine::Rigidbody> enemyBodyRig;   ///< Main body part, pushed by explosions.
    engine::Ref<engine::Transform> dieOver;        ///< Death marker over the head.
    engine::Ref<engine::ui::Slider> healthSlider;  ///< Health bar over the head.
    engine::Ref<engine::ui::Text> enemyLevel;      ///< Shows the level number.
    engine::Ref<engine::MinimapIcon> miniMapIcon;  ///< The zombie's minimap icon.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"enemyBodyRig", &Zombie::enemyBodyRig},
        engine::Field{"dieOver", &Zombie::dieOver},
        engine::Field{"healthSlider", &Zombie::healthSlider},
        engine::Field{"enemyLevel", &Zombie::enemyLevel},
        engine::Field{"miniMapIcon", &Zombie::miniMapIcon},
    };

    bool isDie = false;
    bool lookAtPlayer = false;
    std::vector<engine::Ref<engine::Rigidbody>> ragdollRigidbodys;
    std::vector<engine::Ref<engine::Collider>> ragdollColliders;  ///< Entry i belongs to ragdollRigidbodys[i] (may be empty).

    /// A hit that leaves the zombie alive: shows the health bar and plays the hit reaction.
    void GetDamaged();
    /// Death: stops the zombie, hides the health bar, shows the death marker, takes the icon off the map.
    void GetDie();
    /// A shot's push on a body part; acts only once the damage handler's health is gone.
    void TryAddForce(engine::Rigidbody* rig, const engine::Ray& ray, const engine::Vec3& hitPoint,
                     float force) override;
    /// An explosion's push (message "AddBodyForce", away from GameData::bombPos); only on a dead zombie.
    void AddBodyForce(float force);

    static constexpr auto Messages = engine::MessageList{
        engine::Message{"AddBodyForce", &Zombie::AddBodyForce},
    };

    void Awake() override;
    void OnEnable() override;

private:
    bool HandlerIsDead() const;
    void EnableRagdoll();
    engine::Sequence SettleRagdoll();

    engine::NavMeshAgent* navMeshAgent = nullptr;
    AiDamageHandler* damageHandler = nullptr;
    engine::Animator* animator = nullptr;
    int DamageHash = 0;
};

}  // namespace game
