// The first-person camera: look limits, the recoil of the player's own shots, the bomb shake,
// and the touch-look control that turns it.

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "framework/inventory/Inventory.h"
#include "framework/player/FPCamera.h"
#include "framework/player/InputState.h"
#include "framework/player/MobileInput.h"
#include "framework/player/PlayerEventHub.h"
#include "framework/player/TouchLook.h"
#include "framework/weapons/Weapon.h"
#include "framework/weapons/WeaponShooter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace framework;
using engine::Vec2;
using engine::Vec3;

// Turns an FPCamera mounted at eye height on a child of the player, and measures its shake, recoil
// and turn as frames pass. The hub is added to the player before the camera, and the camera object
// is parented before it gets its component. The world's fixed seed keeps random draws repeatable
// from run to run.
class FPCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        hub = &player.AddComponent<PlayerEventHub>();
        cameraObject.transform().SetParent(&player.transform());
        cameraObject.transform().SetLocalPosition(Vec3(0, 1.6f, 0));
        camera = &cameraObject.AddComponent<FPCamera>();
    }
    // The provider is static and one test installs a lambda that refers to its own local variable,
    // so it must be cleared before a later test could call it.
    void TearDown() override { TouchLook::SetSensitivityProvider({}); }

    /// Largest distance of the shaken view from rest over `frames` frames.
    float PeakShake(int frames) {
        // Each sample is taken after a step, so the peak covers the frames that follow the call.
        // On return the camera stands at the last of them, which lets callers check what is left
        // of the shake.
        float peak = 0.0f;
        for (int i = 0; i < frames; ++i) {
            world.StepFrames(1);
            peak = std::max(peak, glm::length(camera->shakeOffset()));
        }
        return peak;
    }

    engine::World world{{.seed = 3}};
    engine::GameObject& player = engine::GameObject::Create("Player");
    engine::GameObject& cameraObject = engine::GameObject::Create("FPSCamera");
    PlayerEventHub* hub = nullptr;
    FPCamera* camera = nullptr;
};

