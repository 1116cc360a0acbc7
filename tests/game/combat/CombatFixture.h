#pragma once
// Small scenes for the combat tests: boxes on named layers, a target that records the damage
// messages it receives, and a surface-effect table whose every impact plays a sound we can see.

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/effects/SurfaceEffects.h"
#include "framework/effects/SurfaceTable.h"
#include "game/common/QX_PoolManager.h"
#include "game/state/GameData.h"
#include "support/ContentDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace combat_test {

/// Records the damage messages its object receives.
class DamageProbe final : public engine::Component {
    ORLO_COMPONENT(DamageProbe)
public:
    std::vector<float> damages;
    std::vector<float> headShots;
    std::vector<float> pushes;
    void Damage(float d) { damages.push_back(d); }
    void HeadShot(float d) { headShots.push_back(d); }
    void AddBodyForce(float f) { pushes.push_back(f); }
    static constexpr auto Messages = engine::MessageList{
        engine::Message{"Damage", &DamageProbe::Damage},
        engine::Message{"HeadShot", &DamageProbe::HeadShot},
        engine::Message{"AddBodyForce", &DamageProbe::AddBodyForce},
    };
};

/// Takes "HeadShot" only as a whole number (a float argument does not reach it).
class IntHeadShotProbe final : public engine::Component {
    ORLO_COMPONENT(IntHeadShotProbe)
public:
    std::vector<int> headShots;
    void HeadShot(int d) { headShots.push_back(d); }
    static constexpr auto Messages = engine::MessageList{
        engine::Message{"HeadShot", &IntHeadShotProbe::HeadShot},
    };
};

/// An impact as the surface effects played it.
struct Impact {
    std::string sound;
    engine::Vec3 point;
};

class CombatTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::Layers::Load(testsupport::ContentDir() / "config/layers.json"));
        kMapMod = engine::Layers::NameToLayer("MapMod");
        kEnemy = engine::Layers::NameToLayer("Enemy");
        game::GameData::ResetToInitialValues();
        // Every impact plays "impact" and nothing else, so that the test sees each one.
        framework::SurfaceEffects::Get().SetTable(framework::SurfaceTable::FromJson(
            nlohmann::json::parse(R"({"impacts": {"Bullet": {"Default": {"sound": "impact"}},
                                                  "Rocket": {"Default": {"sound": "impact"}}}})"),
            "test surfaces"));
        framework::SurfaceEffects::SetSoundPlayer(
            [this](const std::string& clip, const engine::Vec3& p) { impacts.push_back({clip, p}); });
    }
    void TearDown() override {
        framework::SurfaceEffects::SetSoundPlayer({});
        game::GameData::ResetToInitialValues();
        engine::Layers::Reset();
    }

    /// A solid box centred at `position`.
    engine::GameObject& Box(const char* name, const engine::Vec3& position, const engine::Vec3& size, int layer) {
        engine::GameObject& go = engine::GameObject::Create(name);
        go.SetLayer(layer);
        go.transform().SetPosition(position);
        go.AddComponent<engine::BoxCollider>().SetSize(size);
        return go;
    }
    /// A wall of map geometry across the z axis at `z`.
    engine::GameObject& MapWall(float z) { return Box("Wall", engine::Vec3(0, 0, z), engine::Vec3(10, 10, 1), kMapMod); }
    /// A soldier-like target: root "Enemy" tagged "Enemy" on the enemy layer with a body box at
    /// `z` and, above it, a head box tagged "Head"; both record what the root receives.
    engine::GameObject& Target(float z, const char* rootName = "Enemy") {
        engine::GameObject& root = engine::GameObject::Create(rootName);
        root.SetTag("Enemy");
        root.SetLayer(kEnemy);
        root.transform().SetPosition(engine::Vec3(0, 0, z));
        root.AddComponent<DamageProbe>();
        engine::GameObject& body = Box("Body", engine::Vec3(0, 0, z), engine::Vec3(1, 1.4f, 0.5f), kEnemy);
        body.transform().SetParent(&root.transform(), true);
        engine::GameObject& head = Box("Head", engine::Vec3(0, 1.0f, z), engine::Vec3(0.4f, 0.4f, 0.4f), kEnemy);
        head.SetTag("Head");
        head.transform().SetParent(&root.transform(), true);
        return root;
    }
    /// A template (inactive, outside the scenes) to copy projectiles or effects from.
    engine::GameObject& Template(const char* name) {
        return engine::GameObject::Create(name, &world.scenes().templateScene());
    }
    /// An enabled pool, started.
    game::QX_PoolManager& Pool() {
        engine::GameObject& go = engine::GameObject::Create("Pool");
        auto& pool = go.AddComponent<game::QX_PoolManager>();
        world.Step(kFrame);
        return pool;
    }
    /// Brings the physics world up to date with the objects made by the test.
    void Sync() { engine::PhysicsWorld::Get().SyncTransforms(); }
    engine::LayerMask Mask(std::initializer_list<std::string_view> names) { return engine::Layers::GetMask(names); }

    static constexpr float kFrame = 1.0f / 60.0f;
    engine::World world{{.seed = 1, .headless = true}};
    int kMapMod = 8;
    int kEnemy = 9;
    std::vector<Impact> impacts;
};

}  // namespace combat_test
