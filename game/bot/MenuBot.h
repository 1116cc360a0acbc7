#pragma once
// The bot in the home menu: from the main screen it may set the sound in the settings (a tap four
// fifths along the slider), visit the shop (walks the carousel once,
// reading each weapon's panel, then buys the cheapest weapon it can afford and clips for the
// weapons that run low), then opens the map screen, picks a map, a mode and a level and presses
// play. It works by taps only and reads only what the screens show; each purchase prints one
// shop line:
//   {"event":"shop","weapon":"W04RemingtonM870","action":"buy","coins":-9000,"balance":2678}

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {
class HomeUI;
}

namespace game::bot {

struct MenuPlan {
    std::string map = "Dust2";       ///< Map to pick.
    std::string mode = "LevelMode";  ///< Mode to pick.
    int level = 0;                   ///< Level to pick; 0: the highest unlocked.
    bool shop = false;               ///< Visit the shop first.
    bool settings = false;           ///< Open the settings first and set the sound to about four fifths.
};

class MenuBot {
public:
    /// Taps a widget: at its centre, or for `along` in 0..1 that far along its width.
    using TapFn = std::function<bool(engine::GameObject&, float along)>;
    using LineFn = std::function<void(const std::string&)>;

    /// `tap` taps a widget (false when it did not land or the bot must wait); `output` prints a line.
    MenuBot(MenuPlan plan, TapFn tap, LineFn output);

    /// One look at the screen and at most one tap. True once play was pressed.
    bool Step();
    /// What the bot is doing, for log lines.
    const char* StateName() const;

    /// True when a weapon the player owns holds fewer than two clips of ammunition (read from
    /// the saved counters, as the shop would show them).
    static bool AmmoRunsLow();

    /// The JSON line of a purchase.
    static std::string ShopLine(const std::string& weapon, const char* action, int coins, int balance);

private:
    enum class State { Daily, Main, Settings, CloseSettings, OpenShop, Survey, Buy, OpenMap, PickMap, PickMode, PickPage, PickLevel, Play, Done };

    /// Holds the step back until a frame of wall-clock time passed since the last held step.
    void KeepToWallClock();
    struct Seen {
        std::string name;
        bool owned = false;
        bool trial = false;
        int ammo = 0;
        int price = 0;
        int clipPrice = 0;
        int clipBullets = 0;
    };
    struct Purchase {
        std::string name;
        const char* action;  // "buy" or "ammo"
    };

    bool TapObject(engine::GameObject* object, float along = -1.0f);
    bool DismissTips(HomeUI& ui);
    /// Closes the house video ad when it is up; true when it tapped.
    bool CloseHouseVideoAd();
    void Survey(HomeUI& ui);
    void PlanPurchases();
    void Buy(HomeUI& ui);
    void PickLevel(HomeUI& ui);
    int Balance(const HomeUI& ui) const;
    Seen ReadShownWeapon(const HomeUI& ui) const;

    MenuPlan plan_;
    TapFn tap_;
    LineFn output_;
    State state_ = State::Daily;
    int dailyWaitFrames_ = 0;
    std::optional<std::chrono::steady_clock::time_point> lastPacedStep_;
    int dailyTaps_ = 0;
    /// The daily calendar is looked at once per run.
    static inline bool dailyLooked_ = false;
    std::vector<Seen> seen_;
    std::vector<Purchase> purchases_;
    size_t nextPurchase_ = 0;
    int balanceBefore_ = -1;
    int spins_ = 0;
};

}  // namespace game::bot
