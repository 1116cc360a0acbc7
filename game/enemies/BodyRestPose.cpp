/*
 * Keeps each part's local pose and layer and writes them back by matching object addresses.
 * Restore walks the body as it is now, so parts added after Save are left alone and recorded parts
 * no longer under the root are skipped.
 */
#include "game/enemies/BodyRestPose.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

void BodyRestPose::Save(engine::GameObject& root) {
    parts_.clear();
    std::vector<engine::Transform*> all;
    root.GetComponentsInChildren<engine::Transform>(all, true);
    parts_.reserve(all.size());
    for (engine::Transform* t : all)
        parts_.push_back(Part{&t->gameObject(), t->localPosition(), t->localRotation(), t->gameObject().layer()});
}

void BodyRestPose::Restore(engine::GameObject& root, const engine::GameObject* keep) const {
    std::vector<engine::Transform*> all;
    root.GetComponentsInChildren<engine::Transform>(all, true);
    for (engine::Transform* t : all) {
        for (const Part& part : parts_) {
            if (part.object != &t->gameObject()) continue;
            if (&t->gameObject() != &root && &t->gameObject() != keep) {
                // The pose is local, so a part must be back under its recorded parent before this
                // gives the old layout.
                t->SetLocalPosition(part.localPosition);
                t->SetLocalRotation(part.localRotation);
            }
            t->gameObject().SetLayer(part.layer);
            break;
        }
    }
}

}  // namespace game
