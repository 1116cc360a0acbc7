#pragma once
// Collects and numbers the scene's cover points: when created it takes the QX_CoverNode of
// every active object tagged "Cover" (so it belongs after them in the scene) and names those
// objects "CoverNode 0", "CoverNode 1", ... in that order. It also keeps a flag that AIs share
// while one of them is choosing a target.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

#include <vector>

namespace game {

class QX_CoverNode;

class QX_CoverControl final : public engine::Component {
    ORLO_COMPONENT(QX_CoverControl)
public:
    std::vector<engine::Ref<QX_CoverNode>> myQX_CoverNodes;  ///< The collected cover points, in order.
    int validNodeCount = 0;        ///< Number of collected points.
    bool isPickingTarget = false;  ///< Some AI is choosing a target.

    /// The live control (the first one created), or null.
    static QX_CoverControl* Instance() { return instance_.Get(); }

    /// Number of collected cover points.
    int GetCoverNodesLength() const { return static_cast<int>(myQX_CoverNodes.size()); }
    /// True while some AI is choosing a target.
    bool IsPickingTarget() const { return isPickingTarget; }
    /// Sets the shared choosing flag.
    void SetPickingTarget(bool b) { isPickingTarget = b; }
    /// Does nothing (kept for scene bindings).
    void OnPickUpBornPos() {}

    void Awake() override;

private:
    static inline engine::Ref<QX_CoverControl> instance_;
};

}  // namespace game
