#pragma once
// A character's ragdoll: the rigid bodies of its body parts (joined by CharacterJoints), kinematic
// and following the animated bones until the ragdoll is enabled, then dynamic so that the body
// falls and can be pushed. Parts of one ragdoll do not collide with each other unless asked.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"

#include <vector>

namespace engine {

class Ragdoll final : public Component {
    ORLO_COMPONENT(Ragdoll)
public:
    bool selfCollision = false;  ///< Whether the parts of this ragdoll collide with each other.

    /// Dynamic parts that fall and can be pushed (true), or kinematic parts following the
    /// animated bones (false). Takes effect at once.
    void SetRagdollEnabled(bool enabled);
    /// True while the parts are dynamic.
    bool ragdollEnabled() const { return enabled_; }
    /// The parts' rigid bodies, gathered from the hierarchy when the object is activated.
    const std::vector<Ref<Rigidbody>>& bodies() const { return bodies_; }
    /// Pushes every part with the same force (ignored while the parts are kinematic).
    void AddForceToAll(const Vec3& force, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

    static constexpr auto Fields = FieldList{
        Field{"selfCollision", &Ragdoll::selfCollision},
    };

private:
    void Gather();

    std::vector<Ref<Rigidbody>> bodies_;
    bool enabled_ = false;
    uint32_t group_ = 0;
};

}  // namespace engine
