/*
 * Turns the layout's draw items into one triangle list and draws it with one call per flush.
 * DrawOverlay and DrawWorld walk their lists, AddText and AddImage append vertices to the shared
 * batch, and Flush uploads the batch and empties it. Sprites are synced before the walk because
 * texture coordinates are read from the atlas while appending. Glyphs enter their atlas on demand,
 * so SyncGlyphs has to run after the last text is added and before the draw. A minimap cuts the
 * batch in two, which keeps it in its place in the order.
 */
#include "engine/render/UiPass.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "engine/render/Minimap.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Shaders.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGradient.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine::render {

namespace {

// Clamps first, then rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1.7 gives 255.
uint8_t Byte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

Vec3 Apply(const Mat4& m, float x, float y) { return Vec3(m * Vec4(x, y, 0.0f, 1.0f)); }

/// Pixel size text is shaped at for a label drawn `unitsToPixels` screen pixels per unit.
float TextPixels(const ui::Text& t, float unitsToPixels) {
    // Whole sizes keep the number of different glyph bitmaps small, and the floor of 1 avoids a
    // zero size that callers would divide by.
    return std::max(1.0f, std::round(float(t.fontSize) * unitsToPixels));
}

// DrawOverlay's glyph pass and AddText both build their options here, so they ask for the same
// shaped text. The wrap width is in pixels like the font size: 200 units at 1.5 pixels per unit
// give 300.5.
ShapeOptions OptionsFor(const ui::Text& t, const ui::DrawItem& item, float unitsToPixels) {
    ShapeOptions o;
    o.pixelSize = TextPixels(t, unitsToPixels);
    // A hair of slack: a string measured to exactly the width stays on one line.
    o.maxWidth = item.rect.width > 0.0f ? item.rect.width * unitsToPixels + 0.5f : 0.0f;
    o.lineSpacing = t.lineSpacing;
    o.richText = t.richText;
    o.language = Localization::CurrentLanguage();
    return o;
}

}  // namespace

UiPass::~UiPass() {
    stream_.Destroy();
    sprites_.Destroy();
    glyphTexture_.Destroy();
}

bool UiPass::Init(bool es) {
    if (!program_.Build("ui", shaders::kUiVertex, shaders::kUiFragment, es)) return false;
    matrixUniform_ = program_.Uniform("uMatrix");
    // Attribute locations 0 to 3 are position, texture coordinates, colour and mode; they have to
    // agree with the vertex shader and with the layout of UiVertex.
    stream_.Create([] {
        auto& g = gl();
        const GLsizei stride = sizeof(UiVertex);
        g.EnableVertexAttribArray(0);
        g.VertexAttribPointer(0, 3, glc::kFloat, glc::kFalse, stride, reinterpret_cast<const void*>(offsetof(UiVertex, x)));
        g.EnableVertexAttribArray(1);
        g.VertexAttribPointer(1, 2, glc::kFloat, glc::kFalse, stride, reinterpret_cast<const void*>(offsetof(UiVertex, u)));
        g.EnableVertexAttribArray(2);
        // Normalised, so bytes 0..255 reach the shader as 0..1.
        g.VertexAttribPointer(2, 4, glc::kUnsignedByte, glc::kTrue, stride, reinterpret_cast<const void*>(offsetof(UiVertex, r)));
        g.EnableVertexAttribArray(3);
        g.VertexAttribPointer(3, 1, glc::kFloat, glc::kFalse, stride, reinterpret_cast<const void*>(offsetof(UiVertex, mode)));
    });
    // Creating both textures now lets a caller add sprites and call FlushScreen before the first
    // DrawOverlay.
    SyncSprites();
    SyncGlyphs();
    return true;
}

