// Battle frames drawn offscreen: the world is not blank, the HUD's fire button is drawn in the
// rectangle the layout gives it (the pixels there change when the HUD is hidden), no weapon
// model is drawn under the buttons of the right thumb, zombies in front of the player cover the
// view, and an explosion lights it up.
// With ORLO_TEST_SHOTS set to a folder, the frames of the zombie fight and of the explosion are
// also written there as PNG, to be looked at.

#include "RenderSceneFixture.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "framework/weapons/Weapon.h"
#include "framework/weapons/WeaponHandler.h"
#include "game/common/QX_Utility.h"
#include "game/enemies/Zombie.h"
#include "game/state/GameData.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace render = engine::render;

/// A battle scene drawn into an offscreen window of Width x Height pixels.
template <int Width, int Height>
using OffscreenBattleTest = contenttest::RenderSceneTest<Width, Height>;

class BattleFrameRenderTest : public OffscreenBattleTest<480, 320> {};

/// Writes the frame for a person to look at when ORLO_TEST_SHOTS names a folder.
void KeepShot(const render::PixelImage& image, const char* name) {
    if (const char* folder = std::getenv("ORLO_TEST_SHOTS"))
        render::WritePng(image, std::filesystem::path(folder) / name);
}

float Difference(const engine::Color& a, const engine::Color& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST_F(BattleFrameRenderTest, TheWorldIsDrawnAndTheFireButtonSitsWhereTheLayoutPutsIt) {
    ASSERT_EQ(Load("Dust2"), 0);
    world.StepFrames(20);
    const render::PixelImage withHud = Frame();
    ASSERT_FALSE(withHud.empty());

    // Not blank: a textured map under a sky has many colours.
    EXPECT_GT(Colours(withHud), 40u);

    engine::GameObject* fire = engine::GameObject::Find("FireBtn");
    ASSERT_NE(fire, nullptr);
    auto* rect = fire->GetComponent<engine::ui::RectTransform>();
    ASSERT_NE(rect, nullptr);
    const engine::ui::Rect r = rect->screenRect();
    // Bottom right, as the HUD layout has it.
    EXPECT_GT(r.x + r.width / 2, kWidth * 0.6f);
    EXPECT_LT(r.y + r.height / 2, kHeight * 0.5f);

    // Hide the HUD and draw the same frame again: the button's rectangle changes, the sky above
    // the middle of the screen does not.
    engine::GameObject* canvas = &fire->transform().root().gameObject();
    canvas->SetActive(false);
    engine::Time::SetTimeScale(0.0f);  // nothing in the world moves meanwhile
    const render::PixelImage withoutHud = Frame();
    engine::Time::SetTimeScale(1.0f);
    const int cx = static_cast<int>(r.x + r.width / 2);
    const int cy = kHeight - 1 - static_cast<int>(r.y + r.height / 2);  // image rows run top down
    EXPECT_GT(Difference(withHud.At(cx, cy), withoutHud.At(cx, cy)), 0.05f);
}

/// The window's shape of most phones and desktop screens (16:9).
class ViewModelRenderTest : public OffscreenBattleTest<1280, 720> {};

TEST_F(ViewModelRenderTest, NoWeaponModelIsDrawnUnderTheRightThumbButtons) {
    ASSERT_EQ(Load("Dust2"), 0);
    world.StepFrames(20);
    Frame();  // lays the HUD out for this window
    const char* const kThumbButtons[] = {"NextWeaponBtn", "ReloadBtn", "JumpBtn", "CrouchBtn"};
    std::vector<std::pair<std::string, engine::ui::Rect>> buttons;
    for (const char* name : kThumbButtons) {
        engine::GameObject* button = engine::GameObject::Find(name);
        ASSERT_NE(button, nullptr) << name;
        buttons.emplace_back(name, button->GetComponent<engine::ui::RectTransform>()->screenRect());
    }
    engine::GameObject* hud = &engine::GameObject::Find("FireBtn")->transform().root().gameObject();
    engine::GameObject* player = engine::GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    auto* handler = player->GetComponentInChildren<framework::WeaponHandler>(true);
    ASSERT_NE(handler, nullptr);
    auto* weaponCamera = handler->GetComponent<engine::Camera>();
    ASSERT_NE(weaponCamera, nullptr);
    std::vector<framework::Weapon*> weapons;
    player->GetComponentsInChildren<framework::Weapon>(weapons, true);
    ASSERT_EQ(weapons.size(), 7u);

    // The world without HUD and weapon, then with each weapon alone in hand: where the two
    // frames differ inside a button's circle, the weapon is drawn under the button.
    hud->SetActive(false);
    engine::Time::SetTimeScale(0.0f);  // nothing in the world moves meanwhile
    weaponCamera->SetEnabled(false);
    const render::PixelImage world0 = Frame();
    weaponCamera->SetEnabled(true);
    for (framework::Weapon* shown : weapons) {
        for (framework::Weapon* w : weapons) w->gameObject().SetActive(w == shown);
        const render::PixelImage frame = Frame();
        for (const auto& [name, r] : buttons) {
            const engine::Vec2 c = r.center();
            const float radius = std::min(r.width, r.height) / 2;
            int covered = 0;
            for (int y = int(r.y); y < int(r.y + r.height); ++y) {
                for (int x = int(r.x); x < int(r.x + r.width); ++x) {
                    if (glm::length(engine::Vec2(x + 0.5f, y + 0.5f) - c) > radius) continue;
                    const int row = kHeight - 1 - y;  // image rows run top down
                    if (Difference(frame.At(x, row), world0.At(x, row)) > 0.1f) ++covered;
                }
            }
            EXPECT_EQ(covered, 0) << shown->weaponName() << " is drawn under " << name;
        }
    }
    engine::Time::SetTimeScale(1.0f);
}

/// Pixels that got much brighter (or darker) from one frame to the next.
int Changed(const render::PixelImage& before, const render::PixelImage& after, float by) {
    int n = 0;
    for (int y = 0; y < after.height; ++y) {
        for (int x = 0; x < after.width; ++x) {
            const engine::Color a = before.At(x, y);
            const engine::Color b = after.At(x, y);
            if (std::abs((b.r + b.g + b.b) - (a.r + a.g + a.b)) > by) ++n;
        }
    }
    return n;
}

TEST_F(BattleFrameRenderTest, ZombiesChasingThePlayerShowInFrontOfTheView) {
    game::GameData::CurrentGameMode = game::GameMode::ZombieMode;
    game::GameData::CurrentSelectLevelCount = 1;
    ASSERT_EQ(Load("Dust2"), 0);
    world.StepFrames(80);  // the zombies are on their patrol points
    engine::Time::SetTimeScale(0.0f);
    const render::PixelImage before = Frame();
    engine::Time::SetTimeScale(1.0f);

    // Three of them come at the player from straight ahead.
    engine::GameObject* camera = engine::GameObject::FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    engine::Vec3 ahead = camera->transform().forward();
    ahead.y = 0.0f;
    ahead = glm::normalize(ahead);
    const engine::Vec3 side(ahead.z, 0.0f, -ahead.x);
    engine::Vec3 feet = camera->transform().position();
    feet.y = engine::GameObject::FindWithTag("Player")->transform().position().y;
    std::vector<game::Zombie*> zombies;
    engine::FindObjectsOfType(zombies);
    ASSERT_GE(zombies.size(), 3u);
    const float offsets[][2] = {{5.0f, 0.0f}, {7.5f, -1.6f}, {9.0f, 1.8f}};
    for (size_t i = 0; i < 3; ++i) {
        zombies[i]->transform().SetPosition(feet + ahead * offsets[i][0] + side * offsets[i][1]);
        zombies[i]->transform().LookAt(feet);
    }
    world.StepFrames(6);
    const render::PixelImage fight = Frame();
    KeepShot(fight, "zombie_fight.png");
    EXPECT_GT(Colours(fight), 40u);
    // The three bodies cover a good part of the view where the map showed before.
    EXPECT_GT(Changed(before, fight, 0.3f), kWidth * kHeight / 50);
}

TEST_F(BattleFrameRenderTest, AnExplosionInFrontOfThePlayerLightsUpTheView) {
    ASSERT_EQ(Load("Dust2"), 0);
    world.StepFrames(20);
    engine::GameObject* camera = engine::GameObject::FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    engine::Time::SetTimeScale(0.0f);  // only the blast changes the picture (its effect runs on)
    const render::PixelImage before = Frame();
    engine::Time::SetTimeScale(1.0f);

    engine::Vec3 at = camera->transform().position() + camera->transform().forward() * 7.0f;
    at.y = camera->transform().position().y - 1.0f;
    engine::GameObject* blast = engine::Templates::Get("Explosion_Grenade");
    ASSERT_NE(blast, nullptr);
    ASSERT_NE(game::QX_Utility::Instantiate(blast, at, engine::QuatIdentity(), nullptr), nullptr);
    world.StepFrames(5);
    const render::PixelImage after = Frame();
    KeepShot(after, "explosion.png");
    EXPECT_GT(Colours(after), 40u);
    // The fireball: many pixels much brighter than the same pixels a moment before.
    EXPECT_GT(Changed(before, after, 0.6f), kWidth * kHeight / 100);
}

}  // namespace
