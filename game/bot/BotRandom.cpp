/*
 * Keeps one lazily built stream behind an accessor, so seeding and drawing share state.
 */
#include "game/bot/BotRandom.h"

namespace game::bot {

engine::RandomStream& BotRandom() {
    static engine::RandomStream stream;
    return stream;
}

void SeedBotRandom(uint64_t worldSeed) { BotRandom().Seed(worldSeed ^ 0xB07B07B07B07B07Bull); }

}  // namespace game::bot
