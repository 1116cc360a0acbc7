// The player template of the game's content: it loads without a content warning, carries the
// player's components and camera, and its seven weapons match the weapon catalogue. A game test,
// since the weapons fire the game's projectiles.

#include "engine/animation/Animation.h"
#include "engine/audio/AudioClips.h"
#include "engine/content/Content.h"
#include "engine/content/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/MeshRenderer.h"
#include "framework/damage/PlayerDamageHandler.h"
#include "framework/inventory/Inventory.h"
#include "framework/player/FPCamera.h"
#include "framework/player/MobileInput.h"
#include "framework/player/PlayerBody.h"
#include "framework/player/PlayerEventHub.h"
#include "framework/player/TouchLook.h"
#include "framework/weapons/Weapon.h"
#include "framework/weapons/WeaponHandler.h"
#include "framework/weapons/WeaponReloader.h"
#include "framework/weapons/WeaponShooter.h"
#include "game/combat/WeaponAniSound.h"
#include "support/ContentDir.h"

#include <gtest/gtest.h>

namespace {

using namespace framework;

// What one weapon must look like. Its name also yields the ammunition type, since the catalogue
// test appends "Bullet" to it.
struct CatalogueRow {
    const char* name;
    int clipUnits;
    int itemId;
    int bulletsPerUnit;
    bool scope;
};
// The order matters: row i is compared with the i-th weapon found under the player, and the
// cycling test expects the next-weapon command to walk the rows in this order and wrap to the
// first.
constexpr CatalogueRow kCatalogue[] = {
    {"1Beretta92Fs", 9, 0, 1, false},  {"2M16A2", 30, 2, 1, false}, {"3W066", 12, 3, 1, false},
    {"4RemingtonM870", 7, 4, 1, false}, {"5M134", 25, 5, 4, false},  {"6Bazooka", 12, 6, 1, false},
    {"7Barrett", 10, 7, 1, true},
};

// Keeps the template itself in root for tests that only read it. Tests that need a living player
// place a copy through ArmedPlayer.
class PlayerTemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        boot.emplace(testsupport::ContentBoot());
        ASSERT_TRUE(boot->ok());
        // Taken after the boot and before the template is fetched, so warnings from the boot
        // itself do not count against the player.
        warningsBefore = engine::Content::WarningCount();
        root = engine::Templates::Get("Player");
        ASSERT_NE(root, nullptr);
    }
    void TearDown() override { boot.reset(); }
    /// The player placed in the world holding every weapon, each clip full (or holding one unit)
    /// and 50 units in reserve.
    engine::GameObject* ArmedPlayer(bool fullClips) {
        // Placed 2 cm above the origin. The copy belongs to the world, so callers do not delete
        // it.
        engine::GameObject* player = engine::Instantiate(*root, engine::Vec3(0, 0.02f, 0), engine::QuatIdentity());
        if (!player) return nullptr;
        auto* inventory = player->GetComponent<Inventory>();
        std::vector<Weapon*> weapons;
        // The flag takes in inactive objects as well, so weapons that are not in hand are also
        // supplied.
        player->GetComponentsInChildren<Weapon>(weapons, true);
        for (Weapon* w : weapons) {
            // The bank is the clip: the pistol gets 9 units when full clips are asked for and 1
            // otherwise. One unit leaves room in the clip, which a reload needs in order to start.
            inventory->TryGiveUnitBank(w->bank, fullClips ? w->bank.capacity : 1, w->itemId);
            inventory->TryGiveUnits(w->bank.unitType, 50);
        }
        // Lets the placed player run its first frames before a test uses it; the cycling test
        // reads the weapon in hand with no further step.
        world.StepFrames(2);
        return player;
    }

    engine::World world;
    std::optional<engine::Boot> boot;
    engine::GameObject* root = nullptr;
    int warningsBefore = 0;
};

