/*
 * Picks a font face for a character and loads faces on demand. Get uses the face's enum value to
 * index both the file table and the slots, has ReadFile search the folders for the bytes, then
 * builds stb_truetype and HarfBuzz state over that one buffer. FaceForScript and CjkFaceFor only
 * compare ranges or names, while Resolve goes through Get and so may load several faces to find a
 * glyph. The slots own the fonts, so pointers from Get die when SetSearchFolders resets them.
 */
#include "engine/render/FontLibrary.h"

#include "engine/core/Log.h"

#include <hb.h>
#include <stb_truetype.h>

#include <cstdlib>
#include <fstream>
#include <map>

namespace engine::render {

namespace {

constexpr int kFaceCount = static_cast<int>(FontFace::Count);
// 64 << 20 is 67,108,864 bytes; ReadFile skips anything larger.
constexpr size_t kMaxFontBytes = 64u << 20;

struct FaceFile {
    const char* relative;  // below a font folder
    int index;             // face inside a collection
};

// Indexed by FontFace value, so the rows must stay in enum order: CjkSimplified is 6, and row 6
// opens face 2 of the collection.
constexpr FaceFile kFiles[kFaceCount] = {
    {"truetype/noto/NotoSans-Regular.ttf", 0},
    {"truetype/dejavu/DejaVuSans.ttf", 0},
    {"truetype/noto/NotoSansArabic-Regular.ttf", 0},
    {"truetype/noto/NotoSansThai-Regular.ttf", 0},
    {"opentype/noto/NotoSansCJK-Regular.ttc", 0},
    {"opentype/noto/NotoSansCJK-Regular.ttc", 1},
    {"opentype/noto/NotoSansCJK-Regular.ttc", 2},
    {"opentype/noto/NotoSansCJK-Regular.ttc", 3},
};

bool In(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

}  // namespace

// A slot with tried set and no font records a failed load, so Get neither reads nor warns again
// for that face.
struct FontLibrary::Slot {
    bool tried = false;
    std::unique_ptr<Font> font;
};

// The HarfBuzz objects point into data_ without a copy. This body runs before the members are
// destroyed, so the bytes outlive both.
Font::~Font() {
    if (hbFont_) hb_font_destroy(static_cast<hb_font_t*>(hbFont_));
    if (hbFace_) hb_face_destroy(static_cast<hb_face_t*>(hbFace_));
}

uint32_t Font::GlyphIndex(char32_t codepoint) const {
    return uint32_t(stbtt_FindGlyphIndex(static_cast<const stbtt_fontinfo*>(raster_.get()), int(codepoint)));
}

FontLibrary& FontLibrary::Main() {
    static FontLibrary library;
    return library;
}

// Defaulted here because unique_ptr needs the complete Slot type to delete the array.
FontLibrary::~FontLibrary() = default;

void FontLibrary::EnsureSlots() {
    if (!slots_) slots_ = std::make_unique<Slot[]>(kFaceCount);
    if (!foldersSet_) {
        foldersSet_ = true;
        if (const char* env = std::getenv("ORLO_FONT_DIR"); env && *env) folders_.emplace_back(env);
        folders_.emplace_back("/usr/share/fonts");
        folders_.emplace_back("/usr/local/share/fonts");
    }
}

void FontLibrary::SetSearchFolders(std::vector<std::filesystem::path> folders) {
    slots_.reset();
    folders_ = std::move(folders);
    // Keeps EnsureSlots from appending the environment and system folders to the given list.
    foldersSet_ = true;
}

// The cache holds weak pointers keyed by full path, so bytes are freed with their last user and a
// later call reads the file again. A file that is empty, too large or unreadable does not end the
// search; the next folder is tried.
std::shared_ptr<const std::vector<unsigned char>> FontLibrary::ReadFile(const std::string& relative) {
    // The CJK collection is read once for its four faces.
    static std::map<std::string, std::weak_ptr<const std::vector<unsigned char>>> cache;
    for (const auto& folder : folders_) {
        const std::filesystem::path path = folder / relative;
        const std::string key = path.string();
        if (auto hit = cache[key].lock()) return hit;
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        // Absence from one folder is ordinary and stays silent; Get warns when no folder has the
        // file.
        if (ec) continue;
        if (size == 0 || size > kMaxFontBytes) {
            log::Warn("fonts: '{}' has an unusable size ({} bytes)", key, size);
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        auto data = std::make_shared<std::vector<unsigned char>>(size_t(size));
        if (!in.read(reinterpret_cast<char*>(data->data()), std::streamsize(size))) {
            log::Warn("fonts: '{}' could not be read", key);
            continue;
        }
        std::shared_ptr<const std::vector<unsigned char>> shared = data;
        cache[key] = shared;
        return shared;
    }
    return nullptr;
}

const Font* FontLibrary::Get(FontFace face) {
    EnsureSlots();
    const int i = static_cast<int>(face);
    if (i < 0 || i >= kFaceCount) return nullptr;
    Slot& slot = slots_[i];
    if (slot.tried) return slot.font.get();
    slot.tried = true;

    const FaceFile& file = kFiles[i];
    auto data = ReadFile(file.relative);
    if (!data) {
        log::Warn("fonts: '{}' not found in the font folders; its characters fall back to other fonts", file.relative);
        return nullptr;
    }
    // Yields 0 for a plain font at index 0, a byte offset inside a collection, and a negative
    // value when there is no such face.
    const int offset = stbtt_GetFontOffsetForIndex(data->data(), file.index);
    auto info = std::make_shared<stbtt_fontinfo>();
    if (offset < 0 || !stbtt_InitFont(info.get(), data->data(), offset)) {
        log::Warn("fonts: '{}' face {} could not be opened", file.relative, file.index);
        return nullptr;
    }
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(data->data()), static_cast<unsigned>(data->size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(file.index));
    // The face holds its own reference to the blob, so only the local one is dropped.
    hb_blob_destroy(blob);
    hb_font_t* hbFont = hb_font_create(hbFace);
    const int upem = static_cast<int>(hb_face_get_upem(hbFace));
    // With the scale equal to the units per em, shaping results come out in font units: at 1000
    // per em, half an em is 500.
    hb_font_set_scale(hbFont, upem, upem);

    auto font = std::unique_ptr<Font>(new Font());
    font->face_ = face;
    font->upem_ = upem > 0 ? upem : 1000;
    font->data_ = std::move(data);
    font->raster_ = std::move(info);
    font->hbFace_ = hbFace;
    font->hbFont_ = hbFont;
    slot.font = std::move(font);
    return slot.font.get();
}

FontFace FontLibrary::FaceForScript(char32_t c, FontFace cjk) {
    if (In(c, 0x0600, 0x06FF) || In(c, 0x0750, 0x077F) || In(c, 0x08A0, 0x08FF) || In(c, 0xFB50, 0xFDFF) ||
        In(c, 0xFE70, 0xFEFF))
        return FontFace::Arabic;
    if (In(c, 0x0E00, 0x0E7F)) return FontFace::Thai;
    // Kana take the Japanese face even when cjk is a Chinese one; only Korean keeps its own.
    if (In(c, 0x3040, 0x30FF) || In(c, 0x31F0, 0x31FF)) return cjk == FontFace::CjkKorean ? cjk : FontFace::CjkJapanese;
    if (In(c, 0xAC00, 0xD7AF) || In(c, 0x1100, 0x11FF) || In(c, 0x3130, 0x318F)) return FontFace::CjkKorean;
    if (In(c, 0x4E00, 0x9FFF) || In(c, 0x3400, 0x4DBF) || In(c, 0xF900, 0xFAFF) || In(c, 0x3000, 0x303F) ||
        In(c, 0xFF00, 0xFFEF) || In(c, 0x20000, 0x2FFFF))
        return cjk;
    // Spaces, digits, ASCII punctuation, general punctuation, combining marks, joiners.
    if (c < 0x80) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        return letter ? FontFace::Latin : FontFace::Count;
    }
    if (In(c, 0x0300, 0x036F) || In(c, 0x2000, 0x206F) || c == 0x00A0) return FontFace::Count;
    // Whatever no range claimed starts from Latin, such as Cyrillic U+0416.
    return FontFace::Latin;
}

FontFace FontLibrary::CjkFaceFor(std::string_view language) {
    if (language == "Japanese") return FontFace::CjkJapanese;
    if (language == "Korean") return FontFace::CjkKorean;
    if (language == "ChineseTraditional") return FontFace::CjkTraditional;
    return FontFace::CjkSimplified;
}

FontFace FontLibrary::Resolve(char32_t codepoint, FontFace preferred) {
    // FaceForScript returns Count for neutral characters, and Count has no slot to load.
    if (preferred == FontFace::Count) preferred = FontFace::Latin;
    if (const Font* f = Get(preferred); f && f->GlyphIndex(codepoint)) return preferred;
    static constexpr FontFace kOrder[] = {FontFace::Latin, FontFace::Symbols, FontFace::CjkSimplified,
                                          FontFace::CjkJapanese, FontFace::CjkKorean, FontFace::CjkTraditional,
                                          FontFace::Arabic, FontFace::Thai};
    for (FontFace face : kOrder) {
        if (face == preferred) continue;
        if (const Font* f = Get(face); f && f->GlyphIndex(codepoint)) return face;
    }
    // Latin stands in when preferred did not load, but it may be missing as well, so Get on the
    // result can still be null.
    return Get(preferred) ? preferred : FontFace::Latin;
}

}  // namespace engine::render
