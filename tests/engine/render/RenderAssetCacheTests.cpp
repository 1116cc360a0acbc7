// Surface textures and sprites kept in the asset cache: a later launch reads back exactly the
// pixels the generators make, a changed recipe is made again, and a damaged file is logged and
// replaced.

#include "engine/core/Log.h"
#include "engine/core/StateHash.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/TextureLibrary.h"
#include "support/AssetCacheFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::AssetCache;
using engine::render::SpriteAtlas;
using engine::render::TextureLibrary;

// Two textures and two sprites, which is where the "2 read" log counts below come from. The
// recipe-change test edits this text by searching for "#a05030" and the first "radius": 9, so both
// must stay in it.
constexpr const char* kRecipes = R"({
  "textures": {
    "brick": {"pattern": "bricks", "colors": ["#a05030", "#803020"], "mortar": "#c0c0b0", "rows": 6},
    "sand": {"pattern": "noise", "colors": ["#d0b080", "#b09060"], "scale": 6, "seed": 3}
  },
  "sprites": {
    "dot": {"size": [24, 24], "shapes": [{"shape": "circle", "center": [12, 12], "radius": 9, "ring": 3}]},
    "panel": {"size": [40, 20], "border": [6, 6, 6, 6], "shapes": [{"shape": "rect", "rect": [0, 0, 40, 20], "radius": 6}]}
  }
})";

// Copies of the pixels, so results of several launches can be compared after their library and
// atlas are gone. The textures keep the order of images(), and the comparison depends on that
// order.
struct Made {
    std::vector<std::vector<uint8_t>> textures;
    std::vector<uint8_t> atlas;
};

class RenderAssetCache : public ::testing::Test {
protected:
    // Declared first because the two paths below are initialised from it. GoogleTest builds a new
    // fixture for each test, so none starts with another's cache files.
    testsupport::TempDir dir;
    fs::path recipes = dir.Path() / "textures";
    fs::path cacheFolder = dir.Path() / "cache";

    void SetUp() override {
        // An ofstream doesn't create missing folders, so this has to come before the recipes are
        // written.
        fs::create_directories(recipes);
        WriteRecipes(kRecipes);
    }
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // a following Load reads it. Textures and sprites share this one file.
    void WriteRecipes(const std::string& text) { std::ofstream(recipes / "surfaces.json", std::ios::binary | std::ios::trunc) << text; }

    /// What a launch makes of the recipes, with the cache in `folder` (empty: none).
    Made Load(const fs::path& folder) {
        // Declared before the library and the atlas so that it is in place for both loads and is
        // destroyed after them.
        testsupport::AssetCacheFolder cache(folder);
        TextureLibrary textures;
        textures.LoadFolder(recipes);
        SpriteAtlas atlas;
        atlas.LoadFolder(recipes);
        Made made;
        for (const auto& img : textures.images()) made.textures.push_back(img.rgba);
        // The pixels have to be copied out before the atlas is cleared.
        made.atlas = atlas.pixels();
        atlas.Clear();
        return made;
    }
};

TEST_F(RenderAssetCache, ALaterLaunchReadsBackThePixelsTheGeneratorsMake) {
    // The reference is made with no cache at all, so it can only come from the generators.
    const Made fresh = Load({});
    ASSERT_EQ(fresh.textures.size(), 3u);  // with "plain"

    // The counters belong to the shared main cache and keep running between launches, so the test
    // checks differences from here rather than absolute values.
    const int stores = AssetCache::Main().storeCount(), loads = AssetCache::Main().loadCount();
    const Made first = Load(cacheFolder);
    // One store per kind, not per recipe: textures.bin and sprites.bin.
    EXPECT_EQ(AssetCache::Main().storeCount(), stores + 2);
    EXPECT_TRUE(fs::exists(cacheFolder / "textures.bin") && fs::exists(cacheFolder / "sprites.bin"));

    // Started after the first launch, so the messages checked below can only come from the second.
    engine::log::Capture capture;
    const Made second = Load(cacheFolder);
    // The base was taken before the first launch, so a total of two loads over both launches means
    // the first found nothing to read. The unchanged store count then shows that the second wrote
    // nothing.
    EXPECT_EQ(AssetCache::Main().loadCount(), loads + 2);
    EXPECT_EQ(AssetCache::Main().storeCount(), stores + 2);
    EXPECT_TRUE(capture.Contains("textures: 2 read from the asset cache"));
    EXPECT_TRUE(capture.Contains("sprites: 2 read from the asset cache"));
    EXPECT_EQ(first.textures, fresh.textures);
    EXPECT_EQ(second.textures, fresh.textures);
    EXPECT_EQ(second.atlas, fresh.atlas);
}

TEST_F(RenderAssetCache, AChangedRecipeIsMadeAgain) {
    const Made before = Load(cacheFolder);
    std::string changed = kRecipes;
    // Both replacements keep the length of the text they replace, 7 and 11 characters. If a search
    // found nothing, replace would throw std::out_of_range and the test would fail instead of
    // passing on unchanged recipes.
    changed.replace(changed.find("#a05030"), 7, "#30a050");          // a brick colour
    changed.replace(changed.find("\"radius\": 9"), 11, "\"radius\": 7");  // the dot's size
    WriteRecipes(changed);
    // Made from the changed recipes without the cache, so the files in cacheFolder still hold the
    // old pixels when the next launch meets them.
    const Made fresh = Load({});

    engine::log::Capture capture;
    const Made after = Load(cacheFolder);
    EXPECT_TRUE(capture.Contains("the textures recipes or their generator changed"));
    EXPECT_TRUE(capture.Contains("the sprites recipes or their generator changed"));
    EXPECT_NE(after.textures[0], before.textures[0]);
    EXPECT_EQ(after.textures, fresh.textures);
    EXPECT_EQ(after.atlas, fresh.atlas);
    EXPECT_EQ(Load(cacheFolder).atlas, fresh.atlas);  // and kept for the next launch
}

