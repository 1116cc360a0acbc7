#pragma once
// One zombie of a ZombieMode battle. Spawned from the pool by the level controller, it appears
// on a free patrol point out of the player's sight, wanders from patrol point to patrol point at
// walking pace, and once it notices the player runs after them on the navigation mesh, stops
// within reach and attacks: the attack clip's event fires an invisible short-range projectile
// (ZombieFireForAni and a QX_AIShooter). Health, hit reactions and the removal of the body
// belong to the AiDamageHandler beside it; the zombie handles posture, animation, the ragdoll
// and its growls.
//
// Three timed routines drive it: the patrol routine (every 0.2 s until the player is noticed),
// then the combat routine (every 0.1 s until death or the end of the battle), and the growls.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Ray.h"
#include "game/combat/BodyPushTarget.h"
#include "game/enemies/BodyRestPose.h"

#include <cstdint>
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

namespace framework {
class PlayerDamageHandler;
}  // namespace framework

namespace game {

class AiDamageHandler;
class GameUI;
class PatrolNodeCtrl;

class Zombie final : public engine::Component, public BodyPushTarget {
    ORLO_COMPONENT(Zombie)
public:
    /// Patrol, Trace, Attack and PlayerDie are used; the others are never assigned.
    enum class ZombieState : std::int32_t { None = 0, Patrol = 1, Trace = 2, Attack = 3, PlayerDie = 4, PlayerReborn = 5, Die = 6 };

    static constexpr const char* DustMap = "Dust";
    static constexpr const char* IceMap = "Ice";
    static constexpr const char* BuildingMap = "Building";
    static constexpr const char* AwpMap = "Awp";
    static constexpr const char* HomeMap = "Home";

    // --- Set in the template -------------------------------------------------------------
    ZombieState zombieState = ZombieState::Patrol;
    float forwardsValue = 1.0f;        ///< Target of the animator's "Forwards" (0.1 walk, 1 run). [Limit: 0-1]
    float animationDampTime = 0.1f;    ///< Damping of "Forwards", seconds. [Limit: >= 0]
    float walkSpeed = 1.2f;            ///< Patrol pace, m/s. [Limit: >= 0]
    float runSpeed = 4.5f;             ///< Chase pace, m/s. [Limit: >= 0]
    float attackDist = 2.8f;           ///< Reach, metres. [Limit: >= 0]
    float viewAngle = 120.0f;          ///< Full field of view of the first sighting, degrees. [Limit: 0-360]
    float AttackRate = 1.0f;           ///< Wait before each attack, seconds. [Limit: >= 0]
    engine::Ref<engine::Rigidbody> enemyBodyRig;   ///< Main body part, pushed by explosions.
    engine::Ref<engine::Transform> dieOver;        ///< Death marker over the head.
    engine::Ref<engine::ui::Slider> healthSlider;  ///< Health bar over the head.
    engine::Ref<engine::ui::Text> enemyLevel;      ///< Shows the level number.
    engine::Ref<engine::MinimapIcon> miniMapIcon;  ///< The zombie's minimap icon.
    engine::AudioClipPtr talk1Sound;               ///< Growl while patrolling.
    engine::AudioClipPtr talk2Sound;               ///< Growl while chasing.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"zombieState", &Zombie::zombieState},
        engine::Field{"forwardsValue", &Zombie::forwardsValue, engine::Min{0.0f}, engine::Max{1.0f}},
        engine::Field{"animationDampTime", &Zombie::animationDampTime, engine::Min{0.0f}},
        engine::Field{"walkSpeed", &Zombie::walkSpeed, engine::Min{0.0f}},
        engine::Field{"runSpeed", &Zombie::runSpeed, engine::Min{0.0f}},
        engine::Field{"attackDist", &Zombie::attackDist, engine::Min{0.0f}},
        engine::Field{"viewAngle", &Zombie::viewAngle, engine::Min{0.0f}, engine::Max{360.0f}},
        engine::Field{"AttackRate", &Zombie::AttackRate, engine::Min{0.0f}},
        engine::Field{"enemyBodyRig", &Zombie::enemyBodyRig},
        engine::Field{"dieOver", &Zombie::dieOver},
        engine::Field{"healthSlider", &Zombie::healthSlider},
        engine::Field{"enemyLevel", &Zombie::enemyLevel},
        engine::Field{"miniMapIcon", &Zombie::miniMapIcon},
        engine::Field{"talk1Sound", &Zombie::talk1Sound},
        engine::Field{"talk2Sound", &Zombie::talk2Sound},
    };

