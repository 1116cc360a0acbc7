// Effects and the minimap in real frames: particles, tracers, decals, point lights, and the
// top-down map with its icons.

#include "RenderFixture.h"

#include "engine/render/Decal.h"
#include "engine/render/Minimap.h"
#include "engine/render/MinimapIcon.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace rendertest {
namespace {

// Draws small scenes offscreen and checks the colours of single pixels or the brightest pixel of
// an area. The effect tests put one effect before a black background, take a frame, and compare a
// place that must be lit or marked with one that must not be. The minimap tests share a prepared
// scene of player, floor, enemy icon and map, built on the same black camera. They change one
// object at a time and take a new frame after it, because an image already read keeps the old
// pixels.
class RenderEffects : public RenderTest {
protected:
    // The solid black background replaces the sky. Limits as low as 0.05 for "nothing drawn here"
    // depend on it.
    Camera& BlackCamera(Vec3 pos = {0, 0, -5}, Vec3 target = {0, 0, 0}) {
        Camera& cam = MakeCamera(pos, target);
        cam.clearFlags = CameraClearFlags::SolidColor;
        cam.backgroundColor = Color(0, 0, 0, 1);
        return cam;
    }
    // Returns the highest r + g + b sum in the rectangle, so white gives 3.0 and an empty
    // rectangle 0. The end columns and rows are excluded, and coordinates are not clipped to the
    // image.
    static float Brightest(const render::PixelImage& img, int x0, int y0, int x1, int y1) {
        float best = 0.0f;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) best = std::max(best, img.At(x, y).r + img.At(x, y).g + img.At(x, y).b);
        return best;
    }
};

TEST_F(RenderEffects, AParticleBurstLightsUpWhereItIs) {
    BlackCamera();
    GameObject& go = GameObject::Create("Sparks");
    go.transform().SetPosition({1.5f, 0, 0});  // right of the middle
    ParticleSystem& ps = go.AddComponent<ParticleSystem>();
    // The system is stopped while its fields are set, and Play then starts it with the complete
    // settings.
    ps.Stop(true);
    ps.additive = true;
    ps.startSpeed = {0, 0};
    ps.startSize = {0.6f, 0.6f};
    ps.startLifetime = {5, 5};
    ps.burstCount = 5;
    ps.Play();
    const render::PixelImage img = Frame();
    EXPECT_GT(Brightest(img, kWidth / 2 + 20, kHeight / 2 - 20, kWidth - 10, kHeight / 2 + 20), 1.5f);
    EXPECT_LT(Brightest(img, 0, 0, kWidth / 2 - 10, kHeight), 0.05f) << "nothing on the left";
}

TEST_F(RenderEffects, ATracerDrawsAStreakAlongItsPath) {
    BlackCamera();
    GameObject& go = GameObject::Create("Tracer");
    go.transform().SetPosition({-3, 0, 0});
    TrailRenderer& trail = go.AddComponent<TrailRenderer>();
    trail.time = 5.0f;
    trail.startWidth = trail.endWidth = 0.15f;
    trail.startColor = trail.endColor = Color(1, 1, 0.5f, 1);
    // The object moves one unit before each step, from x = -2 to x = 3, so the trail gets a series
    // of positions to join. A single jump would give it no path in between.
    for (int i = 1; i <= 6; ++i) {
        go.transform().SetPosition({-3.0f + float(i), 0, 0});
        world_->StepFrames(1);
    }
    const render::PixelImage img = Frame();
    // Lit along the horizontal middle from the start to the head; dark above and below.
    for (int x = kWidth / 2 - 60; x <= kWidth / 2 + 60; x += 30) EXPECT_GT(Brightest(img, x, kHeight / 2 - 3, x + 1, kHeight / 2 + 3), 1.0f) << x;
    EXPECT_LT(Brightest(img, 0, 0, kWidth, kHeight / 2 - 20), 0.05f);
}

