#pragma once
// One soldier of a LevelMode battle. Spawned from the pool by the level controller, it hides
// at a random cover point out of the player's sight, then walks from cover point to cover
// point, watching for the player. Once it has found the player (seen or shot by them) it
// alternates between shooting from where it stands and running to a new spot on the
// navigation mesh, keeping its distance and running away when hurt. It takes its own hits:
// health, death, the ragdoll and the kill report.
//
// Two timed routines drive it: the sighting routine (every 0.2 s until the player is found)
// and the decision routine (every 0.02 s plus the wait of the state, until death). The
// per-frame step keeps the animator, the facing and the health bar up to date.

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
#include "engine/render/LayerMaskField.h"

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

namespace game {

class GameUI;
class QX_MuzzleFlash;
class WeaponItem;

class Enemy final : public engine::Component, public BodyPushTarget {
    ORLO_COMPONENT(Enemy)
public:
    enum class State : std::int32_t {
        Guard = 0,        ///< has not found the player; walks from cover point to cover point
        CombatRun = 1,    ///< has found the player; runs to a chosen spot
        CombatShoot = 2,  ///< has found the player; stands, faces the player and shoots or decides to move
        HoldFire = 3,     ///< stands still and does nothing (paused, or the player died)
    };

    /// Burst settings of one level band: shots per burst, the range of the pause after a shot
    /// or burst (seconds), and the chance of a burst after a single shot.
    struct BurstBand {
        int shootMoreCount = 1;
        float minFiringRate = 1.0f;
        float maxFiringRate = 3.0f;
        float shootMoreRate = 0.0f;
    };
    /// Sight range in metres for a level number (20 up to level 4, then 5 m more per 5 levels, 50 from 30).
    static int ViewRangeForLevel(int level);
    /// Burst settings for a level number.
    static BurstBand BurstBandForLevel(int level);

