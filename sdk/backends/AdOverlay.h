#pragma once
// A full-screen ad of the test ad network: it covers the game with the ad's title, a countdown
// in real time (ads play on while the game is paused) and a close button that appears after
// the unit's closeAfterSeconds. Closing before the countdown ends counts as skipped: a rewarded
// video closed early earns nothing. Tapping the ad's body counts as a click.
//
// While it is in front the game is paused, as a phone pauses an app under a full-screen ad:
// game time is held (time scale 0) and every sound is held. Closing it lets the game go on as
// it was: a game paused before stays paused.
//
// Widget paths for tests and the bot: "AdOverlay/CloseBtn", "AdOverlay/Body".

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace OrloSDK {

class AdOverlay final : public engine::Component {
    ORLO_COMPONENT(AdOverlay)
public:
    /// Name of the overlay's root object.
    static constexpr const char* kObjectName = "AdOverlay";
    /// Canvas order: above every screen of the game.
    static constexpr int kSortingOrder = 30000;

    struct Settings {
        std::string network;  ///< "first" or "second", for the title
        std::string format;   ///< "interstitial" or "rewarded"
        std::string unitId;
        bool rewarded = false;
        float lengthSeconds = 15.0f;     ///< [Limit: > 0]
        float closeAfterSeconds = 0.0f;  ///< [Limit: 0 .. lengthSeconds]
    };
    struct Callbacks {
        /// The countdown reached its end (a rewarded video's reward is earned then).
        std::function<void()> onEnded;
        /// The overlay was closed; true when the countdown had ended.
        std::function<void(bool watchedToEnd)> onClosed;
        /// The ad's body was tapped.
        std::function<void()> onClicked;
    };

    /// Builds the overlay on top of everything; it removes itself when closed.
    static AdOverlay& Create(const Settings& settings, Callbacks callbacks);

    const Settings& settings() const { return settings_; }
    /// Real seconds the ad has been on screen.
    float elapsedSeconds() const { return elapsed_; }
    /// Whole seconds left on the countdown (0 once it ended).
    int secondsLeft() const;
    /// True once the countdown reached its end.
    bool finished() const { return ended_; }
    /// True while the close button is there.
    bool closable() const;

    /// What the close button does (nothing while it is not there).
    void Close();
    /// What a tap on the ad's body does.
    void Click();

    void Update() override;
    void OnDestroy() override;

private:
    void PauseGame();
    void ResumeGame();
    void Refresh();

    Settings settings_;
    Callbacks callbacks_;
    float elapsed_ = 0.0f;
    bool ended_ = false;
    bool closed_ = false;
    bool holdsGame_ = false;
    bool soundWasPaused_ = false;
    engine::Ref<engine::ui::Text> countdown_;
    engine::Ref<engine::ui::Button> closeButton_;
};

}  // namespace OrloSDK
