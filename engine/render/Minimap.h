#pragma once
// The top-down map in a corner of the HUD. Put it on a UI object with a RectTransform and an
// Image (the map's frame and background): the renderer draws the world from above into the
// rectangle, centred on `target` (the object tagged "Player" when none is set), and the
// icons of MinimapIcon objects over it. Hiding the object (miniMapUi) hides the map.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/LayerMaskField.h"

namespace engine {

class GameObject;

class Minimap final : public Component {
    ORLO_COMPONENT(Minimap)
public:
    /// Followed object; empty: the object tagged "Player", else the main camera.
    Ref<GameObject> target;
    /// Metres from the centre to the edge of the map. [Limit: > 0]
    float radius = 40.0f;
    /// Turns the map so that the target's forward points up.
    bool rotateWithTarget = true;
    /// Geometry more than this far above the target is left out (roofs, arches), metres. [Limit: > 0]
    float viewHeight = 6.0f;
    /// Layers of the map's geometry.
    LayerMask cullingMask = DefaultMask();
    /// Colour behind the geometry (RGBA 0..1).
    Color backgroundColor{0.10f, 0.12f, 0.14f, 0.85f};
    /// Draws the target as an arrow in the middle.
    bool showTargetArrow = true;
    /// Colour of that arrow (RGBA 0..1).
    Color targetArrowColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// Size of the arrow and the scale of every icon's size. [Limit: > 0]
    float iconScale = 1.0f;
    /// Ring drawn behind every icon and the arrow, so that they stand out from any ground
    /// (RGBA 0..1; alpha 0 draws none).
    Color iconOutlineColor{0.0f, 0.0f, 0.0f, 0.0f};

    /// Layers a map shows by default: all but characters, effects and the player's own models.
    static LayerMask DefaultMask();
    /// The followed object this frame, or null.
    GameObject* ResolvedTarget() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static constexpr auto Fields = FieldList{
        Field{"target", &Minimap::target},
        Field{"radius", &Minimap::radius, Min{0.1f}},
        Field{"rotateWithTarget", &Minimap::rotateWithTarget},
        Field{"viewHeight", &Minimap::viewHeight, Min{0.1f}},
        Field{"cullingMask", &Minimap::cullingMask},
        Field{"backgroundColor", &Minimap::backgroundColor},
        Field{"showTargetArrow", &Minimap::showTargetArrow},
        Field{"targetArrowColor", &Minimap::targetArrowColor},
        Field{"iconScale", &Minimap::iconScale, Min{0.01f}},
        Field{"iconOutlineColor", &Minimap::iconOutlineColor},
    };

    bool drawnThisFrame_ = false;  // the renderer's: drawn with its Image this frame

private:
    int renderSlot_ = -1;
};

}  // namespace engine