TEST_F(FPCameraTest, BombShakeAmplitudeScalesWithItsForceAndDiesAway) {
    camera->BombShake(Vec3(0, 0, 0), 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(PeakShake(30), 0.0f);

    // The explosion's two strengths: the editor's 0.2 and 0.5 with the player in reach.
    camera->BombShake(Vec3(0.1f, -1.0f, 0.1f), 0.5f, 1.0f);
    const float weak = PeakShake(60);
    EXPECT_GT(weak, 0.01f);
    EXPECT_LT(glm::length(camera->shakeOffset()), weak * 0.01f);  // settled within a second

    camera->BombShake(Vec3(0.25f, -2.5f, 0.25f), 0.5f, 1.0f);
    const float strong = PeakShake(60);
    // Each component of the second force is 2.5 times the first (0.25 / 0.1 and 2.5 / 1.0), and
    // both peaks are taken over 60 frames, so the ratio of the peaks must be 2.5 too.
    EXPECT_NEAR(strong / weak, 2.5f, 0.01f);
}

TEST_F(FPCameraTest, BombShakeRollStaysWithinItsForcesAndRepeatsWithTheSeed) {
    // Starts one shake with no positional force and returns its largest roll. The absolute value
    // is needed because the roll may swing either way, and the 90 frames give it time to fade
    // before the next call.
    auto peakRoll = [&](float minRoll, float maxRoll) {
        camera->BombShake(Vec3(0), minRoll, maxRoll);
        float peak = 0.0f;
        for (int i = 0; i < 90; ++i) {
            world.StepFrames(1);
            peak = std::max(peak, std::abs(camera->shakeRoll()));
        }
        return peak;
    };
    // Equal limits leave nothing to chance, so this is the peak for a roll force of exactly 1 and
    // serves as the yardstick below.
    const float unit = peakRoll(1.0f, 1.0f);
    EXPECT_GT(unit, 0.5f);
    for (int i = 0; i < 5; ++i) {
        // A force drawn between 0.5 and 1 must peak between half the yardstick and the whole of
        // it. Five draws test the range on more than one value.
        const float r = peakRoll(0.5f, 1.0f);
        EXPECT_GE(r, unit * 0.5f - 1e-3f);
        EXPECT_LE(r, unit + 1e-3f);
    }
    // The same seed draws the same roll (what is left of the last shake aside).
    engine::Random::InitState(11);
    // The generator is reseeded directly before each shake, since a draw in between would shift
    // the sequence and give the second shake another roll.
    const float a = peakRoll(0.2f, 3.0f);
    engine::Random::InitState(11);
    EXPECT_NEAR(peakRoll(0.2f, 3.0f), a, 1e-3f);
}

TEST_F(FPCameraTest, LookTurnsTheBodyAndTiltsTheCameraWithinItsLimits) {
    camera->Look(30.0f, 10.0f);
    // The two angles land on different objects: yaw on the player's transform, pitch on the
    // camera.
    EXPECT_NEAR(player.transform().eulerAngles().y, 30.0f, 1e-3f);
    EXPECT_NEAR(camera->pitch(), 10.0f, 1e-4f);
    EXPECT_GT(cameraObject.transform().forward().y, 0.1f);  // positive pitch looks up
    // The turns add up, so this asks for 510 degrees and stops at pitchMax. The next call starts
    // from there and stops at pitchMin.
    camera->Look(0.0f, 500.0f);
    EXPECT_FLOAT_EQ(camera->pitch(), camera->pitchMax);
    camera->Look(0.0f, -500.0f);
    EXPECT_FLOAT_EQ(camera->pitch(), camera->pitchMin);
}

TEST_F(FPCameraTest, ShotsOfThePlayersOwnWeaponsKickTheViewWhichSettlesBack) {
    auto& inventory = player.AddComponent<Inventory>();
    // Builds a gun under the given owner. The pitch kick is a fixed 2, while the yaw setting of
    // 0.5 is checked below as a bound on either side.
    auto MakeGun = [](engine::GameObject& owner) -> std::pair<Weapon*, WeaponShooter*> {
        auto& go = engine::GameObject::Create("Gun");
        go.transform().SetParent(&owner.transform());
        auto& w = go.AddComponent<Weapon>();
        w.bank = UnitBankType{"Gun", 30, "GunBullet"};
        auto& s = go.AddComponent<WeaponShooter>();
        s.RecoilPitch = 2.0f;
        s.RecoilYaw = 0.5f;
        s.ProjectileFiringRate = 0.01f;
        return {&w, &s};
    };
    auto [weapon, shooter] = MakeGun(cameraObject);
    inventory.TryGiveUnitBank(weapon->bank, 30, 1);
    // The test stops here if no shot went off, because the recoil checks after it would then prove
    // nothing.
    ASSERT_TRUE(shooter->TryFire(inventory, *weapon, cameraObject.transform()));
    // Read before a frame is stepped, so the kick still has its full size and has not begun to
    // settle.
    EXPECT_FLOAT_EQ(camera->recoil().x, 2.0f);
    EXPECT_LE(std::abs(camera->recoil().y), 0.5f);

    // Someone else's gun does not move this view.
    auto& other = engine::GameObject::Create("Other");
    auto& otherInventory = other.AddComponent<Inventory>();
    auto [otherWeapon, otherShooter] = MakeGun(other);
    otherInventory.TryGiveUnitBank(otherWeapon->bank, 30, 1);
    ASSERT_TRUE(otherShooter->TryFire(otherInventory, *otherWeapon, other.transform()));
    // The other gun has the same recoil settings, so a kick that leaked into this view would have
    // changed the value. With no frame stepped since the first shot, exactly 2 must remain.
    EXPECT_FLOAT_EQ(camera->recoil().x, 2.0f);

    world.StepFrames(60);
    EXPECT_LT(camera->recoil().x, 0.01f);
}

TEST_F(FPCameraTest, TouchLookSensitivityScalesTheTurnOfTheSameDrag) {
    auto& input = player.AddComponent<MobileInput>();
    input.MouseLookSmoothWeight = 0.0f;
    auto& look = player.AddComponent<TouchLook>();
    InputState& state = InputState::Get();
    input.SetInputSource(&state);
    // At 960 x 640 a screen pixel equals a design pixel, so drag lengths need no conversion.
    state.SetScreenSize(Vec2(960, 640));

    // Makes one complete drag at the given sensitivity and returns the turn in degrees. The two
    // frames after the release let finger 5 disappear before the next call uses its id again.
    // Adding 360 before fmod handles a yaw that wraps: from 350 to 3 gives 3 - 350 + 360 = 13.
    auto dragYaw = [&](Vec2 sensitivity) {
        look.UpdateSensitivity(sensitivity);
        const float before = camera->yaw();
        state.TouchDown(5, Vec2(600, 300));
        world.StepFrames(1);
        state.TouchMove(5, Vec2(700, 300));  // 100 design pixels to the right
        world.StepFrames(1);
        state.TouchUp(5, Vec2(700, 300));
        world.StepFrames(2);
        return std::fmod(camera->yaw() - before + 360.0f, 360.0f);
    };
    // 100 pixels at 0.13 degrees each turn the view by 13 degrees.
    EXPECT_NEAR(dragYaw(Vec2(0.13f)), 13.0f, 1e-3f);
    EXPECT_NEAR(dragYaw(Vec2(0.26f)), 26.0f, 1e-3f);
    EXPECT_NEAR(dragYaw(Vec2(0.04f)), 4.0f, 1e-3f);

    // Vertical drags tilt by the vertical sensitivity.
    look.UpdateSensitivity(Vec2(0.1f, 0.2f));
    state.TouchDown(6, Vec2(600, 300));
    world.StepFrames(1);
    state.TouchMove(6, Vec2(600, 350));
    world.StepFrames(1);
    // 50 pixels at 0.2 make 10 degrees. The earlier drags were purely horizontal, so the pitch
    // started from 0.
    EXPECT_NEAR(camera->pitch(), 10.0f, 1e-3f);
}

TEST_F(FPCameraTest, TouchLookAsksTheInstalledProviderWhenItStartsAndOnUpdate) {
    float saved = 0.5f;
    // The lambda reads saved by reference, so a later change is seen on the next request. For 0.5
    // it returns 0.5 / 5 + 0.03 = 0.13.
    TouchLook::SetSensitivityProvider([&] { return Vec2(saved / 5.0f + 0.03f); });
    auto& look = player.AddComponent<TouchLook>();
    world.StepFrames(1);
    EXPECT_NEAR(look.RotationSensitivity.x, 0.13f, 1e-6f);
    saved = 0.05f;
    // Without an argument the provider is asked again, and 0.05 / 5 + 0.03 gives 0.04.
    look.UpdateSensitivity();
    EXPECT_NEAR(look.RotationSensitivity.y, 0.04f, 1e-6f);
    // One NaN rejects the whole pair: the valid 1.0 for y is not taken either.
    look.UpdateSensitivity(Vec2(NAN, 1.0f));  // ignored
    EXPECT_NEAR(look.RotationSensitivity.y, 0.04f, 1e-6f);
    // Finite values out of range are clamped rather than refused, here to 0 below and 10 above.
    look.UpdateSensitivity(Vec2(-1.0f, 99.0f));
    EXPECT_EQ(look.RotationSensitivity, Vec2(0.0f, 10.0f));
}

}  // namespace
