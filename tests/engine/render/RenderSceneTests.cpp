// Whole frames drawn offscreen: cameras, meshes, light, fog and the weapon camera, checked by
// the colours of real pixels.

#include "RenderFixture.h"

#include "engine/render/RenderSettings.h"
#include "support/TempDir.h"

namespace rendertest {
namespace {

class RenderScene : public RenderTest {};

TEST_F(RenderScene, ALitBoxShowsItsColourInTheMiddleAndSkyAroundIt) {
    MakeCamera({0, 1, -5}, {0, 1, 0});
    MakeSun();
    MakeBox({0, 1, 0}, {1.5f, 1.5f, 1.5f}, Color(0.9f, 0.1f, 0.1f, 1.0f));
    const render::PixelImage img = Frame();
    ASSERT_EQ(img.width, kWidth);
    const Color centre = MeanColor(img, kWidth / 2 - 4, kHeight / 2 - 4, 8, 8);
    EXPECT_GT(centre.r, 0.35f);
    EXPECT_GT(centre.r, centre.g * 3.0f);
    EXPECT_GT(centre.r, centre.b * 3.0f);
    const Color corner = MeanColor(img, 2, 2, 8, 8);
    EXPECT_GT(corner.b, corner.r) << "the sky is blue above the box";
}

TEST_F(RenderScene, BoxesToTheRightAndLeftOfTheCameraAppearOnThoseSides) {
    MakeCamera({0, 0, -8}, {0, 0, 0});
    MakeSun();
    MakeBox({-2.5f, 0, 0}, Vec3(1.5f), Color(0.1f, 0.9f, 0.1f, 1.0f));  // left: green
    MakeBox({2.5f, 0, 0}, Vec3(1.5f), Color(0.1f, 0.1f, 0.9f, 1.0f));   // right: blue
    MakeBox({0, 2.2f, 0}, Vec3(1.0f), Color(0.9f, 0.9f, 0.1f, 1.0f));   // up: yellow
    const render::PixelImage img = Frame();
    int leftGreen = 0, rightBlue = 0, topYellow = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Color c = img.At(x, y);
            if (c.g > 0.3f && c.g > c.r * 2 && c.g > c.b * 2) leftGreen += x < kWidth / 2 ? 1 : -1;
            if (c.b > 0.3f && c.b > c.r * 2 && c.b > c.g * 2 && c.r < 0.2f) rightBlue += x > kWidth / 2 ? 1 : -1;
            if (c.r > 0.3f && c.g > 0.3f && c.b < c.r * 0.5f) topYellow += y < kHeight / 2 ? 1 : -1;
        }
    }
    EXPECT_GT(leftGreen, 200);
    EXPECT_GT(rightBlue, 200);
    EXPECT_GT(topYellow, 100);
}

TEST_F(RenderScene, EveryShapeIsSolidFromEverySide) {
    // Front faces are wound the way the renderer culls: from any side the shape covers the middle.
    const MeshKind kinds[] = {MeshKind::Box, MeshKind::Cylinder, MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cone,
                              MeshKind::Wedge};
    const Vec3 sides[] = {{0, 0, -4}, {0, 0, 4}, {4, 0, 0}, {-4, 0, 0}, {0.01f, 4, 0}, {0.01f, -4, 0}};
    Camera& cam = MakeCamera({0, 0, -4}, {0, 0, 0});
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = Color(0, 0, 0, 1);
    MakeSun();
    MeshRenderer& shape = MakeBox({0, 0, 0}, Vec3(1.6f), Color(1, 1, 1, 1));
    shape.material.emission = 1.0f;
    for (MeshKind kind : kinds) {
        shape.mesh = kind;
        for (const Vec3& side : sides) {
            SCOPED_TRACE(testing::Message() << "shape " << int(kind) << " seen from " << side.x << "," << side.y << "," << side.z);
            cam.transform().SetPosition(side);
            cam.transform().LookAt(Vec3(0.0f), std::abs(side.y) > 1 ? vec3::forward : vec3::up);
            const render::PixelImage img = Frame();
            // The wedge's low edge seen from the front leaves the upper middle empty; look lower.
            const int y = kind == MeshKind::Wedge ? kHeight / 2 + 10 : kHeight / 2 - 3;
            EXPECT_GT(MeanColor(img, kWidth / 2 - 3, y, 6, 6).r, 0.9f);
        }
    }
}

