/*
 * Fills the list of cover points once, in Awake, and numbers their objects as it goes.
 */
#include "game/enemies/QX_CoverControl.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/enemies/QX_CoverNode.h"

#include <string>

namespace game {

ORLO_DEFINE_COMPONENT(QX_CoverControl)

void QX_CoverControl::Awake() {
    // While the first control lives, a later one still collects and renames nodes, but Instance()
    // does not return it.
    if (!instance_) instance_ = this;
    std::vector<engine::GameObject*> tagged;
    engine::GameObject::FindGameObjectsWithTag("Cover", tagged);
    myQX_CoverNodes.clear();
    int index = 0;
    for (engine::GameObject* go : tagged) {
        QX_CoverNode* node = go->GetComponent<QX_CoverNode>();
        if (!node) {
            engine::log::Warn("QX_CoverControl: '{}' is tagged Cover but has no QX_CoverNode; skipped", go->name());
            continue;
        }
        // The index grows only for objects that have a node, so names match list positions.
        go->SetName("CoverNode " + std::to_string(index++));
        myQX_CoverNodes.emplace_back(node);
    }
    validNodeCount = static_cast<int>(myQX_CoverNodes.size());
}

}  // namespace game
