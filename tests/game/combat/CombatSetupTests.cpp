// The combat hooks in the shooter framework: projectiles and impact effects come from the pool.

#include "game/combat/CombatSetup.h"

#include "engine/content/Content.h"
#include "engine/content/Templates.h"
#include "engine/core/Scene.h"
#include "framework/inventory/Inventory.h"
#include "framework/weapons/Weapon.h"
#include "framework/weapons/WeaponShooter.h"
#include "game/common/QX_Utility.h"
#include "support/ContentDir.h"
#include "support/TempDir.h"

#include "CombatFixture.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

using engine::GameObject;
using engine::Vec3;

/// Counts the releases a projectile gets.
class ReleaseProbe final : public engine::Component {
    ORLO_COMPONENT(ReleaseProbe)
public:
    int releases = 0;
    void CanFire() { ++releases; }
    // The text must equal the name the sender uses, since a message is matched to its handler by
    // name and a misspelt entry would leave the count at zero.
    static constexpr auto Messages = engine::MessageList{engine::Message{"OnMessage_CanFire", &ReleaseProbe::CanFire}};
};
ORLO_DEFINE_COMPONENT(ReleaseProbe)

// The game's install step (booted by the test program) has set the combat hooks.
class CombatSetupTest : public combat_test::CombatTest {};

// Fires one shot through the weapon's own path and reads two counts. The pool goes from two
// available copies to one, which shows where the projectile came from, and the probe on that copy
// shows a single release.
TEST_F(CombatSetupTest, AShotTakesItsProjectileFromThePoolAndReleasesIt) {
    auto& pool = Pool();
    GameObject& prefab = Template("Bullet");
    // The probe has to be on the template before AddToPool, because the copies are made there.
    // Added afterwards, it would be missing from the two pooled copies.
    prefab.AddComponent<ReleaseProbe>();
    pool.AddToPool(&prefab, Vec3(0), engine::QuatIdentity(), 2);
    ASSERT_EQ(pool.AvailableCount("Bullet"), 2u);

    GameObject& player = GameObject::Create("Player");
    auto& inventory = player.AddComponent<framework::Inventory>();
    GameObject& gun = GameObject::Create("Gun");
    gun.transform().SetParent(&player.transform(), false);
    auto& weapon = gun.AddComponent<framework::Weapon>();
    weapon.bank = framework::UnitBankType{"1Beretta92Fs", 9, "1Beretta92FsBullet"};
    auto& shooter = gun.AddComponent<framework::WeaponShooter>();
    // The name is also the key under which the pool's copies are counted, so it has to agree with
    // the template's.
    shooter.ProjectilePrefab.name = "Bullet";
    shooter.ProjectilePrefab.root = &prefab;
    ASSERT_TRUE(inventory.TryGiveUnitBank(weapon.bank, 9, 0));

    ASSERT_TRUE(shooter.TryFire(inventory, weapon, player.transform()));
    EXPECT_EQ(pool.AvailableCount("Bullet"), 1u);
    // The template and the copy still waiting in the pool carry a probe too. Expecting exactly one
    // result therefore relies on the search leaving both out and finding just the projectile in
    // flight.
    std::vector<ReleaseProbe*> flying;
    engine::FindObjectsOfType(flying);
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_EQ(flying[0]->releases, 1);
}

// Starts with no copies of the effect in the pool. The effect's template is read from a temporary
// content root when the impact needs it, and the pool's count of 1 after the removal shows that
// the object was a pooled one.
TEST_F(CombatSetupTest, ImpactEffectsComeFromThePool) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "templates");
    std::ofstream(dir.Path() / "templates/Spark.json") << R"({"name": "Spark"})";
    engine::Content::SetRoot(dir.Path());
    auto& pool = Pool();
    // The table has a single entry, for a bullet on the Default surface. The impact below passes
    // no collider, so its surface falls back to Default and the lookup ends at Spark.
    framework::SurfaceEffects::Get().SetTable(framework::SurfaceTable::FromJson(
        nlohmann::json::parse(R"({"impacts": {"Bullet": {"Default": {"effect": "Spark"}}}})"), "test surfaces"));
    framework::SurfaceEffects::SpawnImpact(Vec3(0, 0, 1), Vec3(0, 0, -1), nullptr, framework::ImpactEvent::Bullet);
    GameObject* spark = GameObject::Find("Spark");  // a pooled copy keeps the template's name
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->transform().position(), Vec3(0, 0, 1));
    game::QX_Utility::Destroy(spark);
    EXPECT_EQ(pool.AvailableCount("Spark"), 1u);
    // Templates and the content root are global, so both are put back for the tests that follow.
    // Otherwise Spark would stay known and paths would still lead to the temporary directory.
    engine::Templates::Clear();
    engine::Content::SetRoot("content");
}

TEST_F(CombatSetupTest, PreparingABattleReadsEveryImpactTemplateSoThatNoHitReadsOne) {
    // The game's own table and templates.
    engine::Content::SetRoot(testsupport::ContentDir());
    Pool();
    framework::SurfaceEffects& fx = framework::SurfaceEffects::Get();
    fx.LoadTable(testsupport::ContentDir() / "config/surfaces.json");
    // The warning counter runs on across tests, so the checks compare it with this starting value
    // and not with zero.
    const int warnings = engine::Content::WarningCount();
    game::CombatSetup::PrepareBattle();
    EXPECT_EQ(engine::Content::WarningCount(), warnings) << "every template the table names loads cleanly";
    EXPECT_EQ(fx.spareDecalCount(), 2 * fx.table().maxDecals);  // bullet holes and scorch marks

    const engine::Scene& templates = world.scenes().templateScene();
    // The object count of the template scene works as a meter: reading another template would add
    // its objects there. It is taken after PrepareBattle, so what the preparation read is already
    // included.
    const size_t read = templates.objectCount();
    GameObject& wall = MapWall(5.0f);
    auto* collider = wall.GetComponent<engine::BoxCollider>();
    // Goes through each pairing of event and surface. The casts from int need both enumerations to
    // run without gaps from zero up to their count constants.
    for (int e = 0; e < framework::kImpactEventCount; ++e) {
        for (int s = 0; s < framework::kSurfaceCount; ++s) {
            framework::SurfaceEffects::SpawnImpact(Vec3(0, 1, 4.5f), Vec3(0, 0, -1), collider,
                                                   framework::ImpactEvent(e), true, framework::Surface(s));
        }
    }
    EXPECT_EQ(templates.objectCount(), read) << "a hit read a template";
    EXPECT_EQ(engine::Content::WarningCount(), warnings);
    engine::Templates::Clear();
    engine::Content::SetRoot("content");
}

}  // namespace
