#include "engine/ui/Layout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

#include <algorithm>
#include <limits>
#include <typeinfo>
#include <vector>

namespace engine::ui {

namespace {

struct State {
    Vec2 screen{960.0f, 640.0f};
    std::vector<Ref<Canvas>> canvases;
    std::vector<Canvas*> order;  // scratch: root canvases of one pass
    std::vector<DrawItem> overlay;
    std::vector<DrawItem> world;
    uint64_t pass = 0;
    uint64_t serial = 0;
    uint64_t lastFrame = std::numeric_limits<uint64_t>::max();
    uint64_t fullPass = 0;
    uint64_t epochs = 0;  // layouts of a canvas's whole tree
    // What the last pass saw: each root canvas's tree version, pose (its ancestors may be world
    // objects that move) and first node, and the counts of moves and changes of watched UI
    // transforms and of rectangle edits after it.
    struct Seen {
        Canvas* canvas;
        uint64_t tree;
        uint64_t pose;
        uint32_t node;
        bool overlay;
    };
    std::vector<Seen> seen;
    uint64_t watchedMoves = 0;
    uint64_t watchedChanges = 0;
    uint64_t rectEdits = 0;
    uint64_t rectEditsSeen = 0;
    bool dirty = true;
    bool running = false;
};

State& S() {
    static State state = [] {
        State s;
        s.canvases.reserve(32);
        s.order.reserve(32);
        s.seen.reserve(32);
        s.overlay.reserve(512);
        s.world.reserve(128);
        return s;
    }();
    return state;
}

Mat4 LocalMatrix(const Transform& t) {
    return glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(Mat4(1.0f), t.localScale());
}

// Gives the axis-aligned box around the transformed corners: a 100 x 100 rectangle turned by 45
// degrees yields about 141.4 x 141.4.
Rect Bounds(const Mat4& m, const Rect& r) {
    const Vec2 corners[4] = {r.min(), {r.x + r.width, r.y}, r.max(), {r.x, r.y + r.height}};
    Vec2 lo(std::numeric_limits<float>::max());
    Vec2 hi(std::numeric_limits<float>::lowest());
    for (const Vec2& c : corners) {
        const Vec2 p(m * Vec4(c, 0.0f, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect::MinMax(lo, hi);
}

}  // namespace

// The UI components of one object, found in one walk over its components.
struct LayoutPass::Parts {
    static constexpr int kMaxGraphics = 4;
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    GridLayoutGroup* grid = nullptr;
    Slider* slider = nullptr;
    Graphic* graphics[kMaxGraphics] = {};
    int graphicCount = 0;
    bool canvas = false;
};

namespace {
// What a component is to the layout. Worked out with dynamic_cast once per class and kept:
// a full pass looks at every component of every UI object.
enum class PartKind : uint8_t { None, Rect, Graphic, Group, Grid, Slider, Canvas };

PartKind KindOf(Component& c) {
    struct Known {
        const std::type_info* type;
        PartKind kind;
    };
    static std::vector<Known> known = [] {
        std::vector<Known> v;
        v.reserve(64);
        return v;
    }();
    const std::type_info* type = &typeid(c);
    for (size_t i = 0; i < known.size(); ++i) {
        if (known[i].type != type) continue;
        const PartKind kind = known[i].kind;
        if (i > 0) std::swap(known[i], known[i - 1]);  // the common classes drift to the front
        return kind;
    }
    PartKind kind = PartKind::None;
    if (dynamic_cast<RectTransform*>(&c)) {
        kind = PartKind::Rect;
    } else if (dynamic_cast<Graphic*>(&c)) {
        kind = PartKind::Graphic;
    } else if (dynamic_cast<CanvasGroup*>(&c)) {
        kind = PartKind::Group;
    } else if (dynamic_cast<GridLayoutGroup*>(&c)) {
        kind = PartKind::Grid;
    } else if (dynamic_cast<Slider*>(&c)) {
        kind = PartKind::Slider;
    } else if (dynamic_cast<Canvas*>(&c)) {
        kind = PartKind::Canvas;
    }
    known.push_back(Known{type, kind});
    return kind;
}

constexpr uint32_t kNoNode = std::numeric_limits<uint32_t>::max();
}  // namespace

LayoutPass::Parts LayoutPass::Scan(const GameObject& go) {
    Parts p;
    const auto& comps = go.components();
    for (size_t i = 1; i < comps.size(); ++i) {  // 0 is the Transform
        Component* c = comps[i].get();
        switch (KindOf(*c)) {
            case PartKind::Rect:
                if (!p.rect) p.rect = static_cast<RectTransform*>(c);
                break;
            case PartKind::Graphic:
                if (p.graphicCount < Parts::kMaxGraphics) p.graphics[p.graphicCount++] = static_cast<Graphic*>(c);
                break;
            case PartKind::Group:
                if (!p.group) p.group = static_cast<CanvasGroup*>(c);
                break;
            case PartKind::Grid:
                if (!p.grid) p.grid = static_cast<GridLayoutGroup*>(c);
                break;
            case PartKind::Slider:
                if (!p.slider) p.slider = static_cast<Slider*>(c);
                break;
            case PartKind::Canvas: p.canvas = true; break;
            case PartKind::None: break;
        }
    }
    return p;
}

// What an object hands down to its children. Finish changes its own copy, so a group affects its
// branch and not its siblings. The canvas is the root one, even below a nested Canvas.
struct LayoutPass::Inherit {
    Canvas* canvas = nullptr;
    float alpha = 1.0f;
    bool blocks = true;
    bool visible = true;
    bool overlay = true;
    int sortingOrder = 0;
};

// One UI object as the last pass laid it out, in pass order: parents before children, so a
// subtree is a run of nodes, and its draw items a run of its canvas's list. The parts stay
// right while the tree keeps its shape (gaining or losing a component changes it).
struct LayoutPass::Node {
    GameObject* go = nullptr;
    Transform* transform = nullptr;  // go's, kept for the look over every node
    Parts parts;
    uint32_t parent = kNoNode;
    uint32_t end = 0;       // one past its last descendant
    uint32_t items = 0;     // its first draw item in its canvas's list
    uint32_t itemsEnd = 0;  // one past the last draw item of its subtree
    Rect local;
    Mat4 world{1.0f};    // local rectangle space to screen (left as it is while hidden)
    Inherit mine;        // what it hands its children
    uint64_t pose = 0;   // its Transform's local stamp after the pass placed it
    uint64_t edits = 0;  // its rectangle's edit count then
    uint64_t shape = 0;  // its Transform's shape stamp then
    uint32_t was = kNoNode;  // while its canvas is laid out again: its old node
};

// Where a pass is: the next node, and the next draw item of the canvas's list. A pass that
// lays a subtree out again walks the same objects in the same order as the pass that made
// the nodes, and fails (a full pass follows) as soon as what it finds differs.
struct LayoutPass::Walk {
    bool redo = false;
    bool failed = false;
    uint32_t node = 0;
    uint32_t item = 0;
    uint32_t itemEnd = 0;
    std::vector<DrawItem>* list = nullptr;
    bool reuse = false;  // laying a canvas out again: [oldFirst, oldLast) are its old nodes
    uint32_t oldFirst = 0;
    uint32_t oldLast = 0;
};

std::vector<LayoutPass::Node>& LayoutPass::Nodes() {
    static std::vector<Node> nodes = [] {
        std::vector<Node> v;
        v.reserve(1024);
        return v;
    }();
    return nodes;
}

LayoutPass::Walk& LayoutPass::W() {
    static Walk walk;
    return walk;
}

LayoutPass::Inherit LayoutPass::RootInherit(const Canvas& canvas) {
    Inherit inherit;
    inherit.canvas = const_cast<Canvas*>(&canvas);
    inherit.overlay = canvas.renderMode_ == RenderMode::ScreenSpaceOverlay;
    inherit.sortingOrder = canvas.sortingOrder_;
    inherit.visible = true;
    return inherit;
}

void LayoutPass::Run() {
    State& s = S();
    if (s.running) return;
    s.running = true;
    ++s.pass;
    if (s.dirty || !Refresh()) FullPass();
    s.watchedMoves = Transform::watchedMoves();
    s.watchedChanges = Transform::watchedChanges();
    s.rectEditsSeen = s.rectEdits;
    s.lastFrame = Time::frameCount();
    s.dirty = false;
    s.running = false;
}

void LayoutPass::FullPass() {
    State& s = S();
    s.fullPass = s.pass;
    s.overlay.clear();
    s.world.clear();
    Nodes().clear();
    W() = Walk{};

    std::erase_if(s.canvases, [](const Ref<Canvas>& c) { return !c; });
    s.order.clear();
    for (const Ref<Canvas>& ref : s.canvases) {
        Canvas* c = ref.Get();
        c->layoutEpoch_ = 0;
        if (c->isActiveAndEnabled() && c->isRootCanvas()) {
            c->layoutEpoch_ = ++s.epochs;
            s.order.push_back(c);
        }
    }
    // Insertion sort: a handful of canvases, and std::stable_sort would allocate.
    for (size_t i = 1; i < s.order.size(); ++i) {
        Canvas* c = s.order[i];
        size_t j = i;
        while (j > 0 && (s.order[j - 1]->sortingOrder_ > c->sortingOrder_ ||
                         (s.order[j - 1]->sortingOrder_ == c->sortingOrder_ &&
                          s.order[j - 1]->enableSerial_ > c->enableSerial_))) {
            s.order[j] = s.order[j - 1];
            --j;
        }
        s.order[j] = c;
    }
    s.seen.clear();
    for (Canvas* c : s.order) {
        const bool overlay = c->renderMode_ == RenderMode::ScreenSpaceOverlay;
        Walk& w = W();
        w.list = overlay ? &s.overlay : &s.world;
        w.item = static_cast<uint32_t>(w.list->size());
        const uint32_t node = w.node;
        LayoutRoot(*c);
        const Transform& t = c->transform();
        s.seen.push_back(State::Seen{c, t.treeVersion(), t.poseStamp(), node, overlay});
    }
}

bool LayoutPass::Refresh() {
    State& s = S();
    std::vector<Node>& nodes = Nodes();
    bool reshaped = false;
    for (const State::Seen& seen : s.seen) reshaped = reshaped || seen.canvas->transform().treeVersion() != seen.tree;
    if (reshaped) {
        // A canvas placed under another (or out from under it) changes the set of roots.
        size_t roots = 0;
        for (const Ref<Canvas>& ref : s.canvases) {
            const Canvas* c = ref.Get();
            if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
            if (c->layoutEpoch_ == 0) return false;
            ++roots;
        }
        if (roots != s.seen.size()) return false;
        // A tree of another shape is laid out whole, and the other canvases are left as they are.
        for (size_t i = 0; i < s.seen.size(); ++i) {
            if (s.seen[i].canvas->transform().treeVersion() != s.seen[i].tree) Rebuild(i);
        }
    }
    // A root canvas carried about (or put back on the screen) is laid out whole.
    for (size_t i = 0; i < s.seen.size(); ++i) {
        if (s.seen[i].canvas->transform().poseStamp() != s.seen[i].pose && !RedoRoot(i)) Rebuild(i);
    }
    if (s.watchedChanges != Transform::watchedChanges() || s.rectEditsSeen != s.rectEdits) {
        for (uint32_t i = 0; i < nodes.size();) {
            const Node& n = nodes[i];
            const bool changed = n.transform->localStamp() != n.pose || (n.parts.rect && n.parts.rect->edits_ != n.edits);
            if (!changed) {
                ++i;
                continue;
            }
            // A grid places its children: a change of one is laid out from the grid.
            uint32_t top = i;
            while (nodes[top].parent != kNoNode) {
                const Node& parent = nodes[nodes[top].parent];
                if (!parent.parts.grid || !parent.parts.grid->isActiveAndEnabled()) break;
                top = nodes[top].parent;
            }
            // Its canvas, the last one starting at or before it.
            size_t seen = s.seen.size();
            while (seen > 0 && s.seen[seen - 1].node > top) --seen;
            if (seen == 0) return false;
            --seen;
            const bool done = nodes[top].parent == kNoNode ? RedoRoot(seen) : Redo(top);
            if (done) {
                i = nodes[top].end;
            } else {
                // Graphics switched on or off below it: its canvas's list takes another length.
                Rebuild(seen);
                i = nodes[s.seen[seen].node].end;
            }
        }
    }
    for (size_t i = 0; i < s.seen.size(); ++i) {
        if (!Repaint(i)) Rebuild(i);
    }
    return true;
}

void LayoutPass::Rebuild(size_t index) {
    State& s = S();
    std::vector<Node>& nodes = Nodes();
    State::Seen& seen = s.seen[index];
    std::vector<DrawItem>& list = seen.overlay ? s.overlay : s.world;
    const uint32_t first = seen.node, last = nodes[first].end;
    const uint32_t firstItem = nodes[first].items, lastItem = nodes[first].itemsEnd;
    const auto nodesBefore = static_cast<uint32_t>(nodes.size());
    const auto itemsBefore = static_cast<uint32_t>(list.size());

    // Laid out after everything, then moved into the old one's place.
    Walk& w = W();
    w = Walk{};
    w.node = nodesBefore;
    w.item = itemsBefore;
    w.list = &list;
    w.reuse = true;
    w.oldFirst = first;
    w.oldLast = last;
    LayoutRoot(*seen.canvas);
    w.reuse = false;
    const uint32_t made = static_cast<uint32_t>(nodes.size()) - nodesBefore;
    const uint32_t madeItems = static_cast<uint32_t>(list.size()) - itemsBefore;
    for (uint32_t i = nodesBefore; i < nodes.size(); ++i) {
        Node& n = nodes[i];
        if (n.parent != kNoNode) n.parent = n.parent - nodesBefore + first;
        n.end = n.end - nodesBefore + first;
        n.items = n.items - itemsBefore + firstItem;
        n.itemsEnd = n.itemsEnd - itemsBefore + firstItem;
    }
    const uint32_t nodeShift = made - (last - first);        // wraps round when fewer: adds as a negative
    const uint32_t itemShift = madeItems - (lastItem - firstItem);
    for (uint32_t i = last; i < nodesBefore; ++i) {
        Node& n = nodes[i];
        if (n.parent != kNoNode) n.parent += nodeShift;
        n.end += nodeShift;
        if (n.mine.overlay == seen.overlay) {
            n.items += itemShift;
            n.itemsEnd += itemShift;
        }
    }
    for (State::Seen& other : s.seen) {
        if (other.node >= last) other.node += nodeShift;
    }
    if (made == last - first) {
        // The same objects (a panel switched on or off): the new nodes simply take the old ones' places.
        std::copy(nodes.begin() + nodesBefore, nodes.end(), nodes.begin() + first);
        nodes.resize(nodesBefore);
    } else {
        std::rotate(nodes.begin() + first, nodes.begin() + nodesBefore, nodes.end());
        nodes.erase(nodes.begin() + first + made, nodes.begin() + first + made + (last - first));
    }
    std::rotate(list.begin() + firstItem, list.begin() + itemsBefore, list.end());
    list.erase(list.begin() + firstItem + madeItems, list.begin() + firstItem + madeItems + (lastItem - firstItem));
    const Transform& t = seen.canvas->transform();
    seen.tree = t.treeVersion();
    seen.pose = t.poseStamp();
}

bool LayoutPass::RedoRoot(size_t index) {
    State& s = S();
    State::Seen& seen = s.seen[index];
    const Node& root = Nodes()[seen.node];
    Walk& w = W();
    w = Walk{true, false, seen.node, root.items, root.itemsEnd, seen.overlay ? &s.overlay : &s.world};
    const uint32_t end = root.end;
    LayoutRoot(*seen.canvas);
    seen.pose = seen.canvas->transform().poseStamp();
    return !w.failed && w.node == end && w.item == w.itemEnd;
}

bool LayoutPass::Redo(uint32_t index) {
    State& s = S();
    const std::vector<Node>& nodes = Nodes();
    const Node& n = nodes[index];
    const Node& parent = nodes[n.parent];
    Walk& w = W();
    w = Walk{true, false, index, n.items, n.itemsEnd, parent.mine.overlay ? &s.overlay : &s.world};
    const uint32_t end = n.end;
    Visit(*n.go, n.parent, parent.local, parent.world, parent.mine);
    return !w.failed && w.node == end && w.item == w.itemEnd;
}

// Colours, group alpha and hit flags are read off the components by every pass, laid out or
// not; a graphic switched on or off changes the list, which only a full pass rebuilds.
bool LayoutPass::Repaint(size_t seen) {
    State& s = S();
    std::vector<Node>& nodes = Nodes();
    const uint32_t root = s.seen[seen].node;
    const Inherit base = RootInherit(*s.seen[seen].canvas);
    std::vector<DrawItem>& list = base.overlay ? s.overlay : s.world;
    uint32_t item = nodes[root].items;
    const uint32_t end = nodes[root].end;
    for (uint32_t i = root; i < end;) {
        Node& n = nodes[i];
        if (!n.mine.visible) {
            i = n.end;
            continue;
        }
        const Inherit& inherit = n.parent == kNoNode ? base : nodes[n.parent].mine;
        n.mine.alpha = inherit.alpha;
        n.mine.blocks = inherit.blocks;
        if (n.parts.group && n.parts.group->isActiveAndEnabled()) {
            const CanvasGroup& g = *n.parts.group;
            n.mine.alpha = g.ignoreParentGroups ? g.alpha : n.mine.alpha * g.alpha;
            n.mine.blocks = g.ignoreParentGroups ? g.blocksRaycasts : (n.mine.blocks && g.blocksRaycasts);
        }
        for (int k = 0; k < n.parts.graphicCount; ++k) {
            Graphic* g = n.parts.graphics[k];
            if (!Drawable(*n.go, n.parts, *g)) continue;
            if (item >= nodes[root].itemsEnd || list[item].graphic != g) return false;
            DrawItem& d = list[item++];
            Color c = g->tintedColor();
            c.a *= n.mine.alpha;
            d.color = c;
            d.raycastable = n.mine.overlay && n.mine.blocks;
            d.pressed = g->tintSourcePressed();
        }
        ++i;
    }
    return item == nodes[root].itemsEnd;
}

bool LayoutPass::Drawable(const GameObject& go, const Parts& parts, Graphic& g) {
    if (!g.enabled()) return false;
    if (parts.rect || parts.canvas) return true;
    if (!g.warnedNoRect_) {
        g.warnedNoRect_ = true;
        log::Warn("UI object '{}' has a graphic but no RectTransform; it is not drawn", go.name());
    }
    return false;
}

void LayoutPass::LayoutRoot(Canvas& canvas) {
    State& s = S();
    GameObject& go = canvas.gameObject();
    Transform& t = go.transform();
    t.SetWatched(true);
    RectTransform* rt = go.GetComponent<RectTransform>();
    const bool overlay = canvas.renderMode_ == RenderMode::ScreenSpaceOverlay;

    Rect local;
    if (overlay) {
        // The canvas's world space is the screen in pixels: its centre at the screen's centre,
        // one canvas unit = scaleFactor pixels.
        const float scale = canvas.scaleFactor();
        const Vec2 size = s.screen / scale;
        const Vec3 parentScale = t.parent() ? t.parent()->lossyScale() : Vec3(1.0f);
        auto div = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : a; };
        t.SetPosition(Vec3(s.screen * 0.5f, 0.0f));
        t.SetRotation(QuatIdentity());
        t.SetLocalScale(Vec3(div(scale, parentScale.x), div(scale, parentScale.y), div(1.0f, parentScale.z)));
        local = Rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
        if (rt) {
            rt->anchorMin_ = rt->anchorMax_ = rt->pivot_ = Vec2(0.5f);
            rt->anchoredPosition_ = Vec2(0.0f);
            rt->sizeDelta_ = size;
            rt->writtenLocal_ = t.localPosition();
            rt->written_ = true;
        }
    } else {
        const Vec2 size = rt ? rt->sizeDelta_ : Vec2(0.0f);
        const Vec2 pivot = rt ? rt->pivot_ : Vec2(0.5f);
        local = Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    }
    canvas.rect_ = local;
    if (rt) {
        rt->rect_ = local;
        rt->parentSize_ = local.size();
        rt->pass_ = canvas.layoutEpoch_;
        rt->canvas_ = &canvas;
    }
    const uint32_t node = Enter(go, kNoNode);
    if (node == kNoNode) return;
    Finish(go, node, local, t.localToWorldMatrix(), RootInherit(canvas));
}

void LayoutPass::Visit(GameObject& go, uint32_t parent, const Rect& parentRect, const Mat4& parentWorld,
                       const Inherit& inherit) {
    const uint32_t node = Enter(go, parent);
    if (node == kNoNode) return;
    Transform& t = go.transform();
    const bool visible = inherit.visible && go.activeInHierarchy();
    if (!visible && Reuse(node, parentRect)) return;
    RectTransform* rect = Nodes()[node].parts.rect;
    t.SetWatched(true);
    Rect local;
    if (rect) {
        rect->Place(parentRect);
        rect->pass_ = inherit.canvas->layoutEpoch_;
        rect->canvas_ = inherit.canvas;
        local = rect->rect_;
    } else {
        // A plain object inside a canvas passes its parent's rectangle on unchanged.
        const Vec3 lp = t.localPosition();
        local = Rect{parentRect.x - lp.x, parentRect.y - lp.y, parentRect.width, parentRect.height};
    }
    // Matrices only place draw items: a hidden branch (most of a battle's UI is in switched-off
    // panels) is laid out without them, and gets them by the full pass that switches it on.
    Finish(go, node, local, visible ? parentWorld * LocalMatrix(t) : Mat4(1.0f), inherit);
}

// A hidden branch of a canvas laid out again keeps its old nodes when nothing in it changed
// shape and its parent's rectangle is the same: what the walk would make of it is what it
// made last time. Moves and edits inside it since are found by the look for changes after.
bool LayoutPass::Reuse(uint32_t node, const Rect& parentRect) {
    std::vector<Node>& nodes = Nodes();
    Walk& w = W();
    const uint32_t was = nodes[node].was;
    if (!w.reuse || was == kNoNode) return false;
    const Node& old = nodes[was];
    if (old.mine.visible || old.shape != old.transform->shapeStamp()) return false;
    if (old.parent == kNoNode || !(nodes[old.parent].local == parentRect)) return false;
    const uint32_t parent = nodes[node].parent;
    const uint32_t end = old.end;
    nodes.pop_back();
    for (uint32_t i = was; i < end; ++i) {
        Node copy = nodes[i];
        copy.parent = i == was ? parent : copy.parent - was + node;
        copy.end = copy.end - was + node;
        copy.items = copy.itemsEnd = w.item;  // hidden: no draw items
        copy.was = kNoNode;
        nodes.push_back(copy);
    }
    w.node = static_cast<uint32_t>(nodes.size());
    return true;
}

uint32_t LayoutPass::Enter(GameObject& go, uint32_t parent) {
    Walk& w = W();
    std::vector<Node>& nodes = Nodes();
    if (w.failed) return kNoNode;
    if (!w.redo) {
        // Its old node, if it was laid out under the same parent (parents are matched first).
        uint32_t was = kNoNode;
        if (w.reuse) {
            if (parent == kNoNode) {
                was = nodes[w.oldFirst].go == &go ? w.oldFirst : kNoNode;
            } else if (const uint32_t p = nodes[parent].was; p != kNoNode) {
                for (uint32_t c = p + 1; c < nodes[p].end; c = nodes[c].end) {
                    if (nodes[c].go == &go) {
                        was = c;
                        break;
                    }
                }
            }
        }
        nodes.emplace_back();
        nodes.back().go = &go;
        nodes.back().transform = &go.transform();
        nodes.back().parts = Scan(go);
        nodes.back().was = was;
    } else if (w.node >= nodes.size() || nodes[w.node].go != &go || nodes[w.node].parent != parent) {
        w.failed = true;
        return kNoNode;
    }
    nodes[w.node].parent = parent;
    return w.node++;
}

void LayoutPass::Finish(GameObject& go, uint32_t node, const Rect& local, const Mat4& world,
                        const Inherit& inherit) {
    Walk& w = W();
    Inherit mine = inherit;
    {
        Node& n = Nodes()[node];
        const Parts& parts = n.parts;
        mine.visible = inherit.visible && go.activeInHierarchy();
        if (parts.group && parts.group->isActiveAndEnabled()) {
            const CanvasGroup& g = *parts.group;
            mine.alpha = g.ignoreParentGroups ? g.alpha : mine.alpha * g.alpha;
            mine.blocks = g.ignoreParentGroups ? g.blocksRaycasts : (mine.blocks && g.blocksRaycasts);
        }
        n.local = local;
        n.world = world;
        n.mine = mine;
        n.items = w.item;

        if (mine.visible) {
            for (int i = 0; i < parts.graphicCount; ++i) {
                Graphic* g = parts.graphics[i];
                if (!Drawable(go, parts, *g)) continue;
                DrawItem item;
                item.graphic = g;
                item.canvas = inherit.canvas;
                item.matrix = world;
                item.rect = local;
                item.screenBounds = mine.overlay ? Bounds(world, local) : Rect{};
                Color c = g->tintedColor();
                c.a *= mine.alpha;
                item.color = c;
                item.sortingOrder = inherit.sortingOrder;
                item.raycastable = mine.overlay && mine.blocks;
                item.pressed = g->tintSourcePressed();
                if (!w.redo) {
                    w.list->push_back(item);
                } else if (w.item < w.itemEnd) {
                    (*w.list)[w.item] = item;
                } else {
                    w.failed = true;
                    return;
                }
                ++w.item;
            }
        }

        // Drivers of children's rectangles run before the children are placed.
        if (parts.slider) parts.slider->UpdateVisuals();
        if (parts.grid && parts.grid->isActiveAndEnabled()) parts.grid->Arrange(local);
        n.pose = go.transform().localStamp();
        n.shape = go.transform().shapeStamp();
        n.edits = parts.rect ? parts.rect->edits_ : 0;
    }

    const auto& children = go.transform().children();
    for (size_t i = 0; i < children.size(); ++i) Visit(children[i]->gameObject(), node, local, world, mine);
    Node& n = Nodes()[node];
    n.end = w.node;
    n.itemsEnd = w.item;
}

bool LayoutPass::Running() { return S().running; }

uint64_t LayoutPass::LastPass() { return S().pass; }

uint64_t LayoutPass::LastFullPass() { return S().fullPass; }

Canvas* LayoutPass::CanvasOf(const RectTransform& rect) {
    // A canvas laid out again keeps its number: a rectangle taken out of its tree since is told
    // apart by the hierarchy.
    Canvas* c = rect.canvas_.Get();
    return c && rect.pass_ == c->layoutEpoch_ && rect.transform().IsChildOf(c->transform()) ? c : nullptr;
}

void LayoutPass::NoteEdit(RectTransform& rect) {
    ++rect.edits_;
    ++S().rectEdits;
}

void LayoutPass::RegisterCanvas(Canvas& c) {
    State& s = S();
    // A canvas registered again gets a higher number and so draws above others of equal
    // sortingOrder. Duplicates are not checked for: unregister before registering again.
    c.enableSerial_ = ++s.serial;
    s.canvases.emplace_back(&c);
    s.dirty = true;
}

void LayoutPass::UnregisterCanvas(Canvas& c) {
    State& s = S();
    std::erase_if(s.canvases, [&](const Ref<Canvas>& r) { return !r || r.Get() == &c; });
    c.layoutEpoch_ = 0;
    std::erase_if(s.seen, [&](const State::Seen& seen) { return seen.canvas == &c; });
    s.dirty = true;
}

void LayoutPass::MarkDirty() { S().dirty = true; }

bool LayoutPass::Stale() {
    const State& s = S();
    if (s.dirty || s.watchedMoves != Transform::watchedMoves() || s.rectEditsSeen != s.rectEdits) return true;
    // Canvases that came or went marked the layout dirty; the ones laid out last are all alive.
    // Rectangles are in their canvas's own space, so a world-space canvas may move and turn
    // (a health bar above a soldier) without a new pass; an overlay canvas is put back on the
    // screen by the pass.
    for (const State::Seen& seen : s.seen) {
        const Transform& t = seen.canvas->transform();
        if (t.treeVersion() != seen.tree) return true;
        if (seen.overlay && t.poseStamp() != seen.pose) return true;
    }
    return false;
}

bool LayoutPass::StaleForPointers() {
    // Hits also need the graphics' matrices: any turn or scale of a UI object counts here.
    const State& s = S();
    return Stale() || s.watchedChanges != Transform::watchedChanges() || s.lastFrame != Time::frameCount();
}

// ---- public functions -------------------------------------------------------------------

void SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        log::Warn("UI: screen size {} x {} is not usable; keeping {} x {}", width, height,
                  S().screen.x, S().screen.y);
        return;
    }
    S().screen = Vec2(static_cast<float>(width), static_cast<float>(height));
    S().dirty = true;
}

Vec2 ScreenSize() { return S().screen; }

std::optional<Vec2> ScreenToLocal(const Mat4& m, Vec2 screen) {
    // Only the x/y part matters: screen = A * local + t.
    const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    // glm indexes columns first, so m[1][0] is row 0 of column 1. A determinant near zero means
    // the panel is flattened to a line or point, and no single local point matches.
    const float det = a * d - b * c;
    if (std::abs(det) < 1e-12f) return std::nullopt;
    const Vec2 p = screen - Vec2(m[3][0], m[3][1]);
    // Applies the inverse of the 2 x 2 part: with scale 2 and translation (100, 50), screen (140,
    // 70) gives p (40, 20), determinant 4 and local (20, 10).
    return Vec2((d * p.x - b * p.y) / det, (a * p.y - c * p.x) / det);
}

void UpdateLayout() { LayoutPass::Run(); }

void MarkLayoutDirty() { LayoutPass::MarkDirty(); }

bool IsLayoutStale() { return LayoutPass::Stale(); }

void UpdateLayoutForPointers() {
    if (LayoutPass::StaleForPointers()) LayoutPass::Run();
}

const std::vector<DrawItem>& BuildDrawList() {
    LayoutPass::Run();
    return S().overlay;
}

const std::vector<DrawItem>& OverlayDrawList() { return S().overlay; }

const std::vector<DrawItem>& WorldDrawList() { return S().world; }

void Reset() {
    State& s = S();
    s.screen = Vec2(960.0f, 640.0f);
    s.overlay.clear();
    s.world.clear();
    s.seen.clear();
    s.dirty = true;
    ResetPointers();
}

}  // namespace engine::ui
