/*
 * Feeds the coin balance, the chosen battle, two player flags, the battle counters and the
 * player's health into the caller's hash. The values go in one fixed sequence, read from the live
 * state at the moment of the call.
 */
#include "game/state/GameStateHash.h"

#include "engine/core/GameObject.h"
#include "engine/core/StateHash.h"
#include "framework/player/PlayerEventHub.h"
#include "game/battle/GameUI.h"
#include "game/state/GameData.h"
#include "game/state/QX_Data.h"

namespace game {

void AddGameState(engine::StateHash& hash) {
    hash.Add(GameData::GetMoneyCount()).Add(GameData::CurrentMapId).Add(GameData::CurrentGameMode);
    hash.Add(GameData::CurrentSelectLevelCount).Add(GameData::CurrentEnemyCountWhoFindPlayer);
    hash.Add(QX_Data::isPlayerDie).Add(QX_Data::isPlayerStand);
    // Without a GameUI instance its eight values are skipped with no placeholder, so the sequence
    // is shorter.
    if (const GameUI* ui = GameUI::Instance()) {
        hash.Add(ui->_currentLevelCount).Add(ui->_currentEnemyCount).Add(ui->_currentKillEnemyCount);
        hash.Add(ui->_currentHeadshotEnemyCount).Add(ui->_leftTimeCount).Add(ui->_currentGetCoinsCount);
        hash.Add(ui->_isGameOver).Add(ui->levelEnded());
    }
    // Health needs both a tagged object and an event hub on it; lacking either adds nothing.
    if (engine::GameObject* player = engine::GameObject::FindWithTag("Player")) {
        if (const framework::PlayerEventHub* hub = framework::PlayerEventHub::Of(*player)) hash.Add(hub->Health.Get());
    }
}

}  // namespace game
