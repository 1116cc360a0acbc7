#include "game/battle/HudLayout.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/player/MobileInput.h"
#include "framework/player/MoveStickView.h"
#include "game/state/HudSettings.h"

#include <algorithm>

namespace game {

ORLO_DEFINE_COMPONENT(HudLayout)

using engine::Vec2;
using engine::ui::Rect;
using engine::ui::RectTransform;

namespace {
// Half the ring of the move stick, design px at 100 %, and the gap kept below it.
constexpr float kRingHalf = 84.0f;
constexpr float kRingLift = 22.0f;
// Gap between the fire button and its ammunition count, and between the count and the
// ammunition-by-video offer, design px at 100 %.
constexpr float kAmmoGap = 8.0f;
constexpr float kOfferGap = 32.0f;

// The rectangle of `size` centred on `centre`, moved into the safe area.
Rect InsideSafeArea(Vec2 centre, Vec2 size, Vec2 canvas) {
    const Rect safe = TouchLayout::SafeArea(canvas);
    const Vec2 half = size * 0.5f;
    centre = glm::clamp(centre, safe.min() + half, glm::max(safe.min() + half, safe.max() - half));
    return Rect{centre.x - half.x, centre.y - half.y, size.x, size.y};
}

// Puts a widget of a full-screen parent on a rectangle of the canvas (lower-left origin),
// drawn at `scale` about its centre.
void PlaceWidget(RectTransform& rect, const Rect& where, float scale) {
    rect.SetAnchors(Vec2(0.0f), Vec2(0.0f));
    rect.SetPivot(Vec2(0.5f));
    rect.SetSizeDelta(where.size() / scale);
    rect.SetAnchoredPosition(where.center());
    rect.transform().SetLocalScale(engine::Vec3(scale, scale, 1.0f));
}
}  // namespace

Vec2 HudLayout::CanvasSize() const {
    const auto* rect = GetComponent<RectTransform>();
    const engine::ui::Canvas* canvas = rect ? rect->canvas() : nullptr;
    const Vec2 size = canvas ? canvas->size() : Vec2(0.0f);
    return size.x > 1.0f && size.y > 1.0f ? size : Vec2(960.0f, TouchLayout::kCanvasHeight);
}

RectTransform* HudLayout::Widget(HudControl control) const {
    const engine::GameObject* root = controls.Get();
    if (!root || control == HudControl::MoveZone) return nullptr;
    engine::Transform* t = root->transform().Find(HudControlName(control));
    return t ? t->gameObject().GetComponent<RectTransform>() : nullptr;
}

void HudLayout::Start() {
    if (const RectTransform* a = ammoPanel.Get()) ammoSize_ = a->sizeDelta();
    if (const RectTransform* v = videoOffer.Get()) videoOfferSize_ = v->sizeDelta();
    if (const RectTransform* z = zoomSlider.Get()) {
        zoomSliderAt_ = z->anchoredPosition();
        zoomSliderRead_ = true;
    }
    Apply(HudSettings::Current().Layout, HudSettings::Current().UiScale);
}

void HudLayout::LateUpdate() {
    const HudSettings& settings = HudSettings::Current();
    // The player's controls may come after the HUD; they take the zone as soon as they are there.
    bool inputMissing = false;
    if (!input_.Get()) {
        const engine::GameObject* player = engine::GameObject::FindWithTag("Player");
        inputMissing = player && player->GetComponentInChildren<framework::MobileInput>(true);
    }
    if (inputMissing || applied_ != settings.Layout || appliedScale_ != settings.UiScale ||
        appliedCanvas_ != CanvasSize()) {
        Apply(settings.Layout, settings.UiScale);
    }
}

void HudLayout::Apply(const TouchLayout& layout, int uiScale) {
    const float scale = static_cast<float>(TouchLayout::SnapUiScale(uiScale)) / 100.0f;
    const Vec2 canvas = CanvasSize();
    applied_ = layout;
    appliedScale_ = uiScale;
    appliedCanvas_ = canvas;
    for (size_t i = 0; i < kHudControlCount; ++i) {
        const auto control = static_cast<HudControl>(i);
        const Rect where = layout.Placed(control, scale, canvas);
        if (control == HudControl::MoveZone) {
            PlaceMoveZone(where, scale);
            continue;
        }
        if (RectTransform* rect = Widget(control)) PlaceWidget(*rect, where, scale);
        if (control == HudControl::Fire) {
            if (RectTransform* zoomFire = zoomFireBtn.Get()) PlaceWidget(*zoomFire, where, scale);
            PlaceAmmo(where, scale, canvas);
            PlaceZoomSlider(where, canvas);
        }
    }
}

void HudLayout::PlaceMoveZone(const Rect& zone, float scale) {
    if (!input_.Get()) {
        if (engine::GameObject* player = engine::GameObject::FindWithTag("Player"))
            input_ = player->GetComponentInChildren<framework::MobileInput>(true);
    }
    const Vec2 canvas = appliedCanvas_;
    if (framework::MobileInput* input = input_.Get()) {
        input->SetMoveArea(zone.min() / canvas, zone.max() / canvas);
        // The ring grows with the scale, and so does the thumb's travel to a full push.
        if (baseStickRadius_ <= 0.0f) baseStickRadius_ = input->stickRadius;
        input->stickRadius = baseStickRadius_ * scale;
    }
    if (framework::MoveStickView* view = moveStick.Get()) {
        // The ring rests low in the middle of its zone, inside it where it fits.
        const float half = kRingHalf * scale;
        Vec2 rest(zone.center().x, zone.y + half + kRingLift);
        rest.y = std::min(rest.y, zone.max().y - half);
        rest.y = std::max(rest.y, zone.y + std::min(half, zone.height * 0.5f));
        if (auto* rect = view->GetComponent<RectTransform>()) {
            rect->SetAnchors(Vec2(0.0f), Vec2(0.0f));
            rect->transform().SetLocalScale(engine::Vec3(scale, scale, 1.0f));
        }
        view->SetRestPosition(rest);
    }
}

void HudLayout::PlaceZoomSlider(const Rect& fire, Vec2 canvas) {
    RectTransform* slider = zoomSlider.Get();
    if (!slider || !zoomSliderRead_) return;
    // The slider keeps to the left edge unless the fire button is on the left.
    const bool right = fire.center().x < canvas.x * 0.5f;
    const float edge = right ? 1.0f : 0.0f;
    slider->SetAnchors(Vec2(edge, 0.5f), Vec2(edge, 0.5f));
    slider->SetPivot(Vec2(edge, 0.5f));
    slider->SetAnchoredPosition(Vec2(right ? -zoomSliderAt_.x : zoomSliderAt_.x, zoomSliderAt_.y));
}

void HudLayout::PlaceAmmo(const Rect& fire, float scale, Vec2 canvas) {
    RectTransform* ammo = ammoPanel.Get();
    if (!ammo || ammoSize_.x <= 0.0f) return;
    const Vec2 size = ammoSize_ * scale;
    const float gap = kAmmoGap * scale;
    Vec2 centre;
    if (fire.center().y > canvas.y * 0.5f) {
        // A fire button high up has its count underneath.
        centre = Vec2(fire.center().x, fire.y - gap - size.y * 0.5f);
    } else if (fire.center().x > canvas.x * 0.5f) {
        // Beside it, lifted off the health bar along the bottom edge.
        centre = Vec2(fire.x - gap - size.x * 0.5f, fire.y + gap + size.y * 0.5f);
    } else {
        centre = Vec2(fire.max().x + gap + size.x * 0.5f, fire.y + gap + size.y * 0.5f);
    }
    const Rect where = InsideSafeArea(centre, size, canvas);
    PlaceWidget(*ammo, where, scale);
    PlaceVideoOffer(where, fire, scale, canvas);
}

void HudLayout::PlaceVideoOffer(const Rect& ammo, const Rect& fire, float scale, Vec2 canvas) {
    // The offer shows when the weapon is empty, so it sits by the count, away from fire.
    RectTransform* offer = videoOffer.Get();
    if (!offer || videoOfferSize_.x <= 0.0f) return;
    const Vec2 size = videoOfferSize_ * scale;
    const float gap = kOfferGap * scale;
    const bool fireOnRight = fire.center().x > canvas.x * 0.5f;
    const Vec2 centre(fireOnRight ? ammo.x - gap - size.x * 0.5f : ammo.max().x + gap + size.x * 0.5f,
                      ammo.center().y);
    PlaceWidget(*offer, InsideSafeArea(centre, size, canvas), scale);
}

}  // namespace game