TEST_F(RenderAssetCache, ADamagedFileIsLoggedMadeAgainAndReplaced) {
    const Made fresh = Load({});
    for (const char* kind : {"textures", "sprites"}) {
        SCOPED_TRACE(kind);
        // Makes sure both files exist and are whole before one is damaged. In the second round
        // this runs on the folder the first round left behind.
        Load(cacheFolder);
        const fs::path file = cacheFolder / (std::string(kind) + ".bin");
        // Cutting the file in half leaves its beginning intact, so the damage has to be noticed
        // from the missing end.
        fs::resize_file(file, fs::file_size(file) / 2);  // as after a crash mid-write of a copy

        engine::log::Capture capture;
        const Made made = Load(cacheFolder);
        EXPECT_TRUE(capture.Contains("is unusable (truncated or padded)"));
        EXPECT_EQ(made.textures, fresh.textures);
        EXPECT_EQ(made.atlas, fresh.atlas);

        // Taken after the repairing launch. Two more loads mean that both kinds were read, while a
        // damaged file left in place would give only one.
        const int loads = AssetCache::Main().loadCount();
        EXPECT_EQ(Load(cacheFolder).atlas, fresh.atlas);
        EXPECT_EQ(AssetCache::Main().loadCount(), loads + 2);  // the file was written again
    }
}

// The cache trusts the generators' versions: pixels that change for the same recipes without a
// new version would be read back stale from every player's cache. This pins what the
// generators make of recipes that use every pattern and shape.
TEST(RenderAssetCacheVersions, TheGeneratorsMakeThePinnedPixels) {
    testsupport::TempDir dir;
    std::ofstream(dir.Path() / "all.json") << R"({
      "textures": {
        "solid": {"pattern": "solid", "colors": ["#808080"]},
        "noise": {"pattern": "noise", "colors": ["#d0b080", "#b09060"], "scale": 5},
        "cells": {"pattern": "cells", "colors": ["#a0a0a0", "#606060"], "cells": 6},
        "cracks": {"pattern": "cracks", "colors": ["#c0d0e0", "#90a0b0"]},
        "bricks": {"pattern": "bricks", "colors": ["#a05030", "#803020"], "rows": 6},
        "planks": {"pattern": "planks", "colors": ["#806040", "#604020"]},
        "plates": {"pattern": "plates", "colors": ["#707880", "#505860"], "rivets": true},
        "blobs": {"pattern": "blobs", "colors": ["#556b2f", "#8b7d50", "#3b3b2b"]}
      },
      "sprites": {
        "s": {"size": [32, 24], "shapes": [
          {"shape": "circle", "center": [10, 10], "radius": 8, "ring": 2, "color": "#ff8000"},
          {"shape": "rect", "rect": [4, 4, 20, 12], "radius": 3, "soft": 2},
          {"shape": "line", "from": [0, 0], "to": [31, 23], "width": 2, "op": "cut"},
          {"shape": "polygon", "points": [[16, 2], [30, 20], [2, 20]], "color": [0, 0.5, 1, 0.5]}]}
      }
    })";
    // With an empty folder there is no cache, so the hashes below cover what the generators make
    // now and not pixels stored earlier.
    testsupport::AssetCacheFolder noCache({});
    engine::log::Capture capture;
    TextureLibrary textures;
    textures.LoadFolder(dir.Path());
    SpriteAtlas atlas;
    // These two counts stop the test before hashing, so a recipe that failed to load isn't
    // mistaken for changed pixels. The nine images are the eight recipes and "plain".
    ASSERT_EQ(atlas.LoadFolder(dir.Path()), 1);
    ASSERT_EQ(textures.images().size(), 9u);  // with "plain"
    // Anything logged while loading fails the test. Calling front() is fine here because
    // GoogleTest evaluates the streamed message only when the check fails, and then there is at
    // least one line.
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
    engine::StateHash texturesHash, spritesHash;
    // All images go into one hash, so a mismatch tells that some texture changed but not which
    // one.
    for (const auto& img : textures.images()) texturesHash.AddBytes(img.rgba.data(), img.rgba.size());
    spritesHash.AddBytes(atlas.pixels().data(), atlas.pixels().size());
    atlas.Clear();
    // The test sees only the pixels, not the version: pinning a new value alone would make it pass
    // while old cache files still count as current. The failure message prints the new hash in
    // hex, ready to pin.
    EXPECT_EQ(texturesHash.value(), 0xb1b85c8f9c642c1cull) << "the textures changed: raise kGeneratorVersion in TextureLibrary.cpp, then pin "
                                           << std::hex << texturesHash.value();
    EXPECT_EQ(spritesHash.value(), 0xf0445e39a7917725ull) << "the sprites changed: raise kPainterVersion in SpriteAtlas.cpp, then pin "
                                          << std::hex << spritesHash.value();
}

}  // namespace
