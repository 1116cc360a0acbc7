/*
 * Turns a UTF-8 string, optionally with rich-text tags, into positioned glyphs grouped in lines.
 * Shape strips the tags into one colour per character, then takes each newline-separated paragraph
 * through font choice, bidirectional levels, measuring, wrapping and placement. A paragraph is
 * shaped twice: once whole, to learn how wide each character is, and again line by line once the
 * breaks are known. All these steps share one static Context whose arrays are indexed by paragraph
 * character, so they must be filled in the order Shape uses: text, faces, levels, runs, advances.
 */
#include "engine/render/TextShaper.h"

#include "engine/core/Log.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <cstring>

namespace engine::render {

namespace {

// Stands in for malformed UTF-8, so bad bytes become visible characters and decoding carries on.
constexpr char32_t kReplacement = 0xFFFD;

// A character left after tags are removed, with its colour already resolved. Glyph clusters index
// into the array of these.
struct Char {
    char32_t cp;
    Color color;
};

struct NamedColor {
    const char* name;
    Color color;
};

constexpr NamedColor kNamedColors[] = {
    {"red", {1, 0, 0, 1}},          {"green", {0, 0.5f, 0, 1}},   {"lime", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},         {"white", {1, 1, 1, 1}},      {"black", {0, 0, 0, 1}},
    {"yellow", {1, 0.92f, 0.016f, 1}}, {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},      {"magenta", {1, 0, 1, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}}, {"brown", {0.65f, 0.16f, 0.16f, 1}},
};

// Gives -1 for a character that is not a hex digit, which ParseTagColor takes as a bad colour.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts #rrggbb, #rrggbbaa or a name from the table, optionally quoted; names must match in
// case. On false, out is left untouched.
bool ParseTagColor(std::string_view v, Color& out) {
    if (!v.empty() && (v.front() == '"' || v.front() == '\'') && v.size() >= 2) v = v.substr(1, v.size() - 2);
    if (!v.empty() && v.front() == '#') {
        v.remove_prefix(1);
        if (v.size() != 6 && v.size() != 8) return false;
        // Alpha starts at 1 because six digits fill only three channels: #ff8000 gives 1, 128/255
        // (about 0.5), 0 and alpha 1.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < v.size() / 2; ++i) {
            const int hi = HexDigit(v[i * 2]), lo = HexDigit(v[i * 2 + 1]);
            if (hi < 0 || lo < 0) return false;
            c[i] = float(hi * 16 + lo) / 255.0f;
        }
        out = Color(c[0], c[1], c[2], c[3]);
        return true;
    }
    for (const NamedColor& n : kNamedColors) {
        if (v == n.name) return out = n.color, true;
    }
    return false;
}

/// Decodes one UTF-8 sequence at `i`; advances `i`.
char32_t NextCodepoint(std::string_view s, size_t& i) {
    // Needs i < s.size(). Each path below moves i forward by at least one byte, so the callers'
    // loops end on any input.
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    int len = 0;
    char32_t cp = 0;
    if ((b & 0xE0) == 0xC0) len = 2, cp = b & 0x1F;
    else if ((b & 0xF0) == 0xE0) len = 3, cp = b & 0x0F;
    else if ((b & 0xF8) == 0xF0) len = 4, cp = b & 0x07;
    else {
        ++i;
        return kReplacement;
    }
    // A sequence cut off by the end of the string consumes just its lead byte. The bytes after it
    // are then decoded on their own, so a trailing E2 82 yields two replacement characters.
    if (i + size_t(len) > s.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + size_t(k)]);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
    }
    i += size_t(len);
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, surrogates and values past the Unicode range. C0 80 decodes to 0,
    // below the two-byte minimum of 0x80, so it becomes one replacement character with both bytes
    // consumed.
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

