#pragma once
// Small battle grounds for the enemy tests: a floor and a few walls of map geometry baked into a
// navigation mesh, a ring of cover points, a player with a first-person camera and a damage
// handler, the level controller and the sound player; soldiers come from the real template.

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/content/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Stores.h"
#include "engine/render/Camera.h"
#include "framework/damage/PlayerDamageHandler.h"
#include "framework/player/FPCamera.h"
#include "game/battle/GameUI.h"
#include "game/common/QX_PoolManager.h"
#include "game/common/QX_Utility.h"
#include "game/enemies/Enemy.h"
#include "game/frontend/SoundManager.h"
#include "game/state/GameData.h"
#include "game/state/QX_Data.h"
#include "support/ContentDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <vector>

namespace enemytest {

using engine::GameObject;
using engine::Vec3;
using game::Enemy;

class EnemyTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        // Kills and headshots are counted in the saved statistics.
        boot.emplace(testsupport::ContentBoot(dataFolder.Path()));
        ASSERT_TRUE(boot->ok());
        game::GameData::ResetToInitialValues();
        game::QX_Data::ResetToInitialValues();
        game::GameData::CurrentSelectLevelCount = 1;
        kMapMod = engine::Layers::NameToLayer("MapMod");
        kEnemy = engine::Layers::NameToLayer("Enemy");
        ui = &GameObject::Create("GameUI").AddComponent<game::GameUI>();
        sounds = &GameObject::Create("SoundManager").AddComponent<game::SoundManager>();
    }
    void TearDown() override {
        boot.reset();
        game::GameData::ResetToInitialValues();
        game::QX_Data::ResetToInitialValues();
    }

    /// A static box of map geometry centred at `center`.
    GameObject& MapBox(const char* name, const Vec3& center, const Vec3& size) {
        GameObject& go = GameObject::Create(name);
        go.SetLayer(kMapMod);
        go.SetStatic(true);
        go.transform().SetPosition(center);
        go.AddComponent<engine::BoxCollider>().SetSize(size);
        return go;
    }
    /// A floor of `size` metres square whose top is at y = 0.
    GameObject& Floor(float size = 60.0f) { return MapBox("Floor", Vec3(0, -0.5f, 0), Vec3(size, 1, size)); }
    /// The cover container (tagged "CoverNode") with one child point per position.
    GameObject& CoverPoints(const std::vector<Vec3>& points) {
        GameObject& root = GameObject::Create("CoverNode");
        root.SetTag("CoverNode");
        int i = 0;
        for (const Vec3& p : points) {
            GameObject& point = GameObject::Create("Cover " + std::to_string(++i));
            point.transform().SetParent(&root.transform(), false);
            point.transform().SetPosition(p);
        }
        return root;
    }
    /// The player standing at `feet`: a capsule on the player's layer that takes "Damage", and
    /// the first-person camera (tagged "MainCamera") 1.6 m up.
    GameObject& Player(const Vec3& feet) {
        GameObject& root = GameObject::Create("Player");
        root.SetTag("Player");
        root.SetLayer(engine::Layers::NameToLayer("LocalPlayer"));
        root.transform().SetPosition(feet);
        auto& capsule = root.AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(0.4f);
        capsule.SetHeight(1.8f);
        capsule.SetCenter(Vec3(0, 0.9f, 0));
        playerHealth = &root.AddComponent<framework::PlayerDamageHandler>();
        GameObject& camera = GameObject::Create("FPSCamera");
        camera.SetTag("MainCamera");
        camera.transform().SetParent(&root.transform(), false);
        camera.transform().SetLocalPosition(Vec3(0, 1.6f, 0));
        camera.AddComponent<engine::Camera>();
        camera.AddComponent<framework::FPCamera>();
        player = &root;
        return root;
    }
    /// Moves the player (feet) and brings physics up to date.
    void MovePlayer(const Vec3& feet) {
        player->transform().SetPosition(feet);
        engine::Physics::SyncTransforms();
    }
    /// Bakes the navigation mesh of the map geometry made so far.
    void Bake() {
        engine::Physics::SyncTransforms();
        ASSERT_TRUE(engine::Navigation::Get().BuildFromScenes());
    }
    /// The game's pool, started.
    game::QX_PoolManager& Pool() {
        auto& pool = GameObject::Create("Pool").AddComponent<game::QX_PoolManager>();
        world.Step(kFrame);
        return pool;
    }
    /// A soldier from the real template, through the game's spawn (pooled when a pool is on).
    Enemy& Soldier() {
        GameObject* prefab = engine::Templates::Get("Enemy");
        EXPECT_NE(prefab, nullptr);
        GameObject* go = game::QX_Utility::Instantiate(prefab);
        EXPECT_NE(go, nullptr);
        Enemy* enemy = go->GetComponent<Enemy>();
        EXPECT_NE(enemy, nullptr);
        return *enemy;
    }
    /// Runs `seconds` of frames.
    void Run(float seconds) { world.StepFrames(static_cast<int>(std::lround(seconds / kFrame))); }
    /// Runs frames until `done()` or `seconds` have passed; true when it came true.
    template <typename Pred>
    bool RunUntil(Pred done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            world.StepFrames(1);
        }
        return done();
    }
    /// A soldier that has started its actions and then been held where it stands: put at
    /// `position` facing +z, frozen (HoldFire) so that only its sighting routine runs.
    Enemy& HeldSoldier(const Vec3& position) {
        Enemy& e = Soldier();
        Run(2.1f);  // DoActions
        e.PauseActions();
        e.transform().SetPosition(position);
        e.transform().SetRotation(engine::QuatIdentity());
        world.StepFrames(1);  // the agent takes the new place
        return e;
    }
    /// Sounds the sound player has been asked for, by clip name.
    int Played(std::string_view clip) const {
        int n = 0;
        std::vector<engine::AudioSource*> sources;
        sounds->gameObject().GetComponentsInChildren<engine::AudioSource>(sources, true);
        for (const engine::AudioSource* s : sources) {
            if (s->clip && s->clip->name() == clip) ++n;
        }
        return n;
    }
    int Kills() const { return ui->_currentKillEnemyCount; }
    int Headshots() const { return ui->_currentHeadshotEnemyCount; }

    testsupport::TempDir dataFolder;
    engine::World world{{.seed = 1, .headless = true}};
    std::optional<engine::Boot> boot;
    game::GameUI* ui = nullptr;
    game::SoundManager* sounds = nullptr;
    GameObject* player = nullptr;
    framework::PlayerDamageHandler* playerHealth = nullptr;
    int kMapMod = 8;
    int kEnemy = 9;
};

/// Horizontal distance.
inline float Flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace enemytest
