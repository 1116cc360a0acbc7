// The soldier's life cycle, its per-frame step and its shots. Its routines are in
// EnemyActions.cpp, its damage and death in EnemyDamage.cpp.

#include "game/enemies/Enemy.h"

#include "engine/animation/Animator.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MinimapIcon.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/player/FPCamera.h"
#include "game/battle/GameUI.h"
#include "game/common/QX_Utility.h"
#include "game/enemies/EnemySounds.h"
#include "game/enemies/ProjectileSpread.h"
#include "game/enemies/QX_MuzzleFlash.h"
#include "game/enemies/WeaponItem.h"
#include "game/frontend/SoundManager.h"
#include "game/state/GameData.h"
#include "game/state/QX_Data.h"

#include <algorithm>

namespace game {

ORLO_DEFINE_COMPONENT(Enemy)

namespace {
const engine::NameId kCanFire = engine::InternName("OnMessage_CanFire");
constexpr const char* kDoActions = "DoActions";
constexpr const char* kHomeScene = "Home";
/// Draws of a hidden spawn point before the soldier settles for the best it has seen.
constexpr int kMaxBornPosDraws = 200;

// The level controller keeps its soldiers either by handle or by pointer; both work here.
[[maybe_unused]] Enemy* EntryOf(Enemy* e) { return e; }
[[maybe_unused]] Enemy* EntryOf(const engine::Ref<Enemy>& e) { return e.Get(); }
// Erases each entry that resolves to this soldier, duplicates included. An entry with an empty
// handle resolves to null and stays.
template <typename List>
void RemoveFrom(List& list, const Enemy* self) {
    std::erase_if(list, [self](const auto& entry) { return EntryOf(entry) == self; });
}
}  // namespace

// Each limit is the last level of its band: level 4 gives 20, level 5 gives 25, and 30 or more
// gives 50.
int Enemy::ViewRangeForLevel(int level) {
    if (level <= 4) return 20;
    if (level <= 9) return 25;
    if (level <= 14) return 30;
    if (level <= 19) return 35;
    if (level <= 24) return 40;
    if (level <= 29) return 45;
    return 50;
}

// Level 10 still uses the first row and level 11 the second. The two middle numbers are the bounds
// between which DrawBurstParameters draws the firing rate.
Enemy::BurstBand Enemy::BurstBandForLevel(int level) {
    if (level <= 10) return {1, 1.0f, 3.0f, 0.0f};
    if (level <= 20) return {2, 1.0f, 3.0f, 0.1f};
    if (level <= 30) return {2, 1.0f, 2.0f, 0.2f};
    if (level <= 40) return {3, 1.0f, 2.0f, 0.3f};
    return {3, 1.0f, 2.0f, 0.4f};
}

bool Enemy::InHomeScene() const {
    const engine::Scene* scene = gameObject().scene();
    return scene && scene->name() == kHomeScene;
}

void Enemy::Awake() {
    // CanFire compares with >=, so starting at the present time allows a first shot without a
    // wait.
    m_NextAllowedFireTime = engine::Time::time();
    myAgent = GetComponent<engine::NavMeshAgent>();
    // The children are not active yet while the root wakes, so inactive ones are searched too.
    myAnimator = gameObject().GetComponentInChildren<engine::Animator>(true);
    MMIcon = GetComponent<engine::MinimapIcon>();
    myTransform = &transform();
    // The parameter names are hashed once here, which spares the per-frame animator calls a string
    // lookup.
    ForwardsHash = engine::Animator::StringToHash("Forwards");
    MovingHash = engine::Animator::StringToHash("Moving");
    WeaponIDHash = engine::Animator::StringToHash("WeaponID");
    MoveStyleIDHash = engine::Animator::StringToHash("MoveStyleID");
    CrouchingHash = engine::Animator::StringToHash("Crouching");
    ReloadHash = engine::Animator::StringToHash("Reload");
    FireHash = engine::Animator::StringToHash("Fire");
    DamageHash = engine::Animator::StringToHash("Damage");
    // The agent starts when the soldier has been placed, not where the pool put it.
    if (myAgent) myAgent->SetEnabled(false);
    // Taken before AttachGun and PrepareRagdoll first touch the body, so the record holds the
    // layout it was created with.
    SaveRestPose();
}

void Enemy::Start() {
    // At its death the soldier drops its gun under its own root. The root's list of children
    // gets room for it now, once in the soldier's life, rather than in the middle of a fight.
    engine::GameObject* gun = GunObj.Get();
    engine::Transform* holder = gun ? gun->transform().parent() : nullptr;
    // A gun with no parent has no holder to return to, and one already under the root has its
    // place in the list.
    if (!holder || holder == myTransform) return;
    gun->transform().SetParent(myTransform, false);
    gun->transform().SetParent(holder, false);
}

engine::GameObject* Enemy::myPlayer() {
    // The tag search runs only while the handle is empty, so the player is looked up again if the
    // handle has lost its object.
    if (!m_Player) m_Player = engine::GameObject::FindWithTag("Player");
    return m_Player.Get();
}

void Enemy::OnEnable() {
    // A soldier in the home scene only stands there: it joins no level, draws no spawn point and
    // never schedules DoActions from here.
    if (InHomeScene()) return;
    activated_ = true;

    // 1. Join the level.
    if (GameUI* ui = GameUI::Instance()) {
        ui->Enemies.push_back(this);
        recycleSubscription_ = ui->OnRecycleObjEvent.Subscribe([self = engine::Ref<Enemy>(this)] {
            if (Enemy* e = self.Get()) e->OnRecycleObj();
        });
        // Remembered so that OnDisable leaves this same GameUI, even if another instance has taken
        // over.
        joinedUi_ = ui;
    }
    // 2. Sight range by level.
    viewRange = ViewRangeForLevel(GameData::CurrentSelectLevelCount);
    // The square lets distances be compared without a root: level 7 gives a range of 25 and a
    // square of 625.
    viewRangeSqrd = viewRange * viewRange;
    // 3-4. The gun in the hand and its settings.
    AttachGun();
    CopyWeapon();
    // 5. What the soldier looks for in the scene.
    CollectSceneObjects();
    // 6. A fresh life.
    isDie = false;
    isGameOver = false;
    isMoving = false;
    isCrouching = false;
    lookAtPlayer = false;
    hasFindPlayer = false;
    hasFirstBlood = false;
    // 7. Full health, bar hidden, icon on the map.
    currentHealth = maxHealth;
    if (engine::ui::Slider* bar = healthSlider.Get()) bar->SetValue(maxHealth / 100.0f);
    ShowHealthBar(false);
    if (engine::Transform* marker = dieOver.Get()) marker->gameObject().SetActive(false);
    if (MMIcon) MMIcon->Show();
    // 8. Body, place, and the start of the behaviour.
    PrepareRagdoll();
    // Needs the cover points and the player's camera from CollectSceneObjects, so it must stay
    // after that call. It also switches the agent on.
    GettingBornPos();
    // The two-second delay is registered under a name so that OnDisable can cancel it; otherwise a
    // soldier recycled within that time could still start acting.
    Invoke(kDoActions, [this] { DoActions(); }, 2.0f);
}

void Enemy::OnDisable() {
    // Only an activation that got past the home scene check is undone, and only once.
    if (!activated_) return;
    activated_ = false;
    CancelInvoke(kDoActions);
    if (GameUI* ui = joinedUi_.Get()) {
        // This edits the level's list in place, so a loop over Enemies must not deactivate
        // soldiers as it goes.
        RemoveFrom(ui->Enemies, this);
        ui->OnRecycleObjEvent.Unsubscribe(recycleSubscription_);
    }
    joinedUi_ = nullptr;
    recycleSubscription_ = {};
    if (myAgent) myAgent->SetEnabled(false);
    if (MMIcon) MMIcon->Hide();
}

void Enemy::AttachGun() {
    engine::GameObject* gun = GunObj.Get();
    if (!gun) return;
    gunRigidbody = gun->GetComponent<engine::Rigidbody>();
    // Kinematic and with its box collider off, the gun follows the hand instead of being moved by
    // physics.
    if (engine::Rigidbody* body = gunRigidbody.Get()) body->SetIsKinematic(true);
    if (auto* box = gun->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    if (engine::Transform* hand = GunPos.Get()) {
        gun->transform().SetParent(hand, false);
        gun->transform().SetLocalPosition(engine::vec3::zero);
        gun->transform().SetLocalRotation(engine::QuatIdentity());
    }
}

void Enemy::CopyWeapon() {
    // Without a weapon item the soldier keeps the values it already has. Fire reads these copies,
    // so a later change to the item counts only after this runs again.
    const WeaponItem* weapon = currentWeaponItem.Get();
    if (!weapon) return;
    ProjectilePrefab = weapon->ProjectilePrefab;
    ProjectileTransform = weapon->ProjectileTransform;
    MuzzleFlash = weapon->MuzzleFlash;
    ProjectileFiringRate = weapon->ProjectileFiringRate;
    ProjectileCount = weapon->ProjectileCount;
    ProjectileSpread = weapon->ProjectileSpread;
    ClipBulletCount = weapon->ClipBulletCount;
    reloadTime = weapon->reloadTime;
    FireSound = weapon->fireSound;
    useSpread = weapon->useSpread;
}

void Enemy::CollectSceneObjects() {
    coverNodes.clear();
    if (engine::GameObject* container = engine::GameObject::FindWithTag("CoverNode")) {
        std::vector<engine::Transform*> found;
        container->GetComponentsInChildren<engine::Transform>(found);
        coverNodes.reserve(found.size());
        // The container's own transform comes first in the search result. RandomCoverIndex skips
        // index 0 for that reason, so the order must be kept.
        for (engine::Transform* t : found) coverNodes.emplace_back(t);
    }
    // Cleared first, so a camera from an earlier life is not used when this search finds none.
    myPlayerCamTransform = nullptr;
    if (engine::GameObject* player = myPlayer()) {
        if (auto* camera = player->GetComponentInChildren<framework::FPCamera>(true))
            myPlayerCamTransform = &camera->transform();
    }
    engine::GameObject* mainCamera = engine::GameObject::FindWithTag("MainCamera");
    mainCameraPos = mainCamera ? &mainCamera->transform() : nullptr;
}

void Enemy::ShowHealthBar(bool shown) {
    if (engine::ui::Slider* bar = healthSlider.Get()) bar->gameObject().SetActive(shown);
}

void Enemy::Update() {
    if (isDie || isGameOver) return;
    if (isMoving && myAnimator)
        myAnimator->SetFloat(ForwardsHash, forwardsValue, animationDampTime, engine::Time::deltaTime());
    if (lookAtPlayer) {
        if (engine::GameObject* player = myPlayer()) {
            engine::Vec3 lookPoint = player->transform().position();
            if (!QX_Data::isPlayerStand) lookPoint.y -= 0.7f;  // the player crouches
            myTransform->LookAt(lookPoint);
        }
    }
    engine::ui::Slider* bar = healthSlider.Get();
    if (bar && bar->gameObject().activeSelf()) {
        // Taking over the camera's forward and up keeps the bar parallel to the screen, whichever
        // way the soldier turns.
        if (const engine::Transform* camera = mainCameraPos.Get())
            bar->transform().SetRotation(engine::LookRotation(camera->forward(), camera->up()));
        // The scale is fixed at 1.0 for 100 health, so 45 health shows as 0.45 whatever maxHealth
        // is.
        bar->SetValue(currentHealth / 100.0f);
    }
}

void Enemy::GettingBornPos() {
    const int count = static_cast<int>(coverNodes.size());
    engine::Vec3 point = myTransform->position();
    // One entry is the container alone, so a draw needs at least two entries to have a real point
    // to pick.
    if (count < 2) {
        engine::log::Warn("Enemy '{}': no cover points under the object tagged CoverNode; it stays where it is",
                          gameObject().name());
    } else {
        // Hidden means a wall between the point (at head height) and the player's camera. A level
        // with no hidden point would keep the soldier drawing for ever: after enough draws it
        // takes the point farthest from the player among those it drew.
        int chosen = -1;
        int farthest = -1;
        float farthestSqr = -1.0f;
        const engine::Transform* camera = myPlayerCamTransform.Get();
        for (int draw = 0; draw < kMaxBornPosDraws; ++draw) {
            // Draws are independent, so a point can come up more than once, and an empty handle
            // uses up a draw too.
            const int index = RandomCoverIndex();
            const engine::Transform* node = coverNodes[index].Get();
            if (!node) continue;
            const engine::Vec3 eye = node->position() + engine::Vec3(0.0f, 2.0f, 0.0f);
            // With no player camera NoWallBetweenPlayer answers false, so the first valid point
            // drawn is taken as hidden.
            if (!NoWallBetweenPlayer(eye)) {
                chosen = index;
                break;
            }
            const float sqr = camera ? glm::dot(eye - camera->position(), eye - camera->position()) : 0.0f;
            // The start value of -1 lets the first visible point win even at distance 0. If each
            // draw met an empty handle, farthest stays -1 and the soldier keeps its present
            // position.
            if (sqr > farthestSqr) {
                farthestSqr = sqr;
                farthest = index;
            }
        }
        if (chosen < 0) {
            engine::log::Warn("Enemy '{}': no cover point hidden from the player; taking the farthest one",
                              gameObject().name());
            chosen = farthest;
        }
        if (chosen >= 0) {
            // A point at (10, 0, 4) gives x from 10 to 11.5, y 0.5 and z from 4 to 5.5, so
            // soldiers that draw the same point are spread out a little.
            const float u = engine::Random::Range(0.0f, 1.5f);
            const float v = engine::Random::Range(0.0f, 1.5f);
            point = coverNodes[chosen]->position() + engine::Vec3(u, 0.5f, v);
        }
    }
    myTransform->SetPosition(point);
    myTargetPos = point;
    if (myAgent) myAgent->SetEnabled(true);
}

int Enemy::RandomCoverIndex() const {
    // Index 0 is the container itself and is never chosen.
    return engine::Random::Range(1, static_cast<int>(coverNodes.size()));
}

bool Enemy::NoWallBetweenPlayer(const engine::Vec3& from) {
    const engine::Transform* camera = myPlayerCamTransform.Get();
    if (!camera) return false;  // no player to see
    // Linecast reports a hit on the map layers, so a clear line is its negation.
    return !engine::Physics::Linecast(from, camera->position(), mapLayerMask);
}

bool Enemy::CanFire() const { return engine::Time::time() >= m_NextAllowedFireTime && !QX_Data::isPlayerDie; }

void Enemy::Fire() {
    // Fire does not ask CanFire itself; the caller has to. A shot at 10.0 seconds with a rate of
    // 0.5 makes CanFire false until 10.5.
    m_NextAllowedFireTime = engine::Time::time() + ProjectileFiringRate;
    if (myAnimator) myAnimator->SetTrigger(FireHash);
    // Counts one round per call, not per projectile: a weapon with a ProjectileCount of 8 still
    // uses one round.
    ++usedBulletCount;
    if (FireSound) enemysounds::Play3D(myTransform->position(), FireSound, SoundManager::soundVolume / 3.0f);
    engine::Transform* muzzle = ProjectileTransform.Get();
    if (muzzle && ProjectilePrefab) {
        const int count = static_cast<int>(ProjectileCount);
        for (int i = 0; i < count; ++i) {
            engine::GameObject* bullet =
                QX_Utility::Instantiate(ProjectilePrefab.Get(), muzzle->position(), muzzle->rotation(), nullptr);
            if (!bullet) continue;
            // The bullet is turned before the message goes out, so whatever the message starts
            // already finds the final direction.
            if (useSpread) ApplySpread(bullet->transform(), ProjectileSpread);
            bullet->SendMessage(kCanFire);
        }
    }
    if (QX_MuzzleFlash* flash = MuzzleFlash.Get()) flash->Show();
}

void Enemy::DrawBurstParameters() {
    const BurstBand band = BurstBandForLevel(GameData::CurrentSelectLevelCount);
    shootMoreCount = band.shootMoreCount;
    // The rate is drawn afresh on each call: at level 25 it lies between 1 and 2.
    enemyFiringRate = engine::Random::Range(band.minFiringRate, band.maxFiringRate);
    shootMoreRate = band.shootMoreRate;
}

void Enemy::OnRecycleObj() { QX_Utility::Destroy(&gameObject()); }

void Enemy::PauseActions() {
    // State and movement are saved before the lines below overwrite them. Call this only when no
    // pause is under way, because during one they already read HoldFire and not moving.
    tempState = currentState;
    tempMoving = isMoving;
    SetMoving(false);
    StopAgent();
    currentState = State::HoldFire;
    needChangeState = true;
    isActionPaused = true;
}

void Enemy::ResumeActions() {
    // Without a pause the saved values are stale, so nothing is put back.
    if (!isActionPaused) return;
    SetMoving(tempMoving);
    // The agent is touched only while it is active, and it is released only if the soldier was
    // moving when the pause began.
    if (myAgent && myAgent->isActiveAndEnabled()) myAgent->SetIsStopped(!tempMoving);
    needChangeState = false;
    isActionPaused = false;
    currentState = tempState;
}

void Enemy::SetMoving(bool moving) {
    // Flag and animator change together here. Update feeds the forward speed only while the flag
    // is set, so setting it alone would leave the animation out of step.
    isMoving = moving;
    if (myAnimator) myAnimator->SetBool(MovingHash, moving);
}

void Enemy::StopAgent() {
    if (myAgent) myAgent->SetIsStopped(true);
}

}  // namespace game
