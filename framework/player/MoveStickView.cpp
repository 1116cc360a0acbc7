/*
 * Draws the stick from the controls' state once per LateUpdate: screen pixels are divided by the
 * canvas scale, the finger's offset is cut to the stick's reach, and the first frame of a hold
 * raises the opacity. When the hold ends, or there are no controls or canvas, Rest puts ring, knob
 * and opacity back once. Awake has to run before either, since it records the resting place and
 * the alphas that SetAlpha scales.
 */
#include "framework/player/MoveStickView.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "framework/player/MobileInput.h"

#include <algorithm>

namespace framework {

ORLO_DEFINE_COMPONENT(MoveStickView)

void MoveStickView::Awake() {
    if (const auto* rect = GetComponent<engine::ui::RectTransform>()) restPosition_ = rect->anchoredPosition();
    std::vector<engine::ui::Graphic*> found;
    gameObject().GetComponentsInChildren<engine::ui::Graphic>(found, true);
    for (engine::ui::Graphic* g : found) {
        graphics_.emplace_back(g);
        // Shares its index with graphics_, so the two grow together. Read before Rest below fades
        // the graphics, or the faded value would become the base.
        baseAlphas_.push_back(g->color.a);
    }
    Rest();
}

void MoveStickView::OnDisable() { Rest(); }

void MoveStickView::SetRestPosition(engine::Vec2 anchoredPosition) {
    restPosition_ = anchoredPosition;
    // During a hold only the stored place changes; the next Rest applies it.
    if (!active_) {
        if (auto* rect = GetComponent<engine::ui::RectTransform>()) rect->SetAnchoredPosition(restPosition_);
    }
}

void MoveStickView::LateUpdate() {
    if (!input) {
        if (engine::GameObject* player = engine::GameObject::FindWithTag("Player"))
            input = player->GetComponentInChildren<MobileInput>(true);
    }
    const MobileInput* controls = input.Get();
    auto* rect = GetComponent<engine::ui::RectTransform>();
    const engine::ui::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!controls || !controls->stickActive() || !canvas) {
        if (active_) Rest();
        return;
    }
    // Screen pixels to canvas units; the stick's reach is in the controls' design pixels.
    const float scale = std::max(canvas->scaleFactor(), 1e-4f);
    const engine::Vec2 screen = engine::ui::ScreenSize();
    // With stickRadius 80, designHeight 640, a screen 1280 high and canvas scale 2: 80 * 1280 /
    // 640 / 2 = 80 canvas units.
    const float reach = controls->stickRadius * std::max(screen.y, 1.0f) / controls->designHeight / scale;
    const engine::Vec2 origin = controls->stickOrigin() / scale;
    engine::Vec2 offset = (controls->stickPosition() - controls->stickOrigin()) / scale;
    if (const float length = glm::length(offset); length > reach) offset *= reach / length;
    rect->SetAnchoredPosition(origin);
    if (engine::ui::RectTransform* k = knob.Get()) k->SetAnchoredPosition(offset);
    if (!active_) SetAlpha(activeAlpha);
    active_ = true;
}

void MoveStickView::Rest() {
    if (auto* rect = GetComponent<engine::ui::RectTransform>()) rect->SetAnchoredPosition(restPosition_);
    if (engine::ui::RectTransform* k = knob.Get()) k->SetAnchoredPosition(engine::Vec2(0.0f));
    SetAlpha(restAlpha);
    active_ = false;
}

void MoveStickView::SetAlpha(float alpha) {
    for (size_t i = 0; i < graphics_.size(); ++i) {
        // Scales the recorded alpha, not the current one, so repeated calls don't fade the graphic
        // further.
        if (engine::ui::Graphic* g = graphics_[i].Get()) g->color.a = baseAlphas_[i] * alpha;
    }
}

}  // namespace framework
