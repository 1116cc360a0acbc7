// Collider data: loading from content, world bounds, and the world triangles the navigation
// bake reads.

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

namespace {

using engine::GameObject;
using engine::Vec3;

// The fixture creates components the way content does: it finds the type by name, adds it to a new
// object, reads the JSON fields and then tells the component they are loaded. Other tests add
// colliders directly and check their bounds or the triangles they append.
class ColliderTest : public ::testing::Test {
protected:
    /// Loads `json` into a new component of the named type on a new object.
    engine::Component& Load(const char* type, const char* json, engine::LoadContext& ctx) {
        GameObject& go = GameObject::Create("Loaded");
        const engine::ComponentType* t = engine::ComponentType::Find(type);
        // EXPECT is used because the fatal ASSERT macros need a function that returns void.
        EXPECT_NE(t, nullptr) << type;
        engine::Component& c = go.AddComponent(*t);
        t->load(c, nlohmann::json::parse(json), ctx);
        // Must follow the load, so the component reacts to the complete set of fields.
        c.OnFieldsLoaded();
        return c;
    }
    engine::World world;
};

TEST_F(ColliderTest, CollidersAndBodiesLoadTheirFieldsFromContent) {
    // One context serves all three loads, so the warning count checked below covers them together.
    engine::LoadContext ctx;
    ctx.file = "test.json";
    auto& box = static_cast<engine::BoxCollider&>(
        Load("BoxCollider", R"({"size": [2, 3, 4], "center": [0, 1, 0], "isTrigger": true})", ctx));
    EXPECT_EQ(box.size(), Vec3(2, 3, 4));
    EXPECT_EQ(box.center(), Vec3(0, 1, 0));
    EXPECT_TRUE(box.isTrigger());
    auto& capsule = static_cast<engine::CapsuleCollider&>(
        Load("CapsuleCollider", R"({"radius": 0.3, "height": 1.8, "direction": "Z"})", ctx));
    EXPECT_FLOAT_EQ(capsule.radius(), 0.3f);
    EXPECT_EQ(capsule.direction(), engine::CapsuleDirection::Z);
    auto& body = static_cast<engine::Rigidbody&>(
        Load("Rigidbody", R"({"mass": 70, "isKinematic": true, "constraints": "FreezeRotation"})", ctx));
    EXPECT_FLOAT_EQ(body.mass(), 70.0f);
    EXPECT_TRUE(body.isKinematic());
    EXPECT_TRUE(body.freezeRotation());
    EXPECT_EQ(ctx.warnings, 0);

    // The loaded shape is what the physics world uses.
    box.transform().SetPosition(Vec3(0, 0, 10));
    // The box was moved without a world step, so its new position has to be passed to physics
    // before the ray is cast.
    engine::Physics::SyncTransforms();
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), hit, 20.0f));
    // The box is 4 m deep and centred at z = 10, so its near face is at 8. The ray runs at y = 1,
    // through the loaded centre offset, and hits although the box is a trigger.
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
}

TEST_F(ColliderTest, BadValuesInContentAreReportedAndTheDefaultsKept) {
    engine::log::Capture log;
    engine::LoadContext ctx;
    ctx.file = "bad.json";
    // Two warnings come from here: a negative radius, and a size field that a sphere does not
    // have.
    auto& sphere = static_cast<engine::SphereCollider&>(Load("SphereCollider", R"({"radius": -2, "size": 1})", ctx));
    EXPECT_FLOAT_EQ(sphere.radius(), 0.5f);
    auto& body = static_cast<engine::Rigidbody&>(Load("Rigidbody", R"({"mass": 0, "drag": "fast"})", ctx));
    EXPECT_FLOAT_EQ(body.mass(), 1.0f);
    EXPECT_FLOAT_EQ(body.drag(), 0.0f);
    // Two from the sphere, plus the zero mass and the text given for drag.
    EXPECT_EQ(ctx.warnings, 4);
    EXPECT_TRUE(log.Contains("bad.json"));
}

TEST_F(ColliderTest, BoundsCoverEachShapeInWorldSpace) {
    GameObject& go = GameObject::Create("Shapes");
    go.transform().SetPosition(Vec3(1, 2, 3));
    go.transform().SetLocalScale(Vec3(2, 1, 1));
    auto& sphere = go.AddComponent<engine::SphereCollider>();
    sphere.SetRadius(0.5f);
    // The world centre becomes 1 + 1 * 2 = 3 on x: the object's position plus the scaled offset.
    sphere.SetCenter(Vec3(1, 0, 0));
    auto& capsule = go.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.25f);
    capsule.SetHeight(2.0f);
    capsule.SetDirection(engine::CapsuleDirection::Y);

    const engine::Bounds s = sphere.bounds();
    EXPECT_NEAR(s.center.x, 3.0f, 1e-5f);  // the centre offset is scaled too
    EXPECT_NEAR(s.extents.x, 1.0f, 1e-5f);  // the largest scale axis sizes a sphere
    const engine::Bounds c = capsule.bounds();
    // Height follows the y scale of 1, giving half of 2 m, while the radius is widened by the x
    // scale: 0.25 * 2 = 0.5.
    EXPECT_NEAR(c.extents.y, 1.0f, 1e-5f);
    EXPECT_NEAR(c.extents.x, 0.5f, 1e-5f);
}

