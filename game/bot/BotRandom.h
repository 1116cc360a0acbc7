#pragma once
// The bot's own random numbers: its reaction times, aim errors and strafes never draw from the
// game's generator, so a battle it played replays the same from its recorded presses alone.

#include "engine/core/Random.h"

#include <cstdint>

namespace game::bot {

/// The bot's generator (process-wide, main thread).
engine::RandomStream& BotRandom();
/// Seeds it from the world's seed; Autoplay::Start calls it.
void SeedBotRandom(uint64_t worldSeed);

}  // namespace game::bot
