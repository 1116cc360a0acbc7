#pragma once
// Turns a UTF-8 string into positioned glyphs: rich-text colour tags are read, paragraphs are
// wrapped to a width, each line is put in display order by the Unicode bidirectional
// algorithm (FriBidi) and its runs are shaped by HarfBuzz with the font of their script
// (Arabic and Persian joined right to left, Thai marks stacked, CJK in the face of the
// language). Needs no GL: the glyphs are font glyph ids, drawn through the GlyphAtlas.
//
// Layout space: pixels, origin at the top-left corner of the text block, x right, y down.
// A line's baseline sits kAscent em below its top; lines are kLineHeight em * lineSpacing apart.

#include "engine/core/Math.h"
#include "engine/render/FontLibrary.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

struct ShapedGlyph {
    FontFace face = FontFace::Latin;
    uint32_t glyph = 0;       ///< Glyph id in the face.
    float x = 0.0f;           ///< Pen position of the glyph's origin, pixels from the block's left.
    float y = 0.0f;           ///< Baseline position, pixels from the block's top (y down).
    float advance = 0.0f;     ///< Horizontal advance, pixels.
    uint32_t cluster = 0;     ///< Index of the first character (in the shown text's characters) it draws.
    Color color{1.0f};        ///< Base colour times any <color> tag around it.
};

struct ShapedLine {
    uint32_t firstGlyph = 0;
    uint32_t glyphCount = 0;
    float width = 0.0f;        ///< Pixels from the first glyph's left to the last's advance.
    float top = 0.0f;          ///< Pixels from the block's top.
    bool rightToLeft = false;  ///< The paragraph's base direction.
};

struct ShapedText {
    std::vector<ShapedGlyph> glyphs;
    std::vector<ShapedLine> lines;
    std::u32string characters;  ///< The shown text (tags removed), which clusters index.
    float width = 0.0f;         ///< Widest line, pixels.
    float height = 0.0f;        ///< All lines, pixels.
    float pixelSize = 0.0f;     ///< Em size the text was shaped at.

    void Clear() {
        glyphs.clear();
        lines.clear();
        characters.clear();
        width = height = 0.0f;
    }
};

struct ShapeOptions {
    float pixelSize = 24.0f;     ///< Em size in pixels. [Limit: 1..512]
    float maxWidth = 0.0f;       ///< Wrap width in pixels; 0 does not wrap.
    float lineSpacing = 1.0f;    ///< Multiplier of the line advance. [Limit: 0..10]
    bool richText = true;        ///< Read <color=...>, <b>, <i>, <size=...> tags (colour is applied, the rest dropped).
    std::string_view language;   ///< Interface language name ("Arabic", "Japanese", ...); picks CJK faces and shaping rules.
    Color color{1.0f};           ///< Base colour of the glyphs.
};

class TextShaper {
public:
    static constexpr float kLineHeight = 1.2f;  ///< Line advance in em.
    static constexpr float kAscent = 0.92f;     ///< Baseline below a line's top, em.

    /// Shapes `utf8` into `out` (cleared first). Invalid UTF-8 bytes show as U+FFFD.
    static void Shape(std::string_view utf8, const ShapeOptions& options, ShapedText& out);
    /// Decodes UTF-8, replacing bad sequences with U+FFFD.
    static std::u32string DecodeUtf8(std::string_view utf8);
    /// The BCP 47 tag of an interface language name ("Persian" -> "fa"), "" when unknown.
    static std::string_view LanguageTag(std::string_view language);
};

}  // namespace engine::render
