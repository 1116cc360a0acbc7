#pragma once
// Draws the interface from the UI layout's draw list: images (plain, sprites, nine-sliced,
// filled), and texts shaped by the TextShaper and drawn from the GlyphAtlas, all in one vertex
// stream with the sprite atlas and the glyph atlas bound side by side. Minimaps are drawn in
// their place in the list through a callback. World-space canvases (bars over heads) are
// drawn by the 3D pass with DrawWorld.

#include "engine/render/FrameStats.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/GpuResources.h"
#include "engine/render/RenderView.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Layout.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace engine {
class Minimap;
}
namespace engine::ui {
class Image;
class Text;
}

namespace engine::render {

struct UiVertex {
    float x, y, z;
    float u, v;
    uint8_t r, g, b, a;
    float mode;  ///< 0 sprite texel times colour, 1 glyph coverage times colour.
};

class UiPass {
public:
    /// Called at a minimap's place in the draw order with its rectangle in screen pixels.
    using MinimapHook = std::function<void(Minimap& map, const ui::Rect& screenRect)>;

    ~UiPass();
    bool Init(bool es);
    /// Uploads the sprite atlas again when it changed.
    void SyncSprites();
    /// Draws the overlay canvases over a screen of `screen` pixels.
    void DrawOverlay(Vec2 screen, FrameStats& stats, const MinimapHook& minimapHook);
    /// Draws the world-space canvases for a view (depth-tested, after opaque geometry).
    void DrawWorld(const RenderView& view, FrameStats& stats);
    /// Ends the frame (cache upkeep).
    void EndFrame();

    // --- building blocks, also used for minimap icons and the frame-time readout ---
    /// Adds a quad with screen (or world) corners, lower-left first, counter-clockwise.
    void AddQuad(const Vec3 corners[4], const Vec4& uv, const Color& color, float mode);
    /// A quad whose corners have colours of their own (a gradient), in corner order.
    void AddQuad(const Vec3 corners[4], const Vec4& uv, const Color colors[4], float mode);
    /// Adds a sprite quad (unknown names draw plain) centred at `center` of `size` pixels,
    /// turned by `degrees` counter-clockwise.
    void AddSprite(std::string_view sprite, Vec2 center, Vec2 size, float degrees, const Color& color);
    /// Adds a line of plain text with its top-left (pixels, y up) at `topLeft`.
    void AddLabel(std::string_view text, Vec2 topLeft, float pixelSize, const Color& color);
    /// Width in pixels of the line AddLabel draws for `text` at `pixelSize`.
    float LabelWidth(std::string_view text, float pixelSize);
    /// Draws what was added with the screen's pixel matrix, then empties the batch.
    void FlushScreen(Vec2 screen, FrameStats& stats);

    GLuint spriteTexture() const { return sprites_.id; }
    GlyphAtlas& glyphs() { return glyphAtlas_; }

private:
    const ShapedText& ShapeLabel(std::string_view text, float pixelSize);
    void AddImage(const ui::DrawItem& item);
    void AddText(const ui::DrawItem& item, float unitsToPixels, bool snap);
    void AddRadialFill(const ui::DrawItem& item, const ui::Image& image, const Vec4& uv);
    void Flush(const Mat4& matrix, FrameStats& stats);
    void SyncGlyphs();

    ShaderProgram program_;
    DynamicStream stream_;
    GpuTexture sprites_;
    GpuTexture glyphTexture_;
    uint64_t spriteVersion_ = 0;
    int glyphSide_ = 0;
    GlyphAtlas glyphAtlas_;
    TextCache textCache_;
    std::vector<UiVertex> vertices_;
    std::vector<std::string> warnedSprites_;
    GLint matrixUniform_ = -1;
};

}  // namespace engine::render
