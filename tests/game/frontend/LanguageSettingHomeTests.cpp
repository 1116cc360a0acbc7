// The language panel from the home settings dialog: its language button opens the panel on top,
// and the back key closes the panel alone, leaving the dialog beneath open.

#include "HomeFixture.h"

#include "engine/platform/Input.h"
#include "game/frontend/LanguageSetting.h"

namespace hometest {
namespace {

TEST_F(HomeTest, TheSettingsLanguageButtonOpensThePanelAndTheBackKeyClosesItAlone) {
    HomeUI& ui = Home();
    Tap(ui.homeSettingBtn);
    ASSERT_TRUE(Shown(ui.settingUi));
    Tap(ui.languageBtn);
    engine::GameObject* panel = engine::GameObject::Find("LanguageSetting(Clone)");
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->GetComponent<game::LanguageSetting>(), nullptr);

    engine::Input::InjectKey(engine::KeyCode::Escape, true);
    Frame();
    engine::Input::InjectKey(engine::KeyCode::Escape, false);
    Frame();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(Shown(ui.settingUi)) << "the key that closed the panel does not also close the dialog";
}

}  // namespace
}  // namespace hometest
