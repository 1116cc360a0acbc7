#pragma once
// The one-line summary the autoplay prints for every finished level, e.g.
// {"event":"level_end","map":"Dust2","mode":"LevelMode","level":13,"result":"passed",
//  "reason":"quota","kills":6,"headshots":2,"timeLeft":87,"coins":1200,"balance":5678,"frames":6840}

#include <cstdint>
#include <string>

namespace game::bot {

struct LevelReport {
    enum class Result : uint8_t { Passed, GameOver };
    enum class Reason : uint8_t { Quota, TimeOut, Death };

    std::string map;         ///< "Dust2", "IceWorld" or "Awp"
    std::string mode;        ///< "LevelMode" or "ZombieMode"
    int level = 0;
    Result result = Result::GameOver;
    Reason reason = Reason::Death;
    int kills = 0;
    int headshots = 0;
    int timeLeft = 0;        ///< Seconds left on the clock.
    int coins = 0;           ///< What the level paid, all offers included.
    int balance = 0;         ///< Coin balance after the level.
    int64_t frames = 0;      ///< Frames from the level's start to its end.

    /// The JSON line (no newline at the end).
    std::string ToJson() const;
};

}  // namespace game::bot
