/*
 * Makes links inside a label tappable by working out where their characters are drawn. ReadLinks
 * turns the markup into ranges of glyph numbers, Rebuild shapes the same text and turns each range
 * into boxes, and OnPointerUp converts a release into label units, asks LinkAt for the address and
 * opens it. ReadLinks and Rebuild must number characters alike, with blanks left out, or the boxes
 * drift away from the words.
 */
#include "sdk/privacy/TextHyperlink.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Localization.h"
#include "engine/render/TextShaper.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace OrloSDK {

ORLO_DEFINE_COMPONENT(TextHyperlink)

namespace {

// Both the markup count and the shaped-text count use this test, so a blank added here shifts the
// two together. 0x3000 is the ideographic space.
bool IsBlank(char32_t c) { return c == U' ' || c == U'\n' || c == U'\r' || c == U'\t' || c == 0x3000; }

// Visible characters of a piece of text: tags dropped, spaces and line feeds not counted (they
// make no glyph).
int CountGlyphs(std::string_view text) {
    // Whatever stands between angle brackets counts as a tag: "<b>Hi you</b>" becomes "Hi you" and
    // counts 5.
    static const std::regex kTag("<[^>]*>");
    const std::string bare = std::regex_replace(std::string(text), kTag, "");
    int n = 0;
    for (char32_t c : engine::render::TextShaper::DecodeUtf8(bare)) {
        if (!IsBlank(c)) ++n;
    }
    return n;
}

}  // namespace

const std::regex& TextHyperlink::_hrefRegex() {
    // Group 1 is the address, unquoted and without spaces; group 2 is the content. The lazy match
    // stops at the first closing tag, so two links on one line stay apart. The dot does not match
    // a line feed, so a link's content has to stay on one source line.
    static const std::regex r(R"(<a href=([^>\n\s]+)>(.*?)(</a>))");
    return r;
}

const std::regex& TextHyperlink::_colorRegex() {
    static const std::regex r(R"(<color=([^>\n\s]+)>(.*?)(</color>))");
    return r;
}

// Ranges are half-open. In "Read <a href=u><color=red>our terms</color></a>" the text before the
// link counts 4 and the coloured words 8, so the link covers glyphs 4 to 11, stored as StartIndex
// 4 and EndIndex 12.
std::vector<HyperlinkInfo> TextHyperlink::ReadLinks(std::string_view text) {
    std::vector<HyperlinkInfo> links;
    const std::string s(text);
    int counted = 0;
    size_t previousEnd = 0;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), _hrefRegex()); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        // Adds just the text between the previous link and this one; the links' own contents are
        // added at the end of each pass.
        counted += CountGlyphs(std::string_view(s).substr(previousEnd, static_cast<size_t>(m.position(0)) - previousEnd));
        HyperlinkInfo info;
        info.StartIndex = counted;
        std::smatch colour;
        const std::string inner = m[2].str();
        // The coloured part sets the range's length. A link without a colour tag gets an empty
        // range and therefore no box.
        const std::string shown = std::regex_search(inner, colour, _colorRegex()) ? colour[2].str() : std::string();
        const int length = CountGlyphs(shown);
        info.EndIndex = info.StartIndex + length;
        info.Name = m[1].str();
        links.push_back(std::move(info));
        // The whole content counts here, coloured or not, so that the next link's start is right.
        counted += CountGlyphs(inner);
        previousEnd = static_cast<size_t>(m.position(0) + m.length(0));
    }
    return links;
}

engine::ui::Text* TextHyperlink::label() const { return gameObject().GetComponent<engine::ui::Text>(); }

void TextHyperlink::Awake() {
    // The label must take the tap for its links.
    if (engine::ui::Text* t = label()) t->raycastTarget = true;
}

void TextHyperlink::Start() {
    Rebuild();
    if (!_showTestBound) return;
    int n = 0;
    for (const HyperlinkInfo& link : _hyperlinkInfoList) {
        for (const engine::ui::Rect& box : link.BoxList) {
            auto& r = engine::ui::RectTransform::CreateObject("GOBoundBox[" + std::to_string(n++) + "]", &transform());
            // Boxes are measured from the label's bottom-left corner, so anchors and pivot both go
            // to zero.
            r.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
            r.SetPivot({0.0f, 0.0f});
            r.SetAnchoredPosition(box.min());
            r.SetSizeDelta(box.size());
            auto& image = r.gameObject().AddComponent<engine::ui::Image>();
            image.color = engine::Color(1.0f, 0.0f, 0.0f, 0.3f);
            // The marker must not take the tap meant for the label beneath it.
            image.raycastTarget = false;
        }
    }
}

