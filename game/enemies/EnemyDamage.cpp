// The soldier's own damage handling: hits, headshots, explosion damage, death, the ragdoll and
// the pushes that move a dead body.

#include "game/enemies/Enemy.h"

#include "engine/animation/Animator.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Sequence.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MinimapIcon.h"
#include "engine/ui/Slider.h"
#include "game/battle/GameUI.h"
#include "game/enemies/ActiveParts.h"
#include "game/enemies/EnemySounds.h"
#include "game/frontend/SoundManager.h"
#include "game/state/GameData.h"
#include "sdk/common/DelayToInvoke.h"

#include <algorithm>

namespace game {

namespace {
constexpr const char* kFindPlayer = "FindPlayer";
constexpr const char* kDoActions = "DoActions";
constexpr const char* kDropGun = "DropGun";
constexpr const char* kSettleRagdoll = "SettleRagdoll";
// Interned when the game loads rather than at the first death of a battle.
[[maybe_unused]] const engine::NameId kSequenceNames[] = {engine::InternName(kDropGun),
                                                          engine::InternName(kSettleRagdoll)};
/// A body hit removes its amount give or take this many points.
constexpr int kDamageSpread = 5;
}  // namespace

void Enemy::Damage(float damage) {
    if (currentHealth <= 0) return;
    ShowHealthBar(true);
    if (myAnimator) myAnimator->SetTrigger(DamageHash);
    if (!hasFindPlayer) {
        hasFindPlayer = true;
        StopSequence(kFindPlayer);
        currentState = State::CombatShoot;
    }
    const int amount = static_cast<int>(damage);
    // A weak hit never heals: the loss is at least 0.
    const int loss = std::max(0, engine::Random::Range(amount - kDamageSpread, amount + kDamageSpread));
    currentHealth -= loss;
    if (currentHealth <= 0) {
        currentHealth = 0;
        enemysounds::Play2D(enemysounds::RandomClip(deathSounds), 1.0f);
        DoDie();
    } else {
        enemysounds::Play2D(enemysounds::RandomClip(damageSounds), 1.0f);
    }
}

void Enemy::HeadShot(float damage) {
    if (currentHealth <= 0) return;
    currentHealth -= static_cast<int>(damage);
    if (currentHealth <= 0) {
        currentHealth = 0;
        enemysounds::Play2D(enemysounds::RandomClip(headshotSounds), 1.0f);
        ReportHeadShotKill();
        DoDie();
    } else {
        enemysounds::Play2D(enemysounds::RandomClip(damageSounds), 1.0f);
    }
}

void Enemy::ReportHeadShotKill() {
    // The level counts headshot kills (banner, statistics, the 200-coin bonus), and it must hear
    // of the headshot before the kill itself.
    enemysounds::Play2D(enemysounds::RandomClip(headshotVoiceSounds), SoundManager::soundVolume);
    if (GameUI* ui = GameUI::Instance()) ui->OnHeadShot();
}

void Enemy::PlayHeadShotVoice() {
    if (headshotVoiceSounds.empty()) return;
    enemysounds::Play2D(enemysounds::RandomClip(headshotVoiceSounds), SoundManager::soundVolume);
    if (GameUI* ui = GameUI::Instance()) ui->OnHeadShot();
}

void Enemy::DoExplosionDamage(float damage, float force) {
    if (currentHealth <= 0) return;
    if (engine::Rigidbody* body = enemyBodyRig.Get()) {
        const engine::Vec3 at = body->transform().position();
        const engine::Vec3 away = engine::SafeNormalize(at - GameData::bombPos);
        body->AddForceAtPosition(away * static_cast<float>(static_cast<int>(force)), at);
    }
    currentHealth -= static_cast<int>(damage);
    if (currentHealth <= 0) {
        currentHealth = 0;
        enemysounds::Play2D(enemysounds::RandomClip(deathSounds), SoundManager::soundVolume);
        DoDie();
    } else {
        enemysounds::Play2D(enemysounds::RandomClip(damageSounds), SoundManager::soundVolume);
    }
}

void Enemy::DoDie() {
    if (myAgent) {
        myAgent->SetIsStopped(true);
        myAgent->SetEnabled(false);
    }
    // Both routines and the pending start of the behaviour end here; the ragdoll's own routine
    // is started afterwards and runs.
    StopAllSequences();
    CancelInvoke(kDoActions);
    EnableRagdoll();
    lookAtPlayer = false;
    isDie = true;
    StartSequence(kDropGun, OrloSDK::DelayToInvoke::DelayToInvokeDo(
                                [this] {
                                    if (engine::GameObject* gun = GunObj.Get()) {
                                        gun->transform().SetParent(myTransform, true);
                                        if (auto* box = gun->GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
                                    }
                                    if (engine::Rigidbody* body = gunRigidbody.Get()) body->SetIsKinematic(false);
                                },
                                1.0f));
    ShowHealthBar(false);
    if (engine::Transform* marker = dieOver.Get()) marker->gameObject().SetActive(true);
    if (GameUI* ui = GameUI::Instance()) ui->OnEnemyDie();
    if (MMIcon) MMIcon->Remove();
    const int defaultLayer = std::max(0, engine::Layers::NameToLayer("Default"));
    ForEachActiveSelf(gameObject(), [defaultLayer](engine::GameObject& go) {
        if (go.activeInHierarchy()) go.SetLayer(defaultLayer);
    });
    // The gun drops from the hand at once.
    if (engine::GameObject* gun = GunObj.Get()) gun->transform().SetParent(myTransform, true);
    if (engine::Rigidbody* body = gunRigidbody.Get()) body->SetIsKinematic(false);
}

void Enemy::SaveRestPose() { restPose_.Save(gameObject()); }

void Enemy::RestoreRestPose() {
    // A pooled soldier comes back from its last death: the ragdoll moved its bones and the death
    // put it on the default layer. The root is placed by the spawn and the gun by its hand.
    restPose_.Restore(gameObject(), GunObj.Get());
}

void Enemy::PrepareRagdoll() {
    RestoreRestPose();
    ragdollRigidbodys.clear();
    ragdollColliders.clear();
    ForEachActiveSelf(gameObject(), [this](engine::GameObject& go) {
        engine::Rigidbody* body = go.GetComponent<engine::Rigidbody>();
        if (!body) return;
        body->SetIsKinematic(true);
        ragdollRigidbodys.emplace_back(body);
        engine::Collider* collider = go.GetComponent<engine::Collider>();
        if (collider) {
            collider->SetEnabled(true);
            collider->SetIsTrigger(false);
        }
        ragdollColliders.emplace_back(collider);
    });
}

void Enemy::EnableRagdoll() {
    for (size_t i = 0; i < ragdollRigidbodys.size(); ++i) {
        if (engine::Rigidbody* body = ragdollRigidbodys[i].Get()) body->SetIsKinematic(false);
        if (engine::Collider* collider = ragdollColliders[i].Get()) collider->SetIsTrigger(false);
    }
    StartSequence(kSettleRagdoll, SettleRagdoll());
}

engine::Sequence Enemy::SettleRagdoll() {
    co_await engine::EndOfFrame();
    if (myAnimator) myAnimator->SetEnabled(false);
    if (myAgent && myAgent->isActiveAndEnabled()) myAgent->SetIsStopped(true);
    lookAtPlayer = false;
}

void Enemy::TryAddForce(engine::Rigidbody* rig, const engine::Ray& ray, const engine::Vec3& hitPoint, float force) {
    if (currentHealth > 0) return;
    EnableRagdoll();
    if (rig) rig->AddForceAtPosition(ray.direction * force, hitPoint);
}

void Enemy::AddBodyForce(float force) {
    if (currentHealth > 0) return;
    EnableRagdoll();
    engine::Rigidbody* body = enemyBodyRig.Get();
    if (!body) return;
    const engine::Transform* parent = body->transform().parent();
    const engine::Vec3 from = parent ? parent->position() : body->transform().position();
    body->AddForce(engine::SafeNormalize(from - GameData::bombPos) * force);
}

}  // namespace game
