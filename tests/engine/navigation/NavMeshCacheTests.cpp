// The on-disk cache of baked meshes: a second build loads instead of baking, and a damaged or
// foreign file is logged, baked again and replaced.

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/Navigation.h"
#include "NavTestMaps.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Asks for the same map repeatedly and compares where each mesh came from: a fresh bake or the
// file named by its key. ReadAll and WriteAll move whole files as raw bytes, so a test can damage
// a cache file, ask again and compare the replacement with the original. A restart is played by
// making a new NavMeshCache on the same folder, whose counters start from zero. The last test
// reaches the cache through Navigation::Build, which first checks whether the mesh in use already
// fits.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncating drops the old content, so a shorter replacement leaves no old tail behind. The stream
// closes on return, which flushes the bytes before a cache opens the file.
void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class NavMeshCacheTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    // Uses dir, so it must stay declared after it. Nothing here creates the folder; the cache has
    // to do that when it writes its first file.
    fs::path folder = dir.Path() / "navcache";
    engine::NavMeshGeometry map = navtest::FloorWithWall();
};

TEST_F(NavMeshCacheTest, SecondBuildOfTheSameInputLoadsTheFileInsteadOfBaking) {
    engine::NavMeshCache cache(folder);
    const auto first = cache.LoadOrBake(map, {});
    ASSERT_EQ(first.source, engine::NavMeshCache::Source::Baked);
    const fs::path file = cache.FileFor(engine::NavMeshBuilder::KeyOf(map, {}));
    EXPECT_TRUE(fs::exists(file));

    // Starts after the first bake, so it holds only what the second cache logs.
    engine::log::Capture capture;
    engine::NavMeshCache again(folder);  // as after a restart
    const auto second = again.LoadOrBake(map, {});
    ASSERT_EQ(second.source, engine::NavMeshCache::Source::Cache);
    EXPECT_EQ(again.bakeCount(), 0);
    EXPECT_EQ(again.loadCount(), 1);
    EXPECT_TRUE(capture.Contains("navigation cache: loaded"));
    // The tile read back must equal the baked one byte for byte, not just describe a similar mesh.
    EXPECT_EQ(second.data->tile, first.data->tile);
    EXPECT_EQ(second.data->key, first.data->key);
    EXPECT_EQ(second.data->polygonCount, first.data->polygonCount);

    // Other settings are another input: their own bake and file.
    engine::NavMeshSettings wider;
    wider.agentRadius = 0.6f;
    EXPECT_EQ(again.LoadOrBake(map, wider).source, engine::NavMeshCache::Source::Baked);
    // Counts the folder's entries: one file for the default settings and one for the wider agent,
    // so neither overwrote the other.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 2);
}

TEST_F(NavMeshCacheTest, DamagedOrForeignFileIsLoggedBakedAgainAndReplaced) {
    engine::NavMeshCache seed(folder);
    const auto good = seed.LoadOrBake(map, {});
    ASSERT_TRUE(good.data);
    const fs::path file = seed.FileFor(good.data->key);
    const std::string original = ReadAll(file);

    // A second map gives a file that is intact but belongs to another key. It must still be
    // refused under this map's name, so a check for damage alone would not be enough.
    engine::NavMeshGeometry other = navtest::Floor();
    const auto foreign = seed.LoadOrBake(other, {});
    const std::string foreignBytes = ReadAll(seed.FileFor(foreign.data->key));

    struct Case {
        const char* what;
        // Takes its string by value, so each case alters a copy and the original bytes stay whole
        // for the next one.
        std::function<std::string(std::string)> damage;
    };
    const Case cases[] = {
        {"empty", [](std::string) { return std::string(); }},
        {"truncated", [](std::string s) { return s.substr(0, s.size() / 2); }},
        {"header only", [](std::string s) { return s.substr(0, 72); }},
        {"a flipped byte in the tile", [](std::string s) { s[s.size() / 2] ^= 0x40; return s; }},
        {"a flipped byte in the header", [](std::string s) { s[2] ^= 0x01; return s; }},
        {"padded", [](std::string s) { return s + "xx"; }},
        {"text", [](std::string) { return std::string("not a mesh at all\n"); }},
        {"another map's file", [&](std::string) { return foreignBytes; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll(file, c.damage(original));
        engine::log::Capture capture;
        // A new cache for each case, so the result depends on the file just written and not on an
        // earlier round.
        engine::NavMeshCache cache(folder);
        const auto result = cache.LoadOrBake(map, {});
        ASSERT_EQ(result.source, engine::NavMeshCache::Source::Baked);
        // Baking the same input again gives the same bytes, which is also why the replaced file
        // can be compared with the original below.
        EXPECT_EQ(result.data->tile, good.data->tile);
        EXPECT_TRUE(capture.Contains("unusable"));
        // Replaced by a sound file, which the next run loads.
        EXPECT_EQ(ReadAll(file), original);
        EXPECT_EQ(engine::NavMeshCache(folder).LoadOrBake(map, {}).source, engine::NavMeshCache::Source::Cache);
    }
    // No temporary files are left beside the cache files.
    for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().extension(), ".bin") << entry.path();
    }
}

TEST_F(NavMeshCacheTest, UnwritableFolderStillGivesAMesh) {
    // A regular file stands where a parent folder is needed, so creating the cache folder beneath
    // it fails.
    WriteAll(dir.Path() / "blocked", "a file where the folder should be");
    engine::NavMeshCache cache(dir.Path() / "blocked" / "navcache");
    engine::log::Capture capture;
    const auto result = cache.LoadOrBake(map, {});
    EXPECT_EQ(result.source, engine::NavMeshCache::Source::Baked);
    EXPECT_TRUE(result.data);
    // Failing to write costs only the stored copy: the caller still gets the baked mesh, and the
    // log says it was not kept.
    EXPECT_TRUE(capture.Contains("not kept"));
}

TEST_F(NavMeshCacheTest, NavigationBuildGoesThroughTheCacheAndKeepsAnUnchangedMesh) {
    engine::World world;
    engine::NavigationOptions options;
    options.cacheFolder = folder;
    engine::Navigation& nav = engine::Navigation::Get();
    // Has to come before the first Build, so that this bake already goes into the test's folder.
    nav.Configure(options);
    ASSERT_TRUE(nav.Build(map));
    EXPECT_EQ(nav.cache().bakeCount(), 1);
    ASSERT_TRUE(nav.Build(map));  // same map again: nothing to do
    EXPECT_EQ(nav.cache().bakeCount(), 1);
    EXPECT_EQ(nav.cache().loadCount(), 0);
    ASSERT_TRUE(nav.Build(navtest::Floor()));
    ASSERT_TRUE(nav.Build(map));  // back to the first map: from its file
    // Four builds, two bakes: the first map and the plain floor. The repeat did nothing, and the
    // return to the first map was the single load.
    EXPECT_EQ(nav.cache().bakeCount(), 2);
    EXPECT_EQ(nav.cache().loadCount(), 1);
    // The key follows the mesh now in use, so after the switch back it is the first map's again.
    EXPECT_EQ(nav.navMeshKey(), engine::NavMeshBuilder::KeyOf(map, {}));
}

}  // namespace