TEST_F(ColliderTest, BoxTrianglesCoverTheBoxInWorldSpaceFacingOut) {
    GameObject& go = GameObject::Create("Wall");
    go.transform().SetPosition(Vec3(10, 1, 0));
    go.transform().SetRotation(engine::Euler(0, 90, 0));
    auto& box = go.AddComponent<engine::BoxCollider>();
    box.SetSize(Vec3(4, 2, 1));

    std::vector<Vec3> vertices;
    // Both lists start with an entry, so the new indices must count from the vertices already
    // there. A box then adds 8 vertices and 12 triangles, or 36 indices.
    std::vector<int> indices{7};  // appended after what is there
    vertices.push_back(Vec3(0));
    box.AppendWorldTriangles(vertices, indices);
    ASSERT_EQ(vertices.size(), 9u);
    ASSERT_EQ(indices.size(), 1u + 36u);
    // Starts from the first appended vertex; the placeholder at the origin would stretch the
    // bounds.
    engine::Bounds b{vertices[1], Vec3(0)};
    for (size_t i = 1; i < vertices.size(); ++i) b.Encapsulate(vertices[i]);
    // Turned 90 degrees: 4 m along z, 1 m along x.
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-4f);
    EXPECT_NEAR(b.extents.z, 2.0f, 1e-4f);
    EXPECT_NEAR(b.center.x, 10.0f, 1e-4f);
    int up = 0;
    // Starts at 1 to skip the index that was there before.
    for (size_t t = 1; t < indices.size(); t += 3) {
        const Vec3 a = vertices[indices[t]], p = vertices[indices[t + 1]], q = vertices[indices[t + 2]];
        // The cross product follows the winding order, so its direction tells which way the
        // triangle faces.
        const Vec3 n = glm::cross(p - a, q - a);
        const Vec3 mid = (a + p + q) / 3.0f;
        // For a convex box, a normal pointing from the centre towards the triangle's middle points
        // outward.
        EXPECT_GT(glm::dot(n, mid - b.center), 0.0f) << "triangle " << t / 3 << " faces inward";
        if (n.y > 0.0f) ++up;
    }
    EXPECT_EQ(up, 2);  // the top face, which navigation walks on
}

TEST_F(ColliderTest, MirroredObjectsStillGiveOutwardTriangles) {
    GameObject& go = GameObject::Create("Mirrored");
    // A negative scale on one axis reverses the winding, so the triangles come out facing inward
    // unless their order is swapped back.
    go.transform().SetLocalScale(Vec3(-1, 1, 1));
    GameObject& meshObject = GameObject::Create("Ramp");
    meshObject.transform().SetLocalScale(Vec3(1, 1, -1));
    auto& box = go.AddComponent<engine::BoxCollider>();
    auto& mesh = meshObject.AddComponent<engine::MeshCollider>();
    // One upward-facing triangle.
    mesh.SetMesh({Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(1, 0, 0)}, {0, 1, 2});

    std::vector<Vec3> vertices;
    std::vector<int> indices;
    box.AppendWorldTriangles(vertices, indices);
    for (size_t t = 0; t < indices.size(); t += 3) {
        const Vec3 a = vertices[indices[t]], p = vertices[indices[t + 1]], q = vertices[indices[t + 2]];
        // The box is centred on the origin, so the triangle's middle itself serves as the outward
        // direction.
        EXPECT_GT(glm::dot(glm::cross(p - a, q - a), (a + p + q) / 3.0f), 0.0f);
    }
    // Both lists are emptied together, leaving the mesh's single triangle to be checked alone.
    vertices.clear();
    indices.clear();
    mesh.AppendWorldTriangles(vertices, indices);
    ASSERT_EQ(indices.size(), 3u);
    const Vec3 n = glm::cross(vertices[indices[1]] - vertices[indices[0]], vertices[indices[2]] - vertices[indices[0]]);
    // The source triangle has its normal at +y. Mirroring z turns the edge (0, 0, 1) into (0, 0,
    // -1), which would give -y with the order unchanged.
    EXPECT_GT(n.y, 0.0f);
}

}  // namespace
