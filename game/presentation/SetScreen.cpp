/*
 * Lowers the drawing resolution to suit the interface and hides the UI panel root while the scene
 * starts. Awake finds the root, Start switches it off and applies the resolution, and a delayed
 * call switches it on again. The chosen size stays in the two scale fields, which a resume uses
 * again.
 */
#include "game/presentation/SetScreen.h"

#include "engine/core/ComponentType.h"
#include "engine/platform/Screen.h"

#include <cmath>

namespace game {

ORLO_DEFINE_COMPONENT(SetScreen)

std::optional<std::pair<int, int>> SetScreen::Candidate(int width, int height) {
    if (width < 1 || height < 1) return std::nullopt;
    const double ratio = double(width) / double(height);
    const double design = double(kDesignWidth) / double(kDesignHeight);
    std::pair<int, int> c{kDesignWidth, kDesignHeight};
    // 1920 x 1080 has ratio 1.78, above 1.5, and gives 1137 x 640 after rounding down.
    if (ratio > design) c = {int(std::floor(ratio * kDesignHeight)), kDesignHeight};
    if (ratio < design) c = {kDesignWidth, int(std::floor(kDesignWidth / ratio))};
    // A candidate as wide as the screen or wider would save nothing.
    if (double(c.first) / double(width) >= 1.0) return std::nullopt;
    return c;
}

void SetScreen::Awake() {
    if (engine::GameObject* ui = engine::GameObject::FindWithTag("UI")) {
        UICamera = ui;
        if (engine::Transform* root = ui->transform().Find("PanelRoot")) PanelRoot = &root->gameObject();
    }
}

void SetScreen::Start() {
    if (engine::GameObject* root = PanelRoot.Get()) root->SetActive(false);
    SetDesignContentScale();
}

void SetScreen::OnApplicationPause(bool paused) {
    if (!paused) SetDesignContentScale();
}

void SetScreen::SetDesignContentScale() {
    if (scaleWidth != 0 || scaleHeight == 0) {
        // A size already chosen is kept; with no candidate both fields stay 0 and the next run
        // tries again.
        if (scaleWidth == 0) {
            if (const auto c = Candidate(engine::Screen::width(), engine::Screen::height())) {
                scaleWidth = c->first;
                scaleHeight = c->second;
            }
        }
        if (scaleWidth >= 1 && scaleHeight >= 1) {
            // An odd width goes down a pixel, an even one up: each run flips it.
            scaleWidth += scaleWidth % 2 != 0 ? -1 : 1;
            engine::Screen::SetResolution(scaleWidth, scaleHeight, true);
        }
    }
    // Stands outside the condition so that the root hidden by Start returns even when no
    // resolution was set.
    Invoke("OnShowUI", [this] { OnShowUI(); }, kShowDelay);
}

void SetScreen::OnShowUI() {
    if (engine::GameObject* root = PanelRoot.Get()) root->SetActive(true);
}

}  // namespace game
