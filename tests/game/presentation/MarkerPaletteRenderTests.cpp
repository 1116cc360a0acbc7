// The colour-safe palette drawn: a soldier near the player shows on the battle minimap as a red
// dot, and as an orange one once the pause panel's toggle is tapped; the
// low-health overlay then darkens the view. With
// ORLO_TEST_SHOTS set to a folder, the pause panel and the battle in the colour-safe palette are
// written there as PNG, to be looked at.

#include "game/content/RenderSceneFixture.h"

#include "engine/render/PixelImage.h"
#include "engine/ui/KeyboardNavigation.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "framework/player/PlayerEventHub.h"
#include "game/battle/GameUI.h"
#include "game/enemies/Enemy.h"
#include "game/presentation/MarkerPalette.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

namespace render = engine::render;

class MarkerPaletteRender : public contenttest::RenderSceneTest<960, 640> {
protected:
    static void KeepShot(const render::PixelImage& image, const char* name) {
        if (const char* folder = std::getenv("ORLO_TEST_SHOTS")) render::WritePng(image, std::filesystem::path(folder) / name);
    }
    /// Pixels inside the minimap within a small distance of a colour.
    int MapPixelsNear(const render::PixelImage& image, const engine::Color& colour) {
        const engine::ui::Rect r = game::GameUI::Instance()->miniMapUi->GetComponent<engine::ui::RectTransform>()->screenRect();
        int n = 0;
        for (int y = int(r.y); y < int(r.y + r.height); ++y) {
            for (int x = int(r.x); x < int(r.x + r.width); ++x) {
                const engine::Color c = image.At(x, kHeight - 1 - y);  // image rows run top down
                if (std::abs(c.r - colour.r) + std::abs(c.g - colour.g) + std::abs(c.b - colour.b) < 0.12f) ++n;
            }
        }
        return n;
    }
};

TEST_F(MarkerPaletteRender, TheMinimapDrawsTheSoldierInTheChosenPalette) {
    ASSERT_EQ(Load("Dust2"), 0);
    world.StepFrames(20);
    // Every soldier 8 m in front of the player, standing still, so its dot sits on the map.
    engine::GameObject* player = engine::GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    std::vector<game::Enemy*> enemies;
    engine::FindObjectsOfType(enemies);
    ASSERT_FALSE(enemies.empty());
    engine::Time::SetTimeScale(0.0f);
    engine::Vec3 ahead = player->transform().forward();
    ahead.y = 0.0f;
    for (game::Enemy* e : enemies) e->transform().SetPosition(player->transform().position() + glm::normalize(ahead) * 8.0f);

    const game::MarkerColors& standard = game::MarkerPalette::Standard();
    const game::MarkerColors& safe = game::MarkerPalette::ColorSafe();
    render::PixelImage frame = Frame();
    EXPECT_GT(MapPixelsNear(frame, standard.enemy), 20);
    EXPECT_EQ(MapPixelsNear(frame, safe.enemy), 0);

    // The toggle on the pause panel, tapped as a finger would.
    game::GameUI& ui = *game::GameUI::Instance();
    ui.ClickPauseBtn();
    Frame();
    ASSERT_EQ(engine::ui::Press("PauseUi/Panel/ColorSafeBtn"), engine::ui::PressResult::Pressed);
    // The keyboard's focus on the toggle, for the picture.
    const auto& nav = *ui.pauseUi->transform().Find("Panel")->gameObject().GetComponent<engine::ui::KeyboardNavigation>();
    for (size_t i = 0; i < nav.items.size() && (nav.focused() < 0 || nav.items[size_t(nav.focused())]->name() != "ColorSafeBtn"); ++i) {
        engine::Input::InjectKey(engine::KeyCode::Tab, true);
        Frame();
        engine::Input::InjectKey(engine::KeyCode::Tab, false);
        Frame();
    }
    KeepShot(Frame(), "palette_pause_panel.png");
    EXPECT_EQ(game::GameData::ColorSafePalette, 1);
    ui.ClickPauseResumeBtn();
    engine::Time::SetTimeScale(0.0f);
    frame = Frame();
    KeepShot(frame, "palette_battle.png");
    EXPECT_GT(MapPixelsNear(frame, safe.enemy), 20);
    EXPECT_EQ(MapPixelsNear(frame, standard.enemy), 0);

    // Low health: the view darkens, for every eye, instead of turning red.
    framework::PlayerEventHub::Of(*player)->Health.Set(20.0f);
    ui.lowHealthUi->SetActive(true);  // as the warning's next beat shows it
    const render::PixelImage hurt = Frame();
    KeepShot(hurt, "palette_low_health.png");
    const engine::Color before = frame.At(kWidth / 2, kHeight / 3), after = hurt.At(kWidth / 2, kHeight / 3);
    EXPECT_LT(after.r + after.g + after.b, 0.85f * (before.r + before.g + before.b));
    EXPECT_LT(after.r - after.g, before.r - before.g + 0.05f) << "no red cast";
}

}  // namespace
