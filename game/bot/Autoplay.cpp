/*
 * Plays the game unattended and reports each finished level. A Run hooks itself into the world's
 * LateUpdate and moves through phases: the home menu, the wait for a battle, the fight, the ending
 * panels, then the next battle or the menu again, until enough levels are reported or something
 * fails. MenuBot and BattleBot decide what to do in the menu and the fight, while Run handles ads,
 * ending panels, timeouts and the delay between its taps. The static Autoplay functions own the
 * single current Run.
 */
#include "game/bot/Autoplay.h"
#include "game/bot/BotRandom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "framework/player/InputSource.h"
#include "game/bot/BattleBot.h"
#include "game/bot/BattleScreen.h"
#include "game/bot/BotHands.h"
#include "game/bot/MenuBot.h"
#include "game/frontend/HomeUI.h"
#include "game/state/GameData.h"
#include "sdk/ads/FullScreenAd.h"

#include <cstdio>
#include <memory>
#include <optional>

namespace game::bot {

namespace {

// Walks from the object up to its topmost parent, putting each name in front, which gives a path
// such as "Canvas/Panel/Button".
std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name();
    for (const engine::Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

// A tap where a finger would make it: by the widget's path, or by the object itself when
// that path leads to another object of the same names.
engine::ui::PressResult TapWidget(engine::GameObject& widget) {
    const std::string path = PathOf(widget);
    if (engine::ui::FindByPath(path) == &widget) return engine::ui::Press(path);
    return engine::ui::Press(widget);
}

// A tap part of the way along a widget (a slider set by touch), through the pointer route.
engine::ui::PressResult TapAlong(engine::GameObject& widget, float along) {
    const auto* rect = widget.GetComponent<engine::ui::RectTransform>();
    if (!rect || !widget.activeInHierarchy()) return engine::ui::PressResult::Inactive;
    const engine::ui::Rect r = rect->screenRect();
    // along runs from 0 at the left edge to 1 at the right, at half the height: a widget at x 100,
    // 200 wide, with along 0.25 is touched at x 150.
    const engine::Vec2 at(r.x + along * r.width, r.y + 0.5f * r.height);
    if (!engine::ui::PointerDown(engine::ui::kScriptedPointerId, at)) return engine::ui::PressResult::Blocked;
    engine::ui::PointerUp(engine::ui::kScriptedPointerId, at);
    return engine::ui::PressResult::Pressed;
}

// The state of one autoplay run. The world hook and the menu callbacks capture this, so a Run must
// stay at one address for its whole life; that is why it cannot be copied.
class Run {
public:
    explicit Run(const AutoplayOptions& options) : options_(options) {
        // A run plays at least one level, so zero or a negative count becomes 1.
        if (options_.levels < 1) options_.levels = 1;
        if (!options_.output) {
            options_.output = [](const std::string& line) {
                std::fputs(line.c_str(), stdout);
                std::fputc('\n', stdout);
                // Flushed line by line, so a program reading the output through a pipe gets each
                // report as soon as it is written.
                std::fflush(stdout);
            };
        }
        hook_ = engine::World::Current().AddHook(engine::FramePhase::LateUpdate, [this] { Frame(); }, "autoplay");
        // The hook id means something only in this world, so the destructor compares the serial
        // and leaves a newer world's hooks alone.
        world_ = engine::World::Current().serial();
        // Like a new player, the bot turns the sound down before its first battle.
        if (options_.fromHome) EnterMenu(MenuPlan{options_.map, options_.mode, 0, false, true});
    }
    ~Run() {
        if (engine::World::HasCurrent() && engine::World::Current().serial() == world_)
            engine::World::Current().RemoveHook(hook_);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    bool finished() const { return phase_ == Phase::Done; }
    int status() const { return failed_ ? 1 : 0; }
    const std::vector<LevelReport>& reports() const { return reports_; }

private:
    enum class Phase { Menu, WaitBattle, Play, Ending, Done };

    void Frame();
    void Menu();
    void EnterMenu(MenuPlan plan);
    bool TapObject(engine::GameObject& object, float along = -1.0f);
    void WaitBattle();
    void Play();
    void Ending();
    void EndingGameOver();
    void EndingPassed();
    bool HandleAd();
    bool Ready() const { return wait_ <= 0.0f; }
    bool Tap(Widget widget);
    void FinishLevel(Widget next);
    void Fail(const std::string& why);

    AutoplayOptions options_;
    uint64_t hook_ = 0;
    uint64_t world_ = 0;
    // Declared before bot_, which is built on it; members are destroyed in reverse order, so the
    // bot goes first.
    BotHands hands_;
    std::unique_ptr<BattleBot> bot_;
    std::unique_ptr<MenuBot> menu_;
    float menuTime_ = 0.0f;      // s in the home menu
    int levelsSinceShop_ = 0;
    std::string map_, mode_;     // of the level being played
    Phase phase_ = Phase::WaitBattle;
    bool failed_ = false;
    std::vector<LevelReport> reports_;

    float waited_ = 0.0f;        // s in the current wait for the battle
    float levelTime_ = 0.0f;     // s since the level started, panels included
    float wait_ = 0.0f;          // s before the next tap
    float askedFor_ = 0.0f;      // s since a video was asked for
    engine::Ref<engine::GameObject> previous_;  // the controller of the level just left
    uint64_t startFrame_ = 0, endFrame_ = 0;
    int balanceAtStart_ = 0;
    LevelReport::Reason reason_ = LevelReport::Reason::Death;
    // Each video is asked for at most once per level: WaitBattle clears these flags, and a revival
    // does not.
    bool continueAsked_ = false, coinVideoAsked_ = false, doubleAsked_ = false;
    bool pressWarned_ = false;
};

// Ends the run with exit status 1. The hands are released here, and Frame flushes them afterwards.
void Run::Fail(const std::string& why) {
    engine::log::Error("autoplay: {}", why);
    failed_ = true;
    phase_ = Phase::Done;
    hands_.ReleaseAll();
}

bool Run::Tap(Widget widget) {
    if (!Ready()) return false;
    engine::GameObject* object = BattleScreen::Find(widget);
    return object && TapObject(*object);
}

// A negative along means a plain tap, otherwise the touch lands that far along the widget. The
// delay restarts even when the tap misses, so retries are spaced by readDelay rather than made
// every frame. Only the first miss is logged until a tap lands again.
bool Run::TapObject(engine::GameObject& object, float along) {
    if (!Ready()) return false;
    const engine::ui::PressResult r = along < 0.0f ? TapWidget(object) : TapAlong(object, along);
    wait_ = options_.readDelay;
    if (r == engine::ui::PressResult::Pressed) {
        pressWarned_ = false;
        return true;
    }
    if (!pressWarned_) engine::log::Info("autoplay: tap on {} did not land ({})", PathOf(object), engine::ui::ToString(r));
    pressWarned_ = true;
    return false;
}

void Run::EnterMenu(MenuPlan plan) {
    if (plan.shop) levelsSinceShop_ = 0;
    menu_ = std::make_unique<MenuBot>(
        std::move(plan), [this](engine::GameObject& o, float along) { return TapObject(o, along); },
        [this](const std::string& line) { options_.output(line); });
    menuTime_ = 0.0f;
    phase_ = Phase::Menu;
}

void Run::Menu() {
    // Unscaled time, so a paused or slowed game cannot stop the timeout. The clock does stand
    // still while an ad is up, because Frame returns before it gets here.
    menuTime_ += engine::Time::unscaledDeltaTime();
    if (menuTime_ > options_.menuTimeout) {
        Fail(std::string("the home menu did not lead to a battle within ") +
             std::to_string(static_cast<int>(options_.menuTimeout)) + " s (" + menu_->StateName() + ")");
        return;
    }
    if (menu_->Step()) {
        menu_.reset();
        phase_ = Phase::WaitBattle;
        waited_ = 0.0f;
    }
}

// Returns true as long as an ad is up, whether or not it could be closed this frame, and Frame
// then skips the phase step.
bool Run::HandleAd() {
    const std::optional<OrloSDK::FullScreenAdView> ad = OrloSDK::FindFullScreenAd();
    if (!ad) return false;
    // A video the bot asked for is watched to its end; any other ad is closed when it can be.
    const bool watching = ad->rewarded && !ad->finished;
    if (!watching && ad->closable && Ready()) {
        const engine::ui::PressResult r = engine::ui::Press(ad->closeButtonPath);
        wait_ = options_.readDelay;
        if (r != engine::ui::PressResult::Pressed && !pressWarned_) {
            engine::log::Info("autoplay: the ad's close button did not take the tap ({})", engine::ui::ToString(r));
            pressWarned_ = true;
        }
    }
    return true;
}

void Run::Frame() {
    if (phase_ == Phase::Done) return;
    const float dt = engine::Time::unscaledDeltaTime();
    // May run far below zero; Ready only asks whether it is 0 or less.
    wait_ -= dt;
    // The level clock covers the fight, the ending panels and any ad shown over them, but not the
    // menu or the wait for a battle.
    if (phase_ != Phase::WaitBattle && phase_ != Phase::Menu) {
        levelTime_ += dt;
        if (levelTime_ > options_.levelTimeout) {
            Fail("level " + std::to_string(BattleScreen::Counts().level) + " did not end within " +
                 std::to_string(static_cast<int>(options_.levelTimeout)) + " s");
            hands_.Flush();
            return;
        }
    }
    // An ad covers the game: the thumbs leave the screen until it is gone.
    if (HandleAd()) {
        hands_.ReleaseAll();
        hands_.Flush();
        return;
    }
    switch (phase_) {
        case Phase::Menu: Menu(); break;
        case Phase::WaitBattle: WaitBattle(); break;
        case Phase::Play: Play(); break;
        case Phase::Ending: Ending(); break;
        case Phase::Done: break;
    }
    // Whatever the phase step asked of the hands is flushed once, at the end of the frame.
    hands_.Flush();
}

void Run::WaitBattle() {
    waited_ += engine::Time::unscaledDeltaTime();
    engine::GameObject* controller = BattleScreen::Controller();
    // The controller of the level just left may still exist for some frames after the tap; without
    // the comparison with previous_ it would be taken for the new battle.
    if (controller && controller != previous_.Get() && BattleScreen::Showing(Widget::Hud)) {
        auto bot = std::make_unique<BattleBot>(hands_, options_.skill);
        // When Bind fails this bot is dropped and a new one is tried next frame, until
        // startTimeout ends the run.
        if (bot->Bind()) {
            bot_ = std::move(bot);
            hands_.SetControlWidget(framework::InputButton::Reload, BattleScreen::Find(Widget::ReloadBtn));
            hands_.SetControlWidget(framework::InputButton::NextWeapon, BattleScreen::Find(Widget::NextWeaponBtn));
            phase_ = Phase::Play;
            startFrame_ = engine::Time::frameCount();
            balanceAtStart_ = GameData::GetMoneyCount();
            levelTime_ = 0.0f;
            continueAsked_ = coinVideoAsked_ = doubleAsked_ = false;
            map_ = std::string(HomeUI::SceneOf(GameData::CurrentMapId));
            mode_ = GameData::CurrentGameMode == GameMode::ZombieMode ? "ZombieMode" : "LevelMode";
            engine::log::Info("autoplay: level {} started", BattleScreen::Counts().level);
            return;
        }
    }
    if (waited_ > options_.startTimeout)
        Fail("no battle with a player started within " + std::to_string(static_cast<int>(options_.startTimeout)) + " s");
}

void Run::Play() {
    if (!BattleScreen::Controller()) {
        Fail("the battle went away before its level ended");
        return;
    }
    if (!BattleScreen::Showing(Widget::Hud)) {
        // The HUD goes at every ending: the quota met, the clock run out, or the player down.
        const LevelCounts c = BattleScreen::Counts();
        endFrame_ = engine::Time::frameCount();
        // A first guess from the counters, with the quota tested first: no enemies left and no
        // time left counts as Quota. The panel that appears next can correct it.
        reason_ = c.enemiesLeft <= 0 ? LevelReport::Reason::Quota
                  : c.timeLeft <= 0  ? LevelReport::Reason::TimeOut
                                     : LevelReport::Reason::Death;
        hands_.ReleaseAll();
        phase_ = Phase::Ending;
        wait_ = options_.readDelay;
        return;
    }
    if (options_.watchAds && BattleScreen::Showing(Widget::AddBulletOffer)) Tap(Widget::AddBulletVideoBtn);
    // The bot steps in scaled game time, while the timeouts and tap delays here use unscaled time.
    bot_->Step(engine::Time::deltaTime());
}

void Run::Ending() {
    if (BattleScreen::Showing(Widget::Hud)) {
        // Revived by the video: back to the fight, the same level.
        phase_ = Phase::Play;
        // Bound again for the revived player. startFrame_ and balanceAtStart_ stay as they were,
        // so the report covers the whole level.
        if (bot_) bot_->Bind();
        return;
    }
    if (BattleScreen::Showing(Widget::ContinuePanel)) {
        // Counts only while this panel shows and no ad covers it, so watching the video does not
        // use up the 3 seconds.
        askedFor_ += engine::Time::unscaledDeltaTime();
        if (options_.watchAds && !continueAsked_) {
            if (Tap(Widget::ContinueVideoBtn)) {
                continueAsked_ = true;
                askedFor_ = 0.0f;
            }
        } else if (!options_.watchAds || askedFor_ > 3.0f) {
            Tap(Widget::ContinueNoBtn);  // declined, or the video never came
        }
        return;
    }
    if (BattleScreen::Showing(Widget::GameOverPanel)) {
        EndingGameOver();
    } else if (BattleScreen::Showing(Widget::PassPanel)) {
        EndingPassed();
    }
}

void Run::EndingGameOver() {
    // The game-over panel outranks the counters: a guessed Quota becomes Death, while TimeOut
    // stands.
    if (reason_ == LevelReport::Reason::Quota) reason_ = LevelReport::Reason::Death;
    if (BattleScreen::Showing(Widget::GameOverCoinOffer)) {
        if (options_.watchAds && !coinVideoAsked_) {
            if (Tap(Widget::GameOverVideoCoinBtn)) coinVideoAsked_ = true;
        } else {
            Tap(Widget::GameOverNoThanksBtn);
        }
        return;
    }
    // FinishLevel clears the delay itself, so this Ready test is what leaves the buttons up for
    // readDelay before the level is reported.
    if (BattleScreen::Showing(Widget::GameOverButtons) && Ready()) FinishLevel(Widget::GameOverReplayBtn);
}

void Run::EndingPassed() {
    // The pass panel proves the level was won, whatever reason the counters suggested when the HUD
    // went.
    reason_ = LevelReport::Reason::Quota;
    if (BattleScreen::Showing(Widget::PassShareRate)) {
        Tap(Widget::PassCloseShareRateBtn);
        return;
    }
    if (BattleScreen::Showing(Widget::PassDoubleOffer)) {
        if (options_.watchAds && !doubleAsked_) {
            if (Tap(Widget::PassVideoDoubleBtn)) doubleAsked_ = true;
        } else {
            Tap(Widget::PassNoThanksBtn);
        }
        return;
    }
    if (BattleScreen::Showing(Widget::PassButtons) && Ready()) FinishLevel(Widget::PassNextBtn);
}

// Records the level, then ends the run, goes home or taps next. It must run once per level, since
// each call adds a report; every path therefore leaves the Ending phase.
void Run::FinishLevel(Widget next) {
    const LevelCounts c = BattleScreen::Counts();
    LevelReport r;
    r.map = map_.empty() ? options_.map : map_;
    r.mode = mode_.empty() ? options_.mode : mode_;
    r.level = c.level;
    r.result = reason_ == LevelReport::Reason::Quota ? LevelReport::Result::Passed : LevelReport::Result::GameOver;
    r.reason = reason_;
    r.kills = c.kills;
    r.headshots = c.headshots;
    r.timeLeft = c.timeLeft;
    r.balance = GameData::GetMoneyCount();
    // The net change over the level: 500 coins at the start and 620 now give 120. Spending during
    // the level lowers it.
    r.coins = r.balance - balanceAtStart_;
    // endFrame_ is the last time the HUD went, so after a revival the first ending's panels are
    // included: frames 1000 to 4600 give 3600.
    r.frames = static_cast<int64_t>(endFrame_ - startFrame_);
    reports_.push_back(r);
    if (bot_) {
        const BattleBot::Stats& st = bot_->stats();
        engine::log::Info("autoplay: the bot turned to {} soldiers, held fire {} frames, reloaded {} times, "
                          "changed weapon {} times, went for cover {} times, was hit {} times",
                          st.targetsAcquired, st.shotsHeld, st.reloads, st.weaponSwitches, st.coverTrips, st.hitsTaken);
    }
    options_.output(r.ToJson());
    if (static_cast<int>(reports_.size()) >= options_.levels) {
        engine::log::Info("autoplay: saved game at the end: {}", GameData::SavedSummary());
        phase_ = Phase::Done;
        return;
    }
    // Taken before the tap, which may already start replacing the scene.
    previous_ = BattleScreen::Controller();
    // The caller has already waited, and Tap refuses to press while a delay is left.
    wait_ = 0.0f;
    // Home for the shop and the map screen: always when the run started there, otherwise when
    // the weapons run low on ammunition or every few levels to spend the coins.
    ++levelsSinceShop_;
    const bool passed = r.result == LevelReport::Result::Passed;
    // With shopEvery at 3 the count goes 1, 2, 3 and the third level leads home; EnterMenu starts
    // it again at 0 for a shop visit.
    if (options_.fromHome || MenuBot::AmmoRunsLow() || levelsSinceShop_ >= options_.shopEvery) {
        const Widget exit = passed ? Widget::PassExitBtn : Widget::GameOverExitBtn;
        // Other taps are retried next frame, but here the report is already stored and a second
        // pass would add it twice, so a miss ends the run.
        if (!Tap(exit)) {
            Fail(std::string("could not tap ") + BattleScreen::Name(exit) + " to go home");
            return;
        }
        bot_.reset();
        // After a passed level 7 the plan asks for 8, after a lost one for 7 again; a run that
        // started at home passes 0.
        EnterMenu(MenuPlan{r.map, r.mode, options_.fromHome ? 0 : (passed ? r.level + 1 : r.level), true});
        return;
    }
    if (!Tap(next)) {
        Fail(std::string("could not tap ") + BattleScreen::Name(next) + " to go on");
        return;
    }
    bot_.reset();
    phase_ = Phase::WaitBattle;
    waited_ = 0.0f;
}

std::unique_ptr<Run>& Current() {
    static std::unique_ptr<Run> run;
    return run;
}

}  // namespace

void Autoplay::Start(const AutoplayOptions& options) {
    // The old run goes first, so its hook is removed before the new one is added. Seeding comes
    // before the new Run is built, as its constructor may already create a MenuBot.
    Current().reset();
    SeedBotRandom(engine::World::Current().options().seed);
    Current() = std::make_unique<Run>(options);
}

void Autoplay::Stop() { Current().reset(); }

bool Autoplay::Active() { return Current() != nullptr; }

bool Autoplay::Finished() { return Current() && Current()->finished(); }

// 0 without a run, and also while a run is still going, so it is a verdict only once Finished is
// true.
int Autoplay::ExitStatus() { return Current() ? Current()->status() : 0; }

const std::vector<LevelReport>& Autoplay::Reports() {
    // Gives callers a valid empty list when there is no run. A list taken from a run lasts only
    // until the next Start or Stop destroys that run.
    static const std::vector<LevelReport> none;
    return Current() ? Current()->reports() : none;
}

}  // namespace game::bot
