// A store write that fails is told to the player through the services' notice, at most once per
// interval, and the next write tries again.

#include "game/state/SaveFailureNotice.h"

#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "game/frontend/HomeFixture.h"
#include "game/state/PersistentKeys.h"
#include "support/RefusingDisk.h"

namespace hometest {
namespace {

using game::SaveFailureNotice;

TEST(SaveFailureNoticeTiming, TheFirstFailureShowsThenOnePerInterval) {
    struct Case {
        double now;
        bool due;
    };
    const double gap = SaveFailureNotice::kIntervalSeconds;
    const Case cases[] = {{5.0, true}, {5.0, false}, {5.0 + gap - 0.1, false}, {5.0 + gap, true},
                          {6.0 + gap, false}, {100.0 + 2 * gap, true}};
    SaveFailureNotice notice;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.now << " s");
        EXPECT_EQ(notice.Due(c.now), c.due);
    }
}

class SaveFailureNoticeTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        engine::Localization::Reset();
        engine::Localization::SetFolder(testsupport::ContentDir() / "localization");
    }
    void TearDown() override {
        engine::Localization::Reset();
        HomeTest::TearDown();
    }
    static engine::GameObject* Notice() { return engine::ui::FindByPath("CouldNotSaveUI(Clone)"); }
};

TEST_F(SaveFailureNoticeTest, AFailedCoinOrSettingWriteShowsTheNoticeOncePerIntervalAndTheNextWriteTriesAgain) {
    Home();
    ASSERT_TRUE(GameData::AddMoney(3124));
    ASSERT_TRUE(engine::Localization::SetLanguage("German"));
    {
        engine::log::Capture capture;
        testsupport::RefusingDisk full;
        EXPECT_FALSE(GameData::AddMoney(1067));
        engine::GameObject* notice = Notice();
        ASSERT_NE(notice, nullptr);
        const auto* label = notice->GetComponentInChildren<engine::ui::Text>(true);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), engine::Localization::Get("Orlo.CouldNotSave", "German"));
        EXPECT_FALSE(label->text().empty());
        Run(1.1);
        EXPECT_EQ(Notice(), nullptr);

        // A full disk fails every write: within the interval they stay in the log only.
        EXPECT_FALSE(GameData::AddMoney(500));
        GameData::Save(game::keys::LookSensitivity, 0.3f);
        EXPECT_EQ(Notice(), nullptr);
        EXPECT_EQ(capture.Count("coins could not be saved"), 2);
        EXPECT_EQ(capture.Count("told the player"), 1);

        // Past the interval the next failure, a setting this time, shows it again.
        Run(SaveFailureNotice::kIntervalSeconds);
        GameData::Save(game::keys::LookSensitivity, 0.4f);
        EXPECT_NE(Notice(), nullptr);
        EXPECT_EQ(capture.Count("told the player"), 2);
        EXPECT_EQ(GameData::GetMoneyCount(), 3124);
    }
    // The disk takes writes again: the next coins are saved on top of what the disk held.
    EXPECT_TRUE(GameData::AddMoney(1275));
    EXPECT_EQ(GameData::GetMoneyCount(), 4399);
}

}  // namespace
}  // namespace hometest
