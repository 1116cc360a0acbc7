// Procedural textures, sprites and primitive meshes, made on the CPU at start-up.

#include "engine/content/Content.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/Sprites.h"
#include "support/ContentDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace engine;
using namespace engine::render;

// Checks textures, sprites and meshes made on the CPU as plain data, without a renderer. The
// texture and sprite tests load recipes from the content folder or from inline JSON, then probe
// pixels and compare the results with what the library, the atlas and the UI's sprite table
// report. Faulty recipes run under a log capture, so both the return value and the message are
// checked. The mesh tests walk the vertices and triangles of the built shapes. The UI's sprite
// table outlives a single atlas, so the sprite tests clear it when done.
TEST(RenderTextures, EverySurfaceOfTheMapsIsMadeFromContent) {
    TextureLibrary lib;
    EXPECT_GE(lib.LoadFolder(testsupport::ContentDir() / "textures"), 9);
    for (const char* name : {"sand", "stone", "brick", "ice", "metal", "wood", "camouflage", "skin", "plain"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(lib.Contains(name));
        // The layer number of a name is also its index in images().
        const TextureImage& img = lib.images()[size_t(lib.Layer(name))];
        EXPECT_EQ(img.size, TextureLibrary::kSize);
        EXPECT_EQ(img.rgba.size(), size_t(img.size * img.size * 4));
    }
    const auto avg = [&](const char* n) { return lib.images()[size_t(lib.Layer(n))].Average(); };
    // Averages over the whole picture are compared, so the check is about the overall tint and
    // leaves the pattern free to change.
    EXPECT_GT(avg("sand").r, avg("sand").b + 0.15f) << "sand is warm";
    EXPECT_GT(avg("ice").b, avg("ice").r) << "ice is cool";
    EXPECT_GT(avg("plain").r, 0.99f);
}

TEST(RenderTextures, TexturesTileWithoutASeam) {
    TextureLibrary lib;
    lib.LoadFolder(testsupport::ContentDir() / "textures");
    for (const TextureImage& img : lib.images()) {
        SCOPED_TRACE(img.name);
        const int n = img.size;
        // The step across the wrap (last column to the first) is no larger than a typical step.
        double seam = 0.0, inside = 0.0;
        for (int y = 0; y < n; ++y) {
            for (int k = 0; k < 3; ++k) {
                // Adds up the jump across both wraps, left to right and top to bottom, over the
                // three colour channels; alpha is left out.
                seam += std::abs(img.At(n - 1, y)[k] - img.At(0, y)[k]) + std::abs(img.At(y, n - 1)[k] - img.At(y, 0)[k]);
                // The two neighbouring columns and rows in the middle serve as the measure of a
                // normal step in the same picture.
                inside += std::abs(img.At(n / 2, y)[k] - img.At(n / 2 + 1, y)[k]) +
                          std::abs(img.At(y, n / 2)[k] - img.At(y, n / 2 + 1)[k]);
            }
        }
        // The factor leaves room for chance differences, and the added 1.0 keeps the limit above
        // zero for a flat picture. An inside sum of 100 allows a seam of 161.
        EXPECT_LE(seam, inside * 1.6 + 1.0);
    }
}

TEST(RenderTextures, ABadRecipeIsReportedAndSkipped) {
    log::Capture capture;
    const Json bad = Json::parse(R"({"pattern": "swirls", "colors": ["#ffffff"]})");
    TextureRecipe r;
    // An unknown pattern rejects the whole recipe, unlike the smaller mistakes below.
    EXPECT_FALSE(TextureLibrary::ParseRecipe("odd", bad, "test.json", r));
    EXPECT_TRUE(capture.Contains("unknown pattern"));
    // Holds two lesser faults, a row count out of range and a colour that cannot be read. The
    // recipe is still accepted with what remains.
    const Json partial = Json::parse(R"({"pattern": "noise", "rows": 400, "colors": ["#ff0000", "nope"]})");
    ASSERT_TRUE(TextureLibrary::ParseRecipe("partial", partial, "test.json", r));
    // Compared with a freshly made recipe, so the test still holds if the default changes.
    EXPECT_EQ(r.rows, TextureRecipe{}.rows) << "an out-of-range value keeps the default";
    // The unreadable colour is dropped and not replaced, which leaves the red one.
    ASSERT_EQ(r.colors.size(), 1u);
    EXPECT_TRUE(capture.Contains("rows"));

    TextureLibrary lib;
    // Supplies the plain texture without loading a folder, so there is a layer to fall back on.
    lib.EnsurePlain();
    // An unknown name gets the plain layer instead of an invalid index, and the name is logged.
    EXPECT_EQ(lib.Layer("no-such-texture"), lib.Layer("plain"));
    EXPECT_TRUE(capture.Contains("no-such-texture"));
}

TEST(RenderSprites, SpritesArePaintedPackedAndRegisteredWithTheUi) {
    // Starts from an empty table, so the sizes found below were registered by this atlas.
    ui::Sprites::Clear();
    SpriteAtlas atlas;
    EXPECT_GT(atlas.LoadFolder(testsupport::ContentDir() / "textures"), 20);
    for (const char* name : {"rounded", "circle", "icon_pause", "crosshair", "particle", "bullet_hole", "icon_dot", "icon_arrow"}) {
        SCOPED_TRACE(name);
        const SpriteInfo* s = atlas.Find(name);
        // Stops before the pointer is read if the sprite is missing.
        ASSERT_NE(s, nullptr);
        const std::optional<Vec2> size = ui::Sprites::Size(name);
        ASSERT_TRUE(size.has_value());
        EXPECT_EQ(*size, s->size);
        // z and w are the far edges of the sprite's rectangle, as fractions of the atlas; above 1
        // they would lie outside it.
        EXPECT_LE(s->uv.z, 1.0f);
        EXPECT_LE(s->uv.w, 1.0f);
    }
    const SpriteInfo& circle = *atlas.Find("circle");
    // Positions are in the sprite's own pixels: (32, 32) is inside the disc, and (1, 1) is in the
    // corner, outside the round edge.
    EXPECT_GT(atlas.AlphaAt(circle, 32, 32), 0.99f);
    EXPECT_LT(atlas.AlphaAt(circle, 1, 1), 0.01f);
    const SpriteInfo& ring = *atlas.Find("ring");
    EXPECT_LT(atlas.AlphaAt(ring, 32, 32), 0.01f) << "a ring is hollow";
    // Close to the right edge at mid-height, where the band of the ring runs.
    EXPECT_GT(atlas.AlphaAt(ring, 61, 32), 0.9f);
    const SpriteInfo& outline = *atlas.Find("outline");
    EXPECT_LT(atlas.AlphaAt(outline, 16, 16), 0.01f) << "a cut clears what was painted";
    EXPECT_EQ(atlas.Find("rounded")->border, Vec4(12.0f));
    // Sprites do not overlap in the atlas.
    const auto& all = {"rounded", "circle", "ring", "icon_pause", "scope", "blood"};
    for (const char* a : all) {
        for (const char* b : all) {
            // Compares the text and not the pointers. A sprite would otherwise be reported as
            // overlapping itself.
            if (std::string_view(a) == b) continue;
            const Vec4 ua = atlas.Find(a)->uv, ub = atlas.Find(b)->uv;
            // Two rectangles are apart if one ends before the other begins on either axis.
            // Touching counts as apart: x from 0 to 0.25 beside 0.25 to 0.5 passes.
            const bool apart = ua.z <= ub.x || ub.z <= ua.x || ua.w <= ub.y || ub.w <= ua.y;
            EXPECT_TRUE(apart) << a << " overlaps " << b;
        }
    }
    ui::Sprites::Clear();
}

TEST(RenderSprites, ABadShapeIsReportedAndItsSpriteSkipped) {
    log::Capture capture;
    SpriteAtlas atlas;
    // One unknown shape is enough to refuse the whole sprite.
    EXPECT_FALSE(atlas.AddRecipe("bad", Json::parse(R"({"size": [8, 8], "shapes": [{"shape": "blob"}]})"), "t.json"));
    EXPECT_FALSE(atlas.AddRecipe("huge", Json::parse(R"({"size": [9000, 8], "shapes": []})"), "t.json"));
    // A good recipe after two refused ones shows that a failure does not stop later sprites from
    // being added.
    EXPECT_TRUE(atlas.AddRecipe("dot", Json::parse(R"({"size": [8, 8], "shapes": [{"shape": "circle", "center": [4, 4], "radius": 3}]})"), "t.json"));
    // The lookups come after packing, when the sprites have their places in the atlas.
    atlas.Pack();
    EXPECT_EQ(atlas.Find("bad"), nullptr);
    EXPECT_NE(atlas.Find("dot"), nullptr);
    EXPECT_TRUE(capture.Contains("unknown shape"));
    EXPECT_TRUE(capture.Contains("size"));
    ui::Sprites::Clear();
}

TEST(RenderMeshes, EveryShapeFitsItsBoxWithOutwardFacesWoundForCulling) {
    // Runs up to the enum's Count, so a shape added before it is tested without a change here.
    for (int k = 0; k < int(MeshKind::Count); ++k) {
        const MeshKind kind = static_cast<MeshKind>(k);
        SCOPED_TRACE(testing::Message() << "shape " << k);
        const MeshData m = MeshBuilder::Build(kind, 2.5f);
        ASSERT_GT(m.triangleCount(), 0u);
        ASSERT_EQ(m.indices.size() % 3, 0u);
        // Starts with the limits swapped far apart, so the first vertex replaces both.
        Vec3 lo(1e9f), hi(-1e9f);
        for (size_t i = 0; i < m.vertexCount(); ++i) {
            lo = glm::min(lo, m.Position(i));
            hi = glm::max(hi, m.Position(i));
            EXPECT_NEAR(glm::length(m.Normal(i)), 1.0f, 1e-4f);
        }
        // Shapes fill a unit box centred on the origin, from -0.5 to 0.5 on each axis; the extra
        // 0.0001 allows for rounding.
        EXPECT_GE(lo.x, -0.5001f);
        EXPECT_LE(hi.x, 0.5001f);
        EXPECT_GE(lo.y, -0.5001f);
        EXPECT_LE(hi.y, 0.5001f);
        EXPECT_GE(lo.z, -0.5001f);
        EXPECT_LE(hi.z, 0.5001f);
        for (size_t t = 0; t < m.triangleCount(); ++t) {
            const uint16_t a = m.indices[t * 3], b = m.indices[t * 3 + 1], c = m.indices[t * 3 + 2];
            const Vec3 pa = m.Position(a), pb = m.Position(b), pc = m.Position(c);
            // With corners (0,0,0), (1,0,0) and (0,1,0) the cross product is (0,0,1), so the
            // stored normal has to point towards -z for the check below to pass.
            const Vec3 cross = glm::cross(pb - pa, pc - pa);
            // A triangle with practically no area has no usable direction, so its winding cannot
            // be judged.
            if (glm::length(cross) < 1e-7f) continue;
            // Front faces: the winding's normal points away from a viewer on the normal's side.
            EXPECT_LT(glm::dot(cross, m.Normal(a)), 0.0f) << "triangle " << t;
            // Flat faces: all three corners share the normal.
            EXPECT_EQ(m.Normal(a), m.Normal(b));
            EXPECT_EQ(m.Normal(a), m.Normal(c));
            // Flat sheets have no inside. For the other shapes, centred on the origin, a normal
            // that points against the triangle's centre would face inwards.
            if (kind != MeshKind::Plane && kind != MeshKind::Quad) {
                const Vec3 centroid = (pa + pb + pc) / 3.0f;
                EXPECT_GE(glm::dot(m.Normal(a), centroid), -1e-5f) << "closed shapes face outwards";
            }
        }
    }
}

TEST(RenderMeshes, CapsuleRatiosAreRoundedToCachedSteps) {
    // 1.8 / 0.5 = 3.6, which is rounded to 3.5, so sizes that are nearly alike can share one mesh.
    EXPECT_EQ(MeshBuilder::CapsuleAspect({0.5f, 1.8f, 0.5f}), 3.5f);
    // A height below the width would give 0.5; the ratio is held at 1 or more.
    EXPECT_EQ(MeshBuilder::CapsuleAspect({1, 0.5f, 1}), 1.0f);
    // 100 / 0.01 = 10000 is cut to the upper limit of 8.
    EXPECT_EQ(MeshBuilder::CapsuleAspect({0.01f, 100, 0.01f}), 8.0f);
    // A capsule keeps round ends: its top pole is at y = 0.5 and its widest ring at radius 0.5.
    const MeshData m = MeshBuilder::Capsule(3.0f);
    // Starts below the lowest point of the unit box, so that a vertex has to set it.
    float top = -1, widest = 0;
    for (size_t i = 0; i < m.vertexCount(); ++i) {
        top = std::max(top, m.Position(i).y);
        // The distance from the vertical axis, taken from x and z alone, is the ring's radius at
        // that vertex.
        widest = std::max(widest, glm::length(Vec2(m.Position(i).x, m.Position(i).z)));
    }
    EXPECT_NEAR(top, 0.5f, 1e-4f);
    EXPECT_NEAR(widest, 0.5f, 1e-3f);
}

}  // namespace