// With an unchanged atlas version the texture is kept and at most some rows are sent; a new
// version or a missing texture means creating it again at the atlas's current size.
void UiPass::SyncSprites() {
    SpriteAtlas& atlas = SpriteAtlas::Main();
    if (sprites_.id && spriteVersion_ == atlas.version()) {
        // Pictures painted over sprites (icons, video frames): only their rows go up again.
        if (atlas.dirtyHigh() >= atlas.dirtyLow()) {
            // The row range is inclusive, and a low above the high means that nothing was painted.
            sprites_.UpdateRows(atlas.dirtyLow(), atlas.dirtyHigh(), glc::kRgba8, atlas.pixels().data());
            atlas.ClearDirty();
        }
        return;
    }
    // The full upload below carries the painted rows too, so they need not go up a second time.
    atlas.ClearDirty();
    if (atlas.width() > 0) {
        sprites_.Create(atlas.width(), atlas.height(), glc::kRgba8, atlas.pixels().data(), true, false);
    } else {
        // Without an atlas a single white texel stands in, and since sprite texels are multiplied
        // by the vertex colour, quads come out in their plain colour.
        const uint8_t white[4] = {255, 255, 255, 255};
        sprites_.Create(1, 1, glc::kRgba8, white, false, false);
    }
    spriteVersion_ = atlas.version();
}

// A change of the atlas's side needs a texture of the new size; otherwise only the dirty rows are
// sent. Either way the atlas is marked clean afterwards.
void UiPass::SyncGlyphs() {
    if (glyphSide_ != glyphAtlas_.side() || !glyphTexture_.id) {
        glyphTexture_.Create(glyphAtlas_.side(), glyphAtlas_.side(), glc::kR8, glyphAtlas_.pixels().data(), false, false);
        glyphSide_ = glyphAtlas_.side();
    } else if (glyphAtlas_.dirtyHigh() >= glyphAtlas_.dirtyLow()) {
        glyphTexture_.UpdateRows(glyphAtlas_.dirtyLow(), glyphAtlas_.dirtyHigh(), glc::kR8, glyphAtlas_.pixels().data());
    }
    glyphAtlas_.MarkClean();
}

// Corner 0 gets (uv.x, uv.y) and corner 2 gets (uv.z, uv.w), then the quad is split along that
// diagonal into two triangles. A quad whose alpha rounds to 0, below about 0.002, adds no
// vertices.
void UiPass::AddQuad(const Vec3 c[4], const Vec4& uv, const Color& color, float mode) {
    const uint8_t r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), a = Byte(color.a);
    if (a == 0) return;
    const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int i : kOrder) vertices_.push_back({c[i].x, c[i].y, c[i].z, uvs[i].x, uvs[i].y, r, g, b, a, mode});
}

// Dropped only when all four corners are transparent, since a single visible corner still makes a
// fade across the quad.
void UiPass::AddQuad(const Vec3 c[4], const Vec4& uv, const Color colors[4], float mode) {
    if (std::all_of(colors, colors + 4, [](const Color& k) { return Byte(k.a) == 0; })) return;
    const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int i : kOrder) {
        const Color& k = colors[i];
        vertices_.push_back({c[i].x, c[i].y, c[i].z, uvs[i].x, uvs[i].y, Byte(k.r), Byte(k.g), Byte(k.b), Byte(k.a), mode});
    }
}

void UiPass::AddSprite(std::string_view name, Vec2 center, Vec2 size, float degrees, const Color& color) {
    const SpriteAtlas& atlas = SpriteAtlas::Main();
    const SpriteInfo* s = atlas.Find(name);
    // An unknown name takes the white point for both uv corners, so the whole quad samples one
    // spot.
    const Vec4 uv = s ? s->uv : Vec4(atlas.whiteUv(), atlas.whiteUv());
    const float a = degrees * kDeg2Rad;
    // ax and ay are the turned half-width and half-height. A 20 by 10 sprite at 90 degrees gets ax
    // = (0, 10) and ay = (-5, 0), so its long side stands upright.
    const Vec2 ax = Vec2(std::cos(a), std::sin(a)) * (size.x * 0.5f);
    const Vec2 ay = Vec2(-std::sin(a), std::cos(a)) * (size.y * 0.5f);
    const Vec3 c[4] = {Vec3(center - ax - ay, 0.0f), Vec3(center + ax - ay, 0.0f), Vec3(center + ax + ay, 0.0f),
                       Vec3(center - ax + ay, 0.0f)};
    AddQuad(c, uv, color, 0.0f);
}