    // --- Run-time state ------------------------------------------------------------------
    bool isDie = false;
    bool isGameOver = false;           ///< The battle has ended.
    bool isPlayerDie = false;
    bool lookAtPlayer = false;         ///< Turn to the player every frame.
    bool canSeePlayer = false;         ///< Result of the last line-of-sight test.
    float remainingDistance = 0.0f;    ///< Last remaining path length of the agent (+inf while pending).
    float attackDistSqrd = 7.84f;
    engine::Vec3 targetPos{0.0f};      ///< Current patrol target.
    bool currentEnemyFindPlayer = false;  ///< This zombie has noticed the player.
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::Transform> mainCameraPos;  ///< The player's view.
    engine::Ref<PatrolNodeCtrl> patrolNodeCtrl;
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
    /// The level controller's game over: the zombie stops where it is.
    void GameOverEvent();
    /// The player died: the routines hold until the player is back.
    void PlayerDieEvent();
    /// The player was revived.
    void PlayerRebornEvent();
    /// Notices the player at once: stops and switches to the combat routine (state unchanged).
    void GetFirstBlood();
    /// Places the zombie on a free patrol point out of the player's sight (once per life).
    void GetRandomBornPos();
    /// True when nothing of the map or of the enemies lies between `from` and the player's view.
    bool CanSeePlayer(const engine::Vec3& from);
    /// Growls (animation events) at a fifth of the sound volume.
    void Play_talk1Sound();
    void Play_talk2Sound();

    static constexpr auto Messages = engine::MessageList{
        engine::Message{"AddBodyForce", &Zombie::AddBodyForce},
        engine::Message{"Play_talk1Sound", &Zombie::Play_talk1Sound},
        engine::Message{"Play_talk2Sound", &Zombie::Play_talk2Sound},
    };

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool InHomeScene() const;
    bool HandlerIsDead() const;
    float DistanceToPlayerSqr() const;
    void FindSceneObjects();
    void ResetValues();
    void Listen(bool on);
    void PrepareRagdoll();
    void EnableRagdoll();
    void StopAgent();
    engine::Sequence DoPatrolAI();
    engine::Sequence DoCombatAI();
    engine::Sequence PlayZombieTalkSound();
    engine::Sequence SettleRagdoll();

    engine::NavMeshAgent* navMeshAgent = nullptr;
    AiDamageHandler* damageHandler = nullptr;
    engine::Animator* animator = nullptr;
    int ForwardsHash = 0;
    int ShootHash = 0;
    int DamageHash = 0;
    engine::LayerMask sightMask_{};
    BodyRestPose restPose_;
    bool activated_ = false;
    bool placed_ = false;              // GetRandomBornPos has run in this life
    engine::Ref<GameUI> joinedUi_;
    engine::Ref<framework::PlayerDamageHandler> playerDamage_;
    engine::Subscription gameOverSubscription_, rebornSubscription_, playerDiedSubscription_;
};

}  // namespace game

template <>
struct engine::EnumNames<game::Zombie::ZombieState> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {{"None", 0},      {"Patrol", 1},       {"Trace", 2},
                                                             {"Attack", 3},    {"PlayerDie", 4},    {"PlayerReborn", 5},
                                                             {"Die", 6}};
};
