/*
 * Keeps a table of held pointers and turns raw downs, moves and ups into calls on PointerTarget
 * components. A down hit-tests the overlay draw list and claims a slot recording the target; later
 * moves and the up find that slot by pointer id and go to the recorded target, whatever lies under
 * the pointer by then. Layout is brought up to date before each hit test, because the test reads
 * matrices and bounds from the draw items. Scripted presses resolve a path or object to a screen
 * point, then run through the same down and up.
 */
#include "engine/ui/PointerInput.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/RectTransform.h"

#include <array>

namespace engine::ui {

namespace {

// A used slot may have a null target: the down landed on a graphic with no PointerTarget, and the
// UI still holds that pointer.
struct Slot {
    bool used = false;
    int id = 0;
    Ref<PointerTarget> target;
    Vec2 press{0.0f};
    // Position of the latest down or move; the next delta is measured from it, and cancels report
    // it as the release position.
    Vec2 last{0.0f};
};

struct Pointers {
    std::array<Slot, kMaxPointers> slots;
    bool warnedFull = false;
};

Pointers& P() {
    static Pointers pointers;
    return pointers;
}

Slot* FindSlot(int id) {
    for (Slot& s : P().slots) {
        // The used check matters because a free slot has id 0, which would otherwise match a real
        // pointer 0.
        if (s.used && s.id == id) return &s;
    }
    return nullptr;
}

Slot* FreeSlot() {
    for (Slot& s : P().slots) {
        if (!s.used) return &s;
    }
    return nullptr;
}

// Walks the draw list from the end, so the item drawn last wins. The result points into that list
// and must be used before the list changes.
const DrawItem* HitTest(Vec2 p) {
    const std::vector<DrawItem>& items = OverlayDrawList();
    for (size_t i = items.size(); i-- > 0;) {
        const DrawItem& item = items[i];
        // The screen bounds reject most misses cheaply. A point inside them can still miss a
        // rotated rectangle, so the test below repeats the check in the item's local space.
        if (!item.raycastable || !item.graphic->raycastTarget || !item.screenBounds.Contains(p)) continue;
        // A widget scaled to nothing (a pop-in tween at its start) cannot be hit.
        const std::optional<Vec2> local = ScreenToLocal(item.matrix, p);
        if (local && item.rect.Contains(*local)) return &item;
    }
    return nullptr;
}

// The nearest PointerTarget on the object or above it; with `enabledOnly` false, also
// switched-off ones (to tell "inactive" from "not a widget").
PointerTarget* NearestTarget(const GameObject& go, bool enabledOnly) {
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            if (auto* pt = dynamic_cast<PointerTarget*>(c.get())) {
                if (!enabledOnly || pt->isActiveAndEnabled()) return pt;
            }
        }
    }
    return nullptr;
}

// Looks only upward from the topmost hit, so a graphic without a target blocks the widgets drawn
// beneath it.
PointerTarget* TargetOf(const DrawItem* hit) {
    return hit ? NearestTarget(hit->graphic->gameObject(), true) : nullptr;
}

// Copies all it needs out of the slot before clearing it. Cancels pass the slot's last position,
// which makes the delta zero.
void Release(Slot& slot, Vec2 position, bool over, bool cancelled) {
    Ref<PointerTarget> target = slot.target;
    PointerEvent e;
    e.pointerId = slot.id;
    e.position = position;
    e.pressPosition = slot.press;
    e.delta = position - slot.last;
    e.over = over;
    e.cancelled = cancelled;
    slot = Slot{};  // free before the call: a handler may press again
    if (PointerTarget* t = target.Get()) t->OnPointerUp(e);
}

std::function<void(ScriptedPointerAction, Vec2)>& ScriptedObserver() {
    static std::function<void(ScriptedPointerAction, Vec2)> observer;
    return observer;
}

void Observe(int pointerId, ScriptedPointerAction action, Vec2 position) {
    if (pointerId == kScriptedPointerId && ScriptedObserver()) ScriptedObserver()(action, position);
}

}  // namespace

