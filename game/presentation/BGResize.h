#pragma once
// Background cover: sizes the image on its object so that it covers the canvas without being
// stretched out of shape (the part that overflows is cut off by the screen's edges).

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine::ui {
class RectTransform;
}

namespace game {

class BGResize final : public engine::Component {
    ORLO_COMPONENT(BGResize)
public:
    engine::Ref<engine::ui::RectTransform> canvas;  ///< The canvas to cover.
    float canvasW = 0.0f, canvasH = 0.0f;           ///< Read when started, canvas units.
    float imgW = 0.0f, imgH = 0.0f;                 ///< The sprite's size, pixels.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"canvas", &BGResize::canvas},
    };

    /// The size of an image of `image` pixels that covers `area` keeping its shape.
    static engine::Vec2 CoverSize(engine::Vec2 area, engine::Vec2 image);

    void Start() override;
};

}  // namespace game
