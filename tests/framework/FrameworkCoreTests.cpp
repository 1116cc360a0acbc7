// The framework's hub, inventory, damage handler and timers.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/damage/PlayerDamageHandler.h"
#include "framework/inventory/Inventory.h"
#include "framework/player/PlayerEventHub.h"
#include "framework/timers/Timers.h"

#include <gtest/gtest.h>

namespace {

using namespace framework;

// Covers the rules of the framework's small building blocks: activities and attempts that can be
// refused, inventory counts, damage up to death, and timers. Each test drives one of them directly
// and counts callbacks in local variables captured by reference. The tests that create objects or
// let time pass first make a world, which must be alive while they do so. In this test, only the
// start and the stop that succeed reach the listeners.
TEST(ActivityTest, CannotStartWhileAConditionFailsAndTellsListeners) {
    Activity reload("Reload");
    bool hasAmmo = false;
    int starts = 0, stops = 0;
    reload.AddStartCondition([&] { return hasAmmo; });
    reload.onStart.Subscribe([&] { ++starts; });
    reload.onStop.Subscribe([&] { ++stops; });
    EXPECT_FALSE(reload.TryStart());
    hasAmmo = true;
    EXPECT_TRUE(reload.TryStart());
    EXPECT_FALSE(reload.TryStart());  // already running
    EXPECT_TRUE(reload.TryStop());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 1);
}

TEST(AttemptTest, SucceedsOnlyWhenHandledAndNobodyRefuses) {
    Attempt fire("Fire");
    EXPECT_FALSE(fire.Try());
    bool allow = true;
    const int id = fire.AddHandler([&] { return allow; });
    EXPECT_TRUE(fire.Try());
    allow = false;
    EXPECT_FALSE(fire.Try());
    // With the handler gone the attempt fails as it did at the beginning: having nobody to refuse
    // is not enough, somebody must handle it.
    fire.RemoveHandler(id);
    EXPECT_FALSE(fire.Try());
}

TEST(InventoryTest, CountsAfterGiveReloadUseAndRemove) {
    engine::World world;
    auto& inv = engine::GameObject::Create("Player").AddComponent<Inventory>();
    const UnitBankType m16{"2M16A2", 30, "2M16A2Bullet"};
    // Gives a bank with item id 2 and 30 units loaded. The id is what must be unique, and it is
    // also what the removal further down goes by.
    EXPECT_TRUE(inv.TryGiveUnitBank(m16, 30, 2));
    EXPECT_FALSE(inv.TryGiveUnitBank(m16, 30, 2));  // item id already held
    EXPECT_TRUE(inv.TryGiveUnits("2M16A2Bullet", 90));
    EXPECT_EQ(inv.GetLoadedUnits("2M16A2"), 30);
    EXPECT_EQ(inv.GetUnitCount("2M16A2Bullet"), 90);
    // Five used leave 25 loaded, so the reload takes only the 5 that are lacking from the reserve:
    // 90 becomes 85.
    EXPECT_TRUE(inv.TryUseUnit("2M16A2", 5));
    EXPECT_TRUE(inv.TryReload("2M16A2"));
    EXPECT_EQ(inv.GetLoadedUnits("2M16A2"), 30);
    EXPECT_EQ(inv.GetUnitCount("2M16A2Bullet"), 85);
    EXPECT_TRUE(inv.TryRemoveUnitBank(2));
    EXPECT_EQ(inv.GetLoadedUnits("2M16A2"), 0);
    EXPECT_EQ(inv.GetItemCount("2M16A2"), 0);

    inv.SetEnabled(false);
    EXPECT_FALSE(inv.TryGiveUnitBank(m16, 1, 3));
    inv.SetEnabled(true);
    EXPECT_TRUE(inv.TryGiveUnitBank(m16, 99, 3));
    EXPECT_EQ(inv.GetLoadedUnits("2M16A2"), 30);  // cut to capacity
}

TEST(PlayerDamageHandlerTest, DamageToDeathRaisesTheEventOnceAndStartsDead) {
    engine::World world;
    auto& go = engine::GameObject::Create("Player");
    auto& hub = go.AddComponent<PlayerEventHub>();
    auto& damage = go.AddComponent<PlayerDamageHandler>();
    int deaths = 0;
    damage.playerDied.Subscribe([&] { ++deaths; });
    go.SendMessage("Damage", 60.0f);
    EXPECT_FLOAT_EQ(hub.Health.Get(), 40.0f);
    go.SendMessage("Damage", 60.0f);
    // The second hit already took the remaining 40 and health stops at 0. This third one strikes a
    // dead player and must not raise the event again.
    go.SendMessage("Damage", 60.0f);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(hub.Dead.Active());
    EXPECT_FLOAT_EQ(hub.Health.Get(), 0.0f);

    // Raising health again ends the death, which arms the event for a second one.
    hub.Health.Set(hub.MaxHealth.Get());  // revival
    EXPECT_FALSE(damage.IsDead());
    go.SendMessage("Damage", 100.0f);
    EXPECT_EQ(deaths, 2);
}

TEST(TimersTest, FiresOnceAfterItsGameTimeAndACancelledOneNever) {
    engine::World world;
    int fired = 0, cancelled = 0;
    Timers::Schedule(0.5f, [&] { ++fired; });
    TimerHandle h = Timers::Schedule(0.5f, [&] { ++cancelled; });
    EXPECT_TRUE(h.IsActive());
    h.Cancel();
    EXPECT_FALSE(h.IsActive());
    // The scale is set through a static call, so it is put back to 1 below before the timer is
    // expected to fire.
    engine::Time::SetTimeScale(0.0f);
    world.StepFrames(60);
    EXPECT_EQ(fired, 0);  // game time stands still
    engine::Time::SetTimeScale(1.0f);
    // Enough frames to take game time past the half second; the 60 stepped at scale 0 must not
    // have counted towards it.
    world.StepFrames(31);
    EXPECT_EQ(fired, 1);
    world.StepFrames(60);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(cancelled, 0);
}

}  // namespace
