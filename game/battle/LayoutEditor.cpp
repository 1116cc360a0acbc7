/*
 * Lets the player move and resize the touch controls by means of handles, one per HudControl, laid
 * over the canvas. Build makes them once, when the page first opens. A drag runs through
 * BeginDrag, DragTo and EndDrag and moves just the handle until Drop tries the result on the
 * layout and saves it; the arrow keys end in Drop as well. HudSettings holds the real state, and
 * Refresh redraws the handles from it, so a refused or cancelled change snaps back. HudLayout
 * notices the saved changes by itself.
 */
#include "game/battle/LayoutEditor.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/battle/HudLayout.h"
#include "game/battle/LayoutHandle.h"
#include "game/state/HudSettings.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace game {

ORLO_DEFINE_COMPONENT(LayoutEditor)

using engine::KeyCode;
using engine::Vec2;
using engine::ui::Rect;
using engine::ui::RectTransform;

namespace {
const engine::Color kBodyColour{0.25f, 0.55f, 0.95f, 0.55f};
const engine::Color kZoneColour{0.25f, 0.85f, 0.55f, 0.25f};
const engine::Color kSelectedColour{0.35f, 0.75f, 1.0f, 0.8f};
const engine::Color kRefusedColour{0.95f, 0.2f, 0.15f, 0.75f};
const engine::Color kFixedColour{0.1f, 0.1f, 0.1f, 0.45f};
constexpr float kGripSize = 44.0f;       // the corner grip, design px (a touch target itself)
constexpr float kKeyStep = 8.0f;         // one arrow key press, design px
constexpr double kFlashSeconds = 0.6;    // real time a refused control stays red

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

// Anchoring both corners to the lower left makes the size delta the real size and the position a
// canvas coordinate: a rectangle at (100, 50) of 80 x 60 gets its centre at (140, 80). Unlike
// HudLayout's PlaceWidget, it sets no local scale, so the icon and grip inside a handle keep their
// size while the handle grows.
void SetRect(RectTransform& rect, const Rect& where) {
    rect.SetAnchors(Vec2(0.0f), Vec2(0.0f));
    rect.SetPivot(Vec2(0.5f));
    rect.SetSizeDelta(where.size());
    rect.SetAnchoredPosition(where.center());
}

// The sprite the HUD shows on a control (its icon or face), to show on the handle.
std::string IconOf(const RectTransform* widget) {
    if (!widget) return {};
    // The order matters: Icon is preferred, and Face is tried when Icon is absent or has no Image.
    // With neither, the empty result makes Build leave the icon out.
    for (const char* child : {"Icon", "Face"}) {
        if (engine::Transform* t = widget->transform().Find(child)) {
            if (const auto* image = t->gameObject().GetComponent<engine::ui::Image>()) return image->sprite;
        }
    }
    return {};
}
}  // namespace

void LayoutEditor::Awake() {
    const engine::Ref<LayoutEditor> self(this);
    const auto click = [&self](const engine::Ref<engine::ui::Button>& button, auto&& action) {
        if (engine::ui::Button* b = button.Get()) b->onClick.Subscribe([self, action] {
            if (LayoutEditor* e = self.Get()) action(*e);
        });
    };
    click(openBtn, [](LayoutEditor& e) { e.ShowPage(true); });
    click(backBtn, [](LayoutEditor& e) { e.ShowPage(false); });
    click(defaultBtn, [](LayoutEditor& e) { e.UsePreset(LayoutPreset::Default); });
    click(clawBtn, [](LayoutEditor& e) { e.UsePreset(LayoutPreset::Claw); });
    click(leftHandedBtn, [](LayoutEditor& e) { e.UsePreset(LayoutPreset::LeftHanded); });
    click(resetBtn, [](LayoutEditor& e) { e.Reset(); });
    if (engine::ui::Slider* s = scaleSlider.Get()) {
        // The range is set before the handler is subscribed, so a value change caused by setting
        // it cannot reach SetUiScale and be saved.
        s->SetMinValue(static_cast<float>(TouchLayout::kMinUiScale));
        s->SetMaxValue(static_cast<float>(TouchLayout::kMaxUiScale));
        s->SetWholeNumbers(true);
        s->onValueChanged.Subscribe([self](float v) {
            if (LayoutEditor* e = self.Get()) e->SetUiScale(static_cast<int>(std::lround(v)));
        });
    }
}

