/*
 * Answers the bot's questions about the battle screen by going back to the GameUI instance on each
 * call. Nothing is cached here, so the calls need no order and a replaced controller is picked up
 * at once. Lookup turns a Widget into the scene object behind the matching GameUI reference, Find
 * guards it against a missing controller, and Showing builds on Find. Without a controller the
 * answers are null, false or zeros, so callers need no check of their own first.
 */
#include "game/bot/BattleScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/battle/GameUI.h"

namespace game::bot {

namespace {

engine::GameObject* ObjectOf(const engine::Ref<engine::GameObject>& r) { return r.Get(); }
// Overload for buttons, so that Lookup can treat panel and button references alike. The button is
// tested first because gameObject() yields a reference and can't be called through a null pointer.
engine::GameObject* ObjectOf(const engine::Ref<engine::ui::Button>& r) {
    engine::ui::Button* b = r.Get();
    return b ? &b->gameObject() : nullptr;
}

engine::GameObject* Lookup(const GameUI& ui, Widget w) {
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a Widget is added. Count, or a value outside the enum, ends at the null below.
    switch (w) {
        case Widget::Hud: return ObjectOf(ui.gameUi);
        case Widget::ContinuePanel: return ObjectOf(ui.continueUi);
        case Widget::ContinueVideoBtn: return ObjectOf(ui.continueVideoRebornBtn);
        case Widget::ContinueNoBtn: return ObjectOf(ui.continueNoBtn);
        case Widget::GameOverPanel: return ObjectOf(ui.gameOverUi);
        case Widget::GameOverCoinOffer: return ObjectOf(ui.gameOverGetCoinUI);
        case Widget::GameOverVideoCoinBtn: return ObjectOf(ui.gameOverVideoGetCoinBtn);
        case Widget::GameOverNoThanksBtn: return ObjectOf(ui.gameOverNoThanksBtn);
        case Widget::GameOverButtons: return ObjectOf(ui.gameOverBtns);
        case Widget::GameOverReplayBtn: return ObjectOf(ui.gameOverReplayBtn);
        case Widget::GameOverExitBtn: return ObjectOf(ui.gameOverExitBtn);
        case Widget::PassPanel: return ObjectOf(ui.passLevelUi);
        case Widget::PassDoubleOffer: return ObjectOf(ui.passLevelDoubleRewardUI);
        case Widget::PassVideoDoubleBtn: return ObjectOf(ui.passLevelVideoDoubleRewardsBtn);
        case Widget::PassNoThanksBtn: return ObjectOf(ui.passLevelNoThanksBtn);
        case Widget::PassShareRate: return ObjectOf(ui.passLevelShareRateUI);
        case Widget::PassCloseShareRateBtn: return ObjectOf(ui.passLevelCloseShareRateBtn);
        case Widget::PassButtons: return ObjectOf(ui.passLevelBtns);
        case Widget::PassNextBtn: return ObjectOf(ui.passLevelNextBtn);
        case Widget::PassExitBtn: return ObjectOf(ui.passLevelExitBtn);
        case Widget::AddBulletOffer: return ObjectOf(ui.videoAddBulletPanel);
        case Widget::AddBulletVideoBtn: return ObjectOf(ui.videoAddBulletBtn);
        case Widget::ReloadBtn: return ObjectOf(ui.reloadBtn);
        case Widget::NextWeaponBtn: return ObjectOf(ui.nextWeaponBtn);
        case Widget::Count: break;
    }
    return nullptr;
}

}  // namespace

engine::GameObject* BattleScreen::Controller() {
    GameUI* ui = GameUI::Instance();
    // Stricter than Counts and Find: a controller that exists but is inactive or disabled gives
    // null here, while those two still read from it.
    return ui && ui->isActiveAndEnabled() ? &ui->gameObject() : nullptr;
}

LevelCounts BattleScreen::Counts() {
    LevelCounts c;
    if (const GameUI* ui = GameUI::Instance()) {
        c.level = ui->_currentLevelCount;
        c.enemiesLeft = ui->_currentEnemyCount;
        c.kills = ui->_currentKillEnemyCount;
        c.headshots = ui->_currentHeadshotEnemyCount;
        c.timeLeft = ui->_leftTimeCount;
    }
    return c;
}

engine::GameObject* BattleScreen::Find(Widget widget) {
    const GameUI* ui = GameUI::Instance();
    return ui ? Lookup(*ui, widget) : nullptr;
}

bool BattleScreen::Showing(Widget widget) {
    const engine::GameObject* go = Find(widget);
    // Asks for the state in the hierarchy, so a button under a hidden panel is not showing even
    // though Find still returns its object.
    return go && go->activeInHierarchy();
}

const char* BattleScreen::Name(Widget widget) {
    // Indexed by the enum's value, so the order must follow Widget exactly: ContinueNoBtn is 3 and
    // gives "continueNoBtn". The assertion below compares only the sizes; two swapped names would
    // still compile.
    static constexpr const char* kNames[] = {
        "gameUi", "continueUi", "continueVideoRebornBtn", "continueNoBtn", "gameOverUi", "gameOverGetCoinUI",
        "gameOverVideoGetCoinBtn", "gameOverNoThanksBtn", "gameOverBtns", "gameOverReplayBtn", "gameOverExitBtn",
        "passLevelUi", "passLevelDoubleRewardUI", "passLevelVideoDoubleRewardsBtn", "passLevelNoThanksBtn",
        "passLevelShareRateUI", "passLevelCloseShareRateBtn", "passLevelBtns", "passLevelNextBtn",
        "passLevelExitBtn", "videoAddBulletPanel", "videoAddBulletBtn", "reloadBtn", "nextWeaponBtn",
    };
    static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(Widget::Count));
    const auto i = static_cast<size_t>(widget);
    // Count (24) and anything above it give "?" instead of reading past the table.
    return i < static_cast<size_t>(Widget::Count) ? kNames[i] : "?";
}

}  // namespace game::bot