/// Reads a rich-text tag at `i` ('<'); on success applies it and moves `i` past it.
bool ReadTag(std::string_view s, size_t& i, std::vector<Color>& colors) {
    const size_t close = s.find('>', i);
    // On false, i has not moved, and Shape then draws the '<' and what follows as ordinary text.
    if (close == std::string_view::npos) return false;
    const std::string_view tag = s.substr(i + 1, close - i - 1);
    // A link's address is the label's to follow (TextHyperlink); it draws nothing.
    if ((tag.starts_with("a href=") && tag.size() <= 2048 && tag.find_first_of(" \n", 7) == std::string_view::npos) ||
        tag == "/a") {
        i = close + 1;
        return true;
    }
    // Tags other than links may hold at most 39 characters between the brackets. A stray '<' far
    // from any '>' therefore stays text.
    if (close - i > 40) return false;
    if (tag.starts_with("color=")) {
        Color c;
        if (!ParseTagColor(tag.substr(6), c)) return false;
        // Multiplied by the enclosing colour, so nested tags and the label's own colour combine
        // rather than replace each other.
        colors.push_back(colors.back() * c);
    } else if (tag == "/color") {
        // The bottom entry is the label's own colour and must stay, since colors.back() is read
        // for each character. A surplus closing tag is swallowed without effect.
        if (colors.size() > 1) colors.pop_back();
    } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/size") {
        // Accepted and dropped: one weight and one slant keep every language's glyphs alike.
    } else if (tag.starts_with("size=")) {
    } else {
        return false;
    }
    i = close + 1;
    return true;
}

bool IsSpace(char32_t c) { return c == U' ' || c == 0x3000 || c == 0x00A0; }

// Covers kana, ideographs, Hangul syllables, CJK punctuation and fullwidth forms. Wrapping may
// break on either side of these without a space.
bool IsCjk(char32_t c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x3000 && c <= 0x303F);
}

bool IsThai(char32_t c) { return c >= 0x0E00 && c <= 0x0E7F; }

/// Punctuation that must not start a line.
bool NoBreakBefore(char32_t c) {
    switch (c) {
        case 0x3001: case 0x3002: case 0xFF0C: case 0xFF0E: case 0xFF01: case 0xFF1F: case 0xFF1A:
        case 0xFF1B: case 0x300D: case 0x300F: case 0xFF09: case 0x3011: case 0x30FC: case U'!':
        case U'?': case U',': case U'.': case U':': case U';': case U')': case 0x060C: case 0x061F:
            return true;
        default:
            return false;
    }
}

// A stretch of characters that can be shaped in one call. The range is half-open, in paragraph
// indices, and an odd level means right to left.
struct Run {
    uint32_t start, end;
    FriBidiLevel level;
    FontFace face;
};

/// Shaping state reused between calls (the frame loop shapes on the main thread only).
struct Context {
    // Owned by the Context, and refilled for each run by ShapeRun.
    hb_buffer_t* buffer = nullptr;
    std::vector<uint32_t> text;  // the paragraph's characters
    std::vector<FontFace> faces;
    std::vector<FriBidiCharType> types;
    std::vector<FriBidiBracketType> brackets;
    std::vector<FriBidiLevel> levels;
    // Width in pixels, held at the first character of each cluster; the cluster's other characters
    // hold 0.
    std::vector<float> advances;
    // 1 where a glyph cluster begins. Lines are not broken between letters elsewhere, so a
    // ligature is never split.
    std::vector<uint8_t> clusterStart;
    std::vector<Run> runs;
    std::vector<uint32_t> order;

    Context() : buffer(hb_buffer_create()) {}
    ~Context() { hb_buffer_destroy(buffer); }
};

Context& Ctx() {
    static Context ctx;
    return ctx;
}

