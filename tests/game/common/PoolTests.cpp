// The game's pool and the SDK's pool: reuse, naming rules, delayed returns and the first-pool rule.

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/common/QX_PoolManager.h"
#include "game/common/QX_Utility.h"
#include "sdk/common/MyPool.h"

#include <gtest/gtest.h>

namespace pooltest {

/// Remembers where its object stood when it was switched on.
class PlaceSeer final : public engine::Component {
    ORLO_COMPONENT(PlaceSeer)
public:
    // Starts at a place no test spawns at, so an OnEnable that never ran cannot pass for a correct
    // one.
    engine::Vec3 seen{-1.0f};
    void OnEnable() override { seen = transform().position(); }
};
ORLO_DEFINE_COMPONENT(PlaceSeer)

}  // namespace pooltest

namespace {

using engine::GameObject;
using pooltest::PlaceSeer;

// The pools are reached through static calls that go to the live instance, so each test builds its
// own world and its own pool. Objects are filed under their name: Spawn takes from the list for
// the template's name, and Despawn returns to the list for the object's current name.
class PoolTest : public ::testing::Test {
protected:
    // A template lives in the unloaded template scene, as content templates do.
    GameObject& MakeTemplate(const char* name) {
        return GameObject::Create(name, &world.scenes().templateScene());
    }
    // Without a template the pool starts with an empty preload list.
    game::QX_PoolManager& MakePool(GameObject* preload = nullptr, int amount = 5) {
        auto& go = GameObject::Create("Pool");
        // Inactive while the list is filled, because the preload reads it once the object is
        // running.
        go.SetActive(false);
        auto& pool = go.AddComponent<game::QX_PoolManager>();
        if (preload) {
            game::QX_PoolManager::QX_PreloadPrefab p;
            p.Prefab.name = preload->name();
            p.Prefab.root = preload;
            p.Amount = amount;
            pool.PreloadPrefabs.push_back(p);
        }
        go.SetActive(true);
        world.Step(1.0f / 60);  // Start preloads
        return pool;
    }

    engine::World world;
};

// The sixth Spawn finds the list empty and makes a new instance instead of failing. Since that one
// also goes by the plain name "Bullet", its return is listed too, and the pool grows from 5 to 6.
TEST_F(PoolTest, SixSpawnsFromFivePreloadedMakeOneMoreAndSixReturnsListSix) {
    GameObject& bullet = MakeTemplate("Bullet");
    auto& pool = MakePool(&bullet, 5);
    EXPECT_EQ(pool.AvailableCount("Bullet"), 5u);
    std::vector<GameObject*> out;
    for (int i = 0; i < 6; ++i) {
        out.push_back(game::QX_PoolManager::Spawn(&bullet, {0, 0, 0}, engine::QuatIdentity(), nullptr));
        ASSERT_NE(out.back(), nullptr);
        EXPECT_TRUE(out.back()->activeInHierarchy());
        // The name must carry no "(Clone)" suffix, or Despawn would look for a list that does not
        // exist.
        EXPECT_EQ(out.back()->name(), "Bullet");
    }
    EXPECT_EQ(pool.AvailableCount("Bullet"), 0u);
    for (GameObject* go : out) game::QX_PoolManager::Despawn(go);
    EXPECT_EQ(pool.AvailableCount("Bullet"), 6u);
}

TEST_F(PoolTest, SpawnPlacesBeforeActivatingAndReusedObjectsDropOldHandles) {
    GameObject& bullet = MakeTemplate("Bullet");
    // A single preloaded instance forces the second Spawn to hand out the same object.
    MakePool(&bullet, 1);
    GameObject* first = game::QX_PoolManager::Spawn(&bullet, {1, 2, 3}, engine::QuatIdentity(), nullptr);
    // Added while the object is active, so it first records (1, 2, 3). The second Spawn enables it
    // again, and it reads (4, 5, 6) only if the object was moved before being switched on.
    auto& seer = first->AddComponent<PlaceSeer>();
    engine::Ref<GameObject> stale(first);
    game::QX_PoolManager::Despawn(first);
    GameObject* again = game::QX_PoolManager::Spawn(&bullet, {4, 5, 6}, engine::QuatIdentity(), nullptr);
    EXPECT_EQ(again, first);  // the same instance, reused
    // The address is unchanged, so a raw pointer could not tell the two uses apart; the Ref does,
    // and becomes empty.
    EXPECT_FALSE(stale);      // but an old owner's handle no longer reaches it
    EXPECT_EQ(seer.seen, engine::Vec3(4, 5, 6));
    // The template lives in the template scene, but what is spawned from it must belong to the
    // active scene.
    EXPECT_EQ(again->scene(), &world.scenes().activeScene());
}

TEST_F(PoolTest, RenamedInstanceIsDestroyedNotPooled) {
    GameObject& bullet = MakeTemplate("Bullet");
    auto& pool = MakePool(&bullet, 1);
    GameObject* go = game::QX_PoolManager::Spawn(&bullet, {}, engine::QuatIdentity(), nullptr);
    engine::Ref<GameObject> ref(go);
    // No list exists under the new name, so Despawn destroys the object.
    go->SetName("Renamed");
    game::QX_PoolManager::Despawn(go);
    // Destruction takes effect with the frame, so the handle is checked after a step.
    world.Step(1.0f / 60);
    EXPECT_FALSE(ref);
    EXPECT_EQ(pool.AvailableCount("Bullet"), 0u);
}

// The two pools treat a delay of 0 differently. The game's pool returns the object inside the
// call, while the SDK's pool treats it as a timer that runs out in the next step, so the object is
// still active right after the call.
TEST_F(PoolTest, DelayZeroReturnsInTheSameFrameForTheGamePoolAndTheNextForTheSdkPool) {
    GameObject& bullet = MakeTemplate("Bullet");
    auto& pool = MakePool(&bullet, 1);
    GameObject* a = game::QX_PoolManager::Spawn(&bullet, {}, engine::QuatIdentity(), nullptr);
    game::QX_PoolManager::Despawn(a, 0.0f);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool.AvailableCount("Bullet"), 1u);

