// The battle HUD laid out by the player's settings, drawn offscreen: the touch layout editor
// with its handles where the layout puts the controls (and a drag onto another control
// refused), the left-handed preset in battle read back from the preference store, and the
// battle at a UI scale of 130 %. Each picture is checked to be a real one: many colours, and
// the controls drawn where the layout says (the pixels there change when they are hidden).
// With ORLO_TEST_SHOTS set to a folder the three frames are also written there as PNG.

#include "RenderSceneFixture.h"

#include "engine/platform/Localization.h"
#include "engine/platform/Stores.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "framework/player/MobileInput.h"
#include "game/battle/GameUI.h"
#include "game/battle/HudLayout.h"
#include "game/battle/LayoutEditor.h"
#include "game/state/HudSettings.h"
#include "support/ContentDir.h"
#include "support/TempDir.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

namespace render = engine::render;
using engine::Vec2;
using engine::ui::Rect;
using game::HudControl;
using game::HudSettings;
using game::LayoutPreset;
using game::TouchLayout;

void KeepShot(const render::PixelImage& image, const char* name) {
    if (const char* folder = std::getenv("ORLO_TEST_SHOTS"))
        render::WritePng(image, std::filesystem::path(folder) / name);
}

float Difference(const engine::Color& a, const engine::Color& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class HudLayoutRenderTest : public contenttest::RenderSceneTest<960, 640> {
protected:
    void SetUp() override {
        RenderSceneTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(engine::platform::Stores::Open(dir.Path()));
        HudSettings::Current() = HudSettings{};
        // The labels in English, as a player sees them.
        engine::Localization::Reset();
        engine::Localization::SetFolder(testsupport::ContentDir() / "localization");
        ASSERT_TRUE(engine::Localization::Load("Localization"));
        engine::Localization::SetLanguage(language);
    }
    void TearDown() override {
        engine::Localization::Reset();
        HudSettings::Current() = HudSettings{};
        RenderSceneTest::TearDown();
    }
    /// Saves the settings, then reads them back from the store as a new run would.
    static void Save(LayoutPreset preset, int uiScale) {
        ASSERT_TRUE(HudSettings::SetLayout(TouchLayout::Preset(preset)));
        HudSettings::SetUiScale(uiScale);
        HudSettings::Current() = HudSettings{};
        HudSettings::Load();
    }
    static game::HudLayout& Hud() { return *game::GameUI::Instance()->GetComponent<game::HudLayout>(); }
    static float PixelsPerUnit() {
        return game::GameUI::Instance()->GetComponent<engine::ui::RectTransform>()->canvas()->scaleFactor();
    }
    /// Where the layout puts the control on this screen, pixels.
    static Rect Expected(HudControl c) {
        const float k = PixelsPerUnit();
        const Rect r = HudSettings::Current().Layout.Placed(c, HudSettings::Current().uiScaleFactor(), Hud().CanvasSize());
        return Rect{r.x * k, r.y * k, r.width * k, r.height * k};
    }
    static void ExpectNear(const Rect& got, const Rect& want) {
        EXPECT_NEAR(got.x, want.x, 1.0f);
        EXPECT_NEAR(got.y, want.y, 1.0f);
        EXPECT_NEAR(got.width, want.width, 1.0f);
        EXPECT_NEAR(got.height, want.height, 1.0f);
    }
    /// Every battle control is drawn on its layout rectangle: the widget is there, and hiding
    /// the controls changes the frame at its centre.
    void ExpectControlsDrawnWhereTheLayoutSays(const render::PixelImage& shown) {
        engine::GameObject* controls = Hud().controls.Get();
        ASSERT_NE(controls, nullptr);
        for (size_t i = 0; i < game::kHudControlCount; ++i) {
            const auto c = static_cast<HudControl>(i);
            engine::ui::RectTransform* widget = Hud().Widget(c);
            if (!widget || !widget->gameObject().activeInHierarchy()) continue;
            SCOPED_TRACE(testing::Message() << game::HudControlName(c));
            ExpectNear(widget->screenRect(), Expected(c));
        }
        engine::Time::SetTimeScale(0.0f);
        std::vector<engine::GameObject*> hidden;
        for (size_t i = 0; i < game::kHudControlCount; ++i) {
            engine::ui::RectTransform* widget = Hud().Widget(static_cast<HudControl>(i));
            if (widget && widget->gameObject().activeSelf()) {
                widget->gameObject().SetActive(false);
                hidden.push_back(&widget->gameObject());
            }
        }
        const render::PixelImage without = Frame();
        for (engine::GameObject* go : hidden) go->SetActive(true);
        engine::Time::SetTimeScale(1.0f);
        for (engine::GameObject* go : hidden) {
            const HudControl c = *game::HudControlByName(go->name());
            const Vec2 centre = Expected(c).center();
            const int x = static_cast<int>(centre.x), row = kHeight - 1 - static_cast<int>(centre.y);
            EXPECT_GT(Difference(shown.At(x, row), without.At(x, row)), 0.05f) << go->name() << " is not drawn";
        }
    }
    /// A Dust2 battle with these settings saved, drawn: a real picture with every control
    /// where the layout puts it.
    void DrawBattle(LayoutPreset preset, int uiScale, const char* shot) {
        Save(preset, uiScale);
        ASSERT_EQ(Load("Dust2"), 0);
        world.StepFrames(20);
        const render::PixelImage frame = Frame();
        KeepShot(frame, shot);
        EXPECT_GT(Colours(frame), 40u);
        ExpectControlsDrawnWhereTheLayoutSays(frame);
    }
    testsupport::TempDir dir;
    std::string language = "English";
};

TEST_F(HudLayoutRenderTest, TheLayoutEditorShowsEveryControlWhereTheLayoutPutsItAndRefusesAnOverlap) {
    ASSERT_EQ(Load("Dust2"), 0);
    world.StepFrames(20);
    game::GameUI& ui = *game::GameUI::Instance();
    ui.pauseBtn->Click();
    auto* editor = ui.GetComponent<game::LayoutEditor>();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(engine::ui::Press("PauseUi/Panel/LayoutBtn"), engine::ui::PressResult::Pressed);
    ASSERT_TRUE(editor->pageShown());
    const render::PixelImage page = Frame();
    KeepShot(page, "layout_editor.png");
    EXPECT_GT(Colours(page), 40u);

    // Each handle sits on its control's rectangle and is drawn (hiding the handles changes it).
    engine::Time::SetTimeScale(0.0f);
    editor->handles->SetActive(false);
    const render::PixelImage without = Frame();
    editor->handles->SetActive(true);
    for (size_t i = 0; i < game::kHudControlCount; ++i) {
        const auto c = static_cast<HudControl>(i);
        SCOPED_TRACE(testing::Message() << game::HudControlName(c));
        engine::GameObject* handle = editor->Handle(c);
        ASSERT_NE(handle, nullptr);
        const Rect r = handle->GetComponent<engine::ui::RectTransform>()->screenRect();
        ExpectNear(r, Expected(c));
        const int x = static_cast<int>(r.center().x) + 12, row = kHeight - 1 - static_cast<int>(r.center().y) + 30;
        EXPECT_GT(Difference(page.At(x, row), without.At(x, row)), 0.05f);
    }

    // A finger drags reload onto fire: refused, reload snaps back and nothing is saved.
    const TouchLayout before = HudSettings::Current().Layout;
    const Vec2 reload = Expected(HudControl::Reload).center(), fire = Expected(HudControl::Fire).center();
    const auto drag = [this](Vec2 from, Vec2 to) {
        engine::ui::PointerDown(7, from);
        Frame();
        engine::ui::PointerMove(7, (from + to) * 0.5f);
        engine::ui::PointerMove(7, to);
        Frame();
        engine::ui::PointerUp(7, to);
        Frame();
    };
    drag(reload, fire);
    EXPECT_EQ(HudSettings::Current().Layout, before);
    ExpectNear(editor->Handle(HudControl::Reload)->GetComponent<engine::ui::RectTransform>()->screenRect(),
               Expected(HudControl::Reload));
    // Dragged to free room below the top bar it stays there, saved at once.
    drag(reload, Vec2(450, 480));
    EXPECT_NE(HudSettings::Current().Layout, before);
    EXPECT_NEAR(Expected(HudControl::Reload).center().x, 450.0f, 1.0f);
    EXPECT_EQ(TouchLayout::FromJson(engine::platform::Stores::Prefs().GetString(game::hudkeys::TouchLayout)),
              HudSettings::Current().Layout);
    // The fire button's grip pulls it larger.
    const Rect fireBefore = Expected(HudControl::Fire);
    drag(fireBefore.max() - Vec2(8.0f), fireBefore.max() + Vec2(4.0f));
    EXPECT_NEAR(Expected(HudControl::Fire).width, fireBefore.width + 12.0f, 1.0f);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(HudLayoutRenderTest, TheLeftHandedPresetSavedInThePreferencesPutsTheBattleControlsOnTheLeft) {
    ASSERT_NO_FATAL_FAILURE(DrawBattle(LayoutPreset::LeftHanded, 100, "left_handed_battle.png"));
    EXPECT_LT(Expected(HudControl::Fire).center().x, kWidth * 0.3f);
    // The thumb's move zone is on the right now.
    auto* input = engine::GameObject::FindWithTag("Player")->GetComponentInChildren<framework::MobileInput>();
    ASSERT_NE(input, nullptr);
    EXPECT_GT(input->moveAreaMin().x, 0.6f);
    EXPECT_NEAR(input->moveAreaMax().x, 1.0f - 44.0f / 960.0f, 0.01f);
}

TEST_F(HudLayoutRenderTest, AtAUiScaleOf130TheControlsGrowAndStayInsideTheSafeAreaApart) {
    ASSERT_NO_FATAL_FAILURE(DrawBattle(LayoutPreset::Default, 130, "battle_ui_130.png"));
    const float k = PixelsPerUnit();
    EXPECT_NEAR(Expected(HudControl::Fire).width, 150.0f * 1.3f * k, 1.0f);
    const float margin = TouchLayout::kNotchMargin * k;
    for (size_t i = 0; i < game::kHudControlCount; ++i) {
        const Rect r = Expected(static_cast<HudControl>(i));
        EXPECT_GE(r.x, margin - 0.5f);
        EXPECT_GE(r.y, margin - 0.5f);
        EXPECT_LE(r.max().x, kWidth - margin + 0.5f);
        EXPECT_LE(r.max().y, kHeight - margin + 0.5f);
        for (size_t j = 0; j < i; ++j) EXPECT_FALSE(game::Overlaps(r, Expected(static_cast<HudControl>(j))));
    }
}

}  // namespace
