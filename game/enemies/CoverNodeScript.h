#pragma once
// The second kind of cover point: a hiding spot at the marker and a firing spot offset along
// the marker's own axes (x forward, y up, z right), with the same tests as QX_CoverNode. A
// search over these points answers with a CoverDate.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/render/LayerMaskField.h"

namespace game {

class CoverNodeScript final : public engine::Component {
    ORLO_COMPONENT(CoverNodeScript)
public:
    engine::Vec3 fireNodeOffSet{0.0f, 1.0f, 0.0f};  ///< Hiding to firing spot in the marker's axes (x forward, y up, z right), metres.
    engine::Vec3 hideNodePosition{0.0f};  ///< Set when the scene starts.
    engine::Vec3 fireNodePosition{0.0f};  ///< Set when the scene starts.
    float nodeRadiu = 0.1f;               ///< Editor drawing, metres. [Limit: >= 0]
    engine::LayerMask layerMask{};        ///< Layers that block a line of fire.
    bool isActive_b = true;               ///< Usable.
    bool isOccupied_b = false;            ///< Taken by an AI.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"fireNodeOffSet", &CoverNodeScript::fireNodeOffSet},
        engine::Field{"nodeRadiu", &CoverNodeScript::nodeRadiu, engine::Min{0.0f}},
        engine::Field{"layerMask", &CoverNodeScript::layerMask},
        engine::Field{"isActive_b", &CoverNodeScript::isActive_b},
        engine::Field{"isOccupied_b", &CoverNodeScript::isOccupied_b},
    };

    /// Recomputes the hiding and firing positions from the marker.
    void SetPositions();
    /// True when active, the hiding line to `target` is blocked and the firing line clear.
    bool AvaliableCoverCheck(const engine::Vec3& target) const;
    /// True when the hiding line to `target` is blocked.
    bool CheckForSafe_b(const engine::Vec3& target) const;
    /// The hiding position.
    engine::Vec3 GetHideNodePosition() const { return hideNodePosition; }
    /// The firing position.
    engine::Vec3 GetFireNodePosition() const { return fireNodePosition; }
    /// Makes the point active again after `t` seconds of game time.
    void ActiveNode(float t);
    /// Makes the point inactive.
    void DeActiveNode() { isActive_b = false; }
    /// True while an AI holds the point.
    bool IsOccupied_b() const { return isOccupied_b; }
    /// Marks the point taken (or free).
    void SetOccupied(bool b) { isOccupied_b = b; }

    void Start() override;

private:
    engine::Sequence ActivateLater(float t);
};

}  // namespace game
