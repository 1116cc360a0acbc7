#pragma once
// The fonts text is drawn with, from the system's Noto and DejaVu packages: Noto Sans for
// Latin, Cyrillic, Greek and Vietnamese, Noto Sans Arabic (Arabic, Persian), Noto Sans Thai,
// the four faces of Noto Sans CJK (Japanese, Korean, simplified and traditional Chinese), and
// DejaVu Sans for symbols the others lack. Each file is read on first use; a missing one is
// logged once and its characters fall back to the others. Needs no GL.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

enum class FontFace : uint8_t { Latin, Symbols, Arabic, Thai, CjkJapanese, CjkKorean, CjkSimplified, CjkTraditional, Count };

/// One loaded face: metrics, HarfBuzz font and rasteriser state.
class Font {
public:
    ~Font();
    FontFace face() const { return face_; }
    /// Font units per em.
    int unitsPerEm() const { return upem_; }
    /// The glyph of a character, 0 when the font has none.
    uint32_t GlyphIndex(char32_t codepoint) const;
    /// The HarfBuzz font (hb_font_t*), scaled to font units.
    void* hbFont() const { return hbFont_; }
    /// The rasteriser's font info (stbtt_fontinfo*).
    const void* rasterInfo() const { return raster_.get(); }

private:
    friend class FontLibrary;
    Font() = default;
    FontFace face_ = FontFace::Latin;
    int upem_ = 1000;
    std::shared_ptr<const std::vector<unsigned char>> data_;
    std::shared_ptr<void> raster_;
    void* hbFace_ = nullptr;
    void* hbFont_ = nullptr;
};

class FontLibrary {
public:
    /// The process-wide library.
    static FontLibrary& Main();
    ~FontLibrary();

    /// Folders searched for font files, first match wins (default: $ORLO_FONT_DIR, then the
    /// system's font folders). Clears loaded fonts.
    void SetSearchFolders(std::vector<std::filesystem::path> folders);
    /// A face, loaded on first use; null when its file is missing or unreadable.
    const Font* Get(FontFace face);
    /// True when the face's file can be found (loads it).
    bool Available(FontFace face) { return Get(face) != nullptr; }

    /// The face a character's script calls for, before any fallback; `cjk` is the CJK face of
    /// the current language. Returns Count for characters of no particular script (spaces,
    /// digits, punctuation, marks), which take the face of their neighbours.
    static FontFace FaceForScript(char32_t codepoint, FontFace cjk);
    /// The CJK face for an interface language ("Japanese", "Korean", "ChineseTraditional";
    /// anything else: simplified Chinese).
    static FontFace CjkFaceFor(std::string_view language);
    /// The face to draw a character with: `preferred` when it has the glyph, else Latin,
    /// Symbols, then each CJK face; `preferred` again when none has it (its missing-glyph box).
    FontFace Resolve(char32_t codepoint, FontFace preferred);

private:
    struct Slot;
    std::unique_ptr<Slot[]> slots_;
    std::vector<std::filesystem::path> folders_;
    bool foldersSet_ = false;
    void EnsureSlots();
    std::shared_ptr<const std::vector<unsigned char>> ReadFile(const std::string& relative);
};

}  // namespace engine::render
