#pragma once
// A text label. It shows either the text it was given or, when it has a localization key,
// the key's text in the current language, refreshed whenever the language changes (see
// engine::Localization). Giving a label a text by code (SetText) drops its key, so a text set
// by the game stays put across language changes. Shaping, right-to-left order and glyphs are
// the renderer's; here the label is its string, size, colour and alignment.
//
// Text does not take pointer hits unless `raycastTarget` is set (labels on top of a look
// area should not swallow touches); a label inside a button still reaches the button when set.

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <string_view>

namespace engine::ui {

/// Where text sits in its rectangle (also the alignment of a grid's cells).
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

}  // namespace engine::ui

namespace engine {
template <>
struct EnumNames<ui::TextAnchor> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {
        {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2},
        {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
        {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}};
};
}  // namespace engine

namespace engine::ui {

/// Horizontal part of an anchor: 0 left, 0.5 centre, 1 right.
float AnchorX(TextAnchor a);
/// Vertical part of an anchor: 0 bottom, 0.5 middle, 1 top.
float AnchorY(TextAnchor a);

class Text : public Graphic {
    ORLO_COMPONENT(Text)
public:
    Text() { raycastTarget = false; }

    /// Height of a line of text in canvas units. [Limit: 1..512]
    int fontSize = 24;
    /// Placement of the text block in the rectangle.
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Whether <color=...> and similar tags are read as markup.
    bool richText = true;
    /// Line advance as a multiple of the font size. [Limit: 0..10]
    float lineSpacing = 1.0f;

    /// The string shown.
    const std::string& text() const { return text_; }
    /// Shows `text` and drops any localization key.
    void SetText(std::string_view text);
    /// The localization key, "" when the label shows a plain text.
    const std::string& key() const { return key_; }
    /// Shows the text of `key` in the current language from now on ("" drops the key and
    /// keeps the text shown).
    void SetKey(std::string_view key);
    /// Raised after the shown string changed (by code or by a language change).
    Event<> textChanged;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnFieldsLoaded() override;

protected:
    /// Called after the string changed; labels that derive from Text rebuild here.
    virtual void OnTextChanged() {}

    std::string text_;
    std::string key_;

private:
    void Refresh();
    void Listen(bool on);

    Subscription languageSub_;

public:
    static constexpr auto Fields = FieldList{
        Field{"color", &Text::color},
        Field{"raycastTarget", &Text::raycastTarget},
        Field{"text", &Text::text_},
        Field{"key", &Text::key_},
        Field{"fontSize", &Text::fontSize, Min{1}, Max{512}},
        Field{"alignment", &Text::alignment},
        Field{"richText", &Text::richText},
        Field{"lineSpacing", &Text::lineSpacing, Min{0.0f}, Max{10.0f}},
    };
};

}  // namespace engine::ui
