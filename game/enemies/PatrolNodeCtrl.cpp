#include "game/enemies/PatrolNodeCtrl.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "game/enemies/PatrolNode.h"

namespace game {

ORLO_DEFINE_COMPONENT(PatrolNodeCtrl)

namespace {
// The children are not active yet while this object wakes: what is switched on is what counts.
void Collect(engine::GameObject& go, std::vector<engine::Ref<PatrolNode>>& out) {
    if (!go.activeSelf()) return;
    std::vector<PatrolNode*> found;
    go.GetComponents(found);
    for (PatrolNode* node : found) out.emplace_back(node);
    for (engine::Transform* child : go.transform().children()) Collect(child->gameObject(), out);
}
}  // namespace

void PatrolNodeCtrl::Awake() {
    patrolNodes.clear();
    Collect(gameObject(), patrolNodes);
}

}  // namespace game
