/*
 * Folds simulation state into one running 64-bit value, byte by byte. The overloads all end in
 * AddBytes, which makes the order of calls part of the result: two runs must add the same things
 * in the same order to compare equal.
 */
#include "engine/core/StateHash.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <vector>

namespace engine {

StateHash& StateHash::AddBytes(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        value_ ^= bytes[i];
        value_ *= 0x100000001b3ull;  // FNV-1a prime
    }
    return *this;
}

StateHash& StateHash::Add(std::string_view text) {
    // The length goes in first so that neighbouring texts cannot run together: "ab" then "c"
    // differs from "a" then "bc".
    Add(static_cast<uint64_t>(text.size()));
    return AddBytes(text.data(), text.size());
}

StateHash& StateHash::Add(const Vec3& v) { return Add(v.x).Add(v.y).Add(v.z); }

StateHash& StateHash::Add(const Quat& q) { return Add(q.x).Add(q.y).Add(q.z).Add(q.w); }

StateHash& StateHash::AddWorld(World& world) {
    std::vector<Scene*> scenes;
    world.scenes().GetLoadedScenes(scenes);
    for (Scene* scene : scenes) {
        Add(scene->name());
        // The object count marks where one scene's objects end and the next scene begins.
        Add(static_cast<uint64_t>(scene->objects().size()));
        for (const auto& object : scene->objects()) {
            const Transform& t = object->transform();
            Add(object->name()).Add(object->activeSelf()).Add(object->layer());
            Add(t.position()).Add(t.rotation()).Add(t.localScale());
        }
    }
    Add(Time::frameCount());
    uint64_t random[4];
    Random::CopyState(random);
    return AddBytes(random, sizeof random);
}

}  // namespace engine
