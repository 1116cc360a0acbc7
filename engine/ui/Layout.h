#pragma once
// The UI layout and the list of what to draw.
//
// Screen coordinates everywhere in the UI are pixels with the origin at the lower-left corner
// of the screen and y up (window systems report y down: the app flips it once, y' = h - y).
//
// One layout pass walks every enabled root canvas: it sizes each rectangle from its parent,
// applies grids and slider fills, writes the UI objects' Transforms, and collects the visible
// graphics in draw order (canvases by sorting order, then hierarchy order: parents before
// children, later siblings on top). The pass runs on demand: when the renderer asks for the
// draw list, when code reads a rectangle after something that places one changed, and before a
// pointer event or scripted press if something changed or no pass has run yet this frame. What
// places a rectangle: the rectangle and canvas settings, the screen size, a move of a UI
// object's Transform (or of a world-space canvas's ancestors), and any change of shape of a
// canvas's tree (objects added, removed, re-parented, switched on or off). A pass lays out
// only what changed: after moves and rectangle edits, the subtrees whose roots changed (from
// the parent a grid arranges, when it has one), their draw items rewritten in place; after a
// change of shape, the canvas whose tree changed (keeping the hidden branches that did not);
// after a change of the screen, a canvas's settings or the set of canvases, every canvas.
// Every pass refreshes the colours and hit flags of the whole draw list, and what it leaves
// equals a fresh pass over everything. No heap allocation in steady state.
//
// The UI is one process-wide system (like the screen it draws on): the app sets the screen
// size; tests call ui::Reset() first.

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;
class Graphic;
class RectTransform;

/// One graphic to draw, as the layout pass found it.
struct DrawItem {
    const Graphic* graphic = nullptr;  ///< Image or Text (valid until objects are destroyed).
    const Canvas* canvas = nullptr;    ///< Its root canvas.
    Mat4 matrix{1.0f};     ///< Local rectangle space to screen pixels (world units for world-space canvases).
    Rect rect;             ///< The graphic's rectangle in its local space.
    Rect screenBounds;     ///< Bounds of the drawn quad in screen pixels (overlay canvases).
    Color color{1.0f};     ///< Final colour: graphic colour x widget tint, alpha x group alpha.
    int sortingOrder = 0;  ///< Of the root canvas.
    bool raycastable = false;  ///< Not blocked by a group from pointer hits (raycastTarget is read at the hit).
    bool pressed = false;      ///< The widget tinting it is held down.
};

/// Sets the screen (window or offscreen target) size in pixels. Headless runs keep 960 x 640.
void SetScreenSize(int width, int height);
/// The screen size in pixels.
Vec2 ScreenSize();

/// The point of a rectangle's local space (z = 0 plane) that `matrix` (local to screen, as in
/// DrawItem) maps to `screen`; nothing when the matrix squashes the plane to a line.
std::optional<Vec2> ScreenToLocal(const Mat4& matrix, Vec2 screen);

/// Runs a layout pass now.
void UpdateLayout();
/// Makes the next read of a rectangle run a layout pass (after a re-parent, for example).
void MarkLayoutDirty();
/// True when a rectangle read would run a layout pass first.
bool IsLayoutStale();
/// Runs a layout pass if something changed or none has run this frame: the draw list's colours
/// and hit flags (graphic and group fields) are then at most one frame old when a pointer is
/// routed, and a frame of taps lays the UI out once.
void UpdateLayoutForPointers();

/// Runs a layout pass and returns the overlay graphics in draw order, back to front.
const std::vector<DrawItem>& BuildDrawList();
/// The overlay graphics of the last pass (no new pass).
const std::vector<DrawItem>& OverlayDrawList();
/// The graphics of world-space canvases found by the last pass, canvas by canvas.
const std::vector<DrawItem>& WorldDrawList();

/// Back to a fresh UI: screen 960 x 640, no pointers held, layout stale. Sprites and the
/// click-sound player are left as they are.
void Reset();

/// The layout machinery; components call it, game code uses the functions above.
class LayoutPass {
public:
    static void Run();
    static bool Running();
    /// Number of the last pass (0: none yet).
    static uint64_t LastPass();
    /// Number of the last pass that laid every canvas out.
    static uint64_t LastFullPass();
    /// The root canvas `rect` was laid out in by the last layout of that canvas, or null.
    static Canvas* CanvasOf(const RectTransform& rect);
    /// Notes an edit of a rectangle's placement: the next pass lays its subtree out.
    static void NoteEdit(RectTransform& rect);
    static void RegisterCanvas(Canvas& c);
    static void UnregisterCanvas(Canvas& c);
    static void MarkDirty();
    static bool Stale();
    static bool StaleForPointers();

private:
    struct Inherit;
    struct Parts;
    struct Node;
    struct Walk;
    static std::vector<Node>& Nodes();
    static Walk& W();
    static Parts Scan(const GameObject& go);
    static Inherit RootInherit(const Canvas& canvas);
    static void FullPass();
    static bool Refresh();
    static bool RedoRoot(size_t seen);
    static void Rebuild(size_t seen);
    static bool Reuse(uint32_t node, const Rect& parentRect);
    static bool Redo(uint32_t node);
    static bool Repaint(size_t seen);
    static bool Drawable(const GameObject& go, const Parts& parts, Graphic& g);
    static uint32_t Enter(GameObject& go, uint32_t parent);
    static void LayoutRoot(Canvas& canvas);
    static void Visit(GameObject& go, uint32_t parent, const Rect& parentRect, const Mat4& parentWorld,
                      const Inherit& inherit);
    static void Finish(GameObject& go, uint32_t node, const Rect& local, const Mat4& world,
                       const Inherit& inherit);
};

}  // namespace engine::ui
