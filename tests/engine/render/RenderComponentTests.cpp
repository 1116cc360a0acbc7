// Cameras, particles, trails and minimap icons as gameplay uses them, without a window.

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include <nlohmann/json.hpp>
#include "engine/render/MinimapIcon.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Layout.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// Drives cameras, lights, particle systems, trails and minimap icons through their component calls
// and checks the state they report, without drawing anything. A test creates an object, adds the
// component, then either reads it back at once or advances it with world_.StepFrames. SetUp gives
// the UI layout a 960 x 640 screen because no window supplies a size, and the camera test's
// expected pixels follow from it; TearDown resets that layout for the next test.
class RenderComponents : public ::testing::Test {
protected:
    void SetUp() override { ui::SetScreenSize(960, 640); }
    void TearDown() override { ui::Reset(); }
    World world_;
};

TEST_F(RenderComponents, ACameraMapsPointsToTheScreenAndBack) {
    GameObject& go = GameObject::Create("Main Camera");
    go.SetTag("MainCamera");
    go.transform().SetPosition({1, 2, 3});
    Camera& cam = go.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &cam);
    // 960 / 640 = 1.5, so the aspect follows the screen size given to the layout in SetUp.
    EXPECT_NEAR(cam.aspect(), 1.5f, 1e-5f);

    // The unrotated camera looks along +z from (1, 2, 3), so this point is straight ahead: it
    // lands on the screen centre, 960 / 2 = 480 and 640 / 2 = 320, with z holding the distance 13
    // - 3 = 10.
    const Vec3 ahead = cam.WorldToScreenPoint({1, 2, 13});
    EXPECT_NEAR(ahead.x, 480.0f, 0.01f);
    EXPECT_NEAR(ahead.y, 320.0f, 0.01f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
    EXPECT_GT(cam.WorldToScreenPoint({3, 2, 13}).x, 480.0f) << "+x is to the right";
    EXPECT_GT(cam.WorldToScreenPoint({1, 4, 13}).y, 320.0f) << "+y is up";
    EXPECT_LT(cam.WorldToScreenPoint({1, 2, -5}).z, 0.0f) << "behind the camera";

    Vec3 origin, dir;
    cam.ScreenPointToRay({480, 320}, origin, dir);
    EXPECT_NEAR(glm::dot(dir, vec3::forward), 1.0f, 1e-4f);
    // The z passed in is a distance in front of the camera, not a world z. Projecting the result
    // again must give back the same pixel and the same 25 units.
    const Vec3 back = cam.ScreenToWorldPoint({700, 100, 25});
    const Vec3 again = cam.WorldToScreenPoint(back);
    EXPECT_NEAR(again.x, 700.0f, 0.05f);
    EXPECT_NEAR(again.y, 100.0f, 0.05f);
    EXPECT_NEAR(again.z, 25.0f, 1e-3f);

    // An inactive object's camera no longer counts as the main one, and with no other camera the
    // lookup gives null instead of the old pointer.
    go.SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderComponents, ALightLoadsItsKindFromContent) {
    log::Capture capture;
    Light& light = GameObject::Create("Flash").AddComponent<Light>();
    LoadContext ctx;
    ctx.file = "test.json";
    // Calls the loader registered for the component type directly, so the test needs no content
    // file on disk.
    Light::StaticType().load(light, Json::parse(R"({"type": "Light", "lightType": "Point", "range": 6, "intensity": 2})"), ctx);
    EXPECT_EQ(light.type, LightType::Point);
    EXPECT_EQ(light.range, 6.0f);
    EXPECT_EQ(ctx.warnings, 0) << (capture.Lines().empty() ? "" : capture.Lines().front());
}

