#pragma once
// A two-colour gradient over the Image on the same object: color1 at one side of the rectangle,
// color2 at the other, along the direction `rotation` degrees from left-to-right (counter-
// clockwise). The gradient multiplies the image's own colour and sprite.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class UIGradient final : public Component {
    ORLO_COMPONENT(UIGradient)
public:
    Color color1{1.0f, 1.0f, 1.0f, 1.0f};  ///< Where the direction starts.
    Color color2{0.0f, 0.0f, 0.0f, 1.0f};  ///< Where it ends.
    float rotation = 0.0f;                  ///< Direction, degrees. [Limit: -180..180]

    static constexpr auto Fields = FieldList{
        Field{"color1", &UIGradient::color1},
        Field{"color2", &UIGradient::color2},
        Field{"rotation", &UIGradient::rotation, Min{-180.0f}, Max{180.0f}},
    };

    /// The gradient's colour at a point of a rectangle (its own space, y up).
    Color ColorAt(const Rect& rect, Vec2 point) const;
};

}  // namespace engine::ui