    // --- Set in the template -------------------------------------------------------------
    engine::Ref<engine::GameObject> GunObj;          ///< The gun model the soldier holds.
    engine::Ref<engine::Transform> GunPos;           ///< The hand point the gun is attached to.
    engine::Ref<WeaponItem> currentWeaponItem;       ///< Weapon definition on the gun.
    float ProjectileFiringRate = 0.3f;   ///< Least seconds between shots; the weapon's value replaces it. [Limit: >= 0]
    float enemyFiringRate = 2.0f;        ///< Pause after a single shot or a burst, seconds; re-drawn per decision. [Limit: >= 0]
    float ProjectileCount = 1.0f;        ///< Projectiles per shot; the weapon's value replaces it. [Limit: >= 0]
    bool useSpread = true;               ///< Apply the random spread; the weapon's value replaces it.
    int ClipBulletCount = 9;             ///< Clip size; the weapon's value replaces it; not read. [Limit: >= 0]
    bool shootOne = true;                ///< Single-shot mode (true) or burst mode (false).
    int shootMoreCount = 2;              ///< Shots per burst; re-drawn per decision. [Limit: >= 0]
    float shootMoreRate = 0.0f;          ///< Chance of a burst after a single shot; re-drawn per decision. [Limit: 0-1]
    int maxHealth = 100;                 ///< Health on activation, whole points. [Limit: >= 1]
    engine::Ref<engine::ui::Slider> healthSlider;  ///< Health bar over the head (value 0-1).
    engine::Ref<engine::Transform> dieOver;        ///< Death marker over the head.
    engine::Ref<engine::ui::Text> enemyLevel;      ///< Level label; not written by the soldier.
    engine::LayerMask mapLayerMask{};              ///< Layers that block sight (map geometry).
    engine::Ref<engine::Transform> myHeadTransform;  ///< Eye point of the sighting test.
    int viewAngle = 90;                  ///< Full field of view, degrees. [Limit: 0-360]
    int viewRange = 30;                  ///< Sight range in metres; set from the level on activation. [Limit: >= 0]
    float minDistanceBetweenTarget = 8.0f;  ///< Preferred least distance to the player, metres. [Limit: >= 0]
    float walkSpeed = 1.5f;              ///< Upright walk, m/s. [Limit: >= 0]
    float runSpeed = 4.0f;               ///< Run between cover points, m/s. [Limit: >= 0]
    float crouchRunSpeed = 3.0f;         ///< Crouched run, m/s. [Limit: >= 0]
    float animationDampTime = 0.1f;      ///< Damping of the "Forwards" parameter, seconds. [Limit: >= 0]
    engine::Ref<engine::Rigidbody> enemyBodyRig;  ///< The body's main rigid body (explosion pushes).
    std::vector<engine::AudioClipPtr> deathSounds;
    std::vector<engine::AudioClipPtr> damageSounds;
    std::vector<engine::AudioClipPtr> headshotSounds;
    std::vector<engine::AudioClipPtr> headshotVoiceSounds;

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"GunObj", &Enemy::GunObj},
        engine::Field{"GunPos", &Enemy::GunPos},
        engine::Field{"currentWeaponItem", &Enemy::currentWeaponItem},
        engine::Field{"ProjectileFiringRate", &Enemy::ProjectileFiringRate, engine::Min{0.0f}},
        engine::Field{"enemyFiringRate", &Enemy::enemyFiringRate, engine::Min{0.0f}},
        engine::Field{"ProjectileCount", &Enemy::ProjectileCount, engine::Min{0.0f}},
        engine::Field{"useSpread", &Enemy::useSpread},
        engine::Field{"ClipBulletCount", &Enemy::ClipBulletCount, engine::Min{0}},
        engine::Field{"shootOne", &Enemy::shootOne},
        engine::Field{"shootMoreCount", &Enemy::shootMoreCount, engine::Min{0}},
        engine::Field{"shootMoreRate", &Enemy::shootMoreRate, engine::Min{0.0f}, engine::Max{1.0f}},
        engine::Field{"maxHealth", &Enemy::maxHealth, engine::Min{1}},
        engine::Field{"healthSlider", &Enemy::healthSlider},
        engine::Field{"dieOver", &Enemy::dieOver},
        engine::Field{"enemyLevel", &Enemy::enemyLevel},
        engine::Field{"mapLayerMask", &Enemy::mapLayerMask},
        engine::Field{"myHeadTransform", &Enemy::myHeadTransform},
        engine::Field{"viewAngle", &Enemy::viewAngle, engine::Min{0}, engine::Max{360}},
        engine::Field{"viewRange", &Enemy::viewRange, engine::Min{0}},
        engine::Field{"minDistanceBetweenTarget", &Enemy::minDistanceBetweenTarget, engine::Min{0.0f}},
        engine::Field{"walkSpeed", &Enemy::walkSpeed, engine::Min{0.0f}},
        engine::Field{"runSpeed", &Enemy::runSpeed, engine::Min{0.0f}},
        engine::Field{"crouchRunSpeed", &Enemy::crouchRunSpeed, engine::Min{0.0f}},
        engine::Field{"animationDampTime", &Enemy::animationDampTime, engine::Min{0.0f}},
        engine::Field{"enemyBodyRig", &Enemy::enemyBodyRig},
        engine::Field{"deathSounds", &Enemy::deathSounds},
        engine::Field{"damageSounds", &Enemy::damageSounds},
        engine::Field{"headshotSounds", &Enemy::headshotSounds},
        engine::Field{"headshotVoiceSounds", &Enemy::headshotVoiceSounds},
    };

    // --- Copied from the weapon on activation ---------------------------------------------
    engine::TemplateRef ProjectilePrefab;
    engine::Ref<engine::Transform> ProjectileTransform;
    engine::Ref<QX_MuzzleFlash> MuzzleFlash;
    float ProjectileSpread = 0.0f;       ///< Half-width of the yaw spread, degrees.
    float reloadTime = 0.0f;             ///< Not read.
    engine::AudioClipPtr FireSound;

    // --- Run-time state ------------------------------------------------------------------
    int usedBulletCount = 0;             ///< Shots fired; not read.
    double m_NextAllowedFireTime = 0.0;  ///< Game time of the earliest next shot.
    int hasShootMoreCount = 0;           ///< Shots fired in the current burst.
    int currentHealth = 100;
    State currentState = State::Guard;
    bool needChangeState = false;        ///< Set by PauseActions: the decision routine drops its pending step.
    engine::Ref<engine::Transform> myPlayerCamTransform;  ///< The player's first-person camera: target of sight tests.
    engine::Ref<engine::Transform> mainCameraPos;         ///< The main camera (turns the health bar).
    std::vector<engine::Ref<engine::Transform>> coverNodes;  ///< The cover container first, then its descendants.
    engine::Vec3 myTargetPos{0.0f};      ///< Current movement target.
    bool runNear = false;
    bool runAway = false;
    bool randomRun = false;
    bool currentIsRunNear = false;
    bool currentIsRandomRun = false;
    float cachePlayerAndAISqrDis = 0.0f;  ///< Not read.
    int viewRangeSqrd = 900;
    float forwardsValue = 0.0f;          ///< Target of "Forwards": 1 run, 0 walk.
    bool isDie = false;
    bool isGameOver = false;             ///< Stop flag; cleared on activation.
    bool isMoving = false;
    bool isCrouching = false;
    bool lookAtPlayer = false;
    bool hasFindPlayer = false;
    bool hasFirstBlood = false;          ///< Not read.
    bool hasChangeStandCrouch = false;   ///< The posture of the current leg has been chosen.
    engine::Ref<engine::Rigidbody> gunRigidbody;
    std::vector<engine::Ref<engine::Rigidbody>> ragdollRigidbodys;
    std::vector<engine::Ref<engine::Collider>> ragdollColliders;  ///< Entry i belongs to ragdollRigidbodys[i] (may be empty).
    State tempState = State::Guard;
    bool tempMoving = false;
    bool isActionPaused = false;

    // --- Behaviour -----------------------------------------------------------------------
    /// Starts the soldier's behaviour (runs 2 s after activation).
    void DoActions();
    /// Freezes the soldier's movement and state (scene bindings).
    void PauseActions();
    /// Restores what PauseActions froze; nothing unless paused.
    void ResumeActions();
    /// Sends the soldier running to a random cover point.
    void GuardMove();
    /// Places the soldier at a random cover point hidden from the player.
    void GettingBornPos();
    /// Starts a combat run to myTargetPos.
    void OnCombatRunToTargetPos();
    /// A random walkable point around `center`; false (and zero) after 30 failed attempts.
    bool PickRandomWalkablePos(const engine::Vec3& center, engine::Vec3& result);
    /// As PickRandomWalkablePos, accepting only points at least as far from the player as the soldier.
    bool PickRandomWalkableAndRunAwayPos(const engine::Vec3& center, engine::Vec3& result);
    /// As PickRandomWalkablePos, accepting only points at most as far from the player as the soldier.
    bool PickRandomWalkableAndRunNearPos(const engine::Vec3& center, engine::Vec3& result);
    /// A uniform point within 8 m of `center` and at least 3 m from it.
    engine::Vec3 RandomPoint(const engine::Vec3& center);
    /// True when `target` is at least as far from the player as the soldier is.
    bool RunAwayDirection(const engine::Vec3& target);
    /// True when `target` is at most as far from the player as the soldier is.
    bool RunNearDirection(const engine::Vec3& target);
    /// True when nothing of mapLayerMask lies between `from` and the player's camera.
    bool NoWallBetweenPlayer(const engine::Vec3& from);
    /// True when the firing rate allows a shot and the player is alive.
    bool CanFire() const;
    /// One shot: animator trigger, sound, projectiles, muzzle flash.
    void Fire();
    /// Draws this decision's burst settings from the level being played.
    void DrawBurstParameters();
    /// Returns the soldier to the pool (or destroys it); the level controller's recycle event calls it.
    void OnRecycleObj();
    /// The player, found by tag "Player" on first use.
    engine::GameObject* myPlayer();

    // --- Damage and death ----------------------------------------------------------------
    /// A body hit (message "Damage"): loses the amount give or take 5 points; a first hit makes it fight.
    void Damage(float damage);
    /// A head hit (message "HeadShot"): loses exactly the amount; a kill is reported as a headshot.
    void HeadShot(float damage);
    /// A shot's push on a body part; acts only on a dead soldier.
    void TryAddForce(engine::Rigidbody* rig, const engine::Ray& ray, const engine::Vec3& hitPoint,
                     float force) override;
    /// An explosion's push (message "AddBodyForce", away from GameData::bombPos); acts only on a dead soldier.
    void AddBodyForce(float force);
    /// Explosion damage with a push of the body away from GameData::bombPos (scene bindings).
    void DoExplosionDamage(float damage, float force);
    /// Plays a headshot voice, if there is one, and reports a headshot (scene bindings, animation events).
    void PlayHeadShotVoice();
    /// Called by a damage handler beside the soldier at its death; the soldier's own handling does the work.
    void GetDie() {}

    static constexpr auto Messages = engine::MessageList{
        engine::Message{"Damage", &Enemy::Damage},
        engine::Message{"HeadShot", &Enemy::HeadShot},
        engine::Message{"AddBodyForce", &Enemy::AddBodyForce},
        engine::Message{"PlayHeadShotVoice", &Enemy::PlayHeadShotVoice},
        engine::Message{"PauseActions", &Enemy::PauseActions},
        engine::Message{"ResumeActions", &Enemy::ResumeActions},
    };

    /// The navigation agent on the soldier's object (null without one).
    engine::NavMeshAgent* agent() const { return myAgent; }
    /// The soldier's animator (null without one).
    engine::Animator* animator() const { return myAnimator; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;

private:
    bool InHomeScene() const;
    void SetMoving(bool moving);
    void ChoosePosture();
    void StopAgent();
    int RandomCoverIndex() const;
    float HorizontalDistanceTo(const engine::Vec3& target) const;
    engine::Vec3 PlayerPosition();
    bool PickWalkable(const engine::Vec3& center, engine::Vec3& result, int filter);
    void AttachGun();
    void CopyWeapon();
    void CollectSceneObjects();
    void SaveRestPose();
    void RestoreRestPose();
    void PrepareRagdoll();
    void EnableRagdoll();
    void DoDie();
    void ReportHeadShotKill();
    void ShowHealthBar(bool shown);

    engine::Sequence FindPlayer();
    engine::Sequence DoAIAction();
    void GuardStep();
    engine::Sequence RunStep();
    engine::Sequence ShootStep();
    engine::Sequence FireSequence();
    engine::Sequence SettleRagdoll();

    engine::NavMeshAgent* myAgent = nullptr;
    engine::Animator* myAnimator = nullptr;
    engine::Transform* myTransform = nullptr;
    engine::MinimapIcon* MMIcon = nullptr;
    engine::Ref<engine::GameObject> m_Player;
    int ForwardsHash = 0;
    int MovingHash = 0;
    int WeaponIDHash = 0;
    int MoveStyleIDHash = 0;
    int CrouchingHash = 0;
    int ReloadHash = 0;
    int FireHash = 0;
    int DamageHash = 0;

    BodyRestPose restPose_;
    engine::Ref<GameUI> joinedUi_;  // the controller whose list and event the soldier is in
    engine::Subscription recycleSubscription_;
    bool activated_ = false;        // the activation steps ran (not in the home scene)
};

}  // namespace game
