// The language panel over a battle: it opens from a settings button, highlights the current
// language only, makes a pressed language current at once (labels follow) and saves it, and
// closes by its button or the back key without the pause panel beneath taking the same key.

#include "game/battle/BattleFixture.h"

#include "engine/platform/Input.h"
#include "engine/platform/Localization.h"
#include "engine/platform/SystemLanguage.h"
#include "game/frontend/LanguageSetting.h"
#include "sdk/language/MyLanguage.h"

namespace battletest {
namespace {

using engine::ui::Press;
using engine::ui::PressResult;
using game::LanguageSetting;
using game::Languages;
using System = engine::platform::SystemLanguage;

// The name the opened panel carries at run time. It serves both the lookups by name and as the
// root of the button paths that are pressed.
constexpr const char* kPanel = "LanguageSetting(Clone)";

class LanguagePanel : public BattleTest {
protected:
    // The device language is set to German before Open starts the services and the level, so a
    // test finds German current without having pressed anything.
    void SetUp() override {
        BattleTest::SetUp();
        engine::Localization::Reset();
        engine::Localization::SetFolder(testsupport::ContentDir() / "localization");
        engine::platform::SetSystemLanguage(System::German);
        engine::Input::Attach(world);
    }
    // The device language, the localization and the input are static state that outlives a test,
    // so they are put back here. The input was attached to this battle's world, hence its reset
    // before the base tears the battle down.
    void TearDown() override {
        engine::platform::ResetSystemLanguage();
        engine::Localization::Reset();
        engine::Input::Reset();
        BattleTest::TearDown();
    }
    // Adds a keyed label to the pause panel of the base battle, so that the tests can read from
    // its text whether a language change reaches labels outside the language panel.
    void BuildBattle(engine::Scene& scene) override {
        BattleTest::BuildBattle(scene);
        // A label of the pause panel that follows the language.
        std::vector<GameObject*> roots;
        scene.GetRootGameObjects(roots);
        for (GameObject* root : roots) {
            if (GameUI* ui = root->GetComponent<GameUI>()) pause = ui->pauseUi.Get();
        }
        // Leaves this function before the null panel would be dereferenced below.
        ASSERT_NE(pause, nullptr);
        engine::ui::Text& label =
            engine::ui::RectTransform::CreateObject("Label", &pause->transform()).gameObject().AddComponent<engine::ui::Text>();
        label.SetKey("Game.Resume");
        resumeLabel = &label;
    }
    /// The pause panel's language button.
    PressResult PressLanguageButton() { return Press(pause->transform().Find("Panel/LanguageBtn")->gameObject()); }
    /// The battle paused, the services up (a German device), the panel opened from the pause panel.
    LanguageSetting& Open() {
        // The order matters: the language button sits on the pause panel, so the level has to run
        // and be paused before that button can be pressed.
        StartAds();
        GameUI& ui = StartLevel(1);
        ui.pauseBtn->Click();
        EXPECT_EQ(PressLanguageButton(), PressResult::Pressed);
        Frame();
        GameObject* made = engine::GameObject::Find(kPanel);
        EXPECT_NE(made, nullptr);
        return *made->GetComponent<LanguageSetting>();
    }
    /// The languages whose buttons show the selected colour.
    static std::vector<Languages> Highlighted(const LanguageSetting& panel) {
        std::vector<Languages> out;
        // Walks the enum by value, so the result comes out in enum order. Comparing it with a
        // one-element vector therefore proves two things at once: that language is highlighted and
        // no other is.
        for (int i = 0; i < OrloSDK::MyLanguage::kLanguageCount; ++i) {
            const auto language = static_cast<Languages>(i);
            const auto* image = panel.ButtonOf(language)->gameObject().GetComponent<engine::ui::Image>();
            if (image->color == panel.selectedColor) out.push_back(language);
        }
        return out;
    }
    // Presses by the path in the hierarchy, so a test also fails when the template's button has
    // another name or place.
    static PressResult PressLanguage(const char* button) {
        return Press(std::string(kPanel) + "/Panel/Languages/" + button);
    }
    // Counts the click sounds held by active children of the sound manager. Opening the panel may
    // have left some there, so a test compares the count before and after a press and does not
    // expect a fixed number.
    size_t ClicksOut() const {
        size_t n = 0;
        for (const engine::Transform* child : game::SoundManager::Instance()->transform().children()) {
            const auto* source = child->gameObject().GetComponent<engine::AudioSource>();
            // The source is checked before its clip is read, so a child without an audio source
            // adds 0.
            n += child->gameObject().activeSelf() && source && source->clip == click ? 1 : 0;
        }
        return n;
    }

