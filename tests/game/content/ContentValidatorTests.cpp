// The content check: it passes on the game's own content with the figures every battle map
// must reach, and it names the fault in small broken maps written to a temporary folder.

// The check lives in the tools library, which the game tests link once it is part of the build.
#ifdef ORLO_WITH_CONTENT_TOOLS

#include "engine/content/Content.h"
#include "engine/core/Layers.h"
#include "support/ContentDir.h"
#include "support/TempDir.h"
#include "tools/ContentValidator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Layer names and the content root are reached through static calls, so they outlive a test.
// TearDown puts both back, otherwise a later test could start with the folder or layers that this
// one used.
class ContentValidatorTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine::Layers::Reset();
        engine::Content::SetRoot("content");
    }

    // Matches by substring, so a test can quote just the telling fragment of a fault and stay
    // independent of the point names or numbers around it.
    static bool HasFault(const tools::ContentReport& r, const std::string& text) {
        return std::any_of(r.faults.begin(), r.faults.end(),
                           [&](const std::string& f) { return f.find(text) != std::string::npos; });
    }
    // Joins the faults one to a line for a failure message, so a failed run shows what the check
    // found and not just that it failed.
    static std::string Faults(const tools::ContentReport& r) {
        std::ostringstream out;
        for (const std::string& f : r.faults) out << f << "\n";
        return out.str();
    }
};

TEST_F(ContentValidatorTest, TheGameContentPassesWithHiddenAndReachablePointsOnEveryMap) {
    const tools::ContentReport report = tools::ContentValidator(testsupport::ContentDir()).Run();
    EXPECT_TRUE(report.ok()) << Faults(report);
    // Fatal, because the loop below would pass without checking anything if the report held no
    // maps.
    ASSERT_EQ(report.maps.size(), 3u);
    for (const tools::MapFigures& m : report.maps) {
        SCOPED_TRACE(m.scene);
        EXPECT_GT(m.polygons, 0);
        EXPECT_GT(m.reachableArea, 1000.0f);
        // Reachable ground is part of the walkable ground, so a larger figure would mean the two
        // areas are measured differently.
        EXPECT_LE(m.reachableArea, m.walkableArea);
        EXPECT_GE(m.coverPoints, 20);
        EXPECT_GE(m.spawns.size(), 4u);
        // Equality means that no cover point is cut off from even one spawn point; the next line
        // asks the same of the patrol points.
        EXPECT_EQ(m.coverReachableFromAll, m.coverPoints);
        EXPECT_EQ(m.patrolReachableFromAll, m.patrolPoints);
        // The minimum is taken over the spawn points, so the worst placed spawn must still have
        // eight cover points out of its sight.
        EXPECT_GE(m.MinHiddenCover(), 8);
        EXPECT_GE(m.MinHiddenPatrol(), 8);
        // The cameras are the player's: eye height over each spawn point.
        for (const tools::SpawnFigures& s : m.spawns) EXPECT_NEAR(s.camera.y - s.position.y, 1.6f, 0.3f);
    }
    EXPECT_FALSE(report.templates.empty());
    for (const char* battle : {"scenes/Dust2.json", "scenes/IceWorld.json", "scenes/Awp.json"}) {
        const auto it = std::find_if(report.scenes.begin(), report.scenes.end(),
                                     [&](const tools::FileCheck& f) { return f.file == battle; });
        // Fatal, since the lines below dereference the iterator and must not do so at the end of
        // the list.
        ASSERT_NE(it, report.scenes.end()) << battle;
        EXPECT_TRUE(it->loaded);
        EXPECT_EQ(it->warnings, 0);
    }
}

TEST_F(ContentValidatorTest, TheProgramEntryPrintsTheFiguresAndExitsCleanOnTheGameContent) {
    testing::internal::CaptureStdout();
    const int status = tools::ValidateContent(testsupport::ContentDir());
    // Ends the capture before the first check, so the output can be attached to a failure and
    // later prints reach the console again.
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0) << out;
    for (const char* map : {"Dust2:", "IceWorld:", "Awp:"}) EXPECT_NE(out.find(map), std::string::npos) << map;
    EXPECT_NE(out.find("hidden cover"), std::string::npos);
    EXPECT_NE(out.find("content check passed"), std::string::npos);
}

