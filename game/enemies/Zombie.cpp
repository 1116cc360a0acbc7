// The zombie's life cycle, its routines, its per-frame step and its body.

#include "game/enemies/Zombie.h"

#include "engine/animation/Animator.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MinimapIcon.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/damage/PlayerDamageHandler.h"
#include "game/battle/GameUI.h"
#include "game/enemies/ActiveParts.h"
#include "game/enemies/AiDamageHandler.h"
#include "game/enemies/EnemySounds.h"
#include "game/enemies/PatrolNode.h"
#include "game/enemies/PatrolNodeCtrl.h"
#include "game/frontend/SoundManager.h"
#include "game/state/GameData.h"

#include <cmath>
#include <limits>

namespace game {

ORLO_DEFINE_COMPONENT(Zombie)

namespace {
// These names are the handles by which running work is stopped again: StopSequence(kPatrol) and
// CancelInvoke(kBornPos) must use the same name as the matching start, so both sides share one
// constant.
constexpr const char* kPatrol = "DoPatrolAI";
constexpr const char* kCombat = "DoCombatAI";
constexpr const char* kTalk = "PlayZombieTalkSound";
constexpr const char* kBornPos = "GetRandomBornPos";
constexpr const char* kSettleRagdoll = "SettleRagdoll";
/// Draws of a hidden, free patrol point before the zombie settles for the best it has seen.
constexpr int kMaxBornPosDraws = 200;
/// Stopping distance while chasing, metres.
constexpr float kTraceStoppingDistance = 2.5f;
// Interned when the game loads rather than in the middle of a battle.
[[maybe_unused]] const engine::NameId kSequenceNames[] = {engine::InternName(kPatrol), engine::InternName(kCombat),
                                                          engine::InternName(kTalk), engine::InternName(kBornPos),
                                                          engine::InternName(kSettleRagdoll)};
}  // namespace

// An object without a scene counts as not being at home, so OnEnable would then start a full life.
bool Zombie::InHomeScene() const {
    const engine::Scene* scene = gameObject().scene();
    return scene && scene->name() == HomeMap;
}

// A zombie without a damage handler is never dead by this test, so TryAddForce and AddBodyForce
// ignore it.
bool Zombie::HandlerIsDead() const { return damageHandler && damageHandler->currentHealth <= 0; }

void Zombie::Awake() {
    navMeshAgent = GetComponent<engine::NavMeshAgent>();
    damageHandler = GetComponent<AiDamageHandler>();
    // The children are not active yet while the root wakes, so inactive ones are searched too.
    animator = gameObject().GetComponentInChildren<engine::Animator>(true);
    ForwardsHash = engine::Animator::StringToHash("Forwards");
    ShootHash = engine::Animator::StringToHash("Shoot");
    DamageHash = engine::Animator::StringToHash("Damage");
    // Distances are compared squared to save the root: a reach of 2.8 m becomes 7.84. A later
    // change to attackDist does not carry over by itself; attackDistSqrd has to be recomputed with
    // it.
    attackDistSqrd = attackDist * attackDist;
    // Only colliders on these layers block the line tested in CanSeePlayer; anything on another
    // layer is seen through.
    sightMask_ = engine::Layers::GetMask({"MapMod", "Enemy"});
    // The agent starts when the zombie has been placed, not where the pool put it.
    if (navMeshAgent) navMeshAgent->SetEnabled(false);
    // The pose must be saved here, while the body still stands as laid out and before physics has
    // moved any part, because PrepareRagdoll restores it at the start of each life.
    restPose_.Save(gameObject());
}

// Starts one life. The order matters: FindSceneObjects comes before Listen, which subscribes
// through the player's damage handler found there, and ResetValues comes before the routines,
// whose loops need the state to be Patrol. In the home scene it returns before activated_ is set,
// so the matching OnDisable has nothing to undo.
void Zombie::OnEnable() {
    if (InHomeScene()) return;
    activated_ = true;
    FindSceneObjects();
    if (engine::ui::Text* label = enemyLevel.Get()) label->SetText(std::to_string(GameData::CurrentSelectLevelCount));
    ResetValues();
    placed_ = false;
    // Both this call and DoPatrolAI place the zombie after one second. Whichever comes first does
    // the work and sets placed_, which turns the other into a no-op; placed_ must therefore be
    // cleared before either is started.
    Invoke(kBornPos, [this] { GetRandomBornPos(); }, 1.0f);
    if (engine::MinimapIcon* icon = miniMapIcon.Get()) icon->Show();
    StartSequence(kPatrol, DoPatrolAI());
    StartSequence(kTalk, PlayZombieTalkSound());
    Listen(true);
}

// Undoes what OnEnable set up, and only if OnEnable got past the home-scene check. Clearing
// activated_ makes a second call harmless.
void Zombie::OnDisable() {
    if (!activated_) return;
    activated_ = false;
    // A placement still pending would otherwise be left to move a zombie that is no longer in
    // play.
    CancelInvoke(kBornPos);
    Listen(false);
    if (engine::Transform* marker = dieOver.Get()) marker->gameObject().SetActive(false);
    if (navMeshAgent) navMeshAgent->SetEnabled(false);
    if (engine::MinimapIcon* icon = miniMapIcon.Get()) icon->Hide();
}

// The lookups are repeated on each activation, so a reused zombie does not keep the references of
// its previous life. Missing objects leave empty references which the users handle: without a
// camera CanSeePlayer answers false, and without a player the distance is infinite.
void Zombie::FindSceneObjects() {
    engine::GameObject* ctrl = engine::GameObject::FindWithTag("PatrolCtrl");
    patrolNodeCtrl = ctrl ? ctrl->GetComponent<PatrolNodeCtrl>() : nullptr;
    if (!patrolNodeCtrl) engine::log::Warn("Zombie '{}': no PatrolNodeCtrl on an object tagged PatrolCtrl", gameObject().name());
    player = engine::GameObject::FindWithTag("Player");
    engine::GameObject* camera = engine::GameObject::FindWithTag("MainCamera");
    mainCameraPos = camera ? &camera->transform() : nullptr;
    playerDamage_ = player ? player->GetComponentInChildren<framework::PlayerDamageHandler>(true) : nullptr;
}

void Zombie::ResetValues() {
    zombieState = ZombieState::Patrol;
    // A body back from the pool stands as the template laid it out, every part kinematic.
    PrepareRagdoll();
    // The agent stays off until DoPatrolAI has placed the zombie and enables it there.
    if (navMeshAgent) navMeshAgent->SetEnabled(false);
    if (animator) animator->SetEnabled(true);
    currentEnemyFindPlayer = false;
    lookAtPlayer = false;
    if (engine::ui::Slider* bar = healthSlider.Get()) {
        // The bar counts in hundreds of health points: a maxHealth of 150 sets 1.5. Update uses
        // the same scale for the current health, so the two must change together.
        if (damageHandler) bar->SetValue(static_cast<float>(damageHandler->maxHealth) / 100.0f);
        bar->gameObject().SetActive(false);
    }
    if (engine::Transform* marker = dieOver.Get()) marker->gameObject().SetActive(false);
    isDie = false;
    isGameOver = false;
    isPlayerDie = false;
}

// Joins or leaves the battle's events. Leaving goes through joinedUi_, the very object that was
// subscribed to, rather than asking for the current instance again, which may be another one or
// none by then. The subscriptions are then cleared so that no stale handle is used later.
void Zombie::Listen(bool on) {
    if (!on) {
        if (GameUI* ui = joinedUi_.Get()) {
            ui->GameOverEvent.Unsubscribe(gameOverSubscription_);
            ui->PlayerRebornEvent.Unsubscribe(rebornSubscription_);
        }
        if (framework::PlayerDamageHandler* damage = playerDamage_.Get())
            damage->playerDied.Unsubscribe(playerDiedSubscription_);
        joinedUi_ = nullptr;
        gameOverSubscription_ = rebornSubscription_ = playerDiedSubscription_ = {};
        return;
    }
    // The callbacks hold a checked reference instead of a bare this, so an event raised after the
    // zombie is gone finds null and does nothing.
    const engine::Ref<Zombie> self(this);
    if (GameUI* ui = GameUI::Instance()) {
        gameOverSubscription_ = ui->GameOverEvent.Subscribe([self](engine::Object*) {
            if (Zombie* z = self.Get()) z->GameOverEvent();
        });
        rebornSubscription_ = ui->PlayerRebornEvent.Subscribe([self](engine::Object*) {
            if (Zombie* z = self.Get()) z->PlayerRebornEvent();
        });
        joinedUi_ = ui;
    }
    if (framework::PlayerDamageHandler* damage = playerDamage_.Get()) {
        playerDiedSubscription_ = damage->playerDied.Subscribe([self] {
            if (Zombie* z = self.Get()) z->PlayerDieEvent();
        });
    }
}

// The answer is also kept in canSeePlayer. Because GetRandomBornPos tests patrol points with it
// too, that field reflects the last point tested, not necessarily the zombie's own position.
bool Zombie::CanSeePlayer(const engine::Vec3& from) {
    const engine::Transform* view = mainCameraPos.Get();
    canSeePlayer = view && !engine::Physics::Linecast(from, view->position(), sightMask_);
    return canSeePlayer;
}

void Zombie::GetRandomBornPos() {
    if (placed_) return;
    // Set before anything can fail, so a level without patrol points is reported once per life and
    // not tried again.
    placed_ = true;
    PatrolNodeCtrl* ctrl = patrolNodeCtrl.Get();
    const int count = ctrl ? static_cast<int>(ctrl->patrolNodes.size()) : 0;
    if (count == 0) {
        engine::log::Warn("Zombie '{}': no patrol points; it stays where it is", gameObject().name());
        return;
    }
    const engine::Scene* scene = gameObject().scene();
    const bool anywhere = scene && scene->name() == AwpMap;  // the open map hides nothing
    // A level without a free hidden point would keep the zombie drawing for ever: after enough
    // draws it takes the free point farthest from the player's view among those it drew, or any
    // point when every one is taken.
    const engine::Transform* view = mainCameraPos.Get();
    PatrolNode* chosen = nullptr;
    PatrolNode* farthest = nullptr;
    float farthestSqr = -1.0f;
    for (int draw = 0; draw < kMaxBornPosDraws && !chosen; ++draw) {
        PatrolNode* node = ctrl->patrolNodes[static_cast<size_t>(engine::Random::Range(0, count))].Get();
        // Empty and occupied entries use up a draw as well, and the same point can be drawn
        // repeatedly: the limit counts draws, not different points.
        if (!node || node->IsOccupied()) continue;
        const engine::Vec3 at = node->transform().position();
        if (anywhere || !CanSeePlayer(at)) {
            chosen = node;
            break;
        }
        const float sqr = view ? glm::dot(at - view->position(), at - view->position()) : 0.0f;
        // Starting from -1 lets the first visible free point win even at distance 0. With points
        // drawn at 10 m and then 25 m, 100 beats -1 and 625 beats 100, so the second is kept.
        if (sqr > farthestSqr) {
            farthestSqr = sqr;
            farthest = node;
        }
    }
    if (!chosen) {
        // This last resort ignores occupation and may hit an empty entry, which is why chosen is
        // tested once more below.
        chosen = farthest ? farthest : ctrl->patrolNodes[static_cast<size_t>(engine::Random::Range(0, count))].Get();
        engine::log::Warn("Zombie '{}': no free patrol point hidden from the player; taking another", gameObject().name());
    }
    if (!chosen) return;
    transform().SetPosition(chosen->transform().position() + engine::Vec3(0.0f, 0.5f, 0.0f));
    // Marks the point as taken, so the draws of other zombies pass over it.
    chosen->SetOccupied(true);
}

// Does nothing while the agent is disabled, as it is before placement. Update reads the stopped
// flag and lets the walking animation fade to 0, so callers need not touch forwardsValue.
void Zombie::StopAgent() {
    if (navMeshAgent && navMeshAgent->isActiveAndEnabled()) navMeshAgent->SetIsStopped(true);
}

float Zombie::DistanceToPlayerSqr() const {
    const engine::GameObject* p = player.Get();
    // Infinity exceeds any finite reach, so without a player Trace never turns into Attack, and
    // Attack falls back to Trace.
    if (!p) return std::numeric_limits<float>::infinity();
    const engine::Vec3 d = p->transform().position() - transform().position();
    return glm::dot(d, d);
}

// Walks between random points and looks for the player about every 0.2 s. It ends by handing over
// to DoCombatAI, or when something else changes the state.
engine::Sequence Zombie::DoPatrolAI() {
    co_await engine::Wait(1.0f);
    // Placed before the agent starts, so the agent starts on the chosen point.
    GetRandomBornPos();
    if (navMeshAgent) navMeshAgent->SetEnabled(true);
    bool hasTarget = false;
    float stopDistance = 0.0f;
    while (zombieState == ZombieState::Patrol) {
        if (isPlayerDie) {
            // Nobody to look for: stand and check again shortly.
            StopAgent();
            // Dropping the target makes the zombie draw a new point once the player is back, and
            // that step is also what sets the stopped agent moving again.
            hasTarget = false;
            co_await engine::Wait(0.2f);
            continue;
        }
        PatrolNodeCtrl* ctrl = patrolNodeCtrl.Get();
        if (!hasTarget && ctrl && !ctrl->patrolNodes.empty()) {
            const int count = static_cast<int>(ctrl->patrolNodes.size());
            // An empty entry leaves hasTarget false, so another draw follows on the next pass.
            // Occupied points are not excluded here, unlike at placement.
            if (PatrolNode* node = ctrl->patrolNodes[static_cast<size_t>(engine::Random::Range(0, count))].Get()) {
                node->SetOccupied(true);
                targetPos = node->transform().position();
                stopDistance = engine::Random::Range(node->miniStopDistance, node->maxStopDistance);
                if (navMeshAgent && navMeshAgent->isActiveAndEnabled()) {
                    navMeshAgent->stoppingDistance = stopDistance;
                    navMeshAgent->speed = walkSpeed;
                    navMeshAgent->SetIsStopped(false);
                    navMeshAgent->SetDestination(targetPos);
                }
                forwardsValue = 0.1f;
                hasTarget = true;
            }
        }
        co_await engine::Wait(0.2f);
        // The first zombie to notice the player must be facing them; once one has, any zombie
        // with a clear line joins the chase.
        if (const engine::Transform* view = mainCameraPos.Get(); view && CanSeePlayer(transform().position())) {
            // The angle is measured to either side of the forward direction, hence the half: a
            // viewAngle of 120 accepts anything under 60 degrees left or right. Height counts too,
            // since the vector to the camera is not flattened.
            const bool facing = engine::Angle(transform().forward(), view->position() - transform().position()) < viewAngle / 2.0f;
            if (GameData::CurrentEnemyCountWhoFindPlayer > 0 || facing) {
                currentEnemyFindPlayer = true;
                ++GameData::CurrentEnemyCountWhoFindPlayer;
                // The state has to be Trace before the combat routine starts, because that routine
                // acts on it and does nothing for Patrol.
                zombieState = ZombieState::Trace;
                StartSequence(kCombat, DoCombatAI());
                co_return;
            }
        }
        // While the path is still being computed the distance is taken as infinite; otherwise a
        // freshly set target could pass for one already reached.
        remainingDistance = navMeshAgent && navMeshAgent->isActiveAndEnabled() && !navMeshAgent->pathPending()
                                ? navMeshAgent->remainingDistance()
                                : std::numeric_limits<float>::infinity();
        // Arrival is accepted up to a metre beyond the stopping distance: with a stopDistance of
        // 1.5 the zombie has arrived below 2.5 m. It then rests for two seconds, during which it
        // does not look for the player, before drawing the next point.
        if (hasTarget && std::fabs(remainingDistance) < stopDistance + 1.0f) {
            StopAgent();
            co_await engine::Wait(2.0f);
            hasTarget = false;
        }
    }
}

// A state machine stepped after a short wait. The player is looked up again after that wait on
// each pass, since a plain pointer kept across a wait could outlive its object; keep to this when
// adding states.
engine::Sequence Zombie::DoCombatAI() {
    while (!isDie && !isGameOver) {
        co_await engine::Wait(0.1f);
        const engine::GameObject* p = player.Get();
        switch (zombieState) {
            case ZombieState::Trace:
                lookAtPlayer = false;
                if (navMeshAgent && navMeshAgent->isActiveAndEnabled() && p) {
                    // The stopping distance must stay below attackDist, or the agent could halt
                    // out of reach and never attack. With the defaults it stops at 2.5 m, and 6.25
                    // is within the squared reach of 7.84.
                    navMeshAgent->stoppingDistance = kTraceStoppingDistance;
                    navMeshAgent->speed = runSpeed;
                    navMeshAgent->SetDestination(p->transform().position());
                    navMeshAgent->SetIsStopped(false);
                    remainingDistance = navMeshAgent->pathPending() ? std::numeric_limits<float>::infinity()
                                                                    : navMeshAgent->remainingDistance();
                }
                forwardsValue = 1.0f;
                if (DistanceToPlayerSqr() <= attackDistSqrd) zombieState = ZombieState::Attack;
                // Tested last so that the player's death overrides an Attack chosen on the line
                // before.
                if (isPlayerDie) zombieState = ZombieState::PlayerDie;
                break;
            case ZombieState::Attack:
                StopAgent();
                lookAtPlayer = true;
                // The wait comes before the blow, and the distance is checked only after it, so a
                // player who steps away during the wait still triggers one attack. With the
                // defaults, attacks follow each other about every 1.1 s: 0.1 at the top of the
                // loop plus 1.0 here.
                co_await engine::Wait(AttackRate);
                if (animator) animator->SetTrigger(ShootHash);
                if (DistanceToPlayerSqr() > attackDistSqrd) zombieState = ZombieState::Trace;
                if (isPlayerDie) zombieState = ZombieState::PlayerDie;
                break;
            case ZombieState::PlayerDie:
                StopAgent();
                co_await engine::Wait(0.1f);
                // Once the player is revived the zombie goes straight back to the chase, without
                // having to notice them again.
                if (!isPlayerDie) zombieState = ZombieState::Trace;
                break;
            default:
                break;
        }
    }
}

// Two loops in sequence, patrol growls and then chase growls, with no way back to the first. The
// state is tested again after each short wait because it may have changed meanwhile, and a patrol
// growl must not sound in a chase.
engine::Sequence Zombie::PlayZombieTalkSound() {
    while (zombieState == ZombieState::Patrol) {
        co_await engine::Wait(0.2f);
        if (zombieState != ZombieState::Patrol) break;
        Play_talk1Sound();
        const float length = talk1Sound ? talk1Sound->length() : 0.0f;
        // The clip's length is included so that growls do not overlap. The upper bound is
        // exclusive, as in the index draws above, so the added pause is 2, 3 or 4 s: a 1.5 s clip
        // repeats after 3.5 to 5.5 s, plus the 0.2 s wait of the next pass.
        co_await engine::Wait(length + static_cast<float>(engine::Random::Range(2, 5)));
    }
    while (zombieState == ZombieState::Trace) {
        co_await engine::Wait(0.2f);
        if (zombieState != ZombieState::Trace) break;
        Play_talk2Sound();
        const float length = talk2Sound ? talk2Sound->length() : 0.0f;
        co_await engine::Wait(length + static_cast<float>(engine::Random::Range(1, 3)));
    }
}

void Zombie::Play_talk1Sound() { enemysounds::Play2D(talk1Sound, SoundManager::soundVolume / 5.0f); }

void Zombie::Play_talk2Sound() { enemysounds::Play2D(talk2Sound, SoundManager::soundVolume / 5.0f); }

void Zombie::Update() {
    engine::Transform* view = mainCameraPos.Get();
    if (!isDie && !isGameOver) {
        if (navMeshAgent && navMeshAgent->isActiveAndEnabled() && animator) {
            // forwardsValue keeps the pace last set by a routine even when the agent stands, so a
            // stopped agent must be given 0 here or the zombie would walk on the spot.
            const float target = navMeshAgent->isStopped() ? 0.0f : forwardsValue;
            animator->SetFloat(ForwardsHash, target, animationDampTime, engine::Time::deltaTime());
        }
        if (lookAtPlayer) {
            if (const engine::GameObject* p = player.Get()) {
                engine::Vec3 at = p->transform().position();
                at.y = transform().position().y;  // turns, does not tip over
                // Looking at one's own position gives no direction, so the turn is skipped within
                // a millimetre (0.001 squared is 1e-6).
                if (glm::dot(at - transform().position(), at - transform().position()) > 1e-6f) transform().LookAt(at);
            }
        }
        engine::ui::Slider* bar = healthSlider.Get();
        // The bar is hidden until GetDamaged shows it, so an unhurt zombie costs nothing here. It
        // copies the camera's orientation rather than turning towards its position, which keeps it
        // parallel to the screen.
        if (bar && bar->gameObject().activeSelf()) {
            if (view) bar->transform().SetRotation(engine::LookRotation(view->forward(), view->up()));
            if (damageHandler) bar->SetValue(static_cast<float>(damageHandler->currentHealth) / 100.0f);
        }
    }
    // Kept outside the block above because the marker appears with death, when that block no
    // longer runs.
    if (!isGameOver && view) {
        engine::Transform* marker = dieOver.Get();
        if (marker && marker->gameObject().activeSelf())
            marker->SetRotation(engine::LookRotation(view->forward(), view->up()));
    }
}

void Zombie::GetFirstBlood() {
    StopAgent();
    currentEnemyFindPlayer = true;
    StopSequence(kPatrol);
    StartSequence(kCombat, DoCombatAI());
}

void Zombie::GameOverEvent() {
    // The flag also holds Update, which from then on neither turns the zombie nor drives its
    // animation.
    isGameOver = true;
    StopAllSequences();
}

// Only the flag changes here; the patrol and combat routines poll it and react on their next
// check.
void Zombie::PlayerDieEvent() { isPlayerDie = true; }

void Zombie::PlayerRebornEvent() { isPlayerDie = false; }

void Zombie::GetDamaged() {
    if (engine::ui::Slider* bar = healthSlider.Get()) bar->gameObject().SetActive(true);
    if (animator) animator->SetTrigger(DamageHash);
}

void Zombie::GetDie() {
    isDie = true;
    StopAgent();
    StopAllSequences();
    // A zombie killed before its delayed placement would otherwise be moved to a patrol point as a
    // corpse.
    CancelInvoke(kBornPos);
    if (engine::ui::Slider* bar = healthSlider.Get()) bar->gameObject().SetActive(false);
    if (engine::Transform* marker = dieOver.Get()) marker->gameObject().SetActive(true);
    if (engine::MinimapIcon* icon = miniMapIcon.Get()) icon->Remove();
    // The body no longer counts as an enemy: shots and sight lines meant for the living pass on,
    // as they do over a fallen soldier. Its next life restores the layers.
    const int defaultLayer = std::max(0, engine::Layers::NameToLayer("Default"));
    ForEachActiveSelf(gameObject(), [defaultLayer](engine::GameObject& go) { go.SetLayer(defaultLayer); });
}

// Readies the body for animation: kinematic parts follow the animated bones instead of being moved
// by physics. Both lists are rebuilt from scratch on each call, so they do not grow from one life
// to the next.
void Zombie::PrepareRagdoll() {
    restPose_.Restore(gameObject());
    ragdollRigidbodys.clear();
    ragdollColliders.clear();
    std::vector<engine::Rigidbody*> bodies;
    gameObject().GetComponentsInChildren<engine::Rigidbody>(bodies, true);
    for (engine::Rigidbody* body : bodies) {
        body->SetIsKinematic(true);
        ragdollRigidbodys.emplace_back(body);
        engine::Collider* collider = body->GetComponent<engine::Collider>();
        if (collider) collider->SetIsTrigger(false);
        // Added even when the part has no collider, because EnableRagdoll walks both lists with
        // one index and they must stay equally long.
        ragdollColliders.emplace_back(collider);
    }
}

// Hands the body over to physics. It runs again with each push on a dead zombie, and must come
// before the force is applied, since a kinematic body does not respond to forces.
void Zombie::EnableRagdoll() {
    for (size_t i = 0; i < ragdollRigidbodys.size(); ++i) {
        if (engine::Rigidbody* body = ragdollRigidbodys[i].Get()) body->SetIsKinematic(false);
        if (engine::Collider* collider = ragdollColliders[i].Get()) collider->SetIsTrigger(false);
    }
    StartSequence(kSettleRagdoll, SettleRagdoll());
}

engine::Sequence Zombie::SettleRagdoll() {
    co_await engine::EndOfFrame();
    // A running animator would keep writing its pose over the bones and fight the physics, so it
    // is switched off at the end of the frame.
    if (animator) animator->SetEnabled(false);
    StopAgent();
    lookAtPlayer = false;
}

void Zombie::TryAddForce(engine::Rigidbody* rig, const engine::Ray& ray, const engine::Vec3& hitPoint, float force) {
    if (!HandlerIsDead()) return;
    EnableRagdoll();
    // A hit without a body part still lets the zombie collapse; it just adds no push.
    if (rig) rig->AddForceAtPosition(ray.direction * force, hitPoint);
}

void Zombie::AddBodyForce(float force) {
    if (!HandlerIsDead()) return;
    EnableRagdoll();
    engine::Rigidbody* body = enemyBodyRig.Get();
    if (!body) return;
    const engine::Transform* parent = body->transform().parent();
    // The direction is taken from the parent of the body part, or from the part itself when it has
    // none. Distance does not weaken the push: with the bomb at the origin, the parent at (3, 0,
    // 4) and a force of 100, the result is (60, 0, 80). GameData::bombPos must be set before the
    // message is sent.
    const engine::Vec3 from = parent ? parent->position() : body->transform().position();
    body->AddForce(engine::SafeNormalize(from - GameData::bombPos) * force);
}

}  // namespace game
