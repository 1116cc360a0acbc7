// The bot on each battle map against stand-in soldiers that stand still at cover points and fall
// at 100 damage: it must find its way to every one of them over the map's navigation mesh and
// shoot them down with the weapons the scene gives the player, in the level's time.

#include "engine/audio/AudioClips.h"
#include "engine/content/Content.h"
#include "engine/content/JsonSceneLoader.h"
#include "engine/content/Templates.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Input.h"
#include "engine/ui/Layout.h"
#include "framework/player/PlayerEventHub.h"
#include "game/battle/GameUI.h"
#include "game/bot/BattleBot.h"
#include "game/bot/BotHands.h"
#include "game/state/GameData.h"
#include "support/ContentDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace bottest {

/// A soldier that only stands and falls: 100 health, dead at 0 (off the "Enemy" layer).
class StandInSoldier final : public engine::Component {
    ORLO_COMPONENT(StandInSoldier)
public:
    // Can end below zero, since the last hit is not clamped: hits of 60 and 60 leave -20, so
    // callers test for above zero, not for an exact 0.
    float health = 100.0f;
    void Damage(float d) { Hurt(d); }
    void HeadShot(float d) { Hurt(d); }
    // Ties the message names to their handlers; a head hit costs exactly the damage sent with it,
    // just as a body hit does.
    static constexpr auto Messages = engine::MessageList{
        engine::Message{"Damage", &StandInSoldier::Damage},
        engine::Message{"HeadShot", &StandInSoldier::HeadShot},
    };

private:
    void Hurt(float d) {
        // Hits on a soldier already down change nothing, so the layer change below runs once.
        if (health <= 0.0f) return;
        health -= d;
        if (health <= 0.0f) SetLayerDown(transform());
    }
    // Walks the whole subtree because the colliders sit on the Body and Head children, which carry
    // their own layer; changing the root alone would leave both hit boxes on the enemy layer.
    static void SetLayerDown(engine::Transform& t) {
        t.gameObject().SetLayer(0);
        for (engine::Transform* c : t.children()) SetLayerDown(*c);
    }
};
ORLO_DEFINE_COMPONENT(StandInSoldier)

}  // namespace bottest

namespace {

using engine::GameObject;
using engine::Vec3;

// The parameter is the name of the scene to load; each map gets its own fixture and world.
class MapHuntTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        boot.emplace(testsupport::ContentBoot());
        ASSERT_TRUE(boot->ok());
        // UI, input and game data are global rather than part of the world, so each map starts by
        // clearing what the one before left.
        engine::ui::Reset();
        engine::Input::Reset();
        engine::Input::Attach(world);
        world.scenes().SetLoader(&loader);
        game::GameData::ResetToInitialValues();
    }
    void TearDown() override {
        // The bot goes first, while the hands it was built with, the world and the content are all
        // still there.
        bot.reset();
        engine::Input::Reset();
        engine::ui::Reset();
        boot.reset();
    }

    GameObject& AddStandIn(const Vec3& feet) {
        const int enemy = engine::Layers::NameToLayer("Enemy");
        GameObject& s = GameObject::Create("Enemy");
        s.SetTag("Enemy");
        s.SetLayer(enemy);
        s.transform().SetPosition(feet);
        s.AddComponent<bottest::StandInSoldier>();
        GameObject& body = GameObject::Create("Body");
        body.SetLayer(enemy);
        body.transform().SetParent(&s.transform(), false);
        body.transform().SetLocalPosition(Vec3(0.0f, 0.75f, 0.0f));
        // The body spans 0 to 1.5 m above the feet and the head 1.52 to 1.78 m, so the two
        // colliders do not overlap.
        body.AddComponent<engine::BoxCollider>().SetSize(Vec3(0.5f, 1.5f, 0.35f));
        GameObject& head = GameObject::Create("Head");
        head.SetTag("Head");
        head.SetLayer(enemy);
        head.transform().SetParent(&s.transform(), false);
        head.transform().SetLocalPosition(Vec3(0.0f, 1.65f, 0.0f));
        head.AddComponent<engine::SphereCollider>().SetRadius(0.13f);
        return s;
    }

    // Declared first and so destroyed last, after the bot, the hands and the loader.
    engine::World world{{.seed = 3, .headless = true}};
    std::optional<engine::Boot> boot;
    engine::JsonSceneLoader loader;
    game::bot::BotSkill skill;
    game::bot::BotHands hands;
    std::unique_ptr<game::bot::BattleBot> bot;
};

TEST_P(MapHuntTest, FindsAndDownsFiveStandingSoldiersInTheLevelsTime) {
    ASSERT_TRUE(world.scenes().LoadScene(GetParam()));
    // The map without its level controller: the stand-ins are the only soldiers.
    if (auto* controller = engine::FindObjectOfType<game::GameUI>()) controller->gameObject().SetActive(false);
    GameObject* player = GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);

    GameObject* cover = GameObject::FindWithTag("CoverNode");
    ASSERT_NE(cover, nullptr);
    const auto& points = cover->transform().children();
    ASSERT_GE(points.size(), 5u);
    std::vector<GameObject*> soldiers;
    // Spreads the five over the whole list: 12 points give indices 0, 2, 4, 7 and 9. With at least
    // five points no index repeats.
    for (size_t i = 0; i < 5; ++i) soldiers.push_back(&AddStandIn(points[(i * points.size()) / 5]->position()));
    world.StepFrames(1);

    bot = std::make_unique<game::bot::BattleBot>(hands, skill);
    ASSERT_TRUE(bot->Bind());
    auto alive = [&] {
        int n = 0;
        for (GameObject* s : soldiers) n += s->GetComponent<bottest::StandInSoldier>()->health > 0.0f ? 1 : 0;
        return n;
    };
    int frame = 0;
    // The limit is 12000 frames, 200 s of simulated time however fast the run is, and the loop
    // ends early once the last soldier falls.
    for (; frame < 200 * 60 && alive() > 0; ++frame) {
        world.Step(1.0f / 60.0f);
        bot->Step(1.0f / 60.0f);
        // Sent after the bot has decided, so the input is waiting for the next frame's world step.
        hands.Flush();
    }
    const Vec3 at = player->transform().position();
    EXPECT_EQ(alive(), 0) << "after " << frame / 60 << " s at " << at.x << ", " << at.y << ", " << at.z;
    // Whole seconds, rounded down, kept in the gtest report for each map.
    RecordProperty("seconds", frame / 60);
}

INSTANTIATE_TEST_SUITE_P(Maps, MapHuntTest, ::testing::Values("Dust2", "IceWorld", "Awp"));

}  // namespace
