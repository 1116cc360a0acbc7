/*
 * Turns a fire request into spawned projectiles, a sound and a muzzle flash. TryFire passes
 * through the rate gate and Fire skips it, yet both push the same next allowed time on, so a
 * direct shot also delays the next gated one. A missing muzzle or projectile template drops only
 * the projectiles; the sound and flash still run.
 */
#include "game/enemies/QX_AIShooter.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Time.h"
#include "game/common/QX_Utility.h"
#include "game/enemies/EnemySounds.h"
#include "game/enemies/ProjectileSpread.h"
#include "game/frontend/SoundManager.h"

namespace game {

ORLO_DEFINE_COMPONENT(QX_AIShooter)

namespace {
const engine::NameId kCanFire = engine::InternName("OnMessage_CanFire");
const engine::NameId kShoot = engine::InternName("Shoot");
}  // namespace

void QX_AIShooter::Awake() { m_NextAllowedFireTime = engine::Time::time(); }

bool QX_AIShooter::IsCanFire() const { return engine::Time::time() >= m_NextAllowedFireTime; }

bool QX_AIShooter::TryFire() {
    if (!IsCanFire()) return false;
    Fire();
    return true;
}

void QX_AIShooter::Fire() {
    // Counted from now and not from the previous deadline, so idle time saves up no burst: at a
    // rate of 0.3, a shot at 10.0 s allows the next at 10.3 s.
    m_NextAllowedFireTime = engine::Time::time() + ProjectileFiringRate;
    if (FireAudio) enemysounds::Play3D(transform().position(), FireAudio, SoundManager::soundVolume / 3.0f);
    engine::Transform* muzzle = ProjectileTransform.Get();
    if (muzzle && ProjectilePrefab) {
        // The cast drops the fraction: 2.9 gives two projectiles and 0.5 gives none.
        const int count = static_cast<int>(ProjectileCount);
        for (int i = 0; i < count; ++i) {
            engine::GameObject* bullet =
                QX_Utility::Instantiate(ProjectilePrefab.Get(), muzzle->position(), transform().rotation(), nullptr);
            if (!bullet) continue;
            if (useSpread) ApplySpread(bullet->transform(), ProjectileSpread);
            bullet->SendMessage(kCanFire);
        }
    }
    ShowMuzzleFlash();
}

void QX_AIShooter::ShowMuzzleFlash() {
    if (!needShowMuzzle) return;
    engine::Transform* at = MuzzleTransform.Get();
    if (!M && hasShowMuzzleFlash && at && MuzzleFlashPrefab) {
        // A reused shooter keeps its flash under the muzzle, but under a new identity.
        for (engine::Transform* child : at->children()) {
            if (child->gameObject().name() == MuzzleFlashPrefab.name) M = &child->gameObject();
        }
    }
    if (!M && at && MuzzleFlashPrefab) {
        engine::GameObject* flash =
            QX_Utility::Instantiate(MuzzleFlashPrefab.Get(), at->position(), at->rotation(), at);
        if (flash) {
            flash->transform().SetParent(at, true);
            M = flash;
        }
    }
    // Set even when nothing was spawned; it only opens the search by name above for a later call
    // that finds M empty.
    hasShowMuzzleFlash = true;
    if (engine::GameObject* flash = M.Get()) flash->SendMessage(kShoot);
}

}  // namespace game
