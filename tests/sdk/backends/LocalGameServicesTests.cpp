// Local game services: progress kept at its best, unlocked at 100, kept across runs, unknown
// names ignored once with a warning.

#include "engine/core/Log.h"
#include "sdk/backends/LocalGameServices.h"
#include "sdk/social/GPGSIds.h"
#include "support/ContentDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using OrloSDK::LocalGameServices;
namespace ids = OrloSDK::GPGSIds;

// Reports progress and scores to the local game services and reads them back, with a temporary
// folder for storage and the project's config/gameservices.json as the table of names. Restarting
// is simulated by ending one instance's scope and opening a second on the same folder, so what the
// second returns must have been stored there.
TEST(LocalGameServicesTest, ProgressKeepsItsBestAndSurvivesARestart) {
    testsupport::TempDir dir;
    const auto table = testsupport::ContentDir() / "config/gameservices.json";
    {
        LocalGameServices gs(dir.Path(), table);
        bool answered = false;
        gs.ReportProgress(ids::achievement_first_blood, 100.0, [&](bool ok) { answered = ok; });
        gs.ReportProgress(ids::achievement_pro_killer, 1.0, nullptr);
        // Lower than the 1.0 reported just before, so it must not replace it. The scores repeat
        // the pattern with 40, then 12.
        gs.ReportProgress(ids::achievement_pro_killer, 0.5, nullptr);
        gs.ReportScore(40, ids::leaderboard_kill_ranking, nullptr);
        gs.ReportScore(12, ids::leaderboard_kill_ranking, nullptr);
        EXPECT_TRUE(answered);
    }
    LocalGameServices again(dir.Path(), table);
    EXPECT_DOUBLE_EQ(again.Progress(ids::achievement_first_blood), 100.0);
    EXPECT_DOUBLE_EQ(again.Progress(ids::achievement_pro_killer), 1.0);
    EXPECT_EQ(again.BestScore(ids::leaderboard_kill_ranking), 40);
}

TEST(LocalGameServicesTest, UnknownNameIsIgnoredWithOneWarning) {
    testsupport::TempDir dir;
    LocalGameServices gs(dir.Path(), testsupport::ContentDir() / "config/gameservices.json");
    // Created after the services, so the count covers what the two reports log.
    engine::log::Capture logs;
    // Starts true, so the false expected below can only come from the callback.
    bool ok = true;
    gs.ReportProgress("achievement_nonsense", 100.0, [&](bool r) { ok = r; });
    gs.ReportProgress("achievement_nonsense", 100.0, nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(logs.Count("achievement_nonsense"), 1);
    EXPECT_DOUBLE_EQ(gs.Progress("achievement_nonsense"), 0.0);
}

}  // namespace
