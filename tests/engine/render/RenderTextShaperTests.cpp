// Shaping, direction, wrapping and fonts of every interface language, without a window.

#include "engine/render/FontLibrary.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/TextShaper.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace engine;
using namespace engine::render;

// Shapes strings with TextShaper and checks the glyphs, lines and characters that come back, then
// feeds shaped glyphs to a GlyphAtlas to check its bitmaps and growth. Shape builds a fresh
// ShapedText for each call, at 32 pixels and without wrapping unless a test asks otherwise. Glyphs
// are stored in display order, and the cluster of a glyph is the index of its character in
// t.characters, so clusters are how the tests get back from the screen to the text. SetUp runs
// before each test and skips it when a probed font is missing.
class RenderTextShaper : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp at the first missing face, and gtest then leaves out the
        // test body, so a machine without the fonts reports a skip and not a failure.
        FontLibrary& fonts = FontLibrary::Main();
        for (FontFace f : {FontFace::Latin, FontFace::Arabic, FontFace::Thai, FontFace::CjkSimplified}) {
            if (!fonts.Available(f)) GTEST_SKIP() << "the Noto fonts are not installed (fonts-noto-core, fonts-noto-cjk)";
        }
    }

    static ShapedText Shape(std::string_view text, std::string_view language = "English", float maxWidth = 0.0f,
                            float pixels = 32.0f) {
        ShapeOptions o;
        o.pixelSize = pixels;
        o.language = language;
        o.maxWidth = maxWidth;
        ShapedText out;
        TextShaper::Shape(text, o, out);
        return out;
    }

    static const ShapedGlyph* GlyphOfCluster(const ShapedText& t, uint32_t cluster) {
        // A linear search, because clusters need not rise along the glyphs: in right-to-left text
        // they fall. If several glyphs share a cluster, the first in display order wins. The
        // pointer goes into t.glyphs, so t must outlive it.
        for (const ShapedGlyph& g : t.glyphs) {
            if (g.cluster == cluster) return &g;
        }
        // A character may have no glyph of its own, for example when a font merges it into a
        // ligature, so callers check for null before they rely on the result.
        return nullptr;
    }
};

