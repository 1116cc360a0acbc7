// The front-end scenes as content: the home backdrop and the stand-alone loading screen load with
// no content warning and hold the objects their screens find by tag and name.

#include "GameSceneFixture.h"

#include "engine/physics/Collider.h"

namespace {

using contenttest::GameSceneTest;
using engine::GameObject;

TEST_F(GameSceneTest, TheHomeBackdropHasItsCameraCharacterAndMarker) {
    EXPECT_EQ(Load("Home"), 0);
    GameObject* camera = GameObject::FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    GameObject* npc = GameObject::FindWithTag("NPC");
    ASSERT_NE(npc, nullptr);
    EXPECT_TRUE(HasComponent(*npc, "Animator"));
    GameObject* marker = GameObject::Find("TargetPos");
    ASSERT_NE(marker, nullptr);
    const engine::Collider* volume = marker->GetComponent<engine::Collider>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isTrigger());
}

TEST_F(GameSceneTest, TheLoadingScreenHasItsTargetBarAndPercentage) {
    EXPECT_EQ(Load("Loading"), 0);
    GameObject* target = GameObject::Find("Enemy_");
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(HasComponent(*target, "Animator"));
    const engine::Collider* volume = target->GetComponent<engine::Collider>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isTrigger());
    GameObject* bar = GameObject::Find("LoadingBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(HasComponent(*bar, "Slider"));
    GameObject* text = GameObject::Find("LoadingValueText");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(HasComponent(*text, "Text"));
    EXPECT_NE(GameObject::FindWithTag("MainCamera"), nullptr);
}

}  // namespace
