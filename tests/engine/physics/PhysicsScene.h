/*
 * Builds game objects with one collider each, so a test can lay out its scene in a few lines. Box
 * and Sphere create the object, set its layer and position and add the collider last, so that it
 * is made where it belongs; Floor goes through Box. Rigid bodies are left to the caller.
 */
#pragma once
// Small scene builders shared by the physics tests.

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <string_view>

namespace physics_test {

// The position is the centre and the size holds full edge lengths, not halves: a depth of 1 at z =
// 5 has its near face at 4.5.
inline engine::GameObject& Box(std::string_view name, const engine::Vec3& position, const engine::Vec3& size,
                               int layer = 0) {
    engine::GameObject& go = engine::GameObject::Create(name);
    go.SetLayer(layer);
    go.transform().SetPosition(position);
    go.AddComponent<engine::BoxCollider>().SetSize(size);
    return go;
}

inline engine::GameObject& Sphere(std::string_view name, const engine::Vec3& position, float radius,
                                  int layer = 0) {
    engine::GameObject& go = engine::GameObject::Create(name);
    go.SetLayer(layer);
    go.transform().SetPosition(position);
    go.AddComponent<engine::SphereCollider>().SetRadius(radius);
    return go;
}

/// A 40 x 1 x 40 m floor whose top is at y = 0.
inline engine::GameObject& Floor(int layer = 0) {
    // The centre lies half the thickness below zero, which brings the top to -0.5 + 0.5 = 0.
    return Box("Floor", engine::Vec3(0.0f, -0.5f, 0.0f), engine::Vec3(40.0f, 1.0f, 40.0f), layer);
}

}  // namespace physics_test
