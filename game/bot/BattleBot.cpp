#include "game/bot/BattleBot.h"

#include "engine/core/GameObject.h"
#include "game/bot/BotRandom.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/Navigation.h"
#include "framework/player/FPCamera.h"
#include "framework/player/MobileInput.h"
#include "framework/player/PlayerEventHub.h"
#include "framework/player/TouchLook.h"
#include "framework/inventory/Inventory.h"
#include "framework/weapons/Weapon.h"
#include "framework/weapons/WeaponHandler.h"
#include "framework/weapons/WeaponShooter.h"
#include "game/bot/BotHands.h"
#include "engine/ui/Button.h"
#include "game/combat/PlayerBullet.h"

#include <algorithm>
#include <cmath>

namespace game::bot {

namespace {
using engine::Vec3;
using framework::InputButton;

constexpr float kHurtAwareness = 2.0f;   // s after a hit during which a soldier in sight behind is noticed
constexpr float kHearingRange = 9.0f;    // m within which a soldier in sight is noticed in any direction
constexpr double kTapInterval = 0.6;     // s between reload or weapon taps
constexpr float kCoverHealthStep = 15.0f;  // health lost since the last cover trip before another
constexpr double kNoShotTime = 2.5;        // s of fighting without a clean shot before moving
constexpr float kMinFightRange = 2.5f;     // m; nearer than this the bot backs off to shoot

float Flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Damage a weapon deals per second when every shot lands, from its shooter and projectile.
float Firepower(const framework::Weapon& weapon) {
    const auto* shooter = weapon.gameObject().GetComponent<framework::WeaponShooter>();
    if (!shooter) return 0.0f;
    const engine::GameObject* prefab = shooter->ProjectilePrefab.Get();
    const auto* bullet = prefab ? prefab->GetComponent<PlayerBullet>() : nullptr;
    // A rocket's blast is worth about one kill.
    const float damage = !bullet ? 0.0f : bullet->CurrentBulletType == BulletType::Missal ? 100.0f : bullet->damage;
    return damage * static_cast<float>(shooter->ProjectileCount) / std::max(0.01f, shooter->ProjectileFiringRate);
}
}  // namespace

BattleBot::BattleBot(BotHands& hands, const BotSkill& skill)
    : hands_(hands), skill_(skill), senses_(skill), aim_(skill), nav_(skill), cover_(skill) {}

bool BattleBot::Bind() {
    engine::GameObject* player = engine::GameObject::FindWithTag("Player");
    if (!player) return false;
    auto* hub = framework::PlayerEventHub::Of(*player);
    auto* input = player->GetComponentInChildren<framework::MobileInput>();
    auto* camera = player->GetComponentInChildren<framework::FPCamera>();
    if (!hub || !input || !camera) return false;
    player_ = player;
    hub_ = hub;
    input_ = input;
    camera_ = camera;
    weapons_ = player->GetComponentInChildren<framework::WeaponHandler>();
    grenadeBtn_ = engine::GameObject::Find("GrenadeBtn");
    // The bot walks the mesh even where no agent asked for one yet (it bakes at the next step).
    engine::Navigation::Get();
    hands_.SetLayout({input->designHeight, input->moveAreaMin(), input->moveAreaMax(), input->stickRadius});
    senses_.Clear();
    cover_.Load();
    nav_.Stop();
    aim_.ResetMotion();
    aim_.Acquire(false);
    mode_ = Mode::Hunt;
    target_ = huntSoldier_ = -1;
    targetRoot_ = huntRoot_ = engine::Ref<engine::GameObject>();
    lastHealth_ = -1.0f;
    healthAtCover_ = 1e9f;
    nextRepath_ = nextTap_ = 0.0;
    return true;
}

bool BattleBot::bound() const { return player_.Get() && hub_.Get() && input_.Get() && camera_.Get(); }

bool BattleBot::Controllable() const {
    const framework::PlayerEventHub* hub = hub_.Get();
    const framework::MobileInput* input = input_.Get();
    return hub && input && input->isActiveAndEnabled() && hub->AllowGameplayInput() && !hub->Dead.Active() &&
           engine::Time::timeScale() > 0.0f;
}

const framework::WeaponShooter* BattleBot::Shooter() const {
    const framework::WeaponHandler* weapons = weapons_.Get();
    const framework::Weapon* weapon = weapons ? weapons->CurrentWeapon() : nullptr;
    return weapon ? weapon->gameObject().GetComponent<framework::WeaponShooter>() : nullptr;
}

engine::LayerMask BattleBot::ShotMask() const {
    // What the weapon's bullets stop at, as its projectile says.
    const framework::WeaponShooter* shooter = Shooter();
    const engine::GameObject* prefab = shooter ? shooter->ProjectilePrefab.Get() : nullptr;
    const auto* bullet = prefab ? prefab->GetComponent<PlayerBullet>() : nullptr;
    return bullet && bullet->layerMask.value != 0 ? bullet->layerMask : senses_.defaultShotMask();
}

float BattleBot::Health() const {
    const framework::PlayerEventHub* hub = hub_.Get();
    return hub ? hub->Health.Get() : 0.0f;
}

Vec3 BattleBot::AimPoint(int soldier) const {
    const Soldier& s = senses_.soldiers()[static_cast<size_t>(soldier)];
    // The part it meant to go for, unless only the other one shows over the cover.
    if (aimHead_) return s.headClear || !s.chestClear ? s.headPoint : s.chest;
    return s.chestClear || !s.headClear ? s.chest : s.headPoint;
}

int BattleBot::ChooseTarget(double time) const {
    const auto& all = senses_.soldiers();
    const bool hurt = time - lastHurt_ < kHurtAwareness;
    int best = -1;
    float bestScore = 1e9f;
    for (size_t i = 0; i < all.size(); ++i) {
        const Soldier& s = all[i];
        // Seen, or heard nearby, or shooting at it; the one being fought stays the target for a
        // moment after it slips behind something.
        const bool held = static_cast<int>(i) == target_ && time - s.lastSeenTime < skill_.targetHold;
        const bool noticed = s.visible || held || (s.inSight && (hurt || s.distance < kHearingRange));
        if (!s.alive || !noticed) continue;
        // Nearer is more dangerous; the one already fought is kept unless another is much closer.
        float score = s.distance;
        if (static_cast<int>(i) == target_) score *= 0.6f;
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    return best;
}

int BattleBot::PreferredWeapon() const {
    // The hardest-hitting weapon held that still has ammunition, as a player picks from the HUD.
    const framework::WeaponHandler* weapons = weapons_.Get();
    const auto* inventory = player_.Get() ? player_->GetComponent<framework::Inventory>() : nullptr;
    if (!weapons || !inventory) return -1;
    int best = -1;
    float bestPower = 0.0f;
    const auto& all = weapons->weapons();
    for (size_t i = 0; i < all.size(); ++i) {
        const framework::Weapon& w = *all[i];
        const std::string& name = w.weaponName();
        if (!inventory->HasBank(name)) continue;
        if (inventory->GetLoadedUnits(name) + inventory->GetUnitCount(w.bank.unitType) <= 0) continue;
        const float power = Firepower(w);
        if (best < 0 || power > bestPower) {
            best = static_cast<int>(i);
            bestPower = power;
        }
    }
    return best;
}

void BattleBot::ManageWeapon(bool enemyInSight) {
    const double time = engine::Time::time();
    framework::PlayerEventHub* hub = hub_.Get();
    if (!hub || time < nextTap_ || hub->Reload.Active()) return;
    const int loaded = hub->CurrentWeaponAmmoCount.Get();
    const int reserve = hub->CurrentWeaponClipCount.Get();
    const framework::WeaponHandler* weapons = weapons_.Get();
    const framework::Weapon* weapon = weapons ? weapons->CurrentWeapon() : nullptr;
    const int capacity = weapon ? weapon->bank.capacity : 0;
    // Change weapon when the one in hand is spent, or (out of a fight) to a stronger one.
    const int preferred = PreferredWeapon();
    const bool spent = loaded <= 0 && reserve <= 0;
    const bool better = preferred >= 0 && weapons && preferred != weapons->CurrentWeaponIndex() && !enemyInSight;
    if (spent || better) {
        hands_.Tap(InputButton::NextWeapon);
        ++stats_.weaponSwitches;
        nextTap_ = time + kTapInterval;
        return;
    }
    const bool empty = loaded <= 0;
    const bool topUp = reserve > 0 && capacity > 0 && !enemyInSight &&
                       (loaded < skill_.reloadBelow * static_cast<float>(capacity) ||
                        (mode_ == Mode::InCover && loaded < capacity));
    if ((empty && reserve > 0) || topUp) {
        hands_.Tap(InputButton::Reload);
        ++stats_.reloads;
        nextTap_ = time + kTapInterval;
    }
}

void BattleBot::Hunt(const Vec3& feet, double time, Vec3& walk, Vec3& look) {
    const int nearest = senses_.Nearest();
    if (nearest < 0) {
        nav_.Stop();
        return;
    }
    const Soldier& s = senses_.soldiers()[static_cast<size_t>(nearest)];
    if (nearest != huntSoldier_ || time >= nextRepath_ || !nav_.hasPath()) {
        huntSoldier_ = nearest;
        huntRoot_ = s.root;
        nextRepath_ = time + skill_.repathInterval;
        nav_.SetGoal(feet, s.feet);
    }
    walk = nav_.Step(feet, static_cast<float>(engine::Time::deltaTime()));
    const float eyeHeight = camera_.Get() ? camera_->transform().position().y - feet.y : 1.6f;
    look = nav_.LookPoint(eyeHeight);
    if (Flat(look, feet) < 0.5f) look = s.chest;
}

void BattleBot::Fight(const Vec3& feet, Vec3& walk, Vec3& look, float dt) {
    const Soldier& s = senses_.soldiers()[static_cast<size_t>(target_)];
    look = AimPoint(target_);
    const double time = engine::Time::time();
    Vec3 toward = s.feet - feet;
    toward.y = 0.0f;
    const float flat = glm::length(toward);
    toward = flat > 1e-3f ? toward / flat : Vec3(0.0f, 0.0f, 1.0f);
    const Vec3 side(toward.z, 0.0f, -toward.x);
    // Only where the floor goes on: a step that leaves the mesh is not taken.
    const auto walkable = [&](const Vec3& dir) {
        engine::NavMeshHit edge;
        return !engine::NavMesh::Raycast(feet, feet + dir * 1.5f, edge);
    };

    if (IsZombie(target_) && flat < skill_.zombieKeepAway) {
        // A zombie only hurts within arm's reach: keep the gap open while shooting at it.
        nav_.Stop();
        walk = walkable(-toward) ? -toward : walkable(side) ? side : -side;
        if (walk == side || walk == -side) {
            const Vec3 back = -toward * 0.5f + walk * 0.5f;
            if (walkable(back)) walk = glm::normalize(back);
        }
        return;
    }
    if (flat < kMinFightRange) {
        // Too close for the gun (its muzzle is past the soldier): back off, or step aside.
        nav_.Stop();
        walk = walkable(-toward) ? -toward : walkable(side) ? side : -side;
        return;
    }
    // Closes in when far or out of sight. With no clean line for a while (the soldier shows
    // over cover, but the shot would hit it) it works round to the side, or walks in.
    const bool noShot = time - lastShotChance_ > kNoShotTime;
    if (s.distance > skill_.engageRange || !s.visible || (noShot && flat > 2.0f * kMinFightRange)) {
        if (time >= nextRepath_ || !nav_.hasPath()) {
            nextRepath_ = time + skill_.repathInterval;
            nav_.SetGoal(feet, s.feet);
        }
        walk = nav_.Step(feet, dt);
        if (walk != Vec3(0.0f) || !noShot) return;
    }
    nav_.Stop();
    if (time >= strafeUntil_) {
        strafeUntil_ = time + BotRandom().Range(0.5f, 1.2f);
        strafe_ = Vec3(0.0f);
        if (noShot || BotRandom().value() < skill_.strafeChance)
            strafe_ = BotRandom().value() < 0.5f ? side : -side;
    }
    if (strafe_ != Vec3(0.0f)) {
        if (!walkable(strafe_)) strafe_ = -strafe_;
        walk = strafe_;
    }
}

bool BattleBot::IsZombie(int index) const {
    if (index < 0) return false;
    const engine::GameObject* root = senses_.soldiers()[static_cast<size_t>(index)].root.Get();
    return root && root->name() == "Zombie";
}

bool BattleBot::ZombieWithin(float distance) const {
    const auto& all = senses_.soldiers();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].alive && all[i].distance < distance && IsZombie(static_cast<int>(i))) return true;
    }
    return false;
}