void TextHyperlink::Rebuild() {
    // Cleared before the early returns, so a label that has gone leaves no old links behind.
    _hyperlinkInfoList.clear();
    engine::ui::Text* t = label();
    auto* rt = gameObject().GetComponent<engine::ui::RectTransform>();
    if (!t || !rt) return;
    _hyperlinkInfoList = ReadLinks(t->text());
    if (_hyperlinkInfoList.empty()) return;

    // Shape as the renderer does, in label units (one unit per canvas pixel).
    const engine::ui::Rect r = rt->rect();
    engine::render::ShapeOptions o;
    o.pixelSize = static_cast<float>(t->fontSize);
    o.maxWidth = r.width > 0.0f ? r.width + 0.5f : 0.0f;
    o.lineSpacing = t->lineSpacing;
    o.richText = t->richText;
    o.language = engine::Localization::CurrentLanguage();
    engine::render::ShapedText shaped;
    engine::render::TextShaper::Shape(t->text(), o, shaped);

    // The glyph index (spaces left out) of each shown character.
    std::vector<int> glyphIndex(shaped.characters.size(), -1);
    int counted = 0;
    for (size_t i = 0; i < shaped.characters.size(); ++i) {
        // Blanks keep -1, which lies below any StartIndex: "Read on" is numbered 0 1 2 3 -1 4 5.
        if (!IsBlank(shaped.characters[i])) glyphIndex[i] = counted++;
    }
    const float ax = engine::ui::AnchorX(t->alignment), ay = engine::ui::AnchorY(t->alignment);
    // With a rect 100 high and text 40 high, top is 100 for ay 1, 70 for ay 0.5 and 40 for ay 0.
    const float top = r.height - (r.height - shaped.height) * (1.0f - ay);  // above the rect's bottom
    const float lineHeight = o.pixelSize * engine::render::TextShaper::kLineHeight * o.lineSpacing;
    for (HyperlinkInfo& link : _hyperlinkInfoList) {
        for (const engine::render::ShapedLine& line : shaped.lines) {
            const float lineX = (r.width - line.width) * ax;
            float left = 0.0f, right = 0.0f;
            bool any = false;
            for (uint32_t gi = line.firstGlyph; gi < line.firstGlyph + line.glyphCount; ++gi) {
                const engine::render::ShapedGlyph& g = shaped.glyphs[gi];
                if (g.cluster >= glyphIndex.size()) continue;
                const int k = glyphIndex[g.cluster];
                if (k < link.StartIndex || k >= link.EndIndex) continue;
                const float x0 = lineX + g.x, x1 = x0 + g.advance;
                // The first glyph sets both edges; starting the minimum from 0 would stretch the
                // box to the rect's left side.
                left = any ? std::min(left, x0) : x0;
                right = any ? std::max(right, x1) : x1;
                any = true;
            }
            // Line tops run downward while the box's y runs upward: top 100, line.top 20 and
            // height 20 give y = 60. A link wrapped over two lines gets two boxes.
            if (any) link.BoxList.push_back(engine::ui::Rect{left, top - line.top - lineHeight, right - left, lineHeight});
        }
    }
}

std::optional<std::string> TextHyperlink::LinkAt(engine::Vec2 p) const {
    for (const HyperlinkInfo& link : _hyperlinkInfoList) {
        for (const engine::ui::Rect& box : link.BoxList) {
            // Where boxes overlap, the earlier link in the text wins.
            if (box.Contains(p)) return link.Name;
        }
    }
    return std::nullopt;
}

void TextHyperlink::OnPointerUp(const engine::ui::PointerEvent& e) {
    if (e.cancelled || !e.over) return;
    auto* rt = gameObject().GetComponent<engine::ui::RectTransform>();
    if (!rt) return;
    // Text, language or size may have changed since Start, so the boxes are made afresh for each
    // release.
    Rebuild();
    const engine::ui::Rect screen = rt->screenRect();
    const engine::ui::Rect local = rt->rect();
    // Keeps the scale below from dividing by zero.
    if (screen.width <= 0.0f || local.width <= 0.0f) return;
    // A label 300 units wide drawn over 600 pixels gives 0.5, so a release 100 pixels from the
    // corner is 50 units in. The width's scale serves both axes.
    const float unitsPerPixel = local.width / screen.width;
    const engine::Vec2 p = (e.position - screen.min()) * unitsPerPixel;
    if (const auto address = LinkAt(p)) {
        engine::log::Info("TextHyperlink {}", *address);
        engine::Browser::OpenURL(*address);
    }
}

}  // namespace OrloSDK