// A 40 x 40 m floor; the player spawns in the south, a wall across the middle hides what lies
// north of it. Each case changes one thing and expects the fault it causes.
struct TinyMap {
    // The wall spans x -10 to 10 on a floor that spans -20 to 20, which leaves 10 m open at either
    // end: it blocks the view but not the walk round it.
    bool wall = true;
    // When false, the whole tagged container is left out of the scene, not just its points.
    bool coverNode = true;
    std::vector<std::string> extraCover;   // positions, "[x, y, z]"
    // The floor's top is at y = 0, so this spawn stands 5 cm above it.
    std::string spawn = "[0, 0.05, -10]";
    std::string extraGeometry;             // more objects for the "Map" group, each ending in ","
    std::string templateText;              // templates/Prop.json when set
};

struct BadCase {
    const char* what;
    TinyMap map;
    const char* fault;  // "" when the map must pass
};

// Builds one static collider on the map layer as JSON text. The text ends in a comma so that boxes
// can be strung together; whoever closes the list must drop the last one.
std::string Box(const std::string& name, const std::string& at, const std::string& size) {
    return R"({"name": ")" + name + R"(", "layer": "MapMod", "static": true, "position": )" + at +
           R"(, "components": [{"type": "BoxCollider", "size": )" + size + "}]},";
}

// Writes a small content folder that the validator can read like the real one. The directories
// come first because opening a file for writing does not create its folder.
void WriteTinyContent(const std::filesystem::path& dir, const TinyMap& m) {
    std::filesystem::create_directories(dir / "config");
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "templates");
    // The scene below names the layers MapMod and LocalPlayer, so the game's own layer table is
    // copied in for them to resolve.
    std::filesystem::copy_file(testsupport::ContentDir() / "config/layers.json", dir / "config/layers.json");
    std::string geometry = Box("Floor", "[0, -0.5, 0]", "[40, 1, 40]") + m.extraGeometry;
    if (m.wall) geometry += Box("Wall", "[0, 2, 0]", "[20, 4, 1]");
    // Drops the comma after the last box, which JSON does not allow before the closing bracket.
    // The floor is written in every case, so the string is not empty here.
    geometry.pop_back();
    std::string cover;
    // Four points 3 m north of the wall's centre line. From the spawn at z = -10, the sight line
    // to x = -6 crosses z = 0 at about x = -4.6, well within the wall's 10 m half width.
    std::vector<std::string> points = {"[-6, 0, 3]", "[-3, 0, 3]", "[0, 0, 3]", "[3, 0, 3]"};
    points.insert(points.end(), m.extraCover.begin(), m.extraCover.end());
    for (size_t i = 0; i < points.size(); ++i)
        cover += R"({"name": "Cover )" + std::to_string(i) + R"(", "position": )" + points[i] + "},";
    cover.pop_back();
    std::string scene = R"({"name": "Tiny", "objects": [
        {"name": "Map", "layer": "MapMod", "static": true, "children": [)" + geometry + R"(]},)";
    if (m.coverNode) scene += R"({"name": "CoverNode", "tag": "CoverNode", "children": [)" + cover + "]},";
    scene += R"(
        {"name": "PatrolCtrl", "tag": "PatrolCtrl", "children": [
          {"name": "Patrol 1", "position": [-5, 0, 6]}, {"name": "Patrol 2", "position": [0, 0, 6]},
          {"name": "Patrol 3", "position": [5, 0, 6]}]},
        {"name": "PlayerBornPosRoot", "tag": "PlayerBornPosRoot", "children": [
          {"name": "BornPos 1", "position": )" + m.spawn + R"(}]},
        {"name": "Respawn", "tag": "EnemyRespawnPoint", "position": [0, 0, 10]},
        {"name": "Player", "tag": "Player", "layer": "LocalPlayer", "position": [0, 0, -10],
         "children": [{"name": "Camera", "tag": "MainCamera", "position": [0, 1.6, 0]}]}
      ]})";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before the validator opens it.
    std::ofstream(dir / "scenes/Tiny.json") << scene;
    if (!m.templateText.empty()) std::ofstream(dir / "templates/Prop.json") << m.templateText;
}

// Rules scaled to the tiny map, which has four cover points, three patrol points and one spawn. An
// unchanged map meets them, so a case fails through its own change and not through the map's size.
tools::ValidatorOptions TinyOptions() {
    tools::ValidatorOptions o;
    o.battleScenes = {"Tiny"};
    o.rules.minCoverPoints = 4;
    o.rules.minSpawnPoints = 1;
    o.rules.minHiddenCover = 3;
    o.rules.minHiddenPatrol = 2;
    return o;
}

