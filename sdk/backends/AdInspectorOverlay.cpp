/*
 * Shows a text list that it pulls for itself: Refresh asks the stored row source, joins the rows
 * and hands them to the Text widget, first from Create and then from each Update until closing.
 * Close and OnDestroy can both end the overlay; they share closed_, so onClosed_ runs at most
 * once, whichever comes first.
 */
#include "sdk/backends/AdInspectorOverlay.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/backends/OverlayWidgets.h"

namespace OrloSDK {

ORLO_DEFINE_COMPONENT(AdInspectorOverlay)

AdInspectorOverlay& AdInspectorOverlay::Create(std::function<std::vector<std::string>()> lines,
                                               std::function<void()> onClosed) {
    using engine::Vec2;
    engine::ui::RectTransform& root = overlay::MakeRootCanvas(kObjectName, kSortingOrder);
    AdInspectorOverlay& inspector = root.gameObject().AddComponent<AdInspectorOverlay>();
    inspector.lines_ = std::move(lines);
    inspector.onClosed_ = std::move(onClosed);

    engine::Transform& t = root.transform();
    auto& background = overlay::MakeRect(t, "Background", Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    overlay::MakeImage(background, engine::Color(0.05f, 0.05f, 0.08f, 0.96f));
    auto& title = overlay::MakeRect(t, "Title", Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f), Vec2(0.5f, 1.0f),
                                    Vec2(0.0f, -50.0f), Vec2(-200.0f, 50.0f));
    overlay::MakeText(title, "Ad inspector", 34);
    auto& list = overlay::MakeRect(t, "Units", Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f, -40.0f),
                                   Vec2(-120.0f, -200.0f));
    engine::ui::Text& text = overlay::MakeText(list, "", 18);
    text.alignment = engine::ui::TextAnchor::UpperLeft;
    inspector.list_ = &text;
    auto& close = overlay::MakeRect(t, "CloseBtn", Vec2(1.0f), Vec2(1.0f), Vec2(1.0f), Vec2(-60.0f, -60.0f),
                                    Vec2(56.0f, 56.0f));
    engine::ui::Button& button = overlay::MakeButton(close, engine::Color(0.9f, 0.9f, 0.9f, 1.0f), "X", 32);
    button.onClick.Subscribe([&inspector] { inspector.Close(); });
    // Filled here so that rows() already holds the list when the caller gets the inspector, before
    // a first Update.
    inspector.Refresh();
    return inspector;
}

void AdInspectorOverlay::Refresh() {
    // An unset source counts as an empty list; calling an empty std::function would throw.
    rows_ = lines_ ? lines_() : std::vector<std::string>();
    std::string joined;
    for (const std::string& row : rows_) {
        joined += row;
        joined += '\n';
    }
    if (rows_.empty()) joined = "No ad units yet";
    // Refresh runs every frame, so the widget is touched only when the joined text differs from
    // what it shows.
    if (engine::ui::Text* text = list_.Get(); text && text->text() != joined) text->SetText(joined);
}

void AdInspectorOverlay::Update() {
    if (!closed_) Refresh();
}

void AdInspectorOverlay::Close() {
    if (closed_) return;
    // Set before the callback: a callback that leads back to Close stops at the guard, and the
    // later OnDestroy does not report a second time.
    closed_ = true;
    if (onClosed_) onClosed_();
    engine::Destroy(&gameObject());
}

void AdInspectorOverlay::OnDestroy() {
    // Still open here means the object was removed without Close, and the owner must hear of it
    // all the same.
    if (!closed_) {
        closed_ = true;
        if (onClosed_) onClosed_();
    }
}

}  // namespace OrloSDK
