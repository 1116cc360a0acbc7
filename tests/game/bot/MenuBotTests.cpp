// The bot in the real home menu: it walks the shop, buys what it can afford and what runs low,
// says so in one line per purchase, and then picks its battle on the map screen by taps.

#include "game/frontend/HomeFixture.h"

#include "game/bot/MenuBot.h"
#include "game/state/PersistentKeys.h"
#include "sdk/TestHttpServer.h"
#include "sdk/root/BuildConfig.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <vector>

namespace hometest {
namespace {

using game::bot::MenuBot;
using game::bot::MenuPlan;

class MenuBotTest : public HomeTest {
protected:
    /// Runs the bot one look and one tap per frame until it pressed play; false after `seconds`.
    bool Drive(MenuBot& bot, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            engine::ui::UpdateLayout();
            if (bot.Step()) return true;
            Frame();
        }
        return false;
    }
    MenuBot Bot(MenuPlan plan) {
        return MenuBot(
            std::move(plan),
            [](GameObject& o, float) { return engine::ui::Press(o) == engine::ui::PressResult::Pressed; },
            [this](const std::string& line) {
                printed.push_back(line);
                lines.push_back(nlohmann::json::parse(line));
            });
    }
    std::vector<std::string> printed;
    std::vector<nlohmann::json> lines;
};

TEST_F(MenuBotTest, BuysTheCheapestWeaponItCanAffordThenClipsForWhatRunsLowThenPlays) {
    GameData::AddMoney(7000);
    engine::platform::Stores::Prefs().SetInt(game::keys::HasW02M16A2Bullet.name, 20);  // under two clips
    engine::platform::Stores::Prefs().SetInt(game::keys::IcePlayedMaxLevelMode.name, 14);
    Home();
    MenuBot bot = Bot(MenuPlan{"IceWorld", "LevelMode", 0, true, false});
    ASSERT_TRUE(Drive(bot, 120)) << "stuck " << bot.StateName();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(printed[0], R"({"event":"shop","weapon":"W03W066","action":"buy","coins":-6000,"balance":1000})");
    EXPECT_EQ(lines[1]["weapon"], "W03W066") << "the new weapon's second clip first: the strongest";
    EXPECT_EQ(lines[1]["action"], "ammo");
    EXPECT_EQ(GameData::HasW03W066Count, 1);
    int balance = 1000;
    for (size_t i = 1; i < lines.size(); ++i) {
        balance += lines[i]["coins"].get<int>();
        EXPECT_EQ(lines[i]["balance"], balance);
    }
    EXPECT_EQ(GameData::GetMoneyCount(), balance);
    EXPECT_GE(balance, 0);
    // Then the map screen: IceWorld, LevelMode, its highest unlocked level, and play.
    EXPECT_EQ(GameData::CurrentMapId, game::MapId::IceWorld);
    EXPECT_EQ(GameData::CurrentSelectLevelCount, 14);
    ASSERT_NE(HomeUI::Instance()->async, nullptr);
    EXPECT_EQ(HomeUI::Instance()->async->sceneName(), "IceWorld");
}

TEST_F(MenuBotTest, GoesToTheLevelItWantsOnAnEarlierPage) {
    engine::platform::Stores::Prefs().SetInt(game::keys::DustPlayedMaxLevelMode.name, 30);
    Home();
    MenuBot bot = Bot(MenuPlan{"Dust2", "LevelMode", 5, false, false});
    ASSERT_TRUE(Drive(bot, 60)) << "stuck " << bot.StateName();
    EXPECT_EQ(GameData::CurrentSelectLevelCount, 5);
    EXPECT_TRUE(lines.empty());
}

TEST_F(MenuBotTest, TakesTheHighestUnlockedLevelWhenTheOneItWantsIsLocked) {
    engine::platform::Stores::Prefs().SetInt(game::keys::DustPlayedMaxLevelMode.name, 30);
    Home();
    MenuBot bot = Bot(MenuPlan{"Dust2", "LevelMode", 31, false, false});
    ASSERT_TRUE(Drive(bot, 60)) << "stuck " << bot.StateName();
    EXPECT_EQ(GameData::CurrentSelectLevelCount, 30);
}

// The time server answers in wall-clock time while a headless run steps frames as fast as it
// can: the bot must not take the many frames of one slow answer for an offline calendar.
class MenuBotSlowServerTest : public MenuBotTest {
protected:
    void SetUp() override {
        MenuBotTest::SetUp();
        server.SetTime(clock.Now());
        server.SetAnswerDelay(std::chrono::milliseconds(2000));
        OrloSDK::BuildConfig config = OrloSDK::BuildConfig::Current();
        config.timeServerURL = server.Url("/");
        OrloSDK::BuildConfig::Install(std::move(config));
    }
    sdktest::TestHttpServer server;
};

TEST_F(MenuBotSlowServerTest, WaitsForASlowTimeServerAndClaimsTheDay) {
    Home();
    MenuBot bot = Bot(MenuPlan{"Dust2", "LevelMode", 1, false, false});
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool played = false;
    while (!played && std::chrono::steady_clock::now() < giveUp) {
        engine::ui::UpdateLayout();
        played = bot.Step();
        Frame();
    }
    ASSERT_TRUE(played) << "stuck " << bot.StateName();
    ASSERT_FALSE(lines.empty()) << "went to play without the calendar";
    EXPECT_EQ(lines[0]["event"], "daily_reward");
    EXPECT_EQ(lines[0]["coins"], 499);
}

}  // namespace
}  // namespace hometest
