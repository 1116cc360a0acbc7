// A battle scene played through the same input a person uses: holding the fire button empties
// rounds into the wall ahead and leaves impacts there, and Q switches to the next weapon.

#include "GameSceneFixture.h"

#include "engine/platform/Input.h"
#include "engine/tween/TweenManager.h"
#include "framework/player/PlayerEventHub.h"
#include "game/state/GameData.h"

#include <vector>

namespace {

using contenttest::GameSceneTest;

// Plays the Dust2 battle through injected mouse and key input and compares readings taken before
// and after: ammo and weapon name from the player's hub, and active objects on layer 29 across the
// loaded scenes. The fixture resets the game data and installs the combat setup before the scene
// loads, and uninstalls it before the base fixture tears down. Input takes effect as the world
// steps, so steps follow each press and release.
int ObjectsOnLayer(int layer) {
    int n = 0;
    std::vector<engine::Scene*> scenes;
    engine::World::Current().scenes().GetLoadedScenes(scenes);
    for (engine::Scene* s : scenes) {
        for (const auto& go : s->objects()) n += go->activeInHierarchy() && go->layer() == layer ? 1 : 0;
    }
    return n;
}

class BattlePlayTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        game::GameData::ResetToInitialValues();
        engine::Input::Attach(world);
    }
    engine::TweenManager& tweens = world.AddService<engine::TweenManager>(world);
};

TEST_F(BattlePlayTest, HoldingFireHitsTheWallAheadAndQSwitchesWeapons) {
    ASSERT_EQ(Load("Dust2"), 0);
    world.StepFrames(30);
    engine::GameObject* player = engine::GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    auto* hub = framework::PlayerEventHub::Of(*player);
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->CurrentWeaponName.Get(), "1Beretta92Fs");
    const int loaded = hub->CurrentWeaponAmmoCount.Get();
    const int decalsBefore = ObjectsOnLayer(29);

    const engine::Vec2 centre(480.0f, 320.0f);
    engine::Input::InjectMouseButton(0, true, centre);
    // Held for 1.5 s at 60 frames a second.
    world.StepFrames(90);
    engine::Input::InjectMouseButton(0, false, centre);
    world.StepFrames(30);
    EXPECT_LT(hub->CurrentWeaponAmmoCount.Get(), loaded);
    EXPECT_GT(ObjectsOnLayer(29), decalsBefore);  // bullet holes on the wall

    engine::Input::InjectKey(engine::KeyCode::Q, true);
    // One step between press and release, so a frame sees the key down.
    world.Step(1.0f / 60);
    engine::Input::InjectKey(engine::KeyCode::Q, false);
    world.StepFrames(5);
    EXPECT_EQ(hub->CurrentWeaponName.Get(), "2M16A2");
}

}  // namespace
