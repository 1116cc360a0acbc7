/*
 * Runs a turret on two rhythms: a timer that alternately finds and drops the target, and Update,
 * which turns and fires each frame while a target is held. Update schedules the timer again
 * whenever it is inactive, so WakeUp keeps repeating until OnDisable cancels it.
 */
#include "game/enemies/QX_SimpleAITurret.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "game/enemies/QX_AIShooter.h"

#include <cmath>

namespace game {

ORLO_DEFINE_COMPONENT(QX_SimpleAITurret)

namespace {
/// The shooter framework's local-player layer: the only one searched.
constexpr int kLocalPlayerLayer = 30;
/// Colliders one scan looks at.
constexpr int kMaxOverlaps = 16;

/// `from` turned towards `to` by at most `maxDegrees`.
engine::Quat RotateTowards(const engine::Quat& from, const engine::Quat& to, float maxDegrees) {
    // A quaternion and its negative are the same rotation, so the absolute dot product gives the
    // shorter angle. The cap at 1 keeps rounding from pushing acos out of its domain.
    const float d = std::min(1.0f, std::fabs(glm::dot(from, to)));
    const float angle = 2.0f * std::acos(d) * engine::kRad2Deg;
    // Avoids both overshooting and dividing by an angle near zero.
    if (angle <= maxDegrees || angle < 1e-4f) return to;
    return glm::slerp(from, to, maxDegrees / angle);
}

/// Signed angle in degrees from `a` to `b` seen from above (both flattened onto the ground).
float HorizontalAngle(const engine::Vec3& a, const engine::Vec3& b) {
    const float angleA = std::atan2(a.x, a.z);
    const float angleB = std::atan2(b.x, b.z);
    // The raw difference can leave the half-turn range: from 170 to -170 degrees it is -340, which
    // the loops bring to 20.
    float d = (angleB - angleA) * engine::kRad2Deg;
    while (d > 180.0f) d -= 360.0f;
    while (d < -180.0f) d += 360.0f;
    return d;
}
}  // namespace

void QX_SimpleAITurret::Start() {
    m_Shooter = GetComponent<QX_AIShooter>();
    m_Transform = &transform();
    overlaps_.reserve(kMaxOverlaps);
}

void QX_SimpleAITurret::OnDisable() { m_Timer.Cancel(); }

void QX_SimpleAITurret::Update() {
    if (!m_Transform) return;
    if (!m_Timer.IsActive()) {
        // The callback holds a Ref instead of a bare pointer, so it does nothing if the turret is
        // gone when the timer fires.
        m_Timer = framework::Timers::Schedule(WakeInterval, [self = engine::Ref<QX_SimpleAITurret>(this)] {
            if (QX_SimpleAITurret* turret = self.Get()) turret->WakeUp();
        });
    }
    if (m_Target) AttackTarget();
}

void QX_SimpleAITurret::WakeUp() {
    if (!m_Target) {
        m_Target = ScanForLocalPlayer();
    } else {
        // With an interval of 2 s, a target found at 2 s is dropped at 4 s and searched for again
        // at 6 s. The cached collider goes too, or the next target would be aimed at through the
        // old one.
        m_Target = nullptr;
        m_TargetCollider = nullptr;
    }
}

engine::Transform* QX_SimpleAITurret::ScanForLocalPlayer() {
    const engine::Vec3 from = m_Transform->position();
    overlaps_.resize(kMaxOverlaps);
    const int count = engine::Physics::OverlapSphere(from, ViewRange, overlaps_.data(), kMaxOverlaps,
                                                     engine::LayerMask{1u << kLocalPlayerLayer});
    overlaps_.resize(static_cast<size_t>(count));
    // The first collider with a clear line wins, in the order the query gave them; distances are
    // not compared.
    for (engine::Collider* collider : overlaps_) {
        if (!collider) continue;
        const engine::Vec3 to = collider->gameObject().transform().position() + engine::Vec3(0.0f, 1.0f, 0.0f);
        engine::RaycastHit hit;
        if (!engine::Physics::Linecast(from, to, hit, BlockerLayers) || hit.colliderRef.Get() == collider)
            return &collider->transform();
    }
    return nullptr;
}

void QX_SimpleAITurret::AttackTarget() {
    engine::Transform* target = m_Target.Get();
    if (!target) return;
    if (!m_TargetCollider) m_TargetCollider = target->GetComponent<engine::Collider>();
    const engine::Collider* collider = m_TargetCollider.Get();
    const engine::Vec3 aim = collider ? collider->bounds().center : target->position();
    const engine::Vec3 toAim = aim - m_Transform->position();
    // A target at the turret's own position gives no direction to look along.
    if (glm::dot(toAim, toAim) > 1e-8f) {
        const engine::Quat look = engine::LookRotation(toAim, engine::vec3::up);
        m_Transform->SetRotation(RotateTowards(m_Transform->rotation(), look, AimSpeed * engine::Time::deltaTime()));
    }
    // Measured after this frame's turn and without height, so the turret may fire while its pitch
    // is still catching up.
    const float off = HorizontalAngle(m_Transform->forward(), target->position() - m_Transform->position());
    if (std::fabs(off) < FireAngle && m_Shooter) m_Shooter->TryFire();
}

}  // namespace game