void SetScriptedPointerObserver(std::function<void(ScriptedPointerAction, Vec2)> observer) {
    ScriptedObserver() = std::move(observer);
}

bool PointerDown(int pointerId, Vec2 position) {
    Observe(pointerId, ScriptedPointerAction::Down, position);
    // A repeated down of a held id ends the earlier press as cancelled first, so one id never
    // occupies two slots.
    if (Slot* held = FindSlot(pointerId)) Release(*held, held->last, false, true);
    UpdateLayoutForPointers();
    const DrawItem* hit = HitTest(position);
    if (!hit) return false;
    PointerTarget* target = TargetOf(hit);
    Slot* slot = FreeSlot();
    if (!slot) {
        if (!P().warnedFull) {
            P().warnedFull = true;
            log::Warn("UI: more than {} pointers held at once; extra pointers are ignored", kMaxPointers);
        }
        // Returning true keeps the pointer from the game, but without a slot its later moves and
        // up return false.
        return true;
    }
    // The slot is filled before the handler runs, so a handler that asks about or cancels this
    // pointer finds it held.
    slot->used = true;
    slot->id = pointerId;
    slot->target = target;
    slot->press = slot->last = position;
    if (target) {
        PointerEvent e;
        e.pointerId = pointerId;
        e.position = e.pressPosition = position;
        e.over = true;
        target->OnPointerDown(e);
    }
    return true;
}

bool PointerMove(int pointerId, Vec2 position) {
    Observe(pointerId, ScriptedPointerAction::Move, position);
    Slot* slot = FindSlot(pointerId);
    if (!slot) return false;
    UpdateLayoutForPointers();
    PointerTarget* target = slot->target.Get();
    PointerEvent e;
    e.pointerId = pointerId;
    e.position = position;
    e.pressPosition = slot->press;
    e.delta = position - slot->last;
    // Updated before the handler runs, so a cancel made inside it reports the current position.
    slot->last = position;
    if (target) {
        e.over = TargetOf(HitTest(position)) == target;
        target->OnPointerDrag(e);
    }
    return true;
}

bool PointerUp(int pointerId, Vec2 position) {
    Observe(pointerId, ScriptedPointerAction::Up, position);
    Slot* slot = FindSlot(pointerId);
    if (!slot) return false;
    UpdateLayoutForPointers();
    // Worked out while the slot still holds its target, since Release clears it. The first check
    // keeps a missing target from matching an empty hit, null against null.
    const bool over = slot->target && TargetOf(HitTest(position)) == slot->target.Get();
    Release(*slot, position, over, false);
    return true;
}

void CancelPointer(int pointerId) {
    Observe(pointerId, ScriptedPointerAction::Cancel, Vec2(0.0f));
    if (Slot* slot = FindSlot(pointerId)) Release(*slot, slot->last, false, true);
}

void CancelAllPointers() {
    for (Slot& s : P().slots) {
        if (s.used) Release(s, s.last, false, true);
    }
}

bool IsPointerHeld(int pointerId) { return FindSlot(pointerId) != nullptr; }

GameObject* RaycastTopmost(Vec2 position) {
    UpdateLayoutForPointers();
    const DrawItem* hit = HitTest(position);
    return hit ? &hit->graphic->gameObject() : nullptr;
}

PointerTarget* TargetAt(Vec2 position) {
    UpdateLayoutForPointers();
    return TargetOf(HitTest(position));
}

std::string_view ToString(PressResult r) {
    switch (r) {
        case PressResult::Pressed: return "pressed";
        case PressResult::NotFound: return "not found";
        case PressResult::Inactive: return "inactive";
        case PressResult::NotPressable: return "not pressable";
        case PressResult::NotInteractable: return "not interactable";
        case PressResult::Offscreen: return "off screen";
        case PressResult::Blocked: return "blocked";
    }
    return "?";
}

