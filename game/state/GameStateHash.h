#pragma once
// The game's part of a state hash (engine::StateHash): the coin balance and the battle chosen,
// the battle controller's counters and the player's health. Add it after the world's part.

namespace engine {
class StateHash;
}

namespace game {

/// Mixes the game's state into `hash`.
void AddGameState(engine::StateHash& hash);

}  // namespace game
