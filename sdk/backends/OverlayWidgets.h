#pragma once
// One-line builders for the test ad network's own screens (full-screen ads, the banner strip,
// the ad inspector). They are plain UI objects of the engine's widget model, so the renderer
// draws them and a tap or ui::Press reaches their buttons like any other widget's.

#include "engine/core/Math.h"

#include <string_view>

namespace engine {
class Transform;
namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace OrloSDK::overlay {

/// A root object with a screen-space canvas drawn above the game (`sortingOrder`), kept across
/// scene loads.
engine::ui::RectTransform& MakeRootCanvas(std::string_view name, int sortingOrder);
/// A rectangle between two anchors, with offsets in design units (0 fills the anchored area).
engine::ui::RectTransform& MakeRect(engine::Transform& parent, std::string_view name, engine::Vec2 anchorMin,
                                    engine::Vec2 anchorMax, engine::Vec2 pivot, engine::Vec2 position,
                                    engine::Vec2 size);
/// A coloured rectangle that takes pointer hits (so nothing under it is pressed).
engine::ui::Image& MakeImage(engine::ui::RectTransform& rect, engine::Color color);
/// A text label filling the rectangle.
engine::ui::Text& MakeText(engine::ui::RectTransform& rect, std::string_view text, int fontSize);
/// A button with a centred label.
engine::ui::Button& MakeButton(engine::ui::RectTransform& rect, engine::Color color, std::string_view label,
                               int fontSize);

}  // namespace OrloSDK::overlay
