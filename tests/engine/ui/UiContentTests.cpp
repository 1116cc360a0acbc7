// UI read from content: a HUD scene and a template of it load through the fields tables with
// no warnings, lay out, localize and take presses.

#include "UiFixture.h"

#include "engine/content/Content.h"
#include "engine/content/JsonSceneLoader.h"
#include "engine/content/Templates.h"
#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "support/TempDir.h"

#include <fstream>
#include <string>

namespace uitest {
namespace {

// Runs UI content through the real path from JSON text to a working screen. The fixture writes
// this scene and the slot template below into a temporary content folder; the test loads the
// scene, checks the components' values and rectangles, presses widgets, fills a grid with copies
// of the template and finally switches the language. The values here are chosen to be told apart
// from defaults or to need correcting, such as the slider value 5 in a range of 0 to 2, so a
// change here usually needs a matching change in the expectations.
constexpr const char* kBattle = R"({"name": "Battle", "objects": [
  {"name": "Canvas", "components": [
     {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 2, "matchWidthOrHeight": 1},
     {"type": "ToggleGroup", "allowSwitchOff": true}],
   "children": [
    {"name": "GameUi", "position": [7, 7, 0],
     "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
     "children": [
      {"name": "PauseBtn", "components": [
         {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
          "anchoredPosition": [-20, -20], "sizeDelta": [80, 80]},
         {"type": "Image", "sprite": "PauseTex", "color": "#ff8000"},
         {"type": "Button", "transition": "ColorTint", "colors": {"pressedColor": [0.5, 0.5, 0.5, 1]},
          "clickSound": "Click"}]},
      {"name": "LevelLabel", "components": [
         {"type": "RectTransform", "anchoredPosition": [0, 280], "sizeDelta": [200, 40]},
         {"type": "Text", "key": "Game.Level", "fontSize": 30, "alignment": "MiddleCenter"}]},
      {"name": "LookSlider", "components": [
         {"type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [200, 20]}, {"type": "Image"},
         {"type": "Slider", "fillRect": "Canvas/GameUi/LookSlider/Fill Area/Fill", "direction": "LeftToRight",
          "minValue": 0, "maxValue": 2, "value": 5}],
       "children": [{"name": "Fill Area",
         "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
         "children": [{"name": "Fill", "components": [
            {"type": "RectTransform", "sizeDelta": [0, 0]}, {"type": "Image", "raycastTarget": false}]}]}]},
      {"name": "ShakeToggle", "components": [
         {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [60, 60]}, {"type": "Image"},
         {"type": "Toggle", "group": "Canvas", "isOn": false, "graphic": "Canvas/GameUi/ShakeToggle/Check"}],
       "children": [{"name": "Check", "components": [
         {"type": "RectTransform", "sizeDelta": [40, 40]}, {"type": "Image", "raycastTarget": false}]}]},
      {"name": "Levels", "components": [
         {"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [400, 120]},
         {"type": "GridLayoutGroup", "cellSize": [100, 50], "spacing": [10, 10], "padding": {"left": 5, "top": 5},
          "constraint": "FixedColumnCount", "constraintCount": 3, "startCorner": "UpperLeft",
          "startAxis": "Horizontal", "childAlignment": "UpperLeft"},
         {"type": "CanvasGroup", "alpha": 0.5}]}
     ]}
   ]}
]})";

// The root gives no size or position, since the grid it is put into decides both, and its label
// stretches over whatever cell it gets. The label uses the same localization key as the scene's,
// so one language switch can be checked on both.
constexpr const char* kLevelSlot = R"({"name": "LevelSlot", "components": [
  {"type": "RectTransform"},
  {"type": "Image", "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 0.25, "fillOrigin": 2},
  {"type": "Button"}],
 "children": [{"name": "Num", "components": [
   {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
   {"type": "Text", "key": "Game.Level"}]}]})";

// Localization, the content root, the templates and the click sound player are set through static
// calls and would outlast a test. The fixture therefore sets up what it needs before the test and
// puts it back afterwards.
class UiContent : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Localization::Reset();
        // Two languages for a single key. No language is chosen here, and the test expects the
        // English text until it switches to German.
        ASSERT_TRUE(Localization::LoadText("Key,English,German\nGame.Level,Level,Stufe\n", "test.csv"));
        // The root has to point at the temporary folder before anything is loaded by name, because
        // "Battle" and "LevelSlot" are looked up beneath it.
        Content::SetRoot(dir.Path());
        std::filesystem::create_directories(dir.Path() / "scenes");
        std::filesystem::create_directories(dir.Path() / "templates");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the loader opens it.
        std::ofstream(dir.Path() / "scenes" / "Battle.json") << kBattle;
        std::ofstream(dir.Path() / "templates" / "LevelSlot.json") << kLevelSlot;
        world.scenes().SetLoader(&loader);
    }
    void TearDown() override {
        // The player set by the test holds a reference to one of its local strings, so it is
        // removed before any later test can press a button.
        Button::SetClickSoundPlayer(nullptr);
        // Drops the templates that came from the temporary folder, so a later test cannot be
        // handed one by name.
        Templates::Clear();
        Content::SetRoot("content");
        Localization::Reset();
        UiTest::TearDown();
    }

    testsupport::TempDir dir;
    JsonSceneLoader loader;
};

