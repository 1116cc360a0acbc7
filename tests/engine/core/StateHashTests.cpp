// The state hash tells runs apart by anything that happened in them, and nothing else.

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/StateHash.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::GameObject;
using engine::Vec3;

// Two boxes, one a child of the other, after a few frames of a seeded world; `change` runs
// after they are made.
uint64_t HashOfScene(const std::function<void(GameObject&, GameObject&)>& change) {
    // Seed and settings are the same for each call, so two hashes can differ only through the
    // change. The world is a local and ends with the call, which gives the next scene a new start.
    engine::World world({.seed = 11, .headless = true});
    GameObject& crate = GameObject::Create("Crate");
    crate.transform().SetPosition(Vec3(1.0f, 2.0f, 3.0f));
    GameObject& lid = GameObject::Create("Lid");
    lid.transform().SetParent(&crate.transform(), false);
    lid.transform().SetLocalPosition(Vec3(0.0f, 0.5f, 0.0f));
    // Applied before the frames are stepped, so the run as a whole includes the change.
    change(crate, lid);
    world.StepFrames(3);
    engine::StateHash hash;
    hash.AddWorld(world);
    return hash.value();
}

TEST(StateHash, TheSameRunGivesTheSameValueAndAnyChangeAnother) {
    const uint64_t base = HashOfScene([](GameObject&, GameObject&) {});
    // The check on equality comes first, because a hash that took in an address or a clock reading
    // would pass each inequality below.
    EXPECT_EQ(HashOfScene([](GameObject&, GameObject&) {}), base);

    struct Case {
        const char* what;
        std::function<void(GameObject&, GameObject&)> change;
    };
    // Each entry alters one thing. The first is the finest: near 0.5 a float has steps of about
    // 6e-8, so 0.500001 is a distinct value, but a hash that rounded to five decimals would miss
    // it.
    const Case cases[] = {
        {"a child moved by a micrometre", [](GameObject&, GameObject& lid) { lid.transform().SetLocalPosition(Vec3(0.0f, 0.500001f, 0.0f)); }},
        {"the parent turned", [](GameObject& crate, GameObject&) { crate.transform().SetEulerAngles(Vec3(0.0f, 1.0f, 0.0f)); }},
        {"a scale", [](GameObject&, GameObject& lid) { lid.transform().SetLocalScale(Vec3(1.0f, 2.0f, 1.0f)); }},
        {"an object deactivated", [](GameObject&, GameObject& lid) { lid.SetActive(false); }},
        {"a layer", [](GameObject& crate, GameObject&) { crate.SetLayer(3); }},
        {"a name", [](GameObject& crate, GameObject&) { crate.SetName("Box"); }},
        {"one more object", [](GameObject&, GameObject&) { GameObject::Create("Extra"); }},
        {"a random number drawn", [](GameObject&, GameObject&) { engine::Random::NextBits(); }},
    };
    for (const Case& c : cases) {
        // All cases fail on the same line, so the trace adds the name of the one that did.
        SCOPED_TRACE(c.what);
        EXPECT_NE(HashOfScene(c.change), base);
    }
}

TEST(StateHash, ValuesAreMixedInOrder) {
    engine::StateHash ab, ba;
    ab.Add(1).Add(2);
    ba.Add(2).Add(1);
    EXPECT_NE(ab.value(), ba.value());
    engine::StateHash split, joined;
    // Both sides feed the same characters, a, b, c, in the same order; only where the texts are
    // divided differs.
    split.Add(std::string_view("ab")).Add(std::string_view("c"));
    joined.Add(std::string_view("a")).Add(std::string_view("bc"));
    EXPECT_NE(split.value(), joined.value()) << "texts carry their length";
}

}  // namespace