GameObject* FindByPath(std::string_view path) {
    if (path.empty() || !World::HasCurrent()) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // The npos case needs its own branch: npos + 1 wraps to 0, and substr would return the whole
    // path again. "GameUi/PauseBtn" splits into "GameUi" and "PauseBtn".
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);

    std::vector<Scene*> scenes;
    World::Current().scenes().GetLoadedScenes(scenes);
    // Returned only after both passes find nothing active, so an active match deeper in a scene
    // beats an inactive root.
    GameObject* inactiveMatch = nullptr;
    // Roots first, then objects of that name anywhere.
    for (int pass = 0; pass < 2; ++pass) {
        for (Scene* scene : scenes) {
            for (const auto& owned : scene->objects()) {
                GameObject& go = *owned;
                if (go.IsDestroying() || go.name() != first) continue;
                const bool isRoot = go.transform().parent() == nullptr;
                // Pass 0 takes only roots and pass 1 only non-roots.
                if ((pass == 0) != isRoot) continue;
                Transform* t = rest.empty() ? &go.transform() : go.transform().Find(rest);
                if (!t) continue;
                GameObject& found = t->gameObject();
                if (found.activeInHierarchy()) return &found;
                if (!inactiveMatch) inactiveMatch = &found;
            }
        }
    }
    return inactiveMatch;
}

std::optional<Vec2> ScreenCenter(const GameObject& object) {
    const RectTransform* rt = object.GetComponent<RectTransform>();
    if (!rt) return std::nullopt;
    const Canvas* canvas = rt->canvas();
    if (!canvas || canvas->renderMode() != RenderMode::ScreenSpaceOverlay) return std::nullopt;
    // The rectangle is local with the pivot at its origin: an 80 x 80 box with pivot (1,1) has its
    // centre at (-40,-40), which the matrix carries to screen pixels.
    const Vec4 c = object.transform().localToWorldMatrix() * Vec4(rt->rect().center(), 0.0f, 1.0f);
    return Vec2(c);
}

PressResult Press(std::string_view path) {
    GameObject* go = FindByPath(path);
    if (!go) return PressResult::NotFound;
    return Press(*go);
}

PressResult Press(GameObject& widget) {
    if (!widget.activeInHierarchy()) return PressResult::Inactive;
    // Switched-off targets are included so that a disabled widget reports Inactive instead of the
    // press passing to an enabled parent.
    PointerTarget* target = NearestTarget(widget, false);
    if (!target) return PressResult::NotPressable;
    if (!target->isActiveAndEnabled()) return PressResult::Inactive;
    if (!target->IsInteractable()) return PressResult::NotInteractable;

    UpdateLayoutForPointers();
    std::optional<Vec2> centre = ScreenCenter(widget);
    // An object without a rectangle on an overlay canvas is aimed at through its target's own
    // rectangle.
    if (!centre) centre = ScreenCenter(target->gameObject());
    if (!centre) return PressResult::NotPressable;
    const Vec2 screen = ScreenSize();
    if (centre->x < 0.0f || centre->y < 0.0f || centre->x > screen.x || centre->y > screen.y)
        return PressResult::Offscreen;

    CancelPointer(kScriptedPointerId);
    const Ref<PointerTarget> expected(target);
    PointerDown(kScriptedPointerId, *centre);
    // Must be read between the down and the up, because the up frees the slot that tells who
    // received the tap.
    const Slot* slot = FindSlot(kScriptedPointerId);
    PointerTarget* reached = slot ? slot->target.Get() : nullptr;
    const bool hit = reached && reached == expected.Get();
    if (!hit) {
        GameObject* top = slot ? RaycastTopmost(*centre) : nullptr;
        log::Info("UI: press of '{}' blocked: the tap at ({:.0f}, {:.0f}) reached {}", widget.name(),
                  centre->x, centre->y, top ? "'" + top->name() + "'" : std::string("nothing"));
    }
    // Sent even when blocked, so a covering widget gets a complete tap and the scripted pointer
    // does not stay held.
    PointerUp(kScriptedPointerId, *centre);
    return hit ? PressResult::Pressed : PressResult::Blocked;
}

// Also re-arms the full-table warning; the scripted observer is stored separately and stays set.
void ResetPointers() { P() = Pointers{}; }

}  // namespace engine::ui
