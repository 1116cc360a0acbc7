// The level summary line is exactly the documented JSON, field for field.

#include "game/bot/LevelReport.h"

#include <gtest/gtest.h>

namespace {

using game::bot::LevelReport;

// The whole string is compared, so the order of the keys, the lack of spaces and the unquoted
// numbers are fixed too; the two raw literals join into one line.
TEST(LevelReport, WritesTheLevelEndLineFieldForField) {
    LevelReport r;
    r.map = "Dust2";
    r.mode = "LevelMode";
    r.level = 13;
    r.result = LevelReport::Result::Passed;
    r.reason = LevelReport::Reason::Quota;
    r.kills = 6;
    r.headshots = 2;
    r.timeLeft = 87;
    r.coins = 1200;
    r.balance = 5678;
    r.frames = 6840;
    EXPECT_EQ(r.ToJson(),
              R"({"event":"level_end","map":"Dust2","mode":"LevelMode","level":13,"result":"passed","reason":"quota",)"
              R"("kills":6,"headshots":2,"timeLeft":87,"coins":1200,"balance":5678,"frames":6840})");
}

TEST(LevelReport, NamesEachEndingAndKeepsOddNamesValidJson) {
    LevelReport r;
    r.map = "Ice\"World\\\n";
    r.result = LevelReport::Result::GameOver;
    r.reason = LevelReport::Reason::TimeOut;
    EXPECT_NE(r.ToJson().find(R"("map":"Ice\"World\\\u000a")"), std::string::npos) << r.ToJson();
    EXPECT_NE(r.ToJson().find(R"("result":"game_over","reason":"time_out")"), std::string::npos);
    // The same report is written again with another reason, so ToJson has to read the fields
    // afresh at each call.
    r.reason = LevelReport::Reason::Death;
    EXPECT_NE(r.ToJson().find(R"("reason":"death")"), std::string::npos);
}

}  // namespace