    auto& sdkPoolObject = GameObject::Create("SdkPool");
    auto& sdkPool = sdkPoolObject.AddComponent<OrloSDK::MyPool>();
    GameObject& sound = MakeTemplate("Sound");
    GameObject* s = OrloSDK::MyPool::Spawn(&sound);
    ASSERT_NE(s, nullptr);
    OrloSDK::MyPool::Despawn(s, 0.0f);
    EXPECT_TRUE(s->activeSelf());
    world.Step(1.0f / 60);
    EXPECT_FALSE(s->activeSelf());
    EXPECT_EQ(sdkPool.AvailableCount("Sound"), 1u);
}

// One second is 60 frames of 1/60 s. The checks fall at 58 and 61 frames, just before and just
// after, so rounding in the timer does not decide the result.
TEST_F(PoolTest, DelayedReturnWaitsItsSeconds) {
    GameObject& bullet = MakeTemplate("Bullet");
    auto& pool = MakePool(&bullet, 1);
    GameObject* a = game::QX_PoolManager::Spawn(&bullet, {}, engine::QuatIdentity(), nullptr);
    game::QX_PoolManager::Despawn(a, 1.0f);
    world.StepFrames(58);
    EXPECT_TRUE(a->activeSelf());
    world.StepFrames(3);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool.AvailableCount("Bullet"), 1u);
}

// The later pool removes its whole object, and the static instance and the waiting objects of the
// first one stay as they were.
TEST_F(PoolTest, SecondPoolDestroysItselfAndTheFirstKeepsItsInstances) {
    GameObject& bullet = MakeTemplate("Bullet");
    auto& first = MakePool(&bullet, 3);
    auto& second = GameObject::Create("Pool2");
    engine::Ref<GameObject> secondRef(&second);
    second.AddComponent<game::QX_PoolManager>();
    world.Step(1.0f / 60);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(game::QX_PoolManager::Instance(), &first);
    EXPECT_EQ(first.AvailableCount("Bullet"), 3u);
}

// Amount is a level to fill up to, not a number to add: with 1 waiting and an Amount of 3, two are
// made and the count becomes 3, not 4. The later pool hands over its list before it goes.
TEST_F(PoolTest, ALaterScenesPreloadListTopsUpTheLivePoolAndAMissIsLogged) {
    GameObject& bullet = MakeTemplate("Bullet");
    auto& first = MakePool(&bullet, 3);
    // Two go out into the scene and go with it; one stays waiting in the pool.
    for (int i = 0; i < 2; ++i)
        engine::Destroy(game::QX_PoolManager::Spawn(&bullet, {0, 0, 0}, engine::QuatIdentity(), nullptr));
    world.Step(1.0f / 60);
    ASSERT_EQ(first.AvailableCount("Bullet"), 1u);

    auto& second = GameObject::Create("Pool2");
    engine::Ref<GameObject> secondRef(&second);
    // The list must be complete before this pool wakes, because it is destroyed soon after.
    second.SetActive(false);
    auto& later = second.AddComponent<game::QX_PoolManager>();
    game::QX_PoolManager::QX_PreloadPrefab entry;
    entry.Prefab.name = "Bullet";
    entry.Prefab.root = &bullet;
    entry.Amount = 3;
    later.PreloadPrefabs.push_back(entry);
    second.SetActive(true);
    world.Step(1.0f / 60);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(game::QX_PoolManager::Instance(), &first);
    EXPECT_EQ(first.AvailableCount("Bullet"), 3u);

    // Three instances are waiting, so of the four spawns only the last one misses and writes the
    // message.
    engine::log::Capture log;
    for (int i = 0; i < 4; ++i) game::QX_PoolManager::Spawn(&bullet, {0, 0, 0}, engine::QuatIdentity(), nullptr);
    EXPECT_EQ(log.Count("no idle 'Bullet' left"), 1);
}

