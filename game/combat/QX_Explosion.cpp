/*
 * Runs an explosion in two phases driven by Update: the first call explodes, later calls wait for
 * the sound and then remove the object. Explode walks the overlapped colliders and leaves the
 * current one in myTargetTransform, which DistanceModifier, SendDamage and SendPush read, so these
 * make sense only inside that loop. Awake must have run first, as it stores the transform that
 * they all measure from.
 */
#include "game/combat/QX_Explosion.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "framework/player/FPCamera.h"
#include "game/common/QX_Utility.h"
#include "game/state/GameData.h"

#include <algorithm>

namespace game {

ORLO_DEFINE_COMPONENT(QX_Explosion)

namespace {
const engine::NameId kDamage = engine::InternName("Damage");
const engine::NameId kAddBodyForce = engine::InternName("AddBodyForce");
/// Objects one explosion remembers without growing its list.
constexpr size_t kRootRoom = 50;
/// Colliders one explosion looks at.
constexpr int kMaxOverlaps = 256;
}  // namespace

void QX_Explosion::Awake() {
    m_Transform = &transform();
    m_Audio = GetComponent<engine::AudioSource>();
    myRootTransformsHitByThisExplosion.reserve(kRootRoom);
    overlaps_.reserve(kMaxOverlaps);
}

void QX_Explosion::Update() {
    if (!hadExploded_) {
        Explode();
        return;
    }
    // Without an audio source there is nothing to wait for, and the object goes on the Update
    // after the blast.
    if (m_Audio && m_Audio->isPlaying()) return;
    // The state is reset before the object is given up, because a reused instance that still held
    // old roots would skip those objects.
    myRootTransformsHitByThisExplosion.clear();
    hadExploded_ = false;
    QX_Utility::Destroy(&gameObject());
}

void QX_Explosion::Explode() {
    hadExploded_ = true;
    const engine::Vec3 position = m_Transform->position();
    const engine::Quat rotation = m_Transform->rotation();
    for (const engine::TemplateRef& effect : effectPrefabs) {
        if (engine::GameObject* prefab = effect.Get()) QX_Utility::Instantiate(prefab, position, rotation, nullptr);
    }

    // The list is stretched to full size so the query can write straight into it, then cut to the
    // number found. The room reserved in Awake keeps this from allocating.
    overlaps_.resize(kMaxOverlaps);
    const int count = engine::Physics::OverlapSphere(position, radius, overlaps_.data(), kMaxOverlaps, damageLayer);
    overlaps_.resize(static_cast<size_t>(count));
    const engine::Transform* ownRoot = &m_Transform->root();
    for (engine::Collider* collider : overlaps_) {
        if (!collider || collider->gameObject().isStatic()) continue;
        // Zero marks the distance share as not yet worked out; without this reset the collider
        // would inherit the share of the one before it.
        m_DistanceModifier = 0.0f;
        engine::Transform& root = collider->transform().root();
        if (&root == ownRoot) continue;
        myTargetCollider = collider;
        myTargetTransform = &collider->transform();
        if (collider->CompareTag("Player")) cameraShake = 0.5f;
        // In this mode an object with three colliders in reach gets three "Damage" messages, each
        // scaled by that collider's own distance.
        if (allowMultiDamage) {
            SendDamage();
            continue;
        }
        auto& hit = myRootTransformsHitByThisExplosion;
        // The first collider found for a root decides the distance used for the whole object; its
        // other colliders are passed over.
        if (std::find(hit.begin(), hit.end(), &root) != hit.end()) continue;
        hit.push_back(&root);
        SendDamage();
        SendPush();
    }
    // The colliders may be gone by the next frame, so no pointer to them is kept past the loop.
    myTargetCollider = nullptr;
    myTargetTransform = nullptr;
    ShakeCamera();

    if (m_Audio) {
        m_Audio->clip = explosionSound;
        // The time scale lowers the pitch in slow motion: a draw of 1.0 at half speed plays at
        // 0.5. It is read once, when the sound is set up.
        m_Audio->pitch = engine::Random::Range(soundMinPitch, soundMaxPitch) * engine::Time::timeScale();
        if (!m_Audio->playOnAwake) m_Audio->Play();
    }
}

void QX_Explosion::ShakeCamera() {
    if (!m_FPCamera) {
        if (engine::GameObject* camera = engine::GameObject::FindWithTag("MainCamera"))
            m_FPCamera = camera->GetComponent<framework::FPCamera>();
    }
    // With fewer effects asked for, a quarter of the shake still tells the player where it hit.
    const float shake = cameraShake * (GameData::ReduceEffects != 0 ? kReducedShake : 1.0f);
    // A shake of 0.2 gives (0.1, -1.0, 0.1); with reduced effects it is 0.05 and gives (0.025,
    // -0.25, 0.025).
    if (framework::FPCamera* fp = m_FPCamera.Get())
        fp->BombShake(engine::Vec3(shake * 0.5f, shake * -5.0f, shake * 0.5f), 0.5f, 1.0f);
}

// Gives the linear share for the current target and keeps it, so that SendPush reuses what
// SendDamage worked out. The distance runs to the hit collider's own transform, not to its root: 6
// m away with a radius of 15 gives 1 - 6/15 = 0.6, so a damage of 10 becomes 6 and a force of 500
// becomes 300.
float QX_Explosion::DistanceModifier() {
    if (m_DistanceModifier == 0.0f && myTargetTransform) {
        m_DistanceModifier =
            1.0f - engine::Distance(m_Transform->position(), myTargetTransform->position()) / radius;
    }
    return m_DistanceModifier;
}

void QX_Explosion::SendDamage() {
    const float amount = DistanceModifier() * damage;
    myTargetTransform->root().gameObject().SendMessage(kDamage, amount);
}

void QX_Explosion::SendPush() {
    const float amount = DistanceModifier() * force;
    // Stored before the message goes out, so that a receiver can read where the push comes from
    // while handling it.
    GameData::bombPos = m_Transform->position();
    myTargetTransform->root().gameObject().SendMessage(kAddBodyForce, amount);
}

}  // namespace game