bool LayoutEditor::pageShown() const {
    const engine::GameObject* p = page.Get();
    return p && p->activeSelf();
}

void LayoutEditor::ShowPage(bool shown) {
    // Opening or closing the page in mid-drag drops the drag without saving it.
    dragging_ = false;
    Show(page, shown);
    Show(mainPage, !shown);
    if (shown) {
        // Build has to come before Refresh, which places the handles that Build makes. On later
        // openings Build returns at once.
        Build();
        Refresh();
    }
}

float LayoutEditor::Scale() const { return HudSettings::Current().uiScaleFactor(); }

Vec2 LayoutEditor::Canvas() const {
    // Asks HudLayout, so that the handles and the real controls are placed against the same canvas
    // size.
    if (const HudLayout* hud = GetComponent<HudLayout>()) return hud->CanvasSize();
    return {960.0f, TouchLayout::kCanvasHeight};
}

Vec2 LayoutEditor::ToCanvas(Vec2 screen) const {
    const auto* rect = GetComponent<RectTransform>();
    const engine::ui::Canvas* canvas = rect ? rect->canvas() : nullptr;
    // Turns screen pixels into design units: at a scale factor of 2, a pointer at 300 px is at
    // 150. The lower bound prevents a division by zero.
    return screen / std::max(canvas ? canvas->scaleFactor() : 1.0f, 1e-4f);
}

engine::GameObject* LayoutEditor::Handle(HudControl control) const {
    const size_t i = static_cast<size_t>(control);
    // Before Build has run the references are empty, so the result is null then, as it is for a
    // control out of range.
    RectTransform* rect = i < views_.size() ? views_[i].rect.Get() : nullptr;
    return rect ? &rect->gameObject() : nullptr;
}

