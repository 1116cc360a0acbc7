#pragma once
// A small arena for the bot's tests, built in code: a 60 x 60 m floor on the map layer, walls
// where a test puts them, the game's player template with a loaded pistol, and stand-in
// soldiers (tagged "Enemy" on the layer "Enemy", a body box and a head tagged "Head"). The
// bot plays through the engine's input exactly as in a battle; each frame runs the world, then
// the bot decides and its hands send, as the autoplay does at the end of a frame.

#include "engine/content/Content.h"
#include "engine/content/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Input.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PointerInput.h"
#include "framework/inventory/Inventory.h"
#include "framework/player/FPCamera.h"
#include "framework/player/PlayerEventHub.h"
#include "framework/weapons/Weapon.h"
#include "framework/weapons/WeaponHandler.h"
#include "game/bot/BattleBot.h"
#include "game/bot/BotHands.h"
#include "game/bot/BotSkill.h"
#include "support/ContentDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace bottest {

using engine::GameObject;
using engine::Vec3;

class BotArena : public ::testing::Test {
protected:
    void SetUp() override {
        boot.emplace(testsupport::ContentBoot());
        ASSERT_TRUE(boot->ok());
        engine::ui::Reset();
        engine::Input::Reset();
        engine::Input::Attach(world);
        mapLayer = engine::Layers::NameToLayer("MapMod");
        enemyLayer = engine::Layers::NameToLayer("Enemy");
        AddBox("Floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(60.0f, 1.0f, 60.0f));
    }
    void TearDown() override {
        bot.reset();
        engine::Input::Reset();
        engine::ui::Reset();
        boot.reset();
    }

    /// A static box of the map at a centre with a size.
    GameObject& AddBox(const std::string& name, const Vec3& centre, const Vec3& size) {
        GameObject& box = GameObject::Create(name);
        box.SetLayer(mapLayer);
        box.SetStatic(true);
        box.transform().SetPosition(centre);
        box.AddComponent<engine::BoxCollider>().SetSize(size);
        return box;
    }

    /// A stand-in soldier standing at `feet`.
    GameObject& AddSoldier(const Vec3& feet) {
        GameObject& s = GameObject::Create("Enemy");
        s.SetTag("Enemy");
        s.SetLayer(enemyLayer);
        s.transform().SetPosition(feet);
        GameObject& body = GameObject::Create("Body");
        body.SetLayer(enemyLayer);
        body.transform().SetParent(&s.transform(), false);
        body.transform().SetLocalPosition(Vec3(0.0f, 0.75f, 0.0f));
        body.AddComponent<engine::BoxCollider>().SetSize(Vec3(0.5f, 1.5f, 0.35f));
        GameObject& head = GameObject::Create("Head");
        head.SetTag("Head");
        head.SetLayer(enemyLayer);
        head.transform().SetParent(&s.transform(), false);
        head.transform().SetLocalPosition(Vec3(0.0f, 1.65f, 0.0f));
        head.AddComponent<engine::SphereCollider>().SetRadius(0.13f);
        return s;
    }

    /// The player from the game's template at `feet`, heading `yaw` degrees, with the pistol
    /// loaded and `reserve` units of its ammunition.
    GameObject& AddPlayer(const Vec3& feet, float yaw, int reserve = 27) {
        const GameObject* original = engine::Templates::Get("Player");
        EXPECT_NE(original, nullptr);
        const engine::Quat rotation = engine::Euler(0.0f, yaw, 0.0f);
        player = engine::Instantiate(*original, feet, rotation);
        GiveWeapon(0, -1, reserve);
        world.StepFrames(1);
        return *player;
    }

    /// Gives the weapon at `index` under the player's handler with `loaded` units (-1 full)
    /// and `reserve` units of its ammunition, and wields it when it is the first.
    void GiveWeapon(size_t index, int loaded, int reserve) {
        auto* handler = player->GetComponentInChildren<framework::WeaponHandler>(true);
        auto* inventory = player->GetComponent<framework::Inventory>();
        ASSERT_NE(handler, nullptr);
        ASSERT_NE(inventory, nullptr);
        ASSERT_LT(index, handler->weapons().size());
        const framework::Weapon& w = *handler->weapons()[index];
        inventory->TryGiveUnitBank(w.bank, loaded < 0 ? w.bank.capacity : loaded, w.itemId);
        if (reserve > 0) inventory->TryGiveUnits(w.bank.unitType, reserve);
    }

    framework::PlayerEventHub& hub() { return *framework::PlayerEventHub::Of(*player); }
    framework::FPCamera& camera() { return *player->GetComponentInChildren<framework::FPCamera>(); }

    /// Starts the bot on the player.
    void StartBot() {
        bot = std::make_unique<game::bot::BattleBot>(hands, skill);
        ASSERT_TRUE(bot->Bind());
    }

    /// Runs frames with the bot at the end of each; stops early when `until` holds.
    template <typename Until>
    int Play(int frames, Until until) {
        for (int i = 0; i < frames; ++i) {
            world.Step(1.0f / 60.0f);
            if (bot) bot->Step(1.0f / 60.0f);
            hands.Flush();
            if (until()) return i + 1;
        }
        return frames;
    }
    int Play(int frames) {
        return Play(frames, [] { return false; });
    }

    engine::World world{{.seed = 7, .headless = true}};
    std::optional<engine::Boot> boot;
    game::bot::BotSkill skill;
    game::bot::BotHands hands;
    std::unique_ptr<game::bot::BattleBot> bot;
    GameObject* player = nullptr;
    int mapLayer = 8;
    int enemyLayer = 9;
};

/// Degrees between the camera's view and the direction to `point`.
inline float ViewError(const engine::Transform& camera, const Vec3& point) {
    return engine::Angle(camera.forward(), point - camera.position());
}

}  // namespace bottest
