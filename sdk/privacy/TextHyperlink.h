#pragma once
// Links inside a text label: "<a href=ADDRESS><color=#1e88e5>label</color></a>" shows the
// coloured label, and a tap on it opens the address in the system browser. It sits beside the
// label's Text, reads its text, and works out the link rectangles from the same shaping the
// renderer draws with.

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/Rect.h"

#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {
class Text;
}

namespace OrloSDK {

/// One link of a label: its glyphs (counted without spaces and line feeds), its address and
/// its rectangles, one per line it covers, in the label's local space (y up from its bottom).
struct HyperlinkInfo {
    int StartIndex = 0;
    int EndIndex = 0;
    std::string Name;
    std::vector<engine::ui::Rect> BoxList;
};

class TextHyperlink final : public engine::ui::PointerTarget {
    ORLO_COMPONENT(TextHyperlink)
public:
    /// "<a href=([^>\n\s]+)>(.*?)(</a>)".
    static const std::regex& _hrefRegex();
    /// "<color=([^>\n\s]+)>(.*?)(</color>)".
    static const std::regex& _colorRegex();

    /// Draws each link rectangle as an inspection object "GOBoundBox[n]" when the label starts.
    bool _showTestBound = false;
    /// The links of the current text.
    std::vector<HyperlinkInfo> _hyperlinkInfoList;

    /// The links of a text, without rectangles.
    static std::vector<HyperlinkInfo> ReadLinks(std::string_view text);

    void Awake() override;
    void Start() override;

    /// Rebuilds the link list and rectangles from the label as it is laid out now.
    void Rebuild();
    /// The address of the first link whose rectangle holds the point (label-local), if any.
    std::optional<std::string> LinkAt(engine::Vec2 localPoint) const;

    void OnPointerUp(const engine::ui::PointerEvent& e) override;

private:
    engine::ui::Text* label() const;

public:
    static constexpr auto Fields = engine::FieldList{
        engine::Field{"_showTestBound", &TextHyperlink::_showTestBound},
    };
};

}  // namespace OrloSDK
