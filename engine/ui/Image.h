#pragma once
// A coloured rectangle, optionally showing a sprite, optionally only partly filled (health
// bars, progress rings, cooldowns).

#include "engine/core/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

#include <string>

namespace engine::ui {

/// How the sprite fills the rectangle.
enum class ImageType { Simple, Sliced, Filled };
/// Which part of the rectangle a Filled image shows for a fill amount below 1.
enum class FillMethod { Horizontal, Vertical, Radial360 };

}  // namespace engine::ui

namespace engine {
template <>
struct EnumNames<ui::ImageType> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {{"Simple", 0}, {"Sliced", 1}, {"Filled", 2}};
};
template <>
struct EnumNames<ui::FillMethod> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {
        {"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}};
};
}  // namespace engine

namespace engine::ui {

class Image final : public Graphic {
    ORLO_COMPONENT(Image)
public:
    /// Name of the sprite shown ("" draws the plain colour). Sizes: see Sprites.
    std::string sprite;
    /// Simple, nine-sliced or filled (content key "imageType": "type" names the component).
    ImageType type = ImageType::Simple;
    /// For Filled images: along x, along y or round the centre.
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    /// Radial360: 0 bottom, 1 right, 2 top, 3 left. [Limit: 0..3]
    int fillOrigin = 0;
    /// Radial fills run clockwise from the origin when set.
    bool fillClockwise = true;
    /// Keeps the sprite's aspect ratio inside the rectangle.
    bool preserveAspect = false;

    /// Share of a Filled image that shows. [Limit: 0..1]
    float fillAmount() const { return fillAmount_; }
    /// Sets the share shown, clamped to 0..1.
    void SetFillAmount(float amount);

    /// Sizes the rectangle to the sprite's registered pixel size (one pixel per canvas
    /// unit). Logs and keeps the size when the sprite has no registered size.
    void SetNativeSize();
    /// The part of `full` a horizontal or vertical fill shows (all of it for other images).
    Rect FilledRect(const Rect& full) const;

private:
    float fillAmount_ = 1.0f;

public:
    static constexpr auto Fields = FieldList{
        Field{"color", &Image::color},
        Field{"raycastTarget", &Image::raycastTarget},
        Field{"sprite", &Image::sprite},
        Field{"imageType", &Image::type},
        Field{"fillMethod", &Image::fillMethod},
        Field{"fillAmount", &Image::fillAmount_, Min{0.0f}, Max{1.0f}},
        Field{"fillOrigin", &Image::fillOrigin, Min{0}, Max{3}},
        Field{"fillClockwise", &Image::fillClockwise},
        Field{"preserveAspect", &Image::preserveAspect},
    };
};

}  // namespace engine::ui