/// Shapes chars [start, end) of the paragraph as one run; calls fn(info, pos) per glyph in
/// visual order of the run.
template <typename Fn>
void ShapeRun(Context& c, const Run& run, const ShapeOptions& opts, Fn&& fn) {
    // When neither the run's face nor Latin is loaded, the run yields no glyphs and takes no
    // width.
    const Font* font = FontLibrary::Main().Get(run.face);
    if (!font) font = FontLibrary::Main().Get(FontFace::Latin);
    if (!font) return;
    // Clearing also resets direction, language and script, so they must be set again below for
    // each run.
    hb_buffer_clear_contents(c.buffer);
    // The whole paragraph is passed with the run as a window into it. HarfBuzz then sees the
    // neighbouring characters, which Arabic joining needs, and reports clusters as paragraph
    // indices rather than run indices.
    hb_buffer_add_utf32(c.buffer, c.text.data(), int(c.text.size()), run.start, int(run.end - run.start));
    hb_buffer_set_direction(c.buffer, (run.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    const std::string_view tag = TextShaper::LanguageTag(opts.language);
    if (!tag.empty()) hb_buffer_set_language(c.buffer, hb_language_from_string(tag.data(), int(tag.size())));
    // Fills in only what is still unset: the script, and the language when there is no tag. It has
    // to come after the text and direction are in place.
    hb_buffer_guess_segment_properties(c.buffer);
    hb_shape(static_cast<hb_font_t*>(font->hbFont()), c.buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(c.buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(c.buffer, &count);
    // Converts font units to pixels: at 32 pixels with 1000 units per em, an advance of 500
    // becomes 16.
    const float scale = opts.pixelSize / float(font->unitsPerEm());
    // Passes the face that really shaped the run, which may be the Latin fallback, because glyph
    // numbers mean nothing in another font. fn must not shape anything itself, as info and pos
    // point into the shared buffer.
    for (unsigned g = 0; g < count; ++g) fn(font->face(), info[g], pos[g], scale);
}

/// Splits chars [start, end) into runs of one level and one face.
void Itemize(Context& c, uint32_t start, uint32_t end) {
    // Replaces the previous runs, so the list made for measuring is gone once lines are placed. An
    // empty range leaves no runs.
    c.runs.clear();
    for (uint32_t i = start; i < end;) {
        uint32_t j = i + 1;
        while (j < end && c.levels[j] == c.levels[i] && c.faces[j] == c.faces[i]) ++j;
        c.runs.push_back({i, j, c.levels[i], c.faces[i]});
        i = j;
    }
}

/// Visual order of the runs (rule L2: reverse each stretch at or above every odd level).
void ReorderRuns(Context& c) {
    c.order.resize(c.runs.size());
    for (uint32_t i = 0; i < c.order.size(); ++i) c.order[i] = i;
    FriBidiLevel maxLevel = 0, minOdd = 255;
    for (const Run& r : c.runs) {
        maxLevel = std::max(maxLevel, r.level);
        if (r.level & 1) minOdd = std::min(minOdd, r.level);
    }
    // Goes from the deepest level outwards. For runs at levels 0 1 2 1 0, level 2 reverses a
    // single run and changes nothing, then level 1 reverses the middle three, giving the order 0 3
    // 2 1 4.
    for (int level = maxLevel; level >= int(minOdd) && level > 0; --level) {
        for (size_t i = 0; i < c.order.size();) {
            if (c.runs[c.order[i]].level < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < c.order.size() && c.runs[c.order[j]].level >= level) ++j;
            std::reverse(c.order.begin() + long(i), c.order.begin() + long(j));
            i = j;
        }
    }
}

}  // namespace

// Matches the name exactly. An unknown language gives an empty tag, and ShapeRun then leaves the
// language to HarfBuzz.
std::string_view TextShaper::LanguageTag(std::string_view language) {
    static constexpr std::pair<std::string_view, std::string_view> kTags[] = {
        {"English", "en"},   {"Russian", "ru"},    {"Spanish", "es"},    {"Turkish", "tr"},
        {"Arabic", "ar"},    {"French", "fr"},     {"Indonesian", "id"}, {"Ukrainian", "uk"},
        {"Vietnamese", "vi"}, {"Thai", "th"},      {"Portuguese", "pt"}, {"Japanese", "ja"},
        {"Korean", "ko"},    {"ChineseSimplified", "zh-Hans"}, {"ChineseTraditional", "zh-Hant"},
        {"Persian", "fa"},   {"Uzbek", "uz"},      {"German", "de"},
    };
    for (const auto& [name, tag] : kTags) {
        if (name == language) return tag;
    }
    return {};
}

std::u32string TextShaper::DecodeUtf8(std::string_view utf8) {
    std::u32string out;
    // The byte count is an upper bound, as each character uses at least one byte. Unlike Shape,
    // this keeps tags and control characters.
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) out.push_back(NextCodepoint(utf8, i));
    return out;
}

void TextShaper::Shape(std::string_view utf8, const ShapeOptions& opts, ShapedText& out) {
    out.Clear();
    out.pixelSize = std::clamp(opts.pixelSize, 1.0f, 512.0f);
    // Works on a copy so that measuring and placing both use the clamped size.
    ShapeOptions o = opts;
    o.pixelSize = out.pixelSize;

    // 1. Characters and their colours.
    std::vector<Char> chars;
    chars.reserve(utf8.size());
    std::vector<Color> colors{o.color};
    for (size_t i = 0; i < utf8.size();) {
        if (o.richText && utf8[i] == '<' && ReadTag(utf8, i, colors)) continue;
        char32_t cp = NextCodepoint(utf8, i);
        // Dropping the carriage return makes CR LF a single line break. Other control characters
        // below 0x20 go too, except tab, which becomes a space, and newline.
        if (cp == U'\r') continue;
        if (cp == U'\t') cp = U' ';
        if (cp < 0x20 && cp != U'\n') continue;
        chars.push_back({cp, colors.back()});
    }
    out.characters.reserve(chars.size());
    for (const Char& c : chars) out.characters.push_back(c.cp);

    Context& c = Ctx();
    FontLibrary& fonts = FontLibrary::Main();
    const FontFace cjk = FontLibrary::CjkFaceFor(o.language);
    // A spacing of 0 is allowed and puts all lines at the same height.
    const float lineAdvance = kLineHeight * o.pixelSize * std::clamp(o.lineSpacing, 0.0f, 10.0f);
    float top = 0.0f;

    // 2. Paragraph by paragraph.
    for (uint32_t ps = 0; ps <= chars.size();) {
        // The loop also runs with ps equal to the size, so empty text gives one empty line and
        // "a\n" gives two.
        uint32_t pe = ps;
        while (pe < chars.size() && chars[pe].cp != U'\n') ++pe;
        const uint32_t n = pe - ps;

        c.text.resize(n);
        for (uint32_t i = 0; i < n; ++i) c.text[i] = chars[ps + i].cp;

        // Faces: by script; characters of no script take their neighbour's face.
        c.faces.assign(n, FontFace::Count);
        for (uint32_t i = 0; i < n; ++i) c.faces[i] = FontLibrary::FaceForScript(c.text[i], cjk);
        // FontFace::Count marks a character still without a face. The forward pass copies the face
        // from the left and the backward pass fills what leads the paragraph: with ? for
        // undecided, ? ? A ? B becomes ? ? A A B, then A A A A B.
        FontFace last = FontFace::Count;
        for (uint32_t i = 0; i < n; ++i) {
            if (c.faces[i] == FontFace::Count) c.faces[i] = last;
            else last = c.faces[i];
        }
        last = FontFace::Count;
        for (uint32_t i = n; i-- > 0;) {
            if (c.faces[i] == FontFace::Count) c.faces[i] = last;
            else last = c.faces[i];
        }
        // Comes after both passes so that each character is resolved from its neighbours' face.
        // Count can still arrive here when no character in the paragraph has a script.
        for (uint32_t i = 0; i < n; ++i) c.faces[i] = fonts.Resolve(c.text[i], c.faces[i]);

        // Embedding levels of the paragraph; its direction from its first strong character.
        c.types.resize(n);
        c.brackets.resize(n);
        c.levels.assign(n, 0);
        FriBidiParType base = FRIBIDI_PAR_ON;
        if (n > 0) {
            fribidi_get_bidi_types(c.text.data(), FriBidiStrIndex(n), c.types.data());
            fribidi_get_bracket_types(c.text.data(), FriBidiStrIndex(n), c.types.data(), c.brackets.data());
            if (!fribidi_get_par_embedding_levels_ex(c.types.data(), c.brackets.data(), FriBidiStrIndex(n), &base,
                                                     c.levels.data())) {
                // If the bidi algorithm fails, the paragraph is laid out left to right in stored
                // order instead of being lost.
                c.levels.assign(n, 0);
                base = FRIBIDI_PAR_LTR;
            }
        }
        const bool rtl = FRIBIDI_IS_RTL(base);

        // Advances per character, from shaping the whole paragraph.
        c.advances.assign(n, 0.0f);
        c.clusterStart.assign(n, 0);
        Itemize(c, 0, n);
        for (const Run& run : c.runs) {
            ShapeRun(c, run, o, [&](FontFace, const hb_glyph_info_t& gi, const hb_glyph_position_t& gp, float scale) {
                if (gi.cluster < n) {
                    // Adds up because several glyphs, such as a letter and its marks, can share a
                    // cluster. An "fi" ligature puts its whole width on the f and leaves the i at
                    // 0.
                    c.advances[gi.cluster] += float(gp.x_advance) * scale;
                    c.clusterStart[gi.cluster] = 1;
                }
            });
        }

        // Greedy wrapping.
        std::vector<std::pair<uint32_t, uint32_t>> lines;
        // A maxWidth of zero or less turns wrapping off, and each paragraph becomes one line.
        if (o.maxWidth > 0.0f) {
            uint32_t lineStart = 0;
            while (lineStart < n) {
                float width = 0.0f;
                uint32_t lastBreak = 0, lastCluster = 0;  // break before this index (0: none)
                uint32_t i = lineStart;
                for (; i < n; ++i) {
                    if (i > lineStart && c.clusterStart[i]) {
                        // A break needs a space or hyphen before it, or a CJK character on either
                        // side, and must not push closing punctuation to the start of a line.
                        if (!NoBreakBefore(c.text[i]) &&
                            (IsSpace(c.text[i - 1]) || c.text[i - 1] == U'-' || IsCjk(c.text[i]) || IsCjk(c.text[i - 1])))
                            lastBreak = i;
                        lastCluster = i;
                    }
                    width += c.advances[i];
                    // A space may pass the edge without forcing a break, since trailing spaces are
                    // trimmed before placement. Requiring i > lineStart keeps at least one
                    // character on each line.
                    if (width > o.maxWidth && !IsSpace(c.text[i]) && i > lineStart) break;
                }
                if (i >= n) {
                    lines.emplace_back(lineStart, n);
                    break;
                }
                // A word wider than the line stays whole (it overflows); only scripts written
                // without spaces (Thai) break between letters when nothing else is left.
                uint32_t cut = lastBreak > lineStart ? lastBreak : 0;
                if (cut == 0) {
                    if (lastCluster > lineStart && IsThai(c.text[lastCluster])) {
                        cut = lastCluster;
                    } else {
                        // Runs on from the overflowing character to the next space. With 10-pixel
                        // letters and a width of 50, "abcdefgh ij" overflows at index 5 and is cut
                        // at 8.
                        cut = i;
                        while (cut < n && !IsSpace(c.text[cut])) ++cut;
                    }
                }
                // With 10-pixel characters and a width of 50, "abc def" overflows at e (60), goes
                // back to the break at index 4, and yields "abc " and "def".
                lines.emplace_back(lineStart, cut);
                lineStart = cut;
                while (lineStart < n && IsSpace(c.text[lineStart])) ++lineStart;
            }
            // A blank paragraph still needs a line, or consecutive newlines would take no height.
            if (n == 0) lines.emplace_back(0, 0);
        } else {
            lines.emplace_back(0, n);
        }

        // 3. Each line in display order.
        for (auto [ls, le] : lines) {
            while (le > ls && IsSpace(c.text[le - 1])) --le;
            ShapedLine line;
            line.firstGlyph = uint32_t(out.glyphs.size());
            line.top = top;
            line.rightToLeft = rtl;
            const float baseline = top + kAscent * o.pixelSize;
            float pen = 0.0f;
            // Shaped afresh for the line, because a break can cut a run and reordering applies
            // within one line. It must follow the trim, so that trailing spaces add no width.
            Itemize(c, ls, le);
            ReorderRuns(c);
            for (uint32_t r : c.order) {
                ShapeRun(c, c.runs[r], o,
                         [&](FontFace face, const hb_glyph_info_t& gi, const hb_glyph_position_t& gp, float scale) {
                             ShapedGlyph g;
                             g.face = face;
                             g.glyph = gi.codepoint;
                             g.x = pen + float(gp.x_offset) * scale;
                             // HarfBuzz offsets point up while y here grows downwards, hence the
                             // subtraction. Offsets shift this glyph alone; the pen moves by the
                             // advance.
                             g.y = baseline - float(gp.y_offset) * scale;
                             g.advance = float(gp.x_advance) * scale;
                             // Adding ps turns the paragraph index into an index into
                             // out.characters, newlines included. The colour below is looked up by
                             // it, so a ligature takes its first character's colour.
                             g.cluster = ps + std::min<uint32_t>(gi.cluster, n ? n - 1 : 0);
                             g.color = chars.empty() ? o.color : chars[g.cluster].color;
                             pen += g.advance;
                             out.glyphs.push_back(g);
                         });
            }
            line.glyphCount = uint32_t(out.glyphs.size()) - line.firstGlyph;
            line.width = pen;
            out.width = std::max(out.width, pen);
            out.lines.push_back(line);
            top += lineAdvance;
        }
        // Steps over the newline that ended this paragraph.
        ps = pe + 1;
        if (pe >= chars.size()) break;
    }
    // The last line counts at its full height whatever the spacing. With two lines of height L and
    // spacing 1.5, top ends at 3L, so the height is 3L - 1.5L + L = 2.5L.
    out.height = out.lines.empty() ? 0.0f : top - lineAdvance + kLineHeight * o.pixelSize;
}

}  // namespace engine::render