void BattleBot::MaybeThrowGrenade(bool onTarget) {
    engine::GameObject* button = grenadeBtn_.Get();
    if (!onTarget || !button || !button->activeInHierarchy() || !IsZombie(target_)) return;
    const auto* control = button->GetComponent<engine::ui::Button>();
    if (!control || !control->interactable) return;
    const auto& all = senses_.soldiers();
    const Soldier& s = all[static_cast<size_t>(target_)];
    if (!s.visible || s.distance < skill_.grenadeMinRange || s.distance > skill_.grenadeMaxRange) return;
    int group = 0;
    for (const Soldier& other : all) {
        if (other.alive && glm::length(other.feet - s.feet) < skill_.groupRadius) ++group;
    }
    if (group < skill_.groupSize) return;
    hands_.TapWidget(button);
    ++stats_.grenades;
}

void BattleBot::StartCover(const Vec3& feet) {
    healthAtCover_ = Health();
    int threat = target_ >= 0 ? target_ : senses_.Nearest();
    if (threat < 0) return;
    const Soldier& s = senses_.soldiers()[static_cast<size_t>(threat)];
    const Vec3 threatEye = s.headPoint;
    Vec3 spot;
    if (!cover_.Find(feet, threatEye, senses_, spot) || !nav_.SetGoal(feet, spot)) return;
    ++stats_.coverTrips;
    mode_ = Mode::SeekCover;
}

