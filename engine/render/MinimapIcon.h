#pragma once
// An object's mark on the minimap (the minimap package's item): a sprite in a colour at the
// object's place, seen from above. Show(), Hide() and Remove() are what gameplay calls: a
// soldier shows its icon when it spawns, hides it when it is deactivated and removes it when
// it dies. A removed icon stays off until Show() is called again (a pooled soldier's next
// life). An icon on an inactive object is never drawn.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

#include <string>

namespace engine {

class MinimapIcon final : public Component {
    ORLO_COMPONENT(MinimapIcon)
public:
    /// Sprite of the icon (see SpriteAtlas).
    std::string sprite = "icon_dot";
    /// Colour (RGBA 0..1).
    Color color{0.92f, 0.22f, 0.18f, 1.0f};
    /// Edge length on the map, design pixels. [Limit: > 0]
    float size = 12.0f;
    /// Turns the sprite with the object's heading (arrows).
    bool rotateWithObject = false;
    /// Keeps an icon beyond the map's edge pinned to the edge instead of hiding it.
    bool clampToBorder = false;
    /// Shown when the object first becomes active.
    bool visibleOnStart = true;

    /// Shows the icon (also after Remove).
    void Show();
    /// Hides the icon.
    void Hide();
    /// Takes the icon off the map until Show is called again.
    void Remove();
    /// True when the icon is to be drawn: shown, not removed, on an active object, enabled.
    bool isShown() const;
    bool isRemoved() const { return removed_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static constexpr auto Fields = FieldList{
        Field{"sprite", &MinimapIcon::sprite},
        Field{"color", &MinimapIcon::color},
        Field{"size", &MinimapIcon::size, Min{0.1f}},
        Field{"rotateWithObject", &MinimapIcon::rotateWithObject},
        Field{"clampToBorder", &MinimapIcon::clampToBorder},
        Field{"visibleOnStart", &MinimapIcon::visibleOnStart},
    };

private:
    bool visible_ = true;
    bool removed_ = false;
    int renderSlot_ = -1;
};

}  // namespace engine
