#pragma once
// A cover point: a spot to hide behind (the marker's position) and, above it by an offset in
// world axes, a spot to shoot from. It offers any AI its tests against a target: is the hiding
// spot shielded, and can the AI shoot from the shooting spot. QX_CoverControl collects and
// numbers every cover point (objects tagged "Cover").

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/LayerMaskField.h"

namespace game {

class QX_CoverNode final : public engine::Component {
    ORLO_COMPONENT(QX_CoverNode)
public:
    float downNodeRadius = 0.2f;        ///< Editor drawing, metres. [Limit: >= 0]
    float nodeToGroundHight = 0.5f;     ///< Editor: marker height over the ground when snapping, metres. [Limit: >= 0]
    engine::Vec3 myPosition{0.0f};      ///< Hiding position (the marker's), set when the scene starts.
    float upNodeRadius = 0.2f;          ///< Editor drawing, metres. [Limit: >= 0]
    engine::Vec3 myWeaponSightPositionOffset{0.0f, 1.0f, 0.0f};  ///< From hiding to shooting position, world axes, metres.
    engine::Vec3 myWeaponSightPosition{0.0f};  ///< Shooting position, set when the scene starts.
    bool isActive = true;               ///< Usable.
    bool alwaysDisplay = true;          ///< Editor drawing.
    bool snapToGround = false;          ///< Editor snapping.
    bool occupied = false;              ///< Taken by an AI.
    engine::LayerMask groundLayer{};    ///< Editor: ground for snapping.
    engine::RaycastHit hit;             ///< Editor scratch.
    engine::Ray ray;                    ///< Editor scratch.
    engine::LayerMask myLayerMask{};    ///< Layers that block a line of fire.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"downNodeRadius", &QX_CoverNode::downNodeRadius, engine::Min{0.0f}},
        engine::Field{"nodeToGroundHight", &QX_CoverNode::nodeToGroundHight, engine::Min{0.0f}},
        engine::Field{"upNodeRadius", &QX_CoverNode::upNodeRadius, engine::Min{0.0f}},
        engine::Field{"myWeaponSightPositionOffset", &QX_CoverNode::myWeaponSightPositionOffset},
        engine::Field{"isActive", &QX_CoverNode::isActive},
        engine::Field{"alwaysDisplay", &QX_CoverNode::alwaysDisplay},
        engine::Field{"snapToGround", &QX_CoverNode::snapToGround},
        engine::Field{"occupied", &QX_CoverNode::occupied},
        engine::Field{"groundLayer", &QX_CoverNode::groundLayer},
        engine::Field{"myLayerMask", &QX_CoverNode::myLayerMask},
    };

    /// Recomputes the hiding and shooting positions from the marker.
    void SetPositions();
    /// True when the point is active, its hiding line to `target` is blocked and its shooting line clear.
    bool CheckValidCover(const engine::Vec3& target) const;
    /// True when the hiding line to `target` is blocked.
    bool CheckForSafety(const engine::Vec3& target) const;
    /// The hiding position.
    engine::Vec3 GetPostion() const { return myPosition; }
    /// The shooting position.
    engine::Vec3 GetSightPosition() const { return myWeaponSightPosition; }
    /// Makes the point active again after `t` seconds of game time.
    void OnActiveNode(float t);
    /// Makes the point inactive.
    void DeActiveNode() { isActive = false; }
    /// True while an AI holds the point.
    bool IsOccupied() const { return occupied; }
    /// Marks the point taken (or free).
    void SetOccupied(bool b) { occupied = b; }

    void Start() override;

private:
    engine::Sequence ActivateLater(float t);
};

}  // namespace game
