/*
 * Turns damage messages into health loss and, once health runs out, into a single death that is
 * reported to the level and passed to the AI beside it. Damage and HeadShot both end in Die, which
 * runs or schedules DestroyObj and, for a body that comes back, Respawn. Respawn only activates
 * the object; OnEnable is what refills health and switches the colliders on. Health at or below
 * zero marks the body as dead for both kinds of hit until that refill.
 */
#include "game/enemies/AiDamageHandler.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "framework/timers/Timers.h"
#include "game/battle/GameUI.h"
#include "game/common/QX_Utility.h"
#include "game/enemies/ActiveParts.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemySounds.h"
#include "game/enemies/Zombie.h"
#include "game/frontend/SoundManager.h"

#include <algorithm>

namespace game {

ORLO_DEFINE_COMPONENT(AiDamageHandler)

namespace {
/// A body hit removes its amount give or take this many points.
constexpr int kDamageSpread = 5;
/// The shooter framework's decal layer, where bullet holes are placed.
constexpr int kDecalLayer = 29;
}  // namespace

engine::Transform& AiDamageHandler::myTransfrom() {
    if (!m_Transform) m_Transform = &transform();
    return *m_Transform;
}

bool AiDamageHandler::InHomeScene() const {
    const engine::Scene* scene = gameObject().scene();
    return scene && scene->name() == HomeMap;
}

bool AiDamageHandler::ZombieIsDead() const {
    if (enemyType != EnemyType::Zombie) return false;
    const Zombie* z = zombie.Get();
    return z && z->isDie;
}

void AiDamageHandler::OnEnable() {
    // In the home scene nothing is joined and activated_ stays false, so OnDisable has nothing to
    // undo there.
    if (InHomeScene()) return;
    activated_ = true;
    if (GameUI* ui = GameUI::Instance()) {
        // The event holds a handle instead of a bare pointer, so a call that comes after the
        // handler is gone finds null and does nothing.
        quitSubscription_ = ui->QuitLevelEvent.Subscribe([self = engine::Ref<AiDamageHandler>(this)](auto&&...) {
            if (AiDamageHandler* handler = self.Get()) handler->QuitLevelEvent();
        });
        joinedUi_ = ui;
    }
    enemy = enemyType == EnemyType::Enemy ? GetComponent<Enemy>() : nullptr;
    zombie = enemyType == EnemyType::Zombie ? GetComponent<Zombie>() : nullptr;
    currentHealth = maxHealth;
    // The children are activated after this root: what is switched on is what will be active.
    ForEachActiveSelf(gameObject(), [](engine::GameObject& go) {
        std::vector<engine::Collider*> colliders;
        go.GetComponents(colliders);
        for (engine::Collider* c : colliders) c->SetEnabled(true);
    });
    hasFirstBlood = false;
}

void AiDamageHandler::OnDisable() {
    if (!activated_) return;
    activated_ = false;
    // Leaves the GameUI that was joined, which need not be the one Instance() returns by now.
    if (GameUI* ui = joinedUi_.Get()) ui->QuitLevelEvent.Unsubscribe(quitSubscription_);
    joinedUi_ = nullptr;
    quitSubscription_ = {};
}

void AiDamageHandler::Damage(float damage) {
    if (ZombieIsDead() || !enabled() || !gameObject().activeInHierarchy()) return;
    // Dead already: one death, one report.
    if (currentHealth <= 0) return;
    const int amount = static_cast<int>(damage);
    // A damage of 20 draws between 15 and 25. A damage of 3 draws between -2 and 8, and the max
    // turns a negative draw into 0, so a weak hit cannot heal.
    currentHealth -= std::max(0, engine::Random::Range(amount - kDamageSpread, amount + kDamageSpread));
    if (currentHealth > 0) {
        if (Zombie* z = zombie.Get(); z && enemyType == EnemyType::Zombie) z->GetDamaged();
        enemysounds::Play2D(enemysounds::RandomClip(damageAudios), SoundManager::soundVolume);
        return;
    }
    enemysounds::Play3D(myTransfrom().position(), enemysounds::RandomClip(deathAudios), SoundManager::soundVolume);
    enemysounds::Play2D(enemyDownAudio, SoundManager::soundVolume, 1.0f);
    Die();
}

void AiDamageHandler::HeadShot(float damage) {
    if (ZombieIsDead()) return;
    if (currentHealth <= 0) return;
    // No spread here, only the fraction is dropped: 100.9 against 100 health leaves 0 and kills.
    currentHealth -= static_cast<int>(damage);
    if (currentHealth > 0) {
        if (Zombie* z = zombie.Get(); z && enemyType == EnemyType::Zombie) z->GetDamaged();
        return;
    }
    // The headshot is reported before Die reports the kill, so the level hears of the two in that
    // order.
    if (GameUI* ui = GameUI::Instance()) ui->OnHeadShot();
    enemysounds::Play3D(myTransfrom().position(), enemysounds::RandomClip(headShotAudios), SoundManager::soundVolume);
    enemysounds::Play2D(headShotVoice, SoundManager::soundVolume, 1.0f);
    Die();
}

void AiDamageHandler::Die() {
    // Overkill is levelled to 0, and a direct call of Die also makes later hits fail their health
    // check.
    currentHealth = 0;
    if (GameUI* ui = GameUI::Instance()) ui->OnEnemyDie();
    if (enemyType == EnemyType::Enemy) {
        if (Enemy* e = enemy.Get()) e->GetDie();
    } else if (Zombie* z = zombie.Get()) {
        z->GetDie();
    }
    // Both timers below can outlast the body, so they hold this handle and check it when they
    // fire.
    const engine::Ref<AiDamageHandler> self(this);
    switch (myDestroyMode) {
        case DestroyMode::DestroyNow:
            DestroyObj();
            break;
        case DestroyMode::DelayDestroy:
            framework::Timers::Schedule(engine::Random::Range(minDestroyDelay, maxDestroyDelay), [self] {
                if (AiDamageHandler* handler = self.Get()) handler->DestroyObj();
            });
            break;
        case DestroyMode::DestroyWhenGameOver:
            break;
    }
    // A body kept until the level is left gets no timer at all; QuitLevelEvent is what removes it.
    if (myDestroyMode != DestroyMode::DestroyWhenGameOver && myRespawnMode == RespawnMode::SamePosition) {
        framework::Timers::Schedule(engine::Random::Range(minRespawnTime, maxRespawnTime), [self] {
            if (AiDamageHandler* handler = self.Get()) handler->Respawn();
        });
    }
}

void AiDamageHandler::DestroyObj() {
    // The place is read before the body is given up, and the death objects are spawned there
    // first.
    const engine::Vec3 position = myTransfrom().position();
    const engine::Quat rotation = myTransfrom().rotation();
    for (const engine::TemplateRef& spawn : deathSpawnObjects) {
        if (spawn) QX_Utility::Instantiate(spawn.Get(), position, rotation, nullptr);
    }
    // A body that will respawn must stay out of the pool, because the respawn timer activates this
    // same object again.
    if (myRespawnMode == RespawnMode::DontRespawn) {
        QX_Utility::Destroy(&gameObject());
    } else {
        gameObject().SetActive(false);  // stays where it fell until it respawns
    }
}

void AiDamageHandler::Respawn() { gameObject().SetActive(true); }

void AiDamageHandler::QuitLevelEvent() { DestroyObj(); }

void AiDamageHandler::RemoveBulletHoles() {
    // The holes are gathered first, since removing one may change the list of children during the
    // walk.
    std::vector<engine::GameObject*> holes;
    for (engine::Transform* child : transform().children()) {
        if (child->gameObject().layer() == kDecalLayer) holes.push_back(&child->gameObject());
    }
    for (engine::GameObject* hole : holes) QX_Utility::Destroy(hole);
}

}  // namespace game