// This pool has no preload, so the first Spawn is a miss: it makes an instance with the template's
// plain name and opens a list for that name. The return without a delay is then listed at once.
TEST_F(PoolTest, SdkPoolMissMakesAFreeInstanceAndRegistersItsName) {
    GameObject::Create("SdkPool").AddComponent<OrloSDK::MyPool>();
    GameObject& sound = MakeTemplate("Sound");
    GameObject& stranger = GameObject::Create("Stranger");
    engine::Ref<GameObject> strangerRef(&stranger);
    GameObject* s = OrloSDK::MyPool::Spawn(&sound, {1, 0, 0});
    EXPECT_EQ(s->name(), "Sound");
    OrloSDK::MyPool::Despawn(s);
    EXPECT_EQ(OrloSDK::MyPool::Instance()->AvailableCount("Sound"), 1u);
    OrloSDK::MyPool::Despawn(&stranger);  // no list for its name: destroyed
    world.Step(1.0f / 60);
    EXPECT_FALSE(strangerRef);
}

// With the pool disabled, Instantiate makes a plain copy, recognisable by its "(Clone)" name. The
// parent argument takes effect only on the pooled path; the plain copy stays without a parent.
TEST_F(PoolTest, UtilityUsesThePoolOnlyWhileItIsEnabled) {
    GameObject& bullet = MakeTemplate("Bullet");
    auto& pool = MakePool(&bullet, 1);
    auto& parent = GameObject::Create("Parent");

    GameObject* pooled = game::QX_Utility::Instantiate(&bullet, {}, engine::QuatIdentity(), &parent.transform());
    EXPECT_EQ(pooled->transform().parent(), &parent.transform());
    EXPECT_EQ(pooled->name(), "Bullet");

    pool.SetEnabled(false);
    GameObject* plain = game::QX_Utility::Instantiate(&bullet, {}, engine::QuatIdentity(), &parent.transform());
    EXPECT_EQ(plain->transform().parent(), nullptr);
    EXPECT_EQ(plain->name(), "Bullet(Clone)");
}

TEST_F(PoolTest, UtilityDestroyWithDelayRemovesOnceAfterItOnBothPaths) {
    GameObject& bullet = MakeTemplate("Bullet");
    auto& pool = MakePool(&bullet, 2);
    GameObject* a = game::QX_Utility::Instantiate(&bullet);
    GameObject* b = game::QX_Utility::Instantiate(&bullet);
    game::QX_Utility::Destroy(a, -1.0f);  // counts as 0: the next timer tick
    game::QX_Utility::Destroy(b, 2.0f);
    // This frame also counts towards the other object's 2 seconds: 1 + 118 = 119 frames is just
    // short of 120, and two more make 121.
    world.Step(1.0f / 60);
    EXPECT_FALSE(a->activeSelf());
    world.StepFrames(118);
    EXPECT_TRUE(b->activeSelf());
    world.StepFrames(2);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(pool.AvailableCount("Bullet"), 2u);

    // From here on the delay ends in destruction instead of a return, so the object is watched
    // through a Ref, which empties when it is gone.
    pool.SetEnabled(false);
    GameObject* c = game::QX_Utility::Instantiate(&bullet);
    engine::Ref<GameObject> cRef(c);
    game::QX_Utility::Destroy(c, 2.0f);
    world.StepFrames(118);
    EXPECT_TRUE(cRef);
    world.StepFrames(3);
    EXPECT_FALSE(cRef);
}

}  // namespace

namespace {
// If the second return were listed as well, the next two spawns would give the same object to two
// owners. The count stays at 1, so the first Spawn empties the list and the second has to make a
// new instance.
TEST_F(PoolTest, ReturningAnObjectTwiceListsItOnce) {
    GameObject& bullet = MakeTemplate("Bullet");
    auto& pool = MakePool(&bullet, 1);
    GameObject* a = game::QX_PoolManager::Spawn(&bullet, {}, engine::QuatIdentity(), nullptr);
    game::QX_PoolManager::Despawn(a);
    game::QX_PoolManager::Despawn(a);
    EXPECT_EQ(pool.AvailableCount("Bullet"), 1u);
    GameObject* first = game::QX_PoolManager::Spawn(&bullet, {}, engine::QuatIdentity(), nullptr);
    GameObject* second = game::QX_PoolManager::Spawn(&bullet, {}, engine::QuatIdentity(), nullptr);
    EXPECT_NE(first, second);
}
}  // namespace