TEST_F(RenderTextShaper, EveryInterfaceLanguageShapesWithoutMissingGlyphs) {
    struct Case {
        const char* language;
        const char* text;
        FontFace face;  // of the first glyph
    };
    const Case cases[] = {
        {"English", "Level passed!", FontFace::Latin},
        {"Russian", "Уровень пройден!", FontFace::Latin},
        {"Spanish", "¡Nivel superado! Añadir", FontFace::Latin},
        {"Turkish", "Seviye geçildi! İğüşöç", FontFace::Latin},
        {"Arabic", "تم اجتياز المستوى", FontFace::Arabic},
        {"French", "Niveau réussi ! Œuvre", FontFace::Latin},
        {"Indonesian", "Level selesai!", FontFace::Latin},
        {"Ukrainian", "Рівень пройдено! Ґїє", FontFace::Latin},
        {"Vietnamese", "Đã qua màn! Tiếng Việt", FontFace::Latin},
        {"Thai", "ผ่านด่านแล้ว", FontFace::Thai},
        {"Portuguese", "Nível concluído!", FontFace::Latin},
        {"Japanese", "レベルクリア！", FontFace::CjkJapanese},
        {"Korean", "레벨 통과!", FontFace::CjkKorean},
        {"ChineseSimplified", "关卡通过！", FontFace::CjkSimplified},
        {"ChineseTraditional", "關卡通過！", FontFace::CjkTraditional},
        {"Persian", "مرحله رد شد", FontFace::Arabic},
        {"Uzbek", "Daraja o‘tildi!", FontFace::Latin},
        {"German", "Level geschafft! Größe", FontFace::Latin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const ShapedText t = Shape(c.text, c.language);
        ASSERT_FALSE(t.glyphs.empty());
        // Glyph 0 is the font's own "missing" shape, so any other number means that the chosen
        // face really covers the character.
        for (const ShapedGlyph& g : t.glyphs) EXPECT_NE(g.glyph, 0u) << "missing glyph for character " << g.cluster;
        // In display order the first glyph of a right-to-left line is the last character.
        const ShapedGlyph* first = GlyphOfCluster(t, 0);
        ASSERT_NE(first, nullptr);
        // Compared as ints so that a failure prints two plain numbers.
        EXPECT_EQ(int(first->face), int(c.face));
        EXPECT_GT(t.width, 0.0f);
    }
}

TEST_F(RenderTextShaper, ArabicRunsRightToLeft) {
    const ShapedText t = Shape("مرحبا", "Arabic");
    ASSERT_EQ(t.lines.size(), 1u);
    EXPECT_TRUE(t.lines[0].rightToLeft);
    const ShapedGlyph* first = GlyphOfCluster(t, 0);
    // The word has five letters, so the first has cluster 0 and the last has cluster 4.
    const ShapedGlyph* last = GlyphOfCluster(t, uint32_t(t.characters.size() - 1));
    ASSERT_TRUE(first && last);
    for (const ShapedGlyph& g : t.glyphs) EXPECT_GE(first->x + 0.01f, g.x) << "the first letter is drawn rightmost";
    EXPECT_LT(last->x, first->x);
}

// Shapes a letter alone and again as the start of a word, then compares glyph numbers. The
// character is the same both times, so a different number can only come from the shaper picking a
// joined form.
TEST_F(RenderTextShaper, ArabicAndPersianLettersJoin) {
    struct Case {
        const char* language;
        const char* letter;
        const char* word;
    };
    const Case cases[] = {{"Arabic", "س", "سلام"}, {"Persian", "پ", "پدر"}, {"Arabic", "ب", "باب"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const ShapedText alone = Shape(c.letter, c.language);
        const ShapedText inWord = Shape(c.word, c.language);
        // Exactly one glyph is needed here, as glyphs[0] is taken below as the isolated form.
        ASSERT_EQ(alone.glyphs.size(), 1u);
        const ShapedGlyph* initial = GlyphOfCluster(inWord, 0);
        ASSERT_NE(initial, nullptr);
        EXPECT_NE(initial->glyph, alone.glyphs[0].glyph) << "the first letter takes its joining (initial) form";
    }
}

TEST_F(RenderTextShaper, LatinInsideArabicKeepsItsOwnOrder) {
    const ShapedText t = Shape("مرحبا OK", "Arabic");
    // Right-to-left paragraph: the Latin word sits to the left of the Arabic one, in its own order.
    const ShapedGlyph* o = nullptr;
    const ShapedGlyph* k = nullptr;
    // The clusters are 0 to 4 for the Arabic letters, 5 for the space, 6 for O and 7 for K.
    // Looking the character up through the cluster finds O and K wherever reordering has put them.
    for (const ShapedGlyph& g : t.glyphs) {
        if (t.characters[g.cluster] == U'O') o = &g;
        if (t.characters[g.cluster] == U'K') k = &g;
    }
    ASSERT_TRUE(o && k);
    EXPECT_LT(o->x, k->x);
    // Cluster 0 is the first Arabic letter. With the check above, the order from the left is O, K,
    // then that letter.
    EXPECT_LT(k->x, GlyphOfCluster(t, 0)->x);
}

TEST_F(RenderTextShaper, ThaiMarksSitOnTheirBaseLetter) {
    // ก + sara ii (above) + mai ek (tone mark above it).
    const ShapedText t = Shape("กี่", "Thai");
    // Three code points make one visible letter, and each keeps its own entry in characters.
    ASSERT_EQ(t.characters.size(), 3u);
    ASSERT_GE(t.glyphs.size(), 3u);
    const ShapedGlyph& base = t.glyphs[0];
    EXPECT_GT(base.advance, 0.0f);
    // Starts at 1 because glyphs[0] is the base, and the loop treats all later glyphs as marks.
    for (size_t i = 1; i < t.glyphs.size(); ++i) {
        EXPECT_NEAR(t.glyphs[i].advance, 0.0f, 0.01f) << "marks take no room of their own";
        EXPECT_LE(t.glyphs[i].x, base.x + base.advance) << "marks sit over the base letter";
    }
    // The whole text is as wide as the base alone, to within half a pixel, so the marks add
    // nothing to the line width either.
    EXPECT_NEAR(t.width, base.advance, 0.5f);
}

// One code point is shared by Chinese, Japanese and Korean but drawn differently in each, so the
// character alone cannot decide the face and the language option must. English, which has no Han
// face of its own, gets the simplified Chinese one.
TEST_F(RenderTextShaper, HanCharactersUseTheFaceOfTheLanguage) {
    const struct {
        const char* language;
        FontFace face;
    } cases[] = {{"Japanese", FontFace::CjkJapanese},
                 {"ChineseTraditional", FontFace::CjkTraditional},
                 {"ChineseSimplified", FontFace::CjkSimplified},
                 {"Korean", FontFace::CjkKorean},
                 {"English", FontFace::CjkSimplified}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const ShapedText t = Shape("直", c.language);
        ASSERT_EQ(t.glyphs.size(), 1u);
        EXPECT_EQ(int(t.glyphs[0].face), int(c.face));
    }
}

TEST_F(RenderTextShaper, LongTextWrapsAtSpacesWithinTheWidth) {
    const char* text = "Kill all the enemies before the time runs out to pass the level";
    const float width = 220.0f;
    const ShapedText t = Shape(text, "English", width);
    ASSERT_GT(t.lines.size(), 1u);
    std::u32string rebuilt;
    for (const ShapedLine& line : t.lines) {
        // One pixel of slack allows for rounding in the summed advances.
        EXPECT_LE(line.width, width + 1.0f);
        // Every line starts a word.
        ASSERT_GT(line.glyphCount, 0u);
        // English runs left to right, so the first glyph on a line is also its first character in
        // the text. The character before it must be a space, which shows that the break came after
        // the space; cluster 0 has nothing before it and is let through.
        const uint32_t c = t.glyphs[line.firstGlyph].cluster;
        EXPECT_TRUE(c == 0 || t.characters[c - 1] == U' ') << "line starts inside a word at " << c;
    }
    // With four lines, for example, the height must exceed three line steps. kLineHeight is a
    // factor of the font size, hence the 32, which is the default size in Shape.
    EXPECT_GT(t.height, float(t.lines.size() - 1) * TextShaper::kLineHeight * 32.0f);
}

TEST_F(RenderTextShaper, AWordWiderThanTheLineStaysWhole) {
    const ShapedText t = Shape("RELOADING NOW", "English", 60.0f);
    ASSERT_EQ(t.lines.size(), 2u);
    EXPECT_GT(t.lines[0].width, 60.0f) << "the long word overflows instead of breaking";
    // RELOADING has nine letters, so nine glyphs means that the space at the break is not counted
    // in the line.
    EXPECT_EQ(t.lines[0].glyphCount, 9u);
    // Thai has no spaces between words: a long run breaks between letters.
    const ShapedText thai = Shape("ผ่านด่านแล้วยินดีด้วย", "Thai", 80.0f);
    EXPECT_GT(thai.lines.size(), 1u);
    // The limit of 80 plus one pixel for rounding. Unlike the Latin word above, no Thai line may
    // overflow.
    for (const ShapedLine& line : thai.lines) EXPECT_LE(line.width, 81.0f);
}

TEST_F(RenderTextShaper, ChineseWrapsBetweenCharactersButNotBeforePunctuation) {
    const ShapedText t = Shape("消灭所有敌人，在时间结束之前通过关卡。", "ChineseSimplified", 150.0f);
    ASSERT_GT(t.lines.size(), 1u);
    for (const ShapedLine& line : t.lines) {
        // The width still holds here, so punctuation kept off the start of a line may not hang
        // past the end of the previous one instead.
        EXPECT_LE(line.width, 151.0f);
        const char32_t first = t.characters[t.glyphs[line.firstGlyph].cluster];
        EXPECT_NE(first, U'，');
        EXPECT_NE(first, U'。');
    }
}

TEST_F(RenderTextShaper, ColourTagsColourTheirTextAndAreNotShown) {
    const ShapedText t = Shape("<color=#ff0000>red</color> <b>bold</b> <color=green>ok</color> <unknown>");
    // Clusters count visible characters only: red is 0 to 2, bold 4 to 7 and ok 9 to 10. Known
    // tags vanish, while an unknown one stays as ordinary text.
    EXPECT_EQ(t.characters, U"red bold ok <unknown>");
    for (const ShapedGlyph& g : t.glyphs) {
        // The named green is half bright, not full green. Everything outside the two coloured
        // words, spaces included, keeps the default white.
        const Color expected = g.cluster < 3 ? Color(1, 0, 0, 1) : (g.cluster >= 9 && g.cluster < 11) ? Color(0, 0.5f, 0, 1) : Color(1.0f);
        EXPECT_EQ(g.color, expected) << "character " << g.cluster;
    }
}

TEST_F(RenderTextShaper, BrokenUtf8ShowsReplacementCharacters) {
    // C3 opens a two-byte sequence, but 28 is a plain bracket and cannot continue it, so C3 alone
    // is replaced and the bracket survives. FF never occurs in UTF-8. Five bytes thus give five
    // characters.
    const ShapedText t = Shape(std::string_view("ok\xC3\x28\xFF", 5));
    ASSERT_EQ(t.characters.size(), 5u);
    EXPECT_EQ(t.characters[2], U'\uFFFD');
    EXPECT_EQ(t.characters[3], U'(');
    EXPECT_EQ(t.characters[4], U'\uFFFD');
}

TEST_F(RenderTextShaper, GlyphsAreRasterisedOnceIntoTheAtlas) {
    GlyphAtlas atlas;
    const ShapedText t = Shape("Aa", "English");
    const GlyphEntry a = atlas.Get(t.glyphs[0].face, t.glyphs[0].glyph, 32);
    ASSERT_GT(a.size.x, 0.0f);
    const size_t count = atlas.glyphCount();
    // The same face, glyph and size must find the stored entry: the count stays and the place in
    // the atlas is unchanged.
    const GlyphEntry again = atlas.Get(t.glyphs[0].face, t.glyphs[0].glyph, 32);
    EXPECT_EQ(atlas.glyphCount(), count);
    EXPECT_EQ(again.uv, a.uv);
    // The bitmap holds ink.
    const int x0 = int(a.uv.x * float(atlas.side())), y0 = int(a.uv.y * float(atlas.side()));
    int ink = 0;
    // Walks the glyph's rectangle in the atlas, stored row by row, and adds one for each value
    // above 128.
    for (int y = y0; y < y0 + int(a.size.y); ++y)
        for (int x = x0; x < x0 + int(a.size.x); ++x) ink += atlas.pixels()[size_t(y) * size_t(atlas.side()) + size_t(x)] > 128;
    EXPECT_GT(ink, 20);
}

TEST_F(RenderTextShaper, AFullAtlasGrowsThenStartsOver) {
    GlyphAtlas atlas;
    const ShapedText t = Shape("ABCDEFGHIJKLMNOPQRSTUVWXYZ", "English");
    const uint64_t first = atlas.generation();
    int side = atlas.side();
    bool grew = false, restarted = false;
    // Each size needs new bitmaps for all 26 letters, so the atlas keeps filling. Only this outer
    // loop looks at restarted, so the remaining letters of that size are still requested after a
    // restart.
    for (int size = 60; size <= GlyphAtlas::kMaxPixelSize && !restarted; size += 2) {
        for (const ShapedGlyph& g : t.glyphs) {
            const uint64_t before = atlas.generation();
            const GlyphEntry e = atlas.Get(g.face, g.glyph, size);
            EXPECT_GT(e.size.x, 0.0f) << "a glyph always finds room after the atlas grows or starts over";
            // A changed generation means that the atlas was rebuilt. A larger side than last time
            // marks growth; the same side marks a start over.
            if (atlas.generation() != before) {
                if (atlas.side() > side) grew = true;
                else restarted = true;
                side = atlas.side();
            }
        }
    }
    EXPECT_TRUE(grew);
    EXPECT_TRUE(restarted);
    EXPECT_GT(atlas.generation(), first);
    EXPECT_LE(atlas.side(), GlyphAtlas::kMaxSide);
}

}  // namespace
