#pragma once
// What the autoplay sees of a battle's screen: the level controller's counters as the HUD and
// the end panels show them, whether each panel is up, and the buttons it taps.

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
}

namespace game::bot {

/// The panels and buttons of the battle screen the bot looks at.
enum class Widget : uint8_t {
    Hud,
    ContinuePanel, ContinueVideoBtn, ContinueNoBtn,
    GameOverPanel, GameOverCoinOffer, GameOverVideoCoinBtn, GameOverNoThanksBtn,
    GameOverButtons, GameOverReplayBtn, GameOverExitBtn,
    PassPanel, PassDoubleOffer, PassVideoDoubleBtn, PassNoThanksBtn,
    PassShareRate, PassCloseShareRateBtn, PassButtons, PassNextBtn, PassExitBtn,
    AddBulletOffer, AddBulletVideoBtn,
    ReloadBtn, NextWeaponBtn,
    Count
};

/// The level's numbers as the screen shows them.
struct LevelCounts {
    int level = 0;
    int enemiesLeft = 0;
    int kills = 0;
    int headshots = 0;
    int timeLeft = 0;  ///< Seconds on the clock.
};

class BattleScreen {
public:
    /// The live level controller's object, or null when no battle is on.
    static engine::GameObject* Controller();
    /// The level's counters (all zero without a controller).
    static LevelCounts Counts();
    /// The widget's object, or null.
    static engine::GameObject* Find(Widget widget);
    /// True while the widget is on screen (active in the hierarchy).
    static bool Showing(Widget widget);
    /// The widget's name, for log lines.
    static const char* Name(Widget widget);
};

}  // namespace game::bot
