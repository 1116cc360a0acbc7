// The boot sets up what its definition asks for, runs the layers' install steps in order and
// undoes everything, newest first, when it goes.

#include "engine/Boot.h"
#include "engine/content/Content.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/platform/Stores.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// A component type that exists for these tests alone. Defining it below does not make it findable
// by name: the first test expects Find("BootProbe") to be null once the boot is gone.
class BootProbe final : public engine::Component {
    ORLO_COMPONENT(BootProbe)
};
ORLO_DEFINE_COMPONENT(BootProbe)

std::vector<std::string> g_events;

// Records the content folder's last path part, "pack" in the first test and an empty string when
// the content folder is missing, then registers the probe and an undo step.
void InstallFirst(engine::LayerInstall& in) {
    g_events.push_back("install first, content " + in.content().filename().string());
    in.Components<BootProbe>();
    in.OnUninstall([] { g_events.emplace_back("uninstall first"); });
}
// Looks the probe up while the boot is still installing, so "found" shows that the first layer's
// registrations are in force before the second layer's step runs.
void InstallSecond(engine::LayerInstall& in) {
    g_events.push_back(std::string("install second, probe ") + (engine::ComponentType::Find("BootProbe") ? "found" : "missing"));
    in.OnUninstall([] { g_events.emplace_back("uninstall second"); });
}

TEST(Boot, SetsUpContentLayersAndStoresThenUndoesThemNewestFirst) {
    testsupport::TempDir dir;
    const auto content = dir.Path() / "pack";
    std::filesystem::create_directories(content / "config");
    // The pack has to be on disk before the Boot is constructed, since the constructor is what
    // reads it. Index 9 given here comes back from NameToLayer below.
    std::ofstream(content / "config/layers.json") << R"({"layers": {"9": "Crates"}})";
    std::filesystem::create_directories(dir.Path() / "data");
    // The event list is shared by the tests in this process, so entries left by an earlier one
    // would spoil the comparison.
    g_events.clear();
    const std::filesystem::path rootBefore = engine::Content::Root();
    {
        // The inner scope ends the boot's life before the checks that follow it, which look at the
        // state its destructor leaves behind.
        engine::BootDef def;
        def.content = content;
        def.layers = {{"first", &InstallFirst}, {"second", &InstallSecond}};
        def.dataFolder = dir.Path() / "data";
        def.localization.clear();
        const engine::Boot boot(def);
        EXPECT_TRUE(boot.ok());
        EXPECT_EQ(engine::Content::Root(), content);
        EXPECT_EQ(engine::Layers::NameToLayer("Crates"), 9);
        EXPECT_TRUE(engine::platform::Stores::IsOpen());
        EXPECT_NE(engine::ComponentType::Find("BootProbe"), nullptr);
    }
    EXPECT_EQ(engine::ComponentType::Find("BootProbe"), nullptr);
    EXPECT_FALSE(engine::platform::Stores::IsOpen());
    // With the boot gone the name is unmapped again, and -1 is the answer for a name without a
    // layer.
    EXPECT_EQ(engine::Layers::NameToLayer("Crates"), -1);
    EXPECT_EQ(engine::Content::Root(), rootBefore);
    const std::vector<std::string> expected = {"install first, content pack", "install second, probe found",
                                               "uninstall second", "uninstall first"};
    EXPECT_EQ(g_events, expected);
}

// Bad content fails the boot as a whole and leaves the previous root in place, yet it does not
// stop the layer steps.
TEST(Boot, AMissingContentFolderIsReportedAndNothingOfItIsSetUp) {
    testsupport::TempDir dir;
    const std::filesystem::path rootBefore = engine::Content::Root();
    g_events.clear();
    engine::BootDef def;
    def.content = dir.Path() / "nowhere";
    def.layers = {{"first", &InstallFirst}};
    const engine::Boot boot(def);
    EXPECT_FALSE(boot.ok());
    EXPECT_FALSE(boot.contentOk());
    EXPECT_EQ(engine::Content::Root(), rootBefore);
    // A fatal check, because the next line indexes the first entry.
    ASSERT_EQ(g_events.size(), 1u) << "the layers are installed all the same";
    EXPECT_EQ(g_events[0], "install first, content ");
}

// GoogleTest runs suites named with the DeathTest suffix ahead of the others. The statement dies
// in a child process, so this process goes on. A world left alive would make the call succeed,
// hence the precondition.
TEST(WorldDeathTest, AskingForTheWorldWithNoneAliveStopsWithAMessage) {
    ASSERT_FALSE(engine::World::HasCurrent());
    EXPECT_DEATH(engine::World::Current(), "no engine::World is alive");
}

}  // namespace