TEST_F(RenderComponents, AParticleBurstLivesItsLifetimeInAFixedPool) {
    GameObject& go = GameObject::Create("Impact");
    ParticleSystem& ps = go.AddComponent<ParticleSystem>();  // plays its default burst at once
    // Ends the default burst before the fields change, so that what is measured below comes from
    // the Play call with the test's own values.
    ps.Stop(true);
    ps.maxParticles = 16;
    // The fields are set from code here, so the hook that follows a content load is called by hand
    // before playing.
    ps.OnFieldsLoaded();
    // Asks for more than the pool holds: of 40 particles 16 fit, and the other 24 are not spawned.
    ps.burstCount = 40;
    // Equal ends of the range take the random spread out, so all particles of the burst expire
    // together after 0.5 s.
    ps.startLifetime = {0.5f, 0.5f};
    ps.startSpeed = {2.0f, 2.0f};
    ps.gravityModifier = 1.0f;
    ps.Play();
    EXPECT_EQ(ps.particleCount(), 16) << "the pool caps the burst";
    EXPECT_TRUE(ps.isPlaying());
    // These 10 frames must end before the 0.5 s lifetime, and with the 25 further down they must
    // outlast it. That holds for a frame between about 0.0143 s (0.5 / 35) and 0.05 s (0.5 / 10).
    world_.StepFrames(10);
    // The mean is used because single particles may start upwards and still be above the origin.
    float meanY = 0.0f;
    for (int i = 0; i < ps.particleCount(); ++i) meanY += ps.particles()[i].position.y;
    EXPECT_LT(meanY / float(ps.particleCount()), 0.0f) << "gravity pulls them down on average";
    world_.StepFrames(25);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(RenderComponents, AFinishedEffectCanSwitchItsObjectOff) {
    GameObject& go = GameObject::Create("Blood");
    ParticleSystem& ps = go.AddComponent<ParticleSystem>();
    ps.Stop(true);
    ps.stopAction = ParticleStopAction::Disable;
    ps.startLifetime = {0.1f, 0.1f};
    ps.Play();
    // Three frames stay within the 0.1 s lifetime, so the object must still be on; the ten that
    // follow outlast it and let the stop action run.
    world_.StepFrames(3);
    EXPECT_TRUE(go.activeSelf());
    world_.StepFrames(10);
    EXPECT_FALSE(go.activeSelf());
    go.SetActive(true);  // back from the pool: plays again on enable
    EXPECT_GT(ps.particleCount(), 0);
}

TEST_F(RenderComponents, EffectsLeaveTheGameRandomSequenceAlone) {
    Random::InitState(7);
    // The comma operator throws away the first draw and keeps the second. After reseeding, one
    // draw is discarded again at the end, so the comparison fails if creating or running the smoke
    // took a number from the shared sequence.
    const uint64_t expected = (Random::NextBits(), Random::NextBits());
    Random::InitState(7);
    GameObject& go = GameObject::Create("Smoke");
    ParticleSystem& ps = go.AddComponent<ParticleSystem>();
    ps.emissionRate = 100;
    ps.loop = true;
    world_.StepFrames(5);
    EXPECT_GT(ps.particleCount(), 0);
    Random::NextBits();
    EXPECT_EQ(Random::NextBits(), expected);
}

TEST_F(RenderComponents, ATrailForgetsOldPointsAndStartsFreshWhenReenabled) {
    GameObject& go = GameObject::Create("Tracer");
    TrailRenderer& trail = go.AddComponent<TrailRenderer>();
    trail.time = 0.1f;
    for (int i = 0; i < 4; ++i) {
        go.transform().SetPosition({0, 0, float(i)});
        world_.StepFrames(1);
    }
    EXPECT_GE(trail.pointCount(), 4);
    // Index 0 is the newest point, the head of the trail, here the last position set by the loop.
    EXPECT_EQ(trail.PointPosition(0), Vec3(0, 0, 3));
    world_.StepFrames(10);  // standing still: old points expire, nothing new is added
    EXPECT_LE(trail.pointCount(), 1);
    go.SetActive(false);
    go.transform().SetPosition({50, 0, 0});
    go.SetActive(true);
    // Asserted because the next line reads point 0. No frame has been stepped since enabling, so
    // the fresh point must be placed by the enable itself.
    ASSERT_EQ(trail.pointCount(), 1);
    EXPECT_EQ(trail.PointPosition(0), Vec3(50, 0, 0)) << "no streak from where the pooled tracer was";
}

TEST_F(RenderComponents, MinimapIconsShowHideAndRemove) {
    GameObject& go = GameObject::Create("Soldier");
    MinimapIcon& icon = go.AddComponent<MinimapIcon>();
    EXPECT_TRUE(icon.isShown());
    icon.Hide();
    EXPECT_FALSE(icon.isShown());
    icon.Show();
    EXPECT_TRUE(icon.isShown());
    icon.Remove();
    EXPECT_FALSE(icon.isShown());
    EXPECT_TRUE(icon.isRemoved());
    // Showing an icon after Remove brings it back, so a reused object needs no new component.
    icon.Show();  // the pooled soldier's next life
    EXPECT_TRUE(icon.isShown());
    // The icon was shown just before, so the change comes from the object's active state and not
    // from Hide or Remove.
    go.SetActive(false);
    EXPECT_FALSE(icon.isShown()) << "an inactive object shows no icon";
}

}  // namespace
