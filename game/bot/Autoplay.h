#pragma once
// The autoplay run: the bot plays the battle the game was started in, or, started at home,
// chooses its battle through the home menu; it goes through the end panels like a person
// (declining video offers, or with watchAds accepting them and watching each ad to its end),
// prints one level_end line per finished level, and after `levels` levels says it is finished
// so that the app can exit. Between levels it goes home to the shop when its weapons run low
// (always when it started at home) and chooses the next battle on the map screen.
//
// The app starts it once its world exists and the battle is selected, and stops stepping the
// world when Finished():
//
//     game::bot::AutoplayOptions autoplay;
//     autoplay.map = "Dust2"; autoplay.mode = "LevelMode"; autoplay.level = 13; autoplay.levels = 1;
//     game::bot::Autoplay::Start(autoplay);
//     while (!game::bot::Autoplay::Finished()) world.Step(1.0f / 60.0f);
//     const int status = game::bot::Autoplay::ExitStatus();
//     game::bot::Autoplay::Stop();
//
// It joins the frame through one hook after LateUpdate: it reads the frame's outcome, decides,
// and queues the input that the next frame's input step applies.

#include "game/bot/BotSkill.h"
#include "game/bot/LevelReport.h"

#include <functional>
#include <string>
#include <vector>

namespace game::bot {

struct AutoplayOptions {
    bool fromHome = false;           ///< The run starts in the home scene and picks its levels there.
    std::string map = "Dust2";       ///< Map of the levels.
    std::string mode = "LevelMode";  ///< Mode of the levels.
    int level = 1;                   ///< First level played. [Limit: >= 1]
    int levels = 1;                  ///< Levels finished before the run ends. [Limit: >= 1]
    bool watchAds = false;           ///< Accept rewarded-video offers and watch them to the end.
    BotSkill skill;                  ///< How well the bot plays.
    float readDelay = 0.5f;          ///< Seconds a panel is looked at before a tap on it. [Limit: 0-5]
    float startTimeout = 30.0f;      ///< Seconds the battle may take to appear before the run fails. [Limit: > 0]
    float levelTimeout = 420.0f;     ///< Seconds one level may take, panels included, before the run fails. [Limit: > 0]
    float menuTimeout = 120.0f;      ///< Seconds the home menu may take, shop included, before the run fails. [Limit: > 0]
    int shopEvery = 3;               ///< Started in a battle: levels between shop visits when ammunition lasts. [Limit: >= 1]
    /// Where the level_end and shop lines go; empty: standard output (flushed after each line).
    std::function<void(const std::string& line)> output;
};

class Autoplay {
public:
    /// Starts the run on the current world (replacing a run already going).
    static void Start(const AutoplayOptions& options);
    /// Ends the run and leaves the world's frame.
    static void Stop();
    /// True while a run is going (finished or not).
    static bool Active();
    /// True once every level was played, or the run failed.
    static bool Finished();
    /// 0 after a clean run (or while it goes on); 1 after a failure, which was logged.
    static int ExitStatus();
    /// The summaries printed so far.
    static const std::vector<LevelReport>& Reports();
};

}  // namespace game::bot
