/*
 * Counts frames and, once an interval of real time has passed, turns the count into a rate and
 * rewrites three labels. Start builds the canvas and labels before taking the first time stamp.
 * Each reading then resets the frame count and the time stamp together, so both cover the same
 * span.
 */
#include "game/presentation/ShowFPS.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cstdio>

namespace game {

ORLO_DEFINE_COMPONENT(ShowFPS)

namespace {
constexpr int kSortingOrder = 2000;  // over every screen
constexpr float kLineHeight = 60.0f;
}  // namespace

std::string ShowFPS::FpsText(float fps) {
    char text[32];
    // The size limit cuts an overlong number instead of writing past the buffer.
    std::snprintf(text, sizeof text, "FPS:%.2f", double(fps));
    return text;
}

engine::ui::Text& ShowFPS::Label(const char* name, float top) {
    engine::ui::RectTransform& rect = engine::ui::RectTransform::CreateObject(name, &transform());
    // Anchors and pivot share the top left corner, so the negative y below places the label `top`
    // units under the canvas's upper edge.
    rect.SetAnchorMin({0.0f, 1.0f});
    rect.SetAnchorMax({0.0f, 1.0f});
    rect.SetPivot({0.0f, 1.0f});
    rect.SetAnchoredPosition({60.0f, -top});
    rect.SetSizeDelta({600.0f, kLineHeight});
    auto& text = rect.gameObject().AddComponent<engine::ui::Text>();
    text.fontSize = kFontSize;
    text.color = {0.0f, 1.0f, 0.0f, 1.0f};
    return text;
}

void ShowFPS::Start() {
    if (!gameObject().GetComponent<engine::ui::RectTransform>()) gameObject().AddComponent<engine::ui::RectTransform>();
    // A canvas already on the object keeps its own sorting order.
    if (!gameObject().GetComponent<engine::ui::Canvas>()) gameObject().AddComponent<engine::ui::Canvas>().SetSortingOrder(kSortingOrder);
    fpsLabel_ = &Label("FPS", 60.0f);
    heightLabel_ = &Label("Height", 60.0f + kLineHeight);
    widthLabel_ = &Label("Width", 60.0f + 2 * kLineHeight);
    lastInterval = engine::Time::realtimeSinceStartup();
    frames = 0;
    // Fills the labels at once; the rate shows currFPS as it stands until the first interval ends.
    Show();
}

void ShowFPS::Update() {
    ++frames;
    const double now = engine::Time::realtimeSinceStartup();
    if (now > lastInterval + updateInterval) {
        // Divides by the time really elapsed, which overshoots the interval by part of a frame: 31
        // frames in 0.52 s give 59.62.
        currFPS = float(frames / (now - lastInterval));
        frames = 0;
        lastInterval = now;
        Show();  // the labels change with each reading only
    }
}

void ShowFPS::Show() {
    if (engine::ui::Text* t = fpsLabel_.Get()) t->SetText(FpsText(currFPS));
    if (engine::ui::Text* t = heightLabel_.Get()) t->SetText("height: " + std::to_string(engine::Screen::height()));
    if (engine::ui::Text* t = widthLabel_.Get()) t->SetText("kuang: " + std::to_string(engine::Screen::width()));
}

}  // namespace game