TEST_F(PlayerTemplateTest, LoadsWithNoContentWarningAndCarriesThePlayersParts) {
    // The template was already fetched in SetUp, so an unchanged total means that fetch raised no
    // warning.
    EXPECT_EQ(engine::Content::WarningCount(), warningsBefore);
    EXPECT_EQ(root->tag(), "Player");
    EXPECT_EQ(root->layer(), 30);
    EXPECT_NE(root->GetComponent<PlayerEventHub>(), nullptr);
    EXPECT_NE(root->GetComponent<Inventory>(), nullptr);
    EXPECT_NE(root->GetComponent<PlayerDamageHandler>(), nullptr);
    EXPECT_NE(root->GetComponent<engine::CharacterController>(), nullptr);
    EXPECT_NE(root->GetComponent<PlayerBody>(), nullptr);
    EXPECT_NE(root->GetComponent<MobileInput>(), nullptr);
    EXPECT_NE(root->GetComponent<TouchLook>(), nullptr);

    engine::Transform* camera = root->transform().Find("FPSCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->gameObject().tag(), "MainCamera");
    ASSERT_NE(camera->gameObject().GetComponent<FPCamera>(), nullptr);
    EXPECT_FLOAT_EQ(camera->gameObject().GetComponent<FPCamera>()->fieldOfView, 60.0f);
    auto* handler = root->GetComponentInChildren<WeaponHandler>(true);
    ASSERT_NE(handler, nullptr);
    // Checks that the reference was resolved to this very camera, not merely that some object is
    // set.
    EXPECT_EQ(handler->aim.Get(), camera);
}

TEST_F(PlayerTemplateTest, TheSevenWeaponsMatchTheCatalogue) {
    std::vector<Weapon*> weapons;
    root->GetComponentsInChildren<Weapon>(weapons, true);
    // Fatal, because the loop indexes the catalogue by weapon position and would read past its end
    // if there were more weapons than rows.
    ASSERT_EQ(weapons.size(), std::size(kCatalogue));
    for (size_t i = 0; i < weapons.size(); ++i) {
        const CatalogueRow& row = kCatalogue[i];
        const Weapon& w = *weapons[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(w.weaponName(), row.name);
        EXPECT_EQ(w.gameObject().name(), row.name);
        EXPECT_EQ(w.bank.capacity, row.clipUnits);
        // The pistol, for example, must use the unit type "1Beretta92FsBullet". Ammunition is
        // given by this name, so a mismatch would leave a weapon without its reserve.
        EXPECT_EQ(w.bank.unitType, std::string(row.name) + "Bullet");
        EXPECT_EQ(w.itemId, row.itemId);
        EXPECT_EQ(w.bulletsPerUnit, row.bulletsPerUnit);
        EXPECT_EQ(w.hasScope, row.scope);
        const auto* shooter = w.gameObject().GetComponent<WeaponShooter>();
        ASSERT_NE(shooter, nullptr);
        ASSERT_NE(w.gameObject().GetComponent<WeaponReloader>(), nullptr);
        // Tests that the reference leads to a template; the name is printed on failure to show
        // which one was not found.
        EXPECT_TRUE(shooter->ProjectilePrefab) << shooter->ProjectilePrefab.name;
        EXPECT_TRUE(shooter->MuzzlePoint);
        EXPECT_EQ(w.gameObject().layer(), engine::Layers::NameToLayer("WeaponModel"));
    }
    // Indexes count from zero in catalogue order, so 5 is the bazooka and the 3 below is the
    // shotgun.
    EXPECT_EQ(weapons[5]->gameObject().GetComponent<WeaponShooter>()->ProjectilePrefab.name, "PlayerRocket_6Bazooka");
    EXPECT_EQ(weapons[3]->gameObject().GetComponent<WeaponShooter>()->ProjectileCount, 8);  // shotgun pellets
}

// Treats the parts as a graph in which touching boxes are linked, then floods it from the first
// part. A part the flood does not reach is reported as loose.
TEST_F(PlayerTemplateTest, EveryWeaponModelIsInOnePiece) {
    // Parts whose boxes meet (within a millimetre) hold together; every part must hold to the
    // rest through some chain of them, or it floats beside the gun.
    constexpr float kTouch = 0.001f;
    std::vector<Weapon*> weapons;
    root->GetComponentsInChildren<Weapon>(weapons, true);
    for (const Weapon* w : weapons) {
        SCOPED_TRACE(w->weaponName());
        std::vector<engine::MeshRenderer*> parts;
        w->gameObject().GetComponentsInChildren<engine::MeshRenderer>(parts, true);
        // Also guards the search below, which starts from part 0 and needs it to exist.
        ASSERT_GE(parts.size(), 2u);
        std::vector<engine::Bounds> boxes;
        for (const engine::MeshRenderer* part : parts) boxes.push_back(part->worldBounds());
        auto meet = [&](size_t a, size_t b) {
            // Per axis, the distance between centres less both half sizes. Centres 1.0 apart with
            // half sizes 0.4 and 0.6 give 0, which is touching; an overlap is negative. All three
            // axes must be within the tolerance, since boxes in line on one axis can still be far
            // apart on another.
            const engine::Vec3 gap = glm::abs(boxes[a].center - boxes[b].center) - boxes[a].extents - boxes[b].extents;
            return gap.x <= kTouch && gap.y <= kTouch && gap.z <= kTouch;
        };
        std::vector<bool> held(parts.size(), false);
        std::vector<size_t> reach{0};
        held[0] = true;
        while (!reach.empty()) {
            const size_t a = reach.back();
            reach.pop_back();
            for (size_t b = 0; b < parts.size(); ++b) {
                // A part is marked as held when it is queued, so it is queued at most once and the
                // loop ends even when parts touch in a ring.
                if (held[b] || !meet(a, b)) continue;
                held[b] = true;
                reach.push_back(b);
            }
        }
        for (size_t i = 0; i < parts.size(); ++i)
            EXPECT_TRUE(held[i]) << parts[i]->gameObject().name() << " is not attached to " << parts[0]->gameObject().name();
    }
}

TEST_F(PlayerTemplateTest, APlacedPlayerWieldsFiresAndCyclesEveryGivenWeapon) {
    engine::GameObject* player = ArmedPlayer(true);
    ASSERT_NE(player, nullptr);
    std::vector<Weapon*> weapons;
    player->GetComponentsInChildren<Weapon>(weapons, true);
    auto* hub = player->GetComponent<PlayerEventHub>();
    EXPECT_EQ(hub->CurrentWeaponName.Get(), "1Beretta92Fs");
    // Starts at 1 because the first weapon is already in hand. With seven weapons the last pass
    // computes 7 % 7 = 0 and so expects the pistol again.
    for (size_t i = 1; i <= weapons.size(); ++i) {
        ASSERT_TRUE(hub->SetNextWeapon.Try());
        EXPECT_EQ(hub->CurrentWeaponName.Get(), kCatalogue[i % weapons.size()].name);
    }

    // The minigun fires a unit of four bullets per shot.
    ASSERT_TRUE(player->GetComponentInChildren<WeaponHandler>()->SetWeaponByName("5M134"));
    world.StepFrames(1);
    ASSERT_TRUE(hub->Fire.Try());
    // The clip held 25 units and a shot costs one unit, however many bullets that unit releases:
    // 25 - 1 = 24.
    EXPECT_EQ(hub->CurrentWeaponAmmoCount.Get(), 24);
    int count = 0;
    engine::detail::ForEachActiveObject([&](engine::GameObject& go) {
        // Instantiated copies carry the "(Clone)" suffix, so this counts bullets in the world and
        // not their template. No frame has passed since the shot, so none has had time to fly off
        // or hit anything.
        count += go.name() == "PlayerBullet_5M134(Clone)" ? 1 : 0;
        // Returning false keeps the walk going; all the bullets have to be counted, not just the
        // first.
        return false;
    });
    EXPECT_EQ(count, 4);
}

TEST_F(PlayerTemplateTest, TheLockOutAfterAReloadStartFollowsTheReloadClipOfTheWeaponInHand) {
    engine::GameObject* player = ArmedPlayer(false);  // one in each clip: a reload can start
    ASSERT_NE(player, nullptr);
    auto* handler = player->GetComponentInChildren<WeaponHandler>();
    auto* hub = player->GetComponent<PlayerEventHub>();
    for (const CatalogueRow& row : kCatalogue) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(handler->SetWeaponByName(row.name));
        // One frame passes between the switch and the reads below, so the values are those of the
        // weapon now in hand.
        world.StepFrames(1);
        const Weapon* w = handler->CurrentWeapon();
        const auto* clips = w->gameObject().GetComponent<engine::Animation>();
        ASSERT_NE(clips, nullptr);
        const float length = clips->GetClipLength(w->gameObject().GetComponent<WeaponReloader>()->AnimationReload);
        EXPECT_GT(length, 1.0f);
        // The handler's lock-out must equal the clip's length for each weapon in turn, so a single
        // fixed duration would fail as soon as two clips differ.
        EXPECT_FLOAT_EQ(handler->ReloadAttackSleepDuration, length);
        // Every step of the reload clip is a sound the weapon's WeaponAniSound plays.
        const auto* sounds = w->gameObject().GetComponent<game::WeaponAniSound>();
        ASSERT_NE(sounds, nullptr);
        for (const engine::AnimationClip& clip : clips->clips) {
            ASSERT_FALSE(clip.events.empty());
            for (const engine::AnimationEvent& e : clip.events) {
                // Events call their handler by name, so a misspelt name shows up here as a missing
                // entry in the component's message table.
                EXPECT_NE(game::WeaponAniSound::StaticType().FindMessage(engine::InternName(e.functionName)), nullptr)
                    << e.functionName;
            }
        }
        // A reload started now keeps the gun from firing for the clip's length.
        ASSERT_TRUE(hub->Reload.TryStart());
        // Read before the world advances, so the full length is still left to run.
        EXPECT_NEAR(handler->AttackBlockedFor(), length, 1e-3f);
        // Clip time is turned into frames at 60 a second, rounded up, with two to spare: 1.5 s
        // would give 90 + 2 = 92. The reload must be over before the next row switches weapons.
        world.StepFrames(static_cast<int>(std::ceil(length * 60.0f)) + 2);
        EXPECT_FALSE(hub->Reload.Active());
    }
}

}  // namespace