// Lets a table row start from the default map and alter one thing. The parameter is a plain
// function pointer, so the lambdas passed in must not capture.
TinyMap With(void (*change)(TinyMap&)) {
    TinyMap m;
    change(m);
    return m;
}

// The first row is the control: it shows that the unchanged map passes, which is what ties the
// fault in a later row to that row's change.
const BadCase kCases[] = {
    {"a wall between the spawn and the points", TinyMap{}, ""},
    {"an open floor hides nothing", With([](TinyMap& m) { m.wall = false; }), "cover points are hidden from spawn point"},
    {"a point shut in a room", With([](TinyMap& m) {
         // Four walls 3 m high close a room around (12, 12), with an inside that runs from 10.2 to
         // 13.8 on both axes. The point at (11, 11) lies on floor inside it, so it is walkable
         // ground without a way in.
         m.extraGeometry = Box("Room N", "[12, 1.5, 14]", "[4, 3, 0.4]") + Box("Room S", "[12, 1.5, 10]", "[4, 3, 0.4]") +
                           Box("Room E", "[14, 1.5, 12]", "[0.4, 3, 4]") + Box("Room W", "[10, 1.5, 12]", "[0.4, 3, 4]");
         m.extraCover = {"[11, 0, 11]"};
     }),
     "cannot be walked to from every spawn point"},
    {"a point inside the wall", With([](TinyMap& m) { m.extraCover = {"[0, 0, 0]"}; }), "is not on walkable ground"},
    {"a point whose landing square crosses the wall", With([](TinyMap& m) { m.extraCover = {"[-8, 0, -1]"}; }),
     "a wall stands between the point"},
    {"a spawn point inside the wall", With([](TinyMap& m) { m.spawn = "[5, 0.05, 0]"; }),
     "map geometry inside the player's body"},
    {"no cover container", With([](TinyMap& m) { m.coverNode = false; }), "no active object is tagged \"CoverNode\""},
    {"a template with a misspelt field", With([](TinyMap& m) {
         // The key is misspelt on purpose; the loader's warning about the unknown field is what
         // the validator must turn into a fault.
         m.templateText = R"({"name": "Prop", "components": [{"type": "BoxCollider", "sise": [1, 1, 1]}]})";
     }),
     "templates/Prop.json: 1 content warning"},
};

class TinyMapTest : public ContentValidatorTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(TinyMapTest, NamesTheFaultOfTheMap) {
    const BadCase& c = GetParam();
    testsupport::TempDir dir;
    WriteTinyContent(dir.Path(), c.map);
    const tools::ContentReport report = tools::ContentValidator(dir.Path(), TinyOptions()).Run();
    if (*c.fault == '\0') {
        EXPECT_TRUE(report.ok()) << Faults(report);
        ASSERT_EQ(report.maps.size(), 1u);
        // All four cover points lie behind the wall as seen from the only spawn, so the minimum
        // equals the full count.
        EXPECT_EQ(report.maps[0].MinHiddenCover(), 4);
    } else {
        EXPECT_FALSE(report.ok());
        EXPECT_TRUE(HasFault(report, c.fault)) << "expected: " << c.fault << "\ngot:\n" << Faults(report);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TinyMapTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BadCase>& testInfo) {
                             // Test names may hold only letters, digits and underscores, so the
                             // spaces are dropped: "a point inside the wall" becomes
                             // "apointinsidethewall". Descriptions must still differ after that,
                             // as names must be unique.
                             std::string name;
                             for (const char* p = testInfo.param.what; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

// Runs the entry point with its default options, which look for the game's battle maps, on a
// folder that holds only the Tiny scene.
TEST_F(ContentValidatorTest, TheProgramEntryFailsWhenBattleScenesAreMissing) {
    testsupport::TempDir dir;
    WriteTinyContent(dir.Path(), TinyMap{});
    testing::internal::CaptureStdout();
    const int status = tools::ValidateContent(dir.Path());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("scenes/Dust2.json is missing"), std::string::npos) << out;
    EXPECT_NE(out.find("content check failed"), std::string::npos) << out;
}

TEST_F(ContentValidatorTest, AMissingContentFolderIsAFaultNotACrash) {
    testsupport::TempDir dir;
    // The temporary folder exists but this child of it is not created, so the path is sure to be
    // missing.
    const tools::ContentReport report = tools::ContentValidator(dir.Path() / "nowhere").Run();
    EXPECT_TRUE(HasFault(report, "does not exist"));
}

}  // namespace

#endif  // ORLO_WITH_CONTENT_TOOLS
