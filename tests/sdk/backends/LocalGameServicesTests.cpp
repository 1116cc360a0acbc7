// Local game services: progress kept at its best, unlocked at 100, kept across runs, unknown
// names ignored once with a warning.

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/Services.h"
#include "sdk/backends/LocalGameServices.h"
#include "sdk/social/GPGSIds.h"
#include "support/ContentDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using OrloSDK::LocalGameServices;
namespace ids = OrloSDK::GPGSIds;

// Lower reports that arrive later must not replace a better value: 0.5 after 1.0 leaves 1.0, and
// 12 after 40 leaves 40. The inner scope ends the first object before the second one reads the
// same folder, as a restart would.
TEST(LocalGameServicesTest, ProgressKeepsItsBestAndSurvivesARestart) {
    testsupport::TempDir dir;
    const auto table = testsupport::ContentDir() / "config/gameservices.json";
    {
        LocalGameServices gs(dir.Path(), table);
        bool answered = false;
        gs.ReportProgress(ids::achievement_first_blood, 100.0, [&](bool ok) { answered = ok; });
        gs.ReportProgress(ids::achievement_pro_killer, 1.0, nullptr);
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
    engine::log::Capture logs;
    // Starts as true so that the false checked below can come from the callback alone.
    bool ok = true;
    gs.ReportProgress("achievement_nonsense", 100.0, [&](bool r) { ok = r; });
    gs.ReportProgress("achievement_nonsense", 100.0, nullptr);
    EXPECT_FALSE(ok);
    // Two reports with the same unknown name give one warning, so a name used over and over cannot
    // flood the log.
    EXPECT_EQ(logs.Count("achievement_nonsense"), 1);
    EXPECT_DOUBLE_EQ(gs.Progress("achievement_nonsense"), 0.0);
}

// The installed backend is shared by the whole process. Services puts a local one there if the
// place is empty and removes it when it ends, but it leaves a backend installed by the host in
// place, both while it runs and afterwards.
TEST(LocalGameServicesTest, TheServicesKeepProgressInTheDataFolderUnlessTheHostBroughtItsOwn) {
    testsupport::TempDir dir;
    engine::Boot boot(testsupport::ContentBoot(dir.Path() / "boot"));
    ASSERT_TRUE(boot.ok());
    engine::World world({.seed = 1, .headless = true});
    OrloSDK::SdkOptions o;
    o.appId = "com.orlo.fps.shooter";
    o.dataFolder = dir.Path();
    o.headless = true;
    for (int launch = 0; launch < 2; ++launch) {
        OrloSDK::Services services(o);
        auto* local = dynamic_cast<LocalGameServices*>(&OrloSDK::GameServices::Current());
        ASSERT_NE(local, nullptr);
        if (launch == 0) {
            local->ReportProgress(ids::achievement_first_blood, 100.0, nullptr);
            local->ReportScore(7, ids::leaderboard_kill_ranking, nullptr);
        } else {
            EXPECT_DOUBLE_EQ(local->Progress(ids::achievement_first_blood), 100.0) << "kept from the first launch";
            EXPECT_EQ(local->BestScore(ids::leaderboard_kill_ranking), 7);
        }
    }
    EXPECT_FALSE(OrloSDK::GameServices::HasInstalledBackend()) << "taken back with the services";

    auto own = std::make_unique<LocalGameServices>(std::filesystem::path{}, std::filesystem::path{});
    // The pointer is taken before the move below, which leaves own empty. Comparing addresses then
    // shows that the very same object is still installed.
    OrloSDK::GameServices* mine = own.get();
    OrloSDK::GameServices::Install(std::move(own));
    {
        OrloSDK::Services services(o);
        EXPECT_EQ(&OrloSDK::GameServices::Current(), mine);
    }
    EXPECT_EQ(&OrloSDK::GameServices::Current(), mine);
    // Clears the shared place, which would otherwise carry this backend over into later tests.
    OrloSDK::GameServices::Install(nullptr);
}

// The scores rise from 1 to 200, so each one is a new best that has to be kept.
TEST(LocalGameServicesTest, ABurstOfReportsIsWrittenOffTheCallersThreadAndNothingIsLostAtTheEnd) {
    testsupport::TempDir dir;
    const auto table = testsupport::ContentDir() / "config/gameservices.json";
    {
        LocalGameServices gs(dir.Path(), table);
        for (int score = 1; score <= 200; ++score) gs.ReportScore(score, ids::leaderboard_kill_ranking, nullptr);
        // This is the last report before the object ends. Finding it again shows that the
        // destructor waits for the writer to finish and does not drop what is still queued.
        gs.ReportProgress(ids::achievement_pro_killer, 1.0, nullptr);
    }  // the last reports may still be waiting for the writer here
    LocalGameServices again(dir.Path(), table);
    EXPECT_EQ(again.BestScore(ids::leaderboard_kill_ranking), 200);
    EXPECT_DOUBLE_EQ(again.Progress(ids::achievement_pro_killer), 1.0);
}

}  // namespace
