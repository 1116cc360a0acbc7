/*
 * Maps anchors to fractions and keeps a label's string in step with its key. While the label is
 * active and has a key, Listen holds one language subscription that calls Refresh. Both SetText
 * and Refresh store the string first, then call OnTextChanged, then raise textChanged.
 */
#include "engine/ui/Text.h"

#include "engine/core/ComponentType.h"
#include "engine/platform/Localization.h"

namespace engine::ui {

ORLO_DEFINE_COMPONENT(Text)

float AnchorX(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }

// Relies on the enum's rows of three: LowerCenter is 7, 7 / 3 = 2, giving 0.
float AnchorY(TextAnchor a) { return 1.0f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

void Text::SetText(std::string_view text) {
    // Dropped before the comparison, so setting the text already shown still ends translation.
    key_.clear();
    Listen(false);
    if (text_ == text) return;
    text_ = std::string(text);
    OnTextChanged();
    textChanged.Raise();
}

void Text::SetKey(std::string_view key) {
    key_ = std::string(key);
    if (key_.empty()) {
        Listen(false);
        return;
    }
    if (isActiveAndEnabled()) {
        Listen(true);
        Refresh();
    }
}

void Text::OnEnable() {
    if (key_.empty()) return;
    Listen(true);
    Refresh();  // the language may have changed while the label was hidden
}

void Text::OnDisable() { Listen(false); }

void Text::OnFieldsLoaded() {
    // Fields may arrive after the label was enabled (an object built straight into a live scene).
    if (!isActiveAndEnabled()) return;
    Listen(!key_.empty());
    Refresh();
}

void Text::OnDestroy() { Listen(false); }

void Text::Refresh() {
    if (key_.empty()) return;
    std::string shown = Localization::Get(key_);
    if (shown == text_) return;
    text_ = std::move(shown);
    OnTextChanged();
    textChanged.Raise();
}

void Text::Listen(bool on) {
    if (on && !languageSub_) {
        // The callback holds a Ref, not a bare pointer, and does nothing once the label is gone.
        languageSub_ = Localization::LanguageChanged().Subscribe([self = Ref<Text>(this)] {
            if (Text* t = self.Get()) t->Refresh();
        });
    } else if (!on && languageSub_) {
        Localization::LanguageChanged().Unsubscribe(languageSub_);
        languageSub_ = Subscription{};
    }
}

}  // namespace engine::ui