TEST_F(UiContent, AHudSceneLoadsLaysOutLocalizesAndTakesPresses) {
    // Starting from zero makes the later checks cover the scene and then the template: an unknown
    // key or a bad value in either would show up as a count above 0.
    Content::ResetWarningCount();
    ASSERT_TRUE(world.scenes().LoadScene("Battle"));
    EXPECT_EQ(Content::WarningCount(), 0);

    GameObject* pause = FindByPath("Canvas/GameUi/PauseBtn");
    ASSERT_NE(pause, nullptr);
    // The file also gives this object a position of 7, 7. The exact match with the full canvas
    // shows that the anchored layout overrides it.
    EXPECT_EQ(FindByPath("Canvas/GameUi")->GetComponent<RectTransform>()->canvasRect(), (Rect{0, 0, 960, 640}));
    // The top right corner is 20 units in from both edges, so the lower left is at 960 - 20 - 80 =
    // 860 and 640 - 20 - 80 = 540.
    EXPECT_EQ(pause->GetComponent<RectTransform>()->canvasRect(), (Rect{860, 540, 80, 80}));
    const Image& pauseImage = *pause->GetComponent<Image>();
    EXPECT_EQ(pauseImage.sprite, "PauseTex");
    // The green part of "#ff8000" is hexadecimal 80, which is 128 of 255 or about 0.502.
    EXPECT_NEAR(pauseImage.color.g, 128.0f / 255.0f, 1e-3f);
    const Button& pauseBtn = *pause->GetComponent<Button>();
    EXPECT_EQ(pauseBtn.colors.pressedColor, Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(pauseBtn.colors.normalColor, Color(1.0f));  // keys left out keep their defaults

    const Text& level = *FindByPath("GameUi/LevelLabel")->GetComponent<Text>();
    EXPECT_EQ(level.text(), "Level");
    EXPECT_EQ(level.alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(level.fontSize, 30);

    const Slider& look = *FindByPath("GameUi/LookSlider")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(look.value(), 2.0f);  // the file's 5 is outside 0..2
    // The file gives the fill no anchors, so these come from the slider: the clamped value 2 is
    // the whole of the range 0 to 2, and the fill reaches the right end.
    EXPECT_EQ(look.fillRect->anchorMax(), Vec2(1, 1));

    const Toggle& shake = *FindByPath("GameUi/ShakeToggle")->GetComponent<Toggle>();
    // The file names the group by the path of its object, and the loader has to turn that into the
    // component. The member count shows that the toggle also registered itself there.
    EXPECT_EQ(shake.group(), FindByPath("Canvas")->GetComponent<ToggleGroup>());
    EXPECT_EQ(shake.group()->memberCount(), 1u);
    EXPECT_FALSE(shake.graphic->enabled());
    EXPECT_EQ(Press("GameUi/ShakeToggle"), PressResult::Pressed);
    EXPECT_TRUE(shake.isOn());
    EXPECT_TRUE(shake.graphic->enabled());

    std::string played;
    Button::SetClickSoundPlayer([&](std::string_view clip) { played = clip; });
    int clicks = 0;
    pause->GetComponent<Button>()->onClick.Subscribe([&] { ++clicks; });
    EXPECT_EQ(Press("GameUi/PauseBtn"), PressResult::Pressed);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(played, "Click");

    // Level slots from a template fill the grid.
    GameObject* levels = FindByPath("GameUi/Levels");
    GameObject* slot = Templates::Get("LevelSlot");
    ASSERT_NE(slot, nullptr);
    std::vector<GameObject*> slots;
    // Three columns are fixed, so the fourth copy is the first to wrap into a second row, which is
    // why the checks below use it.
    for (int i = 0; i < 4; ++i) slots.push_back(Instantiate(*slot, nullptr, nullptr, &levels->transform()));
    EXPECT_EQ(Content::WarningCount(), 0);
    const Rect grid = levels->GetComponent<RectTransform>()->canvasRect();
    const Rect fourth = slots[3]->GetComponent<RectTransform>()->canvasRect();
    EXPECT_NEAR(fourth.x, grid.x + 5, 1e-3f);
    // Rows run downwards from the top edge while y points up: 5 of padding, a 50-unit cell and 10
    // of spacing put the second row's top 65 units below the grid's.
    EXPECT_NEAR(fourth.y + fourth.height, grid.y + grid.height - 65, 1e-3f);
    const Image& ring = *slots[0]->GetComponent<Image>();
    EXPECT_EQ(ring.type, ImageType::Filled);
    EXPECT_EQ(ring.fillMethod, FillMethod::Radial360);
    EXPECT_FLOAT_EQ(ring.fillAmount(), 0.25f);
    EXPECT_EQ(ring.fillOrigin, 2);
    EXPECT_EQ(slots[2]->transform().Find("Num")->gameObject().GetComponent<Text>()->text(), "Level");

    // Nothing is reloaded here, so texts that already exist must follow the switch, both in the
    // scene and in copies made from a template.
    Localization::SetLanguage("German");
    EXPECT_EQ(level.text(), "Stufe");
    EXPECT_EQ(slots[2]->transform().Find("Num")->gameObject().GetComponent<Text>()->text(), "Stufe");

    // The grid's group halves the slots' opacity.
    for (const DrawItem& item : BuildDrawList()) {
        // Draw items refer to their graphic by address, which picks out the first slot's image
        // among four alike. Its own colour is opaque, so the 0.5 is the group's alpha alone.
        if (item.graphic == &ring) {
            EXPECT_NEAR(item.color.a, 0.5f, 1e-6f);
        }
    }
    // All four copies share this path, so it stands for one of them. The press has to get through
    // although the group makes the slot half transparent.
    EXPECT_EQ(Press("GameUi/Levels/LevelSlot(Clone)"), PressResult::Pressed);
}

}  // namespace
}  // namespace uitest
