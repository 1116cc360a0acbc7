// The language panel drawn offscreen over a paused battle: a real picture, written as a PNG,
// with the current language's button in the highlight colour and the others in the plain one,
// in Japanese (the CJK face) as a player set to it sees the panel.

#include "game/content/RenderSceneFixture.h"

#include "engine/platform/Localization.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/GameUI.h"
#include "game/frontend/LanguageSetting.h"
#include "support/TempDir.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

namespace {

using game::LanguageSetting;
using game::Languages;
namespace render = engine::render;

class LanguagePanelRender : public contenttest::RenderSceneTest<> {
protected:
    void SetUp() override {
        RenderSceneTest::SetUp();
        if (IsSkipped()) return;
        engine::Localization::Reset();
        engine::Localization::SetFolder(testsupport::ContentDir() / "localization");
        engine::platform::SetSystemLanguage(engine::platform::SystemLanguage::Japanese);
        OrloSDK::MyLanguage::ApplyToPackage(Languages::Japanese);
    }
    void TearDown() override {
        engine::platform::ResetSystemLanguage();
        engine::Localization::Reset();
        RenderSceneTest::TearDown();
    }
    /// The colour drawn just inside the left end of a language's button (clear of its label).
    static engine::Color ButtonColour(const render::PixelImage& image, const LanguageSetting& panel, Languages l) {
        const engine::ui::Rect r = panel.ButtonOf(l)->gameObject().GetComponent<engine::ui::RectTransform>()->screenRect();
        const int x = static_cast<int>(r.x + 8);
        const int y = kHeight - 1 - static_cast<int>(r.y + r.height / 2);
        return image.At(x, y);
    }
    static float Distance(const engine::Color& a, const engine::Color& b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
    static bool IsPng(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        char signature[8] = {};
        in.read(signature, 8);
        return in && std::string(signature, 8) == std::string("\x89PNG\r\n\x1a\n", 8);
    }
};

TEST_F(LanguagePanelRender, ThePanelIsARealPictureWithTheCurrentLanguageHighlighted) {
    ASSERT_EQ(Load("Dust2"), 0);
    world.StepFrames(20);
    game::GameUI::Instance()->ClickPauseBtn();
    LanguageSetting* panel = LanguageSetting::Show();
    ASSERT_NE(panel, nullptr);
    Frame();
    const render::PixelImage shown = Frame();
    ASSERT_FALSE(shown.empty());
    EXPECT_GT(Colours(shown), 40u);
    // The highlight colour is warm, the plain one near white: the red and blue channels tell them apart.
    const engine::Color japanese = ButtonColour(shown, *panel, Languages::Japanese);
    const engine::Color english = ButtonColour(shown, *panel, Languages::English);
    EXPECT_LT(Distance(japanese, panel->selectedColor), 0.35f);
    EXPECT_LT(Distance(english, panel->defaultColor), 0.35f);

    ASSERT_EQ(engine::ui::Press(panel->ButtonOf(Languages::Korean)->gameObject()), engine::ui::PressResult::Pressed);
    const render::PixelImage pressed = Frame();
    EXPECT_LT(Distance(ButtonColour(pressed, *panel, Languages::Korean), panel->selectedColor), 0.35f);
    EXPECT_LT(Distance(ButtonColour(pressed, *panel, Languages::Japanese), panel->defaultColor), 0.35f);

    testsupport::TempDir dir;
    const auto file = dir.Path() / "LanguageSetting.png";
    ASSERT_TRUE(renderer_->SaveScreenshot(file));
    EXPECT_TRUE(IsPng(file));
    EXPECT_GT(std::filesystem::file_size(file), 20'000u) << "a picture, not a flat fill";
    // A person can keep the picture to look at it.
    if (const char* keep = std::getenv("ORLO_TEST_SHOTS")) std::filesystem::copy_file(file, std::filesystem::path(keep) / file.filename(), std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