void LayoutEditor::Build() {
    engine::GameObject* parent = handles.Get();
    // Without a parent this returns before built_ is set, so the next opening tries again.
    if (built_ || !parent) return;
    built_ = true;
    const HudLayout* hud = GetComponent<HudLayout>();
    const Vec2 canvas = Canvas();
    // The minimap and pause button stay where they are; the player sees where not to go. They
    // lie under the tool bar, the handles over it.
    engine::Transform& under = page ? page->transform() : parent->transform();
    size_t fixedIndex = 0;
    for (const Rect& fixed : FixedHudAreas(canvas)) {
        RectTransform& r = RectTransform::CreateObject(fmt::format("Fixed{}", fixedIndex), &under);
        // Taking the indices 0, 1 and so on puts these areas ahead of the siblings already there,
        // which are then drawn over them.
        r.transform().SetSiblingIndex(fixedIndex++);
        r.gameObject().SetLayer(parent->layer());
        // Kept to the top corners when the canvas changes shape.
        const bool right = fixed.center().x > canvas.x * 0.5f;
        r.SetAnchors(Vec2(right ? 1.0f : 0.0f, 1.0f), Vec2(right ? 1.0f : 0.0f, 1.0f));
        r.SetPivot(Vec2(0.5f));
        r.SetSizeDelta(fixed.size());
        // The position is counted from the anchored top corner. On a 960 x 640 canvas, a centre at
        // (900, 600) becomes (-60, -40), and it stays 60 from the right edge when the canvas
        // widens.
        r.SetAnchoredPosition(fixed.center() - Vec2(right ? canvas.x : 0.0f, canvas.y));
        auto& image = r.gameObject().AddComponent<engine::ui::Image>();
        image.sprite = "rounded";
        image.color = kFixedColour;
        // The area is only shown; it must not catch touches meant for something else.
        image.raycastTarget = false;
    }
    const engine::Ref<LayoutEditor> self(this);
    for (size_t i = 0; i < kHudControlCount; ++i) {
        const auto control = static_cast<HudControl>(i);
        const bool zone = control == HudControl::MoveZone;
        RectTransform& r = RectTransform::CreateObject(HudControlName(control), &parent->transform());
        r.gameObject().SetLayer(parent->layer());
        auto& body = r.gameObject().AddComponent<engine::ui::Image>();
        body.sprite = zone ? "rounded" : "circle";
        body.color = zone ? kZoneColour : kBodyColour;
        auto& handle = r.gameObject().AddComponent<LayoutHandle>();
        handle.control = control;
        handle.editor = self;
        // HudLayout::Widget returns null for the move zone, so the zone gets a fixed sprite in
        // place of a HUD icon.
        const std::string icon = zone ? std::string("circle") : IconOf(hud ? hud->Widget(control) : nullptr);
        if (!icon.empty()) {
            RectTransform& i2 = RectTransform::CreateObject("Icon", &r.transform(), Vec2(0.5f), Vec2(0.5f), Vec2(0.5f),
                                                            Vec2(0.0f), Vec2(zone ? 120.0f : 44.0f));
            i2.gameObject().SetLayer(parent->layer());
            auto& image = i2.gameObject().AddComponent<engine::ui::Image>();
            image.sprite = icon;
            image.color = zone ? engine::Color{1.0f, 1.0f, 1.0f, 0.35f} : engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
            // Lets a touch on the icon through to the body, which carries the LayoutHandle.
            image.raycastTarget = false;
        }
        // The grip half outside the upper-right corner, so that it never hides the control.
        RectTransform& g = RectTransform::CreateObject("Grip", &r.transform(), Vec2(1.0f), Vec2(1.0f), Vec2(0.5f),
                                                       Vec2(-8.0f), Vec2(kGripSize));
        g.gameObject().SetLayer(parent->layer());
        auto& gripImage = g.gameObject().AddComponent<engine::ui::Image>();
        gripImage.sprite = "circle";
        gripImage.color = engine::Color{1.0f, 1.0f, 1.0f, 0.85f};
        RectTransform& mark = RectTransform::CreateObject("Mark", &g.transform(), Vec2(0.5f), Vec2(0.5f), Vec2(0.5f),
                                                          Vec2(0.0f), Vec2(18.0f));
        mark.gameObject().SetLayer(parent->layer());
        auto& markImage = mark.gameObject().AddComponent<engine::ui::Image>();
        markImage.color = engine::Color{0.15f, 0.35f, 0.7f, 1.0f};
        markImage.raycastTarget = false;
        auto& gripHandle = g.gameObject().AddComponent<LayoutHandle>();
        gripHandle.control = control;
        // Body and grip use the same component for the same control; this flag is what tells
        // resizing from moving.
        gripHandle.grip = true;
        gripHandle.editor = self;
        // Just the root and the body image are kept: the icon and grip are children anchored to
        // the root and follow it when ShowHandle changes its rectangle.
        views_[i] = HandleView{engine::Ref<RectTransform>(&r), engine::Ref<engine::ui::Image>(&body)};
    }
    // The zone first, under the buttons.
    if (RectTransform* zone = views_[static_cast<size_t>(HudControl::MoveZone)].rect.Get())
        zone->transform().SetSiblingIndex(0);
}