// LabelWidth and AddLabel share this, so a measured width matches the line that is drawn. The
// result is a reference to a cache entry, not a copy.
const ShapedText& UiPass::ShapeLabel(std::string_view text, float pixelSize) {
    ShapeOptions o;
    o.pixelSize = std::round(pixelSize);
    o.richText = false;
    o.language = Localization::CurrentLanguage();
    return textCache_.Get(text, o);
}

float UiPass::LabelWidth(std::string_view text, float pixelSize) { return ShapeLabel(text, pixelSize).width; }

void UiPass::AddLabel(std::string_view text, Vec2 topLeft, float pixelSize, const Color& color) {
    const ShapedText& shaped = ShapeLabel(text, pixelSize);
    const float size = std::round(pixelSize);
    // Bitmaps are made no larger than the atlas's limit, and k stretches them to the wanted size;
    // below the limit k is 1.
    const int raster = std::min(int(size), GlyphAtlas::kMaxPixelSize);
    const float k = size / float(raster);
    for (const ShapedGlyph& g : shaped.glyphs) {
        const GlyphEntry e = glyphAtlas_.Get(g.face, g.glyph, raster);
        // Glyphs without a picture, such as spaces, add no quad; their advance is already in the
        // positions of the glyphs that follow.
        if (e.size.x <= 0.0f) continue;
        // Shaped positions grow downwards from the top of the text while screen y grows upwards,
        // hence the subtraction for y1. Rounding to whole pixels keeps small text sharp.
        const float x0 = std::round(topLeft.x + g.x + e.offset.x * k);
        const float y1 = std::round(topLeft.y - (g.y + e.offset.y * k));
        const float x1 = x0 + e.size.x * k, y0 = y1 - e.size.y * k;
        const Vec3 c[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
        // The two v values are swapped, which puts e.uv.w at the bottom of the quad and e.uv.y at
        // its top.
        AddQuad(c, Vec4(e.uv.x, e.uv.w, e.uv.z, e.uv.y), color * g.color, 1.0f);
    }
}

void UiPass::AddImage(const ui::DrawItem& item) {
    const auto* image = dynamic_cast<const ui::Image*>(item.graphic);
    if (!image) return;
    const SpriteAtlas& atlas = SpriteAtlas::Main();
    const SpriteInfo* sprite = image->sprite.empty() ? nullptr : atlas.Find(image->sprite);
    // Each missing name is remembered, so it is logged once and not every frame.
    if (!image->sprite.empty() && !sprite &&
        std::find(warnedSprites_.begin(), warnedSprites_.end(), image->sprite) == warnedSprites_.end()) {
        log::Warn("ui: no sprite named '{}' (image '{}'); drawn as a plain rectangle", image->sprite, image->name());
        warnedSprites_.push_back(image->sprite);
    }
    const Vec4 uv = sprite ? sprite->uv : Vec4(atlas.whiteUv(), atlas.whiteUv());
    const Mat4& m = item.matrix;
    ui::Rect r = item.rect;
    const Color& color = item.color;

    if (image->preserveAspect && sprite && sprite->size.y > 0.0f && r.height > 0.0f) {
        // Fits the sprite's shape inside the rectangle and centres it. A 200 by 100 sprite (want =
        // 2) in a 300 by 100 rectangle becomes 200 wide and moves right by 50; in a 100 by 100 one
        // it becomes 50 high and moves up by 25.
        const float want = sprite->size.x / sprite->size.y;
        if (r.width / r.height > want) {
            const float w = r.height * want;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            const float h = r.width / want;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    // A disabled gradient counts as none.
    const ui::UIGradient* gradient = image->gameObject().GetComponent<ui::UIGradient>();
    if (gradient && !gradient->enabled()) gradient = nullptr;
    // Taken after the aspect fit, so that the gradient runs over the whole fitted rectangle even
    // when a quad covers just one slice or a filled part of it.
    const ui::Rect whole = r;
    const auto quad = [&](float x0, float y0, float x1, float y1, const Vec4& q) {
        const Vec3 c[4] = {Apply(m, x0, y0), Apply(m, x1, y0), Apply(m, x1, y1), Apply(m, x0, y1)};
        if (!gradient) {
            AddQuad(c, q, color, 0.0f);
            return;
        }
        const Color colors[4] = {color * gradient->ColorAt(whole, {x0, y0}), color * gradient->ColorAt(whole, {x1, y0}),
                                 color * gradient->ColorAt(whole, {x1, y1}), color * gradient->ColorAt(whole, {x0, y1})};
        AddQuad(c, q, colors, 0.0f);
    };

    // A sliced image whose sprite has no borders, or that has no sprite, falls through to the
    // plain quad at the end.
    if (image->type == ui::ImageType::Sliced && sprite && glm::any(glm::greaterThan(sprite->border, Vec4(0.0f)))) {
        // Borders keep their size (one sprite pixel per canvas unit), shrunk only when the
        // rectangle is smaller than both borders together.
        Vec4 b = sprite->border;
        // Borders of 20 and 20 in a width of 30 give sx = 30 / 40 = 0.75, so each becomes 15 and
        // the middle column has no width left.
        const float sx = b.x + b.z > r.width ? r.width / (b.x + b.z) : 1.0f;
        const float sy = b.y + b.w > r.height ? r.height / (b.y + b.w) : 1.0f;
        b *= Vec4(sx, sy, sx, sy);
        const float xs[4] = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
        const float ys[4] = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
        // du and dv are texture units per sprite pixel. The cuts use the unshrunk border, so a
        // squeezed border still shows all of its picture.
        const float du = (uv.z - uv.x) / sprite->size.x, dv = (uv.w - uv.y) / sprite->size.y;
        const Vec4 sb = sprite->border;
        const float us[4] = {uv.x, uv.x + sb.x * du, uv.z - sb.z * du, uv.z};
        const float vs[4] = {uv.y, uv.y + sb.y * dv, uv.w - sb.w * dv, uv.w};
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                // Columns and rows without extent occur when a side has no border or when shrunk
                // borders meet.
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                quad(xs[i], ys[j], xs[i + 1], ys[j + 1], Vec4(us[i], vs[j], us[i + 1], vs[j + 1]));
            }
        }
        return;
    }
    if (image->type == ui::ImageType::Filled) {
        if (image->fillAmount() <= 0.0f) return;
        if (image->fillMethod == ui::FillMethod::Radial360) {
            // A full circle is the plain rectangle, so the triangle fan is kept for partial fills.
            if (image->fillAmount() >= 1.0f) quad(r.x, r.y, r.x + r.width, r.y + r.height, uv);
            else AddRadialFill(item, *image, uv);
            return;
        }
        const ui::Rect f = image->FilledRect(r);
        // The texture is cut in the same proportion as the rectangle, so filling uncovers the
        // sprite without squeezing it. With x from 0 to 100 and u from 0.2 to 0.6, an edge at 50
        // gets u = 0.4. A rectangle without size takes the starting value and avoids a division by
        // zero.
        const auto lerpU = [&](float x) { return uv.x + (uv.z - uv.x) * (r.width > 0 ? (x - r.x) / r.width : 0.0f); };
        const auto lerpV = [&](float y) { return uv.y + (uv.w - uv.y) * (r.height > 0 ? (y - r.y) / r.height : 0.0f); };
        quad(f.x, f.y, f.x + f.width, f.y + f.height,
             Vec4(lerpU(f.x), lerpV(f.y), lerpU(f.x + f.width), lerpV(f.y + f.height)));
        return;
    }
    quad(r.x, r.y, r.x + r.width, r.y + r.height, uv);
}

// Builds a fan of triangles around the centre, with the outer points on the rectangle's border.
// Each triangle is written out in full because Flush draws a plain triangle list.
void UiPass::AddRadialFill(const ui::DrawItem& item, const ui::Image& image, const Vec4& uv) {
    const ui::Rect& r = item.rect;
    const Vec2 c = r.center();
    const Vec2 half = r.size() * 0.5f;
    // Origin: 0 bottom, 1 right, 2 top, 3 left, as angles counter-clockwise from +x.
    static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    // Clamped, so an origin outside 0..3 takes the nearest valid side and cannot read past the
    // table.
    const float start = kStart[std::clamp(image.fillOrigin, 0, 3)] * kDeg2Rad;
    const float sweep = image.fillAmount() * 6.2831853f * (image.fillClockwise ? -1.0f : 1.0f);
    // A full turn has 64 steps, so a quarter fill takes 16 triangles; the minimum of 2 covers very
    // small fills.
    const int steps = std::max(2, int(std::ceil(64.0f * image.fillAmount())));
    // Follows a ray from the centre until it meets the nearer side. With half = (50, 20) at 45
    // degrees, tx is about 70.7 and ty about 28.3, so the point lies at (20, 20) from the centre.
    // A ray parallel to a side gets a huge distance, which leaves the choice to the other axis.
    const auto edge = [&](float a) {
        const Vec2 d(std::cos(a), std::sin(a));
        const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f;
        const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f;
        return c + d * std::min(tx, ty);
    };
    const auto uvAt = [&](Vec2 p) {
        const Vec2 t = (p - r.min()) / glm::max(r.size(), Vec2(1e-6f));
        return Vec2(uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y);
    };
    const uint8_t cr = Byte(item.color.r), cg = Byte(item.color.g), cb = Byte(item.color.b), ca = Byte(item.color.a);
    const auto vertex = [&](Vec2 p) {
        const Vec3 s = Apply(item.matrix, p.x, p.y);
        const Vec2 t = uvAt(p);
        vertices_.push_back({s.x, s.y, s.z, t.x, t.y, cr, cg, cb, ca, 0.0f});
    };
    Vec2 prev = edge(start);
    for (int i = 1; i <= steps; ++i) {
        const Vec2 next = edge(start + sweep * float(i) / float(steps));
        vertex(c);
        vertex(prev);
        vertex(next);
        prev = next;
    }
}

// Works in pixels from the rectangle's lower-left corner, where s is pixels per canvas unit, then
// divides by s to get back to canvas units before the matrix is applied.
void UiPass::AddText(const ui::DrawItem& item, float s, bool snap) {
    const auto* text = dynamic_cast<const ui::Text*>(item.graphic);
    if (!text || text->text().empty() || s <= 0.0f) return;
    const ShapeOptions o = OptionsFor(*text, item, s);
    const ShapedText& shaped = textCache_.Get(text->text(), o);
    const int raster = std::min(int(o.pixelSize), GlyphAtlas::kMaxPixelSize);
    const float k = o.pixelSize / float(raster);
    const ui::Rect& r = item.rect;
    const float w = r.width * s, h = r.height * s;
    const float ax = ui::AnchorX(text->alignment), ay = ui::AnchorY(text->alignment);
    // For a rectangle 100 pixels high and text 40 high, ay = 1 gives 100, ay = 0.5 gives 70 and ay
    // = 0 gives 40.
    const float top = h - (h - shaped.height) * (1.0f - ay);  // pixels above the rect's bottom
    for (const ShapedLine& line : shaped.lines) {
        // Each line is aligned on its own, by sharing out the space it leaves free.
        const float lineX = (w - line.width) * ax;
        for (uint32_t gi = line.firstGlyph; gi < line.firstGlyph + line.glyphCount; ++gi) {
            const ShapedGlyph& g = shaped.glyphs[gi];
            const GlyphEntry e = glyphAtlas_.Get(g.face, g.glyph, raster);
            if (e.size.x <= 0.0f) continue;
            const float x0 = lineX + g.x + e.offset.x * k;
            const float y1 = top - (g.y + e.offset.y * k);
            const float x1 = x0 + e.size.x * k, y0 = y1 - e.size.y * k;
            Vec3 c[4] = {Apply(item.matrix, r.x + x0 / s, r.y + y0 / s), Apply(item.matrix, r.x + x1 / s, r.y + y0 / s),
                         Apply(item.matrix, r.x + x1 / s, r.y + y1 / s), Apply(item.matrix, r.x + x0 / s, r.y + y1 / s)};
            if (snap) {
                // Whole screen pixels keep unscaled glyph bitmaps crisp.
                const Vec3 d = Vec3(std::round(c[3].x) - c[3].x, std::round(c[3].y) - c[3].y, 0.0f);
                // All four corners move by the offset that rounds the upper-left one, so the glyph
                // keeps its size.
                for (Vec3& v : c) v += d;
            }
            AddQuad(c, Vec4(e.uv.x, e.uv.w, e.uv.z, e.uv.y), item.color * g.color, 1.0f);
        }
    }
}

// An empty batch returns before any GL call, so extra flushes around minimaps cost no draw.
void UiPass::Flush(const Mat4& matrix, FrameStats& stats) {
    if (vertices_.empty()) return;
    auto& g = gl();
    program_.Use();
    g.UniformMatrix4fv(matrixUniform_, 1, glc::kFalse, glm::value_ptr(matrix));
    g.Uniform1i(program_.Uniform("uSprites"), 0);
    g.Uniform1i(program_.Uniform("uGlyphs"), 1);
    g.ActiveTexture(glc::kTexture0);
    g.BindTexture(glc::kTexture2D, sprites_.id);
    g.ActiveTexture(glc::kTexture0 + 1);
    g.BindTexture(glc::kTexture2D, glyphTexture_.id);
    // Leaves unit 0 active, so that a later texture bind does not land on the glyph unit.
    g.ActiveTexture(glc::kTexture0);
    // Clockwise radial fills wind their triangles the other way round and would vanish with
    // culling on.
    g.Disable(glc::kCullFace);
    g.Enable(glc::kBlend);
    // Alpha has its own source factor of one, so coverage adds up in the target: 0.5 over an empty
    // pixel stores 0.5, where the colour factor would store 0.25.
    g.BlendFuncSeparate(glc::kSrcAlpha, glc::kOneMinusSrcAlpha, glc::kOne, glc::kOneMinusSrcAlpha);
    stream_.Upload(vertices_.data(), vertices_.size() * sizeof(UiVertex));
    g.DrawArrays(glc::kTriangles, 0, GLsizei(vertices_.size()));
    ++stats.drawCalls;
    // Counts six vertices as a quad, so a radial fill of 16 triangles counts as 8.
    stats.uiQuads += int(vertices_.size() / 6);
    vertices_.clear();
}

void UiPass::FlushScreen(Vec2 screen, FrameStats& stats) {
    // Labels added since the last sync may have brought new glyphs into the atlas.
    SyncGlyphs();
    auto& g = gl();
    g.Disable(glc::kDepthTest);
    g.DepthMask(glc::kFalse);
    // One unit is one pixel, with the origin at the bottom left and y upwards.
    Flush(glm::ortho(0.0f, screen.x, 0.0f, screen.y, -1.0f, 1.0f), stats);
    // Depth writes are turned back on because a depth clear obeys the mask too. The depth test
    // stays off.
    g.DepthMask(glc::kTrue);
}

void UiPass::DrawOverlay(Vec2 screen, FrameStats& stats, const MinimapHook& minimapHook) {
    SyncSprites();
    const std::vector<ui::DrawItem>& list = ui::OverlayDrawList();
    // Glyphs first, so that the atlas does not start over half-way through the frame's quads.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A changed generation means the atlas started over during this pass, so places handed out
        // earlier no longer hold and the pass runs once more, two at most.
        const uint64_t generation = glyphAtlas_.generation();
        for (const ui::DrawItem& item : list) {
            const auto* text = dynamic_cast<const ui::Text*>(item.graphic);
            if (!text || text->text().empty()) continue;
            // The length of the matrix's first column is the number of pixels per canvas unit,
            // including any scale but not affected by rotation.
            const float s = glm::length(Vec3(item.matrix[0]));
            const ShapeOptions o = OptionsFor(*text, item, s);
            // Has to match the raster size in AddText, or this pass would fetch bitmaps that the
            // quads do not use.
            const int raster = std::min(int(o.pixelSize), GlyphAtlas::kMaxPixelSize);
            for (const ShapedGlyph& g : textCache_.Get(text->text(), o).glyphs) glyphAtlas_.Get(g.face, g.glyph, raster);
        }
        if (glyphAtlas_.generation() == generation) break;
    }
    SyncGlyphs();

    auto& minimaps = RenderRegistry::Main().minimaps.items();
    for (Minimap* map : minimaps) map->drawnThisFrame_ = false;
    for (const ui::DrawItem& item : list) {
        if (!item.graphic) continue;
        if (dynamic_cast<const ui::Text*>(item.graphic)) {
            const Mat4& m = item.matrix;
            // Both terms are near zero when the text is not turned. Turned glyphs are left
            // unsnapped, as rounding each one would make the line uneven.
            const bool axisAligned = std::abs(m[0].y) < 1e-4f && std::abs(m[1].x) < 1e-4f;
            AddText(item, glm::length(Vec3(m[0])), axisAligned);
            continue;
        }
        AddImage(item);
        for (Minimap* map : minimaps) {
            // A minimap belongs to the graphic on its own object; the flag keeps a second graphic
            // there from drawing it again.
            if (&map->gameObject() != &item.graphic->gameObject() || map->drawnThisFrame_) continue;
            map->drawnThisFrame_ = true;
            if (minimapHook) {
                // Everything batched so far, including the map's own image, has to be on screen
                // first, so that the map covers it and later items cover the map.
                FlushScreen(screen, stats);
                minimapHook(*map, item.screenBounds);
            }
        }
    }
    FlushScreen(screen, stats);
    // Minimaps without a graphic in the list come last, over the rest of the interface, provided
    // they sit on a canvas.
    for (Minimap* map : minimaps) {
        if (map->drawnThisFrame_ || !minimapHook) continue;
        if (const auto* rt = map->GetComponent<ui::RectTransform>(); rt && rt->canvas()) {
            minimapHook(*map, rt->screenRect());
            // Draws any quads the callback added to the batch before the next map is drawn.
            FlushScreen(screen, stats);
        }
    }
}

