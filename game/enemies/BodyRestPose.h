#pragma once
// The pose and layers a pooled body starts each life from. A ragdoll moves the bones and a
// death may move the parts to another layer; the next life puts them back as the template
// laid them out.

#include "engine/core/Math.h"

#include <vector>

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class BodyRestPose {
public:
    /// Records every part of `root` (inactive ones too) as it is now; call once, on the template's layout.
    void Save(engine::GameObject& root);
    /// Puts every recorded part of `root` back, leaving the root and `keep` where they are (their layers are restored).
    void Restore(engine::GameObject& root, const engine::GameObject* keep = nullptr) const;

private:
    struct Part {
        const engine::GameObject* object = nullptr;  // compared only, never followed
        engine::Vec3 localPosition{0.0f};
        engine::Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        int layer = 0;
    };
    std::vector<Part> parts_;
};

}  // namespace game
