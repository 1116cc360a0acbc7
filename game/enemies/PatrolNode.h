#pragma once
// A patrol point: where zombies appear and where they walk while patrolling. A zombie that
// chooses it marks it occupied; its stop distances bound how close a zombie walks to it.
// (The editor draws the markers; at run time only the data below matters.)

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Layers.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/LayerMaskField.h"

namespace game {

class PatrolNode final : public engine::Component {
    ORLO_COMPONENT(PatrolNode)
public:
    bool isActive = true;          ///< Usable.
    bool snapToGround = false;     ///< Editor: keep the marker on the ground.
    bool occupied = false;         ///< A zombie has chosen this point.
    bool showAll = true;           ///< Editor drawing switch.
    bool showCircle = true;        ///< Editor drawing switch.
    float miniStopDistance = 1.0f; ///< Least stopping distance of a zombie walking here, metres. [Limit: >= 0]
    float maxStopDistance = 4.0f;  ///< Largest stopping distance, metres. [Limit: >= 0]
    engine::Color circleColor{0.0f, 1.0f, 0.0f, 1.0f};  ///< Editor drawing.
    engine::LayerMask groundLayer{};  ///< Editor: ground for snapping.
    engine::RaycastHit hit;           ///< Editor snapping scratch.
    engine::Ray ray;                  ///< Editor snapping scratch.
    engine::LayerMask myLayerMask{};  ///< Not read.
    float m_Theta = 0.1f;             ///< Editor circle step, radians. [Limit: > 0]

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"isActive", &PatrolNode::isActive},
        engine::Field{"snapToGround", &PatrolNode::snapToGround},
        engine::Field{"occupied", &PatrolNode::occupied},
        engine::Field{"showAll", &PatrolNode::showAll},
        engine::Field{"showCircle", &PatrolNode::showCircle},
        engine::Field{"miniStopDistance", &PatrolNode::miniStopDistance, engine::Min{0.0f}},
        engine::Field{"maxStopDistance", &PatrolNode::maxStopDistance, engine::Min{0.0f}},
        engine::Field{"circleColor", &PatrolNode::circleColor},
        engine::Field{"groundLayer", &PatrolNode::groundLayer},
        engine::Field{"myLayerMask", &PatrolNode::myLayerMask},
        engine::Field{"m_Theta", &PatrolNode::m_Theta, engine::Min{0.0001f}},
    };

    /// True once a zombie has chosen the point.
    bool IsOccupied() const { return occupied; }
    /// Marks the point taken (or free).
    void SetOccupied(bool b) { occupied = b; }
};

}  // namespace game