void LayoutEditor::Refresh() {
    const HudSettings& settings = HudSettings::Current();
    const Vec2 canvas = Canvas();
    // Remembered so that Update can tell when the canvas has changed since the handles were
    // placed.
    shownCanvas_ = canvas;
    for (size_t i = 0; i < kHudControlCount; ++i) {
        const auto control = static_cast<HudControl>(i);
        ShowHandle(control, settings.Layout.Placed(control, Scale(), canvas));
    }
    // With notification, the slider's handler would call SetUiScale, which calls Refresh again.
    if (engine::ui::Slider* s = scaleSlider.Get()) s->SetValueWithoutNotify(static_cast<float>(settings.UiScale));
    if (engine::ui::Text* t = scaleValue.Get()) t->SetText(fmt::format("{}%", settings.UiScale));
}

void LayoutEditor::ShowHandle(HudControl control, const Rect& where) {
    const HandleView& view = views_[static_cast<size_t>(control)];
    if (RectTransform* rect = view.rect.Get()) SetRect(*rect, where);
    if (engine::ui::Image* body = view.body.Get()) {
        const bool flashed = control == flashed_ && engine::Time::realtimeSinceStartup() < flashUntil_;
        // The first match wins: the refusal red covers everything else, and the zone keeps its own
        // colour even when selected.
        body->color = flashed ? kRefusedColour
                      : control == HudControl::MoveZone ? kZoneColour
                      : control == selected_ ? kSelectedColour
                                             : kBodyColour;
    }
}

void LayoutEditor::UsePreset(LayoutPreset preset) {
    HudSettings::SetLayout(TouchLayout::Preset(preset));
    Refresh();
}

void LayoutEditor::Reset() {
    // Goes straight to HudSettings, since UsePreset refreshes the page right afterwards.
    HudSettings::SetUiScale(100);
    UsePreset(LayoutPreset::Default);
}

void LayoutEditor::SetUiScale(int percent) {
    HudSettings::SetUiScale(percent);
    // Reads the scale back from the settings, so the slider and label show the stored value, not
    // the requested one.
    Refresh();
}

LayoutFault LayoutEditor::Drop(HudControl control, Rect wanted) {
    // Works on a copy, so a refused move leaves the saved layout as it was.
    TouchLayout layout = HudSettings::Current().Layout;
    LayoutFault fault = layout.Move(control, wanted, Scale(), Canvas());
    // SetLayout is tried only after Move found no fault, and it can still refuse; the caller then
    // gets Overlap.
    if (fault == LayoutFault::None && !HudSettings::SetLayout(layout)) fault = LayoutFault::Overlap;
    if (fault != LayoutFault::None) {
        flashed_ = control;
        flashUntil_ = engine::Time::realtimeSinceStartup() + kFlashSeconds;
    }
    // Needed in both cases: an accepted handle settles on its stored place, and a refused one
    // returns to its old place in red.
    Refresh();
    return fault;
}

void LayoutEditor::BeginDrag(HudControl control, bool grip, Vec2 screen) {
    dragging_ = true;
    dragGrip_ = grip;
    dragControl_ = control;
    selected_ = control;
    dragStart_ = ToCanvas(screen);
    // The rectangle and the pointer position at the start are the fixed base from which DragTo
    // works.
    dragFrom_ = HudSettings::Current().Layout.Placed(control, Scale(), Canvas());
    dragRect_ = dragFrom_;
    Refresh();
}

void LayoutEditor::DragTo(Vec2 screen) {
    if (!dragging_) return;
    const Vec2 moved = ToCanvas(screen) - dragStart_;
    // Starts from the original rectangle each time, so rounding cannot add up. A pointer that went
    // from (100, 100) to (130, 90) shifts the control by (30, -10), whatever path it took.
    dragRect_ = dragFrom_;
    if (dragGrip_) {
        // The lower-left corner stays; the grip pulls the upper-right one.
        dragRect_.width = std::max(dragFrom_.width + moved.x, 1.0f);
        // The minimum of 1 keeps the size positive when the grip is pulled past the opposite
        // corner: a height of 80 pulled down by 200 gives 1, not -120.
        dragRect_.height = std::max(dragFrom_.height + moved.y, 1.0f);
    } else {
        dragRect_.x += moved.x;
        dragRect_.y += moved.y;
    }
    // Moves the handle alone; whether the place is allowed is not decided until Drop.
    ShowHandle(dragControl_, dragRect_);
}

