/*
 * Gives scene tests a headless world wired to the game's content. SetUp boots the content and only
 * then hands the world its scene loader, so a test can call Load straight away. The static helpers
 * inspect what was loaded.
 */
#pragma once
// A world that loads the game's own scenes from the source tree's content folder.

#include "engine/audio/AudioClips.h"
#include "engine/content/Content.h"
#include "engine/content/JsonSceneLoader.h"
#include "engine/content/Templates.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "support/ContentDir.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace contenttest {

using engine::GameObject;

class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        boot.emplace(testsupport::ContentBoot());
        // A fatal failure here leaves SetUp before the loader is set, and the test body does not
        // run.
        ASSERT_TRUE(boot->ok());
        world.scenes().SetLoader(&loader);
    }
    void TearDown() override {
        boot.reset();
    }

    /// Loads a scene of the game; the content warnings it caused.
    int Load(const std::string& name) {
        // The warning counter keeps a running total, so the difference isolates this load.
        const int before = engine::Content::WarningCount();
        EXPECT_TRUE(world.scenes().LoadScene(name)) << name;
        return engine::Content::WarningCount() - before;
    }

    static int Descendants(const engine::Transform& t) {
        int n = 0;
        // A child with two children of its own adds 1 + 2 = 3.
        for (const engine::Transform* c : t.children()) n += 1 + Descendants(*c);
        return n;
    }

    static bool HasComponent(const GameObject& go, std::string_view type) {
        for (const auto& c : go.components()) {
            // Compares the component's own type name, so a base class name finds nothing.
            if (c->Type().name == type) return true;
        }
        return false;
    }

    engine::World world{{.seed = 1, .headless = true}};
    std::optional<engine::Boot> boot;
    engine::JsonSceneLoader loader;
};

}  // namespace contenttest
