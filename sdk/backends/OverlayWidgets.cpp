/*
 * Builds the pieces of the overlay screens in layers: a root canvas, rectangles under it, then an
 * image, text or button component added to a rectangle the caller already made. MakeButton is put
 * together from the other builders. Each function returns a reference to what it made, so callers
 * can go on to set whatever the arguments leave out, such as a label's colour. Nothing here keeps
 * state.
 */
#include "sdk/backends/OverlayWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace OrloSDK::overlay {

engine::ui::RectTransform& MakeRootCanvas(std::string_view name, int sortingOrder) {
    engine::ui::RectTransform& rect = engine::ui::RectTransform::CreateObject(name);
    engine::ui::Canvas& canvas = rect.gameObject().AddComponent<engine::ui::Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    engine::DontDestroyOnLoad(rect.gameObject());
    return rect;
}

engine::ui::RectTransform& MakeRect(engine::Transform& parent, std::string_view name, engine::Vec2 anchorMin,
                                    engine::Vec2 anchorMax, engine::Vec2 pivot, engine::Vec2 position,
                                    engine::Vec2 size) {
    return engine::ui::RectTransform::CreateObject(name, &parent, anchorMin, anchorMax, pivot, position, size);
}

engine::ui::Image& MakeImage(engine::ui::RectTransform& rect, engine::Color color) {
    engine::ui::Image& image = rect.gameObject().AddComponent<engine::ui::Image>();
    image.color = color;
    return image;
}

engine::ui::Text& MakeText(engine::ui::RectTransform& rect, std::string_view text, int fontSize) {
    engine::ui::Text& label = rect.gameObject().AddComponent<engine::ui::Text>();
    label.fontSize = fontSize;
    label.alignment = engine::ui::TextAnchor::MiddleCenter;
    label.color = engine::Color(1.0f);
    label.SetText(text);
    return label;
}

engine::ui::Button& MakeButton(engine::ui::RectTransform& rect, engine::Color color, std::string_view label,
                               int fontSize) {
    // The image gives the button its colour and the area that takes pointer hits.
    MakeImage(rect, color);
    engine::ui::Button& button = rect.gameObject().AddComponent<engine::ui::Button>();
    // The label sits on a child of the button. Anchors from (0, 0) to (1, 1) with zero position
    // and size stretch it over the whole button, whatever size that has.
    engine::ui::RectTransform& text = MakeRect(rect.transform(), "Label", engine::Vec2(0.0f), engine::Vec2(1.0f),
                                               engine::Vec2(0.5f), engine::Vec2(0.0f), engine::Vec2(0.0f));
    MakeText(text, label, fontSize);
    return button;
}

}  // namespace OrloSDK::overlay
