/*
 * Checks that publisher identifiers load from JSON and reach the code through ConstData and
 * MyConsts once a config is installed. Bad or unreadable input still gives a usable config, with
 * empty identifiers and logged warnings. The installed config is shared by the whole process, so a
 * test that installs one puts an empty one back.
 */
#include "game/state/ConstData.h"
#include "game/state/MyConsts.h"
#include "game/state/PublisherConfig.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace game {
namespace {

// The game's content folder, found from this source file's place in the tree.
std::filesystem::path ContentFolder() {
    // The four steps up go from the file to state, game, tests and then the root, so moving this
    // file to another depth breaks the path.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "content";
}

TEST(PublisherConfig, TheShippedFileFillsEveryIdentifierWithoutWarnings) {
    engine::log::Capture capture;
    const PublisherConfig config = PublisherConfig::LoadFile(ContentFolder() / "config" / "publisher.json");
    // The message after << is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
    EXPECT_FALSE(config.firstAdNetwork.appId.empty());
    EXPECT_FALSE(config.firstAdNetwork.rewardedAll.empty());
    for (const std::string& id : config.otherAppPackageIds) EXPECT_FALSE(id.empty());

    PublisherConfig::Install(config);
    EXPECT_EQ(ConstData::AdIds().bannerMid, config.firstAdNetwork.bannerMid);
    EXPECT_EQ(MyConsts::OtherAppPackageIds()[9], config.otherAppPackageIds[9]);
    PublisherConfig::Install({});
}

TEST(PublisherConfig, BadTextLeavesIdentifiersEmptyWithAWarning) {
    struct Case { const char* text; int warnings; };
    // The last case adds up to 12: one for the numeric appId, nine for the absent network ids, one
    // for the 3 in the list and one for the list being too short.
    const Case cases[] = {
        {"not json at all", 1},
        {"[]", 1},
        {R"({"firstAdNetwork": {"appId": 5}, "otherAppPackageIds": ["a", 3]})", 1 + 9 + 1 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::log::Capture capture;
        const PublisherConfig config = PublisherConfig::Parse(c.text, "publisher.json");
        EXPECT_EQ(capture.Count("publisher.json"), c.warnings);
        EXPECT_TRUE(config.firstAdNetwork.appId.empty());
        EXPECT_TRUE(config.otherAppPackageIds[1].empty());
    }
    engine::log::Capture capture;
    const PublisherConfig missing = PublisherConfig::LoadFile(ContentFolder() / "config" / "no-such-file.json");
    EXPECT_TRUE(capture.Contains("cannot be read"));
    EXPECT_TRUE(missing.firstAdNetwork.appId.empty());
}

TEST(ConstData, SceneNamesAreTheScenesOfHomeAndEachMap) {
    EXPECT_EQ(ConstData::Home, "Home");
    EXPECT_EQ(ConstData::Dust2, "Dust2");
    EXPECT_EQ(ConstData::IceWorld, "IceWorld");
    EXPECT_EQ(ConstData::Awp, "Awp");
    EXPECT_EQ(MyConsts::LoseFocusTime, "LoseFocusTime");
}

}  // namespace
}  // namespace game
