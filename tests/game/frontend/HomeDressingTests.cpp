// The home backdrop's character, and the weapon objects' own controls in a battle.

#include "HomeFixture.h"

#include "engine/animation/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/frontend/HomeNPC.h"
#include "game/frontend/WeaponValue.h"

namespace hometest {
namespace {

// Checks two behaviours step by step on the HomeTest fixture. The first test loads the home scene
// and reads the character's place and animator flags on both sides of each change, so a change
// that comes too early fails as well as one that comes too late. The second needs no home scene:
// it builds two bare weapon objects that share one crosshair image and one zoom button, then swaps
// them to see that each sets the shared parts for itself.
TEST_F(HomeTest, TheCharacterStandsFacingItsMarkerForThreeSecondsThenRunsThereAndDances) {
    Home();
    GameObject* npc = GameObject::FindWithTag("NPC");
    ASSERT_NE(npc, nullptr);
    auto* character = npc->GetComponent<game::HomeNPC>();
    ASSERT_NE(character, nullptr);
    auto* animator = npc->GetComponentInChildren<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    const engine::Vec3 start = npc->transform().position();
    const engine::Vec3 marker = GameObject::Find("TargetPos")->transform().position();
    // Height is left out, so the direction lies in the ground plane; a dot product within 0.001 of
    // 1 means the character looks straight along it.
    const engine::Vec3 toMarker = glm::normalize(engine::Vec3(marker.x - start.x, 0.0f, marker.z - start.z));
    EXPECT_NEAR(glm::dot(npc->transform().forward(), toMarker), 1.0f, 1e-3f);
    Run(2.8);
    EXPECT_EQ(npc->transform().position(), start);
    EXPECT_FALSE(animator->GetBool("IsRun"));
    // Home() ran 2 frames and Run(2.8) another 168, about 2.83 s in all; these 30 bring it to
    // about 3.33 s, so the start must fall between the two checks.
    Run(0.5);
    EXPECT_TRUE(character->CanGo);
    EXPECT_TRUE(animator->GetBool("IsRun"));
    Run(4.0);
    EXPECT_FALSE(character->CanGo);
    EXPECT_TRUE(animator->GetBool("IsDance"));
    const engine::Vec3 there = npc->transform().position();
    EXPECT_LT(glm::length(engine::Vec3(there.x - marker.x, 0.0f, there.z - marker.z)), 1.2f);
    Run(1.0);
    EXPECT_EQ(npc->transform().position(), there) << "it dances where it stopped";
}

TEST_F(HomeTest, EachWeaponShowsItsOwnControlsCrosshairAndZoomButtonWhileHeld) {
    engine::Scene& scene = world.scenes().activeScene();
    GameObject& zoom = GameObject::Create("ZoomBtn", &scene);
    GameObject& crosshairObj = engine::ui::RectTransform::CreateObject("Crosshair", nullptr).gameObject();
    auto& crosshair = crosshairObj.AddComponent<engine::ui::Image>();
    const auto weapon = [&](const char* name, const char* sprite, bool scoped) {
        GameObject& controls = GameObject::Create(std::string(name) + "Ui", &scene);
        controls.SetActive(false);
        GameObject& w = GameObject::Create(name, &scene);
        // The weapon stays inactive until its fields are filled, so the first SetActive(true)
        // below finds every reference in place.
        w.SetActive(false);
        auto& v = w.AddComponent<game::WeaponValue>();
        v.weaponUi = engine::Ref<GameObject>(&controls);
        v.weaponCrosshair = sprite;
        v.myCrosshair = engine::Ref<engine::ui::Image>(&crosshair);
        v.zoomBtn = engine::Ref<GameObject>(&zoom);
        v.showZoomBtn = scoped;
        return std::pair<GameObject*, GameObject*>(&w, &controls);
    };
    auto [rifle, rifleUi] = weapon("Barrett", "crosshair_dot", true);
    auto [pistol, pistolUi] = weapon("Beretta", "crosshair", false);
    rifle->SetActive(true);
    EXPECT_TRUE(zoom.activeSelf());
    EXPECT_TRUE(rifleUi->activeSelf());
    EXPECT_EQ(crosshair.sprite, "crosshair_dot");
    rifle->SetActive(false);
    pistol->SetActive(true);
    EXPECT_FALSE(zoom.activeSelf()) << "the pistol hides the zoom button the rifle left on";
    EXPECT_FALSE(rifleUi->activeSelf());
    EXPECT_TRUE(pistolUi->activeSelf());
    EXPECT_EQ(crosshair.sprite, "crosshair");
}

}  // namespace
}  // namespace hometest