TEST_F(RenderEffects, ADecalMarksTheSurfaceItLiesOn) {
    BlackCamera();
    MeshRenderer& wall = MakeBox({0, 0, 1}, {6, 6, 0.2f}, Color(1, 1, 1, 1));
    // There is no light in this scene. Emission keeps the wall white by itself, so a dark pixel
    // can be put down to the decal.
    wall.material.emission = 1;
    GameObject& mark = GameObject::Create("Hole");
    mark.SetLayer(Layers::NameToLayer("Decal"));
    mark.transform().SetPosition({0, 0, 0.9f});  // on the wall's face
    mark.transform().SetForward({0, 0, -1});      // facing the camera, along the face normal
    Decal& d = mark.AddComponent<Decal>();
    d.sprite = "circle";
    d.size = {1, 1};
    d.color = Color(0, 0, 0, 1);
    const render::PixelImage img = Frame();
    EXPECT_LT(img.At(kWidth / 2, kHeight / 2).r, 0.1f) << "the decal darkens the wall";
    EXPECT_GT(img.At(kWidth / 2 + 60, kHeight / 2).r, 0.9f) << "the wall around it stays white";
}

TEST_F(RenderEffects, APointLightBrightensWhatIsNearIt) {
    Camera& cam = BlackCamera({0, 6, -6}, {0, 0, 0});
    cam.farClipPlane = 100;
    GameObject& env = GameObject::Create("Dark");
    RenderSettings& rs = env.AddComponent<RenderSettings>();
    // Equal sky and ground colours give the same faint ambient light from above and below, leaving
    // the point light as the only strong source.
    rs.ambientSkyColor = rs.ambientGroundColor = Color(0.05f, 0.05f, 0.05f, 1);
    // The box is 0.2 thick around y = -0.1, so its top face lies at y = 0, where both sample
    // points are.
    MakeBox({0, -0.1f, 0}, {20, 0.2f, 20}, Color(1, 1, 1, 1));
    GameObject& flash = GameObject::Create("MuzzleFlash");
    flash.transform().SetPosition({3, 1, 0});
    Light& l = flash.AddComponent<Light>();
    l.type = LightType::Point;
    l.range = 4;
    l.intensity = 2;
    l.color = Color(1, 0.8f, 0.5f, 1);
    render::PixelImage img = Frame();
    // The light hangs at (3, 1, 0) with range 4. The first point is 1 unit below it; the second is
    // about 6.1 units away, out of its reach.
    const Vec3 lit = cam.WorldToScreenPoint({3, 0, 0}), far = cam.WorldToScreenPoint({-3, 0, 0});
    // Screen points count y from the bottom and images count rows from the top, hence the
    // subtraction from kHeight.
    const Color near = img.At(int(lit.x), kHeight - int(lit.y)), away = img.At(int(far.x), kHeight - int(far.y));
    EXPECT_GT(near.r, away.r + 0.4f);
    l.SetEnabled(false);
    img = Frame();
    // The unlit point of the first frame serves as the reference: without the lamp, both places
    // have ambient light only.
    EXPECT_NEAR(img.At(int(lit.x), kHeight - int(lit.y)).r, away.r, 0.03f) << "the flash is gone with its light";
}

class RenderMinimap : public RenderEffects {
protected:
    void SetUp() override {
        RenderEffects::SetUp();
        // A skip in the base SetUp only returns from that function. Without this check the scene
        // would be built with no world behind it.
        if (IsSkipped()) return;
        BlackCamera();
        player_ = &GameObject::Create("Player");
        player_->SetTag("Player");
        // The floor is 1 thick around y = -0.5, so its top is level with the main camera, which
        // sees that face edge-on. A higher camera could put green outside the map and upset the
        // checks there.
        MeshRenderer& floor = MakeBox({0, -0.5f, 0}, {200, 1, 200}, Color(0.2f, 0.6f, 0.2f, 1), Layers::NameToLayer("MapMod"));
        floor.material.emission = 1;
        enemy_ = &GameObject::Create("Enemy");
        enemy_->transform().SetPosition({20, 0, 0});  // east of the player
        icon_ = &enemy_->AddComponent<MinimapIcon>();
        icon_->color = Color(1, 0, 0, 1);
        icon_->size = 24;

        ui::RectTransform& root = ui::RectTransform::CreateObject("Canvas");
        root.gameObject().AddComponent<ui::Canvas>();
        // 320 x 320 design units in the top-left corner: 120 x 120 pixels.
        ui::RectTransform& mapRect = ui::RectTransform::CreateObject("MiniMap", &root.transform(), Vec2(0, 1), Vec2(0, 1),
                                                                     Vec2(0, 1), Vec2(0, 0), Vec2(320, 320));
        mapRect.gameObject().AddComponent<ui::Image>().color = Color(0, 0, 0, 1);
        map_ = &mapRect.gameObject().AddComponent<Minimap>();
        map_->radius = 40;
        map_->showTargetArrow = false;
    }

