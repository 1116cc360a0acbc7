/*
 * Shows and hides a banner through its CanvasGroup. Show, or an activation from elsewhere, leads
 * to Present, which starts the pop and the HideLater countdown. The countdown sets hidden_, which
 * OnEnable reads to choose between presenting and staying hidden.
 */
#include "game/battle/UiAutoHide.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

ORLO_DEFINE_COMPONENT(UiAutoHide)

namespace {
constexpr std::string_view kHideLater = "HideLater";
// Interned when the game loads rather than at the first banner of a battle.
[[maybe_unused]] const engine::NameId kHideLaterId = engine::InternName(kHideLater);
}  // namespace

void UiAutoHide::Awake() {
    engine::ui::CanvasGroup* group = GetComponent<engine::ui::CanvasGroup>();
    if (group) {
        // Kept so that SetVisible(true) restores the authored look: an alpha of 0.8 comes back as
        // 0.8, not 1.
        shownAlpha_ = group->alpha;
        shownBlocksRaycasts_ = group->blocksRaycasts;
    } else {
        group = &gameObject().AddComponent<engine::ui::CanvasGroup>();
    }
    group_ = group;
}

void UiAutoHide::OnEnable() {
    if (hidden_) {
        SetVisible(false);
        return;
    }
    Present();
}

void UiAutoHide::Show() {
    // Cleared before the activation, or OnEnable would take its hidden branch.
    hidden_ = false;
    if (!gameObject().activeSelf()) {
        gameObject().SetActive(true);  // presents itself as it comes on
        return;
    }
    if (isActiveAndEnabled()) Present();
}

void UiAutoHide::PrepareHidden() {
    if (gameObject().activeSelf()) return;
    hidden_ = true;
    gameObject().SetActive(true);
}

bool UiAutoHide::shown() const { return gameObject().activeInHierarchy() && !hidden_; }

void UiAutoHide::Present() {
    SetVisible(true);
    if (popSeconds > 0.0f && engine::TweenManager::Find()) {
        // An interrupted pop leaves the scale part way, so it returns to 1 before the new tween
        // starts.
        engine::KillTweens(gameObject());
        transform().SetLocalScale(engine::Vec3(1.0f));
        engine::TweenScale(transform(), popScale, popSeconds).From();
    }
    // A countdown left from an earlier Show would hide this presentation too soon.
    StopSequence(kHideLater);
    StartSequence(kHideLater, HideLater());
}

void UiAutoHide::SetVisible(bool visible) {
    engine::ui::CanvasGroup* group = group_.Get();
    if (!group) return;
    group->alpha = visible ? shownAlpha_ : 0.0f;
    group->blocksRaycasts = visible && shownBlocksRaycasts_;
}

engine::Sequence UiAutoHide::HideLater() {
    co_await engine::Wait(visibleSeconds);
    hidden_ = true;
    SetVisible(false);
}

}  // namespace game