    // Both pointers are filled by BuildBattle and belong to the scene; they are null until the
    // battle is built.
    engine::ui::Text* resumeLabel = nullptr;
    GameObject* pause = nullptr;
};

TEST_F(LanguagePanel, ADeviceSetToGermanOpensThePanelOnGermanOnly) {
    LanguageSetting& panel = Open();
    EXPECT_EQ(Highlighted(panel), std::vector<Languages>{Languages::German});
    // The German text for the label's key, which shows that the label follows the device language
    // with no choice made in the panel.
    EXPECT_EQ(resumeLabel->text(), "Weiter");
    for (int i = 0; i < OrloSDK::MyLanguage::kLanguageCount; ++i)
        EXPECT_NE(panel.ButtonOf(static_cast<Languages>(i)), nullptr) << "the template wires every language's button";
}

TEST_F(LanguagePanel, APressedLanguageIsCurrentAtOnceSavedAndAloneHighlighted) {
    LanguageSetting& panel = Open();
    ASSERT_EQ(PressLanguage("UzbekBtn"), PressResult::Pressed);
    EXPECT_EQ(Highlighted(panel), std::vector<Languages>{Languages::Uzbek});
    // One press has to reach four places: the language object of the SDK, the localization, the
    // label's text and the saved preference, which holds the language's name.
    EXPECT_EQ(OrloSDK::Orlo::Instance()->myLanguage()->curLanguage, Languages::Uzbek);
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "Uzbek");
    EXPECT_EQ(resumeLabel->text(), engine::Localization::Get("Game.Resume", "Uzbek"));
    EXPECT_EQ(engine::platform::Stores::Prefs().GetString(OrloSDK::MyLanguage::kChoiceKey), "Uzbek");

    // A second change shows that the highlight moves on from Uzbek and does not pile up.
    ASSERT_EQ(PressLanguage("ArabicBtn"), PressResult::Pressed);
    EXPECT_EQ(Highlighted(panel), std::vector<Languages>{Languages::Arabic});
    EXPECT_EQ(resumeLabel->text(), "استئناف");
}

TEST_F(LanguagePanel, PressingTheCurrentLanguageAgainClicksAndChangesNothing) {
    LanguageSetting& panel = Open();
    // Taken after Open, so the clicks that led to the panel do not count towards the one expected
    // below.
    const size_t before = ClicksOut();
    ASSERT_EQ(PressLanguage("GermanBtn"), PressResult::Pressed);
    EXPECT_EQ(ClicksOut(), before + 1);
    EXPECT_EQ(Highlighted(panel), std::vector<Languages>{Languages::German});
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "German");
}

TEST_F(LanguagePanel, TheBackKeyClosesThePanelAndLeavesThePauseUp) {
    GameObject& panel = Open().gameObject();
    GameUI& ui = *GameUI::Instance();
    // The battle reads its keys from the player's input, the panel from the platform's.
    framework::InputState::Get().SetKey(framework::InputKey::Escape, true);
    // The key goes down in both inputs before a single frame runs, so the battle and the panel
    // could both react to it in that frame. This is the clash the test is about.
    engine::Input::InjectKey(engine::KeyCode::Escape, true);
    Frame();
    framework::InputState::Get().SetKey(framework::InputKey::Escape, false);
    engine::Input::InjectKey(engine::KeyCode::Escape, false);
    Frame();
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(Shown(ui.pauseUi)) << "the key that closed the panel does not also resume";
    // A time scale of 0 shows that the battle is still paused, not merely that its panel is
    // visible.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);

    // Opened again: the same panel, on the language chosen.
    ASSERT_EQ(PressLanguageButton(), PressResult::Pressed);
    // The same address means that closing hides the panel and opening shows it again, without a
    // second copy being made.
    EXPECT_EQ(engine::GameObject::Find(kPanel), &panel);
    ASSERT_EQ(Press(std::string(kPanel) + "/Panel/CloseBtn"), PressResult::Pressed);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(Shown(ui.pauseUi));
}

}  // namespace
}  // namespace battletest