void BattleBot::Step(float dt) {
    if (!bound()) return;
    if (!Controllable()) {
        hands_.SetMove(engine::Vec2(0.0f));
        hands_.SetFire(false);
        aim_.ResetMotion();
        mode_ = Mode::Idle;
        return;
    }
    // The controls as the HUD lays them out now (the player's layout and UI scale).
    hands_.SetLayout({input_->designHeight, input_->moveAreaMin(), input_->moveAreaMax(), input_->stickRadius});
    const double time = engine::Time::time();
    framework::FPCamera& camera = *camera_;
    const engine::Transform& view = camera.transform();
    const Vec3 eye = view.position();
    const Vec3 forward = view.forward();
    const Vec3 feet = player_->transform().position();

    // The look controls as they are set now (the game's settings may change them).
    LookModel model;
    if (!look_.Get()) look_ = player_->GetComponentInChildren<framework::TouchLook>();
    if (const framework::TouchLook* look = look_.Get()) model.sensitivity = look->RotationSensitivity;
    model.smoothWeight = input_->MouseLookSmoothWeight;
    model.pitchMin = camera.pitchMin;
    model.pitchMax = camera.pitchMax;
    aim_.SetModel(model);
    if (mode_ == Mode::Idle) {
        mode_ = Mode::Hunt;
        nav_.Stop();
    }

    senses_.Update(eye, forward, time);
    // The list may have been compacted: find the soldiers being fought and hunted again.
    target_ = senses_.IndexOf(targetRoot_.Get());
    huntSoldier_ = senses_.IndexOf(huntRoot_.Get());
    const float health = Health();
    if (lastHealth_ >= 0.0f && health < lastHealth_) {
        lastHurt_ = time;
        ++stats_.hitsTaken;
    }
    lastHealth_ = health;

    const int chosen = ChooseTarget(time);
    if (chosen >= 0 && chosen != target_) {
        lastShotChance_ = time;
        aim_.Acquire(true);
        aimHead_ = BotRandom().value() < skill_.headAimChance;
        ++stats_.targetsAcquired;
        lookingAtPath_ = false;
    }
    target_ = chosen;
    targetRoot_ = chosen >= 0 ? senses_.soldiers()[static_cast<size_t>(chosen)].root : engine::Ref<engine::GameObject>();

    // Cover when hurt, or when shot at by more than one soldier at a time; again after each
    // further loss of kCoverHealthStep.
    int seen = 0;
    for (const Soldier& so : senses_.soldiers()) seen += so.alive && so.visible ? 1 : 0;
    const bool outnumbered = seen >= 2 && time - lastHurt_ < 0.5;
    // Zombies follow it into any cover: it keeps fighting them in the open.
    if (!IsZombie(target_) && (health < skill_.coverHealth || outnumbered) && health < healthAtCover_ - kCoverHealthStep &&
        mode_ != Mode::SeekCover && mode_ != Mode::InCover)
        StartCover(feet);

    Vec3 walk(0.0f);
    Vec3 look = eye + forward;
    switch (mode_) {
        case Mode::Hunt:
        case Mode::Fight:
            mode_ = target_ >= 0 ? Mode::Fight : Mode::Hunt;
            if (mode_ == Mode::Fight) {
                Fight(feet, walk, look, dt);
            } else {
                Hunt(feet, time, walk, look);
            }
            break;
        case Mode::SeekCover:
            walk = nav_.Step(feet, dt);
            look = target_ >= 0 ? AimPoint(target_) : nav_.LookPoint(eye.y - feet.y);
            if (!nav_.hasPath()) {
                mode_ = Mode::InCover;
                modeUntil_ = time + skill_.coverHoldTime;
            }
            break;
        case Mode::InCover:
            if (target_ >= 0) {
                look = AimPoint(target_);
            } else if (const int n = senses_.Nearest(); n >= 0) {
                look = senses_.soldiers()[static_cast<size_t>(n)].chest;  // where one will come from
            }
            // A cover that does not hide it from the soldier shooting it is given up at once.
            if (time >= modeUntil_ || (target_ >= 0 && lastHurt_ > modeUntil_ - skill_.coverHoldTime))
                mode_ = target_ >= 0 ? Mode::Fight : Mode::Hunt;
            break;
        case Mode::Idle: break;
    }
    if (target_ < 0 && !lookingAtPath_) {
        aim_.Acquire(false);
        lookingAtPath_ = true;
    }

    // A zombie far off is no reason to hold a half-empty clip; one within reach is.
    ManageWeapon(IsZombie(target_) ? ZombieWithin(skill_.zombieReach) : target_ >= 0);

    hands_.SetMove(BotNavigator::StickFor(walk, camera.yaw()));
    // The crosshair goes on the mark.
    hands_.AddLook(aim_.Step(eye, forward, look, hands_.lookSent(), hands_.lookPending(), dt));

    // Fire is held from the next frame on, so it is judged on where the view will be then. The
    // bullets leave the muzzle toward what the crosshair is on, so their own line must reach a
    // soldier before anything they stop at (a soldier seen over a crate edge is not hit through it).
    const engine::LayerMask mask = ShotMask();
    const float range = skill_.sightRange;
    const framework::WeaponShooter* shooter = Shooter();
    const Vec3 origin = shooter ? shooter->ShotOrigin(eye) : eye;
    const auto lands = [&](const Vec3& aimedView) {
        const Vec3 direction = shooter ? shooter->ShotDirection(eye, aimedView, origin) : aimedView;
        return senses_.UnderCrosshair(origin, direction, range, mask) >= 0;
    };
    const bool fire = target_ >= 0 && !aim_.reacting() && lands(aim_.predictedView()) && lands(forward);
    MaybeThrowGrenade(fire);
    if (fire) {
        ++stats_.shotsHeld;
        lastShotChance_ = engine::Time::time();
    }
    hands_.SetFire(fire);
}

}  // namespace game::bot
