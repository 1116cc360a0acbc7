/*
 * Each activation resets the grenade completely, throws it and starts the Fuse sequence, which
 * carries it through blast and flash to its removal. QX_Data::throwDir must be set before the
 * object is activated, since it is read at once.
 */
#include "game/combat/QX_GrenadeThrow.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Sequence.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/QX_Utility.h"
#include "game/state/QX_Data.h"

namespace game {

ORLO_DEFINE_COMPONENT(QX_GrenadeThrow)

namespace {
constexpr const char* kFuse = "Fuse";
[[maybe_unused]] const engine::NameId kFuseName = engine::InternName(kFuse);
}  // namespace

void QX_GrenadeThrow::OnEnable() {
    myRigidbody_ = GetComponent<engine::Rigidbody>();
    exploded_ = false;
    if (myRigidbody_) {
        // A grenade back from the pool still carries its last flight.
        myRigidbody_->SetVelocity(engine::Vec3(0.0f));
        myRigidbody_->SetAngularVelocity(engine::Vec3(0.0f));
        // The direction is not normalised here, so its length scales the speed: length 1 at a
        // power of 100 gives 100 m/s. As a velocity change it does not depend on the mass.
        myRigidbody_->AddForce(throwPower * QX_Data::throwDir, engine::ForceMode::VelocityChange);
    }
    if (engine::GameObject* model = grenadeAlone.Get()) model->SetActive(true);
    if (engine::GameObject* flash = explosionFX.Get()) flash->SetActive(false);
    StartSequence(kFuse, Fuse());
}

engine::Sequence QX_GrenadeThrow::Fuse() {
    co_await engine::Wait(explosionTime);
    exploded_ = true;
    if (engine::GameObject* flash = explosionFX.Get()) flash->SetActive(true);
    if (engine::GameObject* model = grenadeAlone.Get()) model->SetActive(false);
    if (engine::GameObject* blast = explosionPrefab.Get())
        QX_Utility::Instantiate(blast, transform().position(), engine::QuatIdentity(), nullptr);
    // The flash is a child and would vanish with the grenade, so removal waits; with the defaults
    // it comes 3.15 s after the throw.
    co_await engine::Wait(flashTime);
    QX_Utility::Destroy(&gameObject());
}

}  // namespace game
