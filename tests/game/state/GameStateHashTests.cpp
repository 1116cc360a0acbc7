// The pinned simulation: a seeded battle that the bot plays for a fixed number of frames ends in
// one state, transform for transform. Anything that changes how a battle plays changes the hash.

#include "../bot/AutoplayFixture.h"

#include "engine/core/StateHash.h"
#include "game/state/GameStateHash.h"

#include <ios>

namespace {

// Level 13 of Dust2, world seed 3, after 20 s of the bot's play. A commit that changes the
// simulation on purpose updates this value and says why in its message.
constexpr uint64_t kPinnedBattleHash = 0x7690c370777e190aull;

class Determinism : public autoplaytest::AutoplayRun {
protected:
    uint64_t StateAfter(double seconds) {
        RunUntil(seconds, [] { return false; });
        engine::StateHash hash;
        hash.AddWorld(world);
        game::AddGameState(hash);
        return hash.value();
    }
};

TEST_F(Determinism, ASeededBattleEndsInThePinnedState) {
    Start(13, false);
    const uint64_t state = StateAfter(20.0);
    EXPECT_EQ(engine::Time::frameCount(), 1200u);
    EXPECT_EQ(state, kPinnedBattleHash) << "state hash 0x" << std::hex << state;
}

}  // namespace