    /// Centre of the red pixels inside the map (pixels from the top-left), or -1.
    Vec2 RedSpot(const render::PixelImage& img) {
        Vec2 sum(0.0f);
        int n = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x) {
                const Color c = img.At(x, y);
                // The comma keeps the sum and the count under the same condition. The limits leave
                // out the green floor and a blue outline, which would otherwise pull the mean away
                // from the icon.
                if (c.r > 0.7f && c.g < 0.3f) sum += Vec2(float(x), float(y)), ++n;
            }
        return n ? sum / float(n) : Vec2(-1.0f);
    }

    GameObject* player_ = nullptr;
    GameObject* enemy_ = nullptr;
    MinimapIcon* icon_ = nullptr;
    Minimap* map_ = nullptr;
};

TEST_F(RenderMinimap, TheMapShowsTheGroundAndAnEnemyIconOnItsSide) {
    render::PixelImage img = Frame();
    // This pixel is in the lower left quarter of the 120 pixel map, clear of the icon in either
    // position used below.
    EXPECT_GT(img.At(30, 90).g, 0.5f) << "the floor seen from above";
    EXPECT_LT(img.At(200, 200).g, 0.05f) << "the map stays in its rectangle";
    const Vec2 spot = RedSpot(img);
    // A missing icon gives -1, so the test stops here instead of reporting a wrong position as
    // well.
    ASSERT_GE(spot.x, 0.0f);
    // 20 m east of a player facing north on a 40 m radius map: half-way to the right edge.
    EXPECT_NEAR(spot.x, 90.0f, 4.0f);
    EXPECT_NEAR(spot.y, 60.0f, 4.0f);

    // The map turns with the player: facing east puts the enemy straight ahead (up).
    player_->transform().SetForward({1, 0, 0});
    const Vec2 ahead = RedSpot(Frame());
    // The map centre is pixel (60, 60) and the icon is 20 / 40 of the 60 pixel half-width away
    // from it. Straight up, that is row 60 - 30 = 30.
    EXPECT_NEAR(ahead.x, 60.0f, 4.0f);
    EXPECT_NEAR(ahead.y, 30.0f, 4.0f);
}

TEST_F(RenderMinimap, HiddenAndRemovedIconsAreNotDrawn) {
    icon_->Hide();
    EXPECT_LT(RedSpot(Frame()).x, 0.0f);
    icon_->Show();
    // This frame proves that the icon is back, so its absence after Remove is not left over from
    // Hide.
    EXPECT_GE(RedSpot(Frame()).x, 0.0f);
    icon_->Remove();
    EXPECT_LT(RedSpot(Frame()).x, 0.0f);
    icon_->Show();
    enemy_->SetActive(false);
    EXPECT_LT(RedSpot(Frame()).x, 0.0f);
}

TEST_F(RenderMinimap, AnOutlineColourDrawsARingAroundEachIcon) {
    // Blue pixels in a band around the red dot, none without the ring.
    const auto ringPixels = [this](const render::PixelImage& img) {
        const Vec2 spot = RedSpot(img);
        int n = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x) {
                const Color c = img.At(x, y);
                // The distance limit of 14 pixels is measured from the centre of the red dot,
                // which keeps blue elsewhere on the map out of the count.
                if (c.b > 0.4f && c.b > c.g && c.b > c.r && glm::length(Vec2(float(x), float(y)) - spot) < 14.0f) ++n;
            }
        return n;
    };
    // The frame before the colour is set shows that the blue counted later comes from the outline.
    EXPECT_EQ(ringPixels(Frame()), 0);
    map_->iconOutlineColor = Color(0, 0, 1, 1);
    const render::PixelImage img = Frame();
    EXPECT_GT(ringPixels(img), 20);
    const Vec2 spot = RedSpot(img);
    EXPECT_NEAR(spot.x, 90.0f, 4.0f) << "the icon itself is still drawn, over its ring";
}

TEST_F(RenderMinimap, HidingTheMapObjectHidesTheMap) {
    // The map's black backing image is on the same object and goes with it, leaving the camera's
    // black background at the sampled pixels.
    map_->gameObject().SetActive(false);
    const render::PixelImage img = Frame();
    EXPECT_LT(img.At(30, 90).g, 0.05f);
    EXPECT_LT(RedSpot(img).x, 0.0f);
}

}  // namespace
}  // namespace rendertest