void LayoutEditor::EndDrag(Vec2 screen, bool cancelled) {
    if (!dragging_) return;
    // Takes in the last pointer position. This must come before dragging_ is cleared, because
    // DragTo does nothing without a drag.
    DragTo(screen);
    dragging_ = false;
    if (cancelled) {
        // The handle has left its saved place, so it has to be put back even though nothing was
        // stored.
        Refresh();
        return;
    }
    Drop(dragControl_, dragRect_);
}

void LayoutEditor::Update() {
    if (!pageShown()) return;
    ReadKeys();
    // A window that changed shape moves the controls; the handles follow.
    if (!dragging_ && Canvas() != shownCanvas_) Refresh();
    // The refused control's red fades back once its time is up.
    if (flashUntil_ > 0.0 && engine::Time::realtimeSinceStartup() >= flashUntil_) {
        // Zero marks that no flash is pending; otherwise Refresh would run every frame from now
        // on. During a drag the refresh is skipped, as it would pull the handle back to its saved
        // place.
        flashUntil_ = 0.0;
        if (!dragging_) Refresh();
    }
}

void LayoutEditor::ReadKeys() {
    using engine::Input;
    if (Input::GetKeyDown(KeyCode::Tab)) {
        // The remainder wraps the selection from the last control to the first.
        selected_ = static_cast<HudControl>((static_cast<size_t>(selected_) + 1) % kHudControlCount);
        Refresh();
    }
    if (Input::GetKeyDown(KeyCode::Minus) || Input::GetKeyDown(KeyCode::KeypadMinus))
        SetUiScale(HudSettings::Current().UiScale - TouchLayout::kUiScaleStep);
    if (Input::GetKeyDown(KeyCode::Equals) || Input::GetKeyDown(KeyCode::KeypadPlus))
        SetUiScale(HudSettings::Current().UiScale + TouchLayout::kUiScaleStep);
    if (Input::GetKeyDown(KeyCode::Alpha1)) UsePreset(LayoutPreset::Default);
    if (Input::GetKeyDown(KeyCode::Alpha2)) UsePreset(LayoutPreset::Claw);
    if (Input::GetKeyDown(KeyCode::Alpha3)) UsePreset(LayoutPreset::LeftHanded);
    if (Input::GetKeyDown(KeyCode::Backspace)) Reset();

    Vec2 step(0.0f);
    if (Input::GetKeyDown(KeyCode::LeftArrow)) step.x -= kKeyStep;
    if (Input::GetKeyDown(KeyCode::RightArrow)) step.x += kKeyStep;
    if (Input::GetKeyDown(KeyCode::DownArrow)) step.y -= kKeyStep;
    if (Input::GetKeyDown(KeyCode::UpArrow)) step.y += kKeyStep;
    // Opposite arrows pressed in one frame cancel out to no step. During a drag the arrows are
    // ignored, since Drop would change the layout under the pointer.
    if (step == Vec2(0.0f) || dragging_) return;
    Rect wanted = HudSettings::Current().Layout.Placed(selected_, Scale(), Canvas());
    // Shift turns the step into a change of size. With the right arrow, x = 100 and width 80
    // become x = 96 and width 88, so the centre stays at 140.
    if (Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift)) {
        // Grows or shrinks about the centre.
        wanted = Rect{wanted.x - step.x * 0.5f, wanted.y - step.y * 0.5f, wanted.width + step.x, wanted.height + step.y};
    } else {
        wanted.x += step.x;
        wanted.y += step.y;
    }
    // Goes through the same checks as a finished drag, so a refused key step also flashes red.
    Drop(selected_, wanted);
}

}  // namespace game
