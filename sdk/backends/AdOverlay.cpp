/*
 * Runs one full-screen ad from Create to its removal. Create builds the widgets and pauses the
 * game, Update counts real time and fires onEnded once, and Close or OnDestroy fires onClosed
 * once. Two flags carry the state: ended_ decides the countdown text and the argument of onClosed,
 * while closed_ stops counting, clicks and a second close. A third, holdsGame_, pairs the hold on
 * game time with one release.
 */
#include "sdk/backends/AdOverlay.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/backends/OverlayWidgets.h"

#include <algorithm>
#include <cmath>

namespace OrloSDK {

ORLO_DEFINE_COMPONENT(AdOverlay)

AdOverlay& AdOverlay::Create(const Settings& settings, Callbacks callbacks) {
    using engine::Vec2;
    engine::ui::RectTransform& root = overlay::MakeRootCanvas(kObjectName, kSortingOrder);
    AdOverlay& ad = root.gameObject().AddComponent<AdOverlay>();
    ad.settings_ = settings;
    ad.settings_.lengthSeconds = std::max(ad.settings_.lengthSeconds, 0.01f);
    // Needs the corrected length from the line above as its upper bound, because std::clamp is
    // undefined when the upper bound lies below the lower. With a length of 15, a close time of 20
    // becomes 15 and -3 becomes 0.
    ad.settings_.closeAfterSeconds = std::clamp(ad.settings_.closeAfterSeconds, 0.0f, ad.settings_.lengthSeconds);
    ad.callbacks_ = std::move(callbacks);

    engine::Transform& t = root.transform();
    auto& body = overlay::MakeRect(t, "Body", Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    engine::ui::Button& bodyButton = overlay::MakeButton(body, engine::Color(0.08f, 0.09f, 0.12f, 1.0f), "", 24);
    bodyButton.transition = engine::ui::Transition::None;
    bodyButton.onClick.Subscribe([&ad] { ad.Click(); });

    auto& title = overlay::MakeRect(t, "Title", Vec2(0.0f, 0.5f), Vec2(1.0f, 0.5f), Vec2(0.5f), Vec2(0.0f, 60.0f),
                                    Vec2(-80.0f, 60.0f));
    overlay::MakeText(title, "Test ad: " + settings.network + " network " + settings.format + "\n" + settings.unitId, 30);

    auto& countdown = overlay::MakeRect(t, "Countdown", Vec2(0.0f, 0.5f), Vec2(1.0f, 0.5f), Vec2(0.5f),
                                        Vec2(0.0f, -30.0f), Vec2(-80.0f, 50.0f));
    ad.countdown_ = &overlay::MakeText(countdown, "", 36);

    // Top right, clear of a notch: 56 x 56, 60 units in from the corner.
    auto& close = overlay::MakeRect(t, "CloseBtn", Vec2(1.0f), Vec2(1.0f), Vec2(1.0f), Vec2(-60.0f, -60.0f),
                                    Vec2(56.0f, 56.0f));
    engine::ui::Button& closeButton = overlay::MakeButton(close, engine::Color(0.9f, 0.9f, 0.9f, 1.0f), "X", 32);
    closeButton.onClick.Subscribe([&ad] { ad.Close(); });
    ad.closeButton_ = &closeButton;

    // Sets the first countdown text and hides the close button at once if closeAfterSeconds is
    // above 0, without waiting for Update.
    ad.Refresh();
    ad.PauseGame();
    return ad;
}

void AdOverlay::PauseGame() {
    if (holdsGame_) return;
    holdsGame_ = true;
    engine::Time::HoldGameTime();
    // Read before the sound is paused, since ResumeGame puts this value back; read afterwards, it
    // would leave the sound off.
    soundWasPaused_ = engine::AudioListener::pause();
    engine::AudioListener::SetPause(true);
}

void AdOverlay::ResumeGame() {
    // Close and the OnDestroy after it both come here, and the second call must not release game
    // time again.
    if (!holdsGame_) return;
    holdsGame_ = false;
    engine::Time::ReleaseGameTime();
    engine::AudioListener::SetPause(soundWasPaused_);
}

int AdOverlay::secondsLeft() const {
    if (ended_) return 0;
    // Rounded up, so the count stays at 1 until the end: length 15 and elapsed 14.2 leave 0.8,
    // shown as 1.
    return static_cast<int>(std::ceil(std::max(settings_.lengthSeconds - elapsed_, 0.0f)));
}

bool AdOverlay::closable() const { return !closed_ && (ended_ || elapsed_ >= settings_.closeAfterSeconds); }

void AdOverlay::Update() {
    if (closed_) return;
    // Unscaled time, because PauseGame holds game time and a scaled delta would stop the
    // countdown.
    elapsed_ += engine::Time::unscaledDeltaTime();
    if (!ended_ && elapsed_ >= settings_.lengthSeconds) {
        ended_ = true;
        if (callbacks_.onEnded) callbacks_.onEnded();
    }
    Refresh();
}

void AdOverlay::Refresh() {
    if (engine::ui::Text* text = countdown_.Get()) {
        if (settings_.rewarded) {
            text->SetText(ended_ ? "Reward earned" : "Reward in " + std::to_string(secondsLeft()) + " s");
        } else {
            text->SetText(ended_ ? "" : "Ad ends in " + std::to_string(secondsLeft()) + " s");
        }
    }
    if (engine::ui::Button* button = closeButton_.Get()) {
        const bool show = closable();
        if (button->gameObject().activeSelf() != show) button->gameObject().SetActive(show);
    }
}

void AdOverlay::Close() {
    if (!closable()) return;
    closed_ = true;
    // The game is let go before the callback. If that callback opens another ad, the new ad then
    // saves the true sound state, and this one does not undo the new pause afterwards.
    ResumeGame();
    if (callbacks_.onClosed) callbacks_.onClosed(ended_);
    engine::Destroy(&gameObject());
}

void AdOverlay::Click() {
    if (!closed_ && callbacks_.onClicked) callbacks_.onClicked();
}

void AdOverlay::OnDestroy() {
    ResumeGame();
    // Removed without a close (the world shut down): the ad counts as closed where it stands.
    if (!closed_) {
        closed_ = true;
        if (callbacks_.onClosed) callbacks_.onClosed(ended_);
    }
}

}  // namespace OrloSDK