void UiPass::DrawWorld(const RenderView& view, FrameStats& stats) {
    const std::vector<ui::DrawItem>& list = ui::WorldDrawList();
    if (list.empty()) return;
    SyncSprites();
    for (const ui::DrawItem& item : list) {
        // Skips objects on layers this view does not show.
        if (!item.graphic || !view.mask.Contains(item.graphic->gameObject().layer())) continue;
        if (dynamic_cast<const ui::Text*>(item.graphic)) {
            // World text is shaped at a fixed density: 64 pixels per canvas unit of height.
            const float s = 64.0f / std::max(1.0f, float(static_cast<const ui::Text*>(item.graphic)->fontSize));
            // No snapping here: the corners are in world units, where rounding would move glyphs
            // by whole units.
            AddText(item, s, false);
        } else {
            AddImage(item);
        }
    }
    SyncGlyphs();
    auto& g = gl();
    g.Enable(glc::kDepthTest);
    // Tested but not written, so geometry hides the interface while overlapping see-through quads
    // do not cut each other out; list order decides between them.
    g.DepthMask(glc::kFalse);
    Flush(view.viewProjection, stats);
    g.DepthMask(glc::kTrue);
}

void UiPass::EndFrame() { textCache_.EndFrame(); }

}  // namespace engine::render