TEST_F(RenderScene, AMirroredShapeIsStillSolid) {
    Camera& cam = MakeCamera({0, 0, -4}, {0, 0, 0});
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = Color(0, 0, 0, 1);
    // A red box sticks out of the back of a white one: only an inside-out white box (its
    // front faces culled) would let the red one show through.
    MeshRenderer& inner = MakeBox({0, 0, 0.8f}, Vec3(1.0f), Color(1, 0, 0, 1));
    inner.material.emission = 1.0f;
    MeshRenderer& box = MakeBox({0, 0, 0}, Vec3(2.0f), Color(1, 1, 1, 1));
    box.material.emission = 1.0f;
    box.transform().SetLocalScale({-1, 1, 1});  // a left arm copied from a right one
    EXPECT_GT(MeanColor(Frame(), kWidth / 2 - 3, kHeight / 2 - 3, 6, 6).g, 0.9f);
}

TEST_F(RenderScene, TheWeaponCameraDrawsOverTheWorldCamera) {
    const int weaponLayer = Layers::NameToLayer("WeaponModel");
    ASSERT_GE(weaponLayer, 0);
    Camera& world = MakeCamera({0, 1, -5}, {0, 1, 0});
    world.cullingMask = LayerMask{~(1u << weaponLayer)};
    MakeSun();
    MakeBox({0, 1, -2}, {6, 6, 0.5f}, Color(0.5f, 0.5f, 0.5f, 1.0f));  // a wall right in front
    Camera& weapon = MakeCamera({0, 1, -5}, {0, 1, 0}, "Weapon Camera");
    weapon.depth = 1;
    weapon.clearFlags = CameraClearFlags::Depth;
    weapon.cullingMask = LayerMask{1u << weaponLayer};
    // The gun sits behind the wall in world space; only its own camera can show it over the wall.
    MeshRenderer& gun = MakeBox({0, 1, 3}, {1.5f, 1.5f, 1.5f}, Color(0.95f, 0.85f, 0.1f, 1.0f), weaponLayer);
    gun.material.emission = 1.0f;

    Color centre = MeanColor(Frame(), kWidth / 2 - 3, kHeight / 2 - 3, 6, 6);
    EXPECT_GT(centre.r, 0.8f);
    EXPECT_GT(centre.g, 0.7f);
    EXPECT_LT(centre.b, 0.3f);

    weapon.SetEnabled(false);
    centre = MeanColor(Frame(), kWidth / 2 - 3, kHeight / 2 - 3, 6, 6);
    EXPECT_NEAR(centre.r, centre.b, 0.05f) << "without the weapon camera the grey wall shows";
}

TEST_F(RenderScene, FogTintsDistantObjectsMoreThanNearOnes) {
    Camera& cam = MakeCamera({0, 1, 0}, {0, 1, 10});
    cam.farClipPlane = 500;
    MakeSun();
    GameObject& env = GameObject::Create("Environment");
    RenderSettings& rs = env.AddComponent<RenderSettings>();
    rs.fog = true;
    rs.fogMode = FogMode::Linear;
    rs.fogColor = Color(0.0f, 0.0f, 1.0f, 1.0f);
    rs.fogStartDistance = 5;
    rs.fogEndDistance = 120;
    // A near box on the left, a far one (scaled to look the same size) on the right.
    MeshRenderer& nearBox = MakeBox({-1.2f, 1, 8}, Vec3(1.2f), Color(1, 1, 1, 1));
    MeshRenderer& farBox = MakeBox({-1.2f * 10, 1, 80}, Vec3(12.0f), Color(1, 1, 1, 1));
    farBox.transform().SetPosition({1.2f * 10, 1, 80});
    nearBox.material.emission = farBox.material.emission = 1.0f;
    const render::PixelImage img = Frame();
    const int y = kHeight / 2 - 2;
    const Color nearC = MeanColor(img, kWidth / 2 - 40, y, 6, 4);
    const Color farC = MeanColor(img, kWidth / 2 + 34, y, 6, 4);
    EXPECT_GT(nearC.r, 0.7f) << "the near box is barely fogged";
    EXPECT_LT(farC.r, nearC.r - 0.3f) << "the far box fades towards the fog colour";
    EXPECT_GT(farC.b, farC.r);
}

TEST_F(RenderScene, AScreenshotIsWrittenAsAPngThatDecodesToTheFrame) {
    MakeCamera({0, 1, -5}, {0, 1, 0});
    MakeSun();
    MakeBox({0, 1, 0}, Vec3(1.5f), Color(0.9f, 0.2f, 0.1f, 1.0f));
    const render::PixelImage frame = Frame();
    testsupport::TempDir dir;
    const auto file = dir.Path() / "shots" / "frame.png";
    ASSERT_TRUE(renderer_->SaveScreenshot(file));
    const std::optional<render::PixelImage> png = render::ReadImage(file);
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->width, kWidth);
    EXPECT_EQ(png->height, kHeight);
    EXPECT_EQ(png->rgba, frame.rgba);
}

}  // namespace
}  // namespace rendertest
