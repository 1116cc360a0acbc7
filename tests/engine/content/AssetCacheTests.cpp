// The cache of generated assets: what is stored is read back under its key only, and a damaged,
// truncated or foreign file is refused with a log line and replaced by the next store.

#include "engine/content/AssetCache.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Puts one payload through the cache, then loads it with the right key, with wrong keys and kinds,
// and after its file was altered on disk. Payload builds the same content for both store tests,
// while ReadAll and WriteAll go around the cache to take and replace the file's raw bytes. The
// last test leaves files out and runs a reader directly over a writer's bytes.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes; }

// Values carry no names on the way back, so a reader has to ask for them in this order: count,
// name, pixels, float.
engine::AssetCache::Writer Payload() {
    engine::AssetCache::Writer out;
    out.Put(uint32_t(2)).Put(std::string_view("brick")).PutArray(std::vector<uint8_t>(300, 7)).Put(-1.5f);
    return out;
}

TEST(AssetCache, WhatIsStoredIsReadBackUnderItsKeyOnly) {
    testsupport::TempDir dir;
    engine::AssetCache cache;
    cache.SetFolder(dir.Path() / "cache");  // made on the first store
    const uint64_t key = engine::AssetCache::Key(1).Add(std::string_view("recipe")).value();
    EXPECT_FALSE(cache.Load("textures", key));  // nothing yet, and nothing to say about it
    auto payload = Payload();
    ASSERT_TRUE(cache.Store("textures", key, payload));

    const auto back = cache.Load("textures", key);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->payload(), payload.payload());
    engine::AssetCache::Reader in(back->payload());
    uint32_t count = 0;
    std::string name;
    std::vector<uint8_t> pixels;
    float f = 0;
    // Same order and types as the puts in Payload. The 1000 is the largest array length accepted,
    // well above the 300 stored, and && stops at the first read that fails.
    EXPECT_TRUE(in.Get(count) && in.Get(name) && in.GetArray(pixels, 1000) && in.Get(f));
    EXPECT_TRUE(in.done());
    EXPECT_EQ(name, "brick");
    EXPECT_EQ(pixels.size(), 300u);
    EXPECT_EQ(f, -1.5f);

    // Another recipe or another generator version is another key.
    engine::log::Capture capture;
    EXPECT_FALSE(cache.Load("textures", engine::AssetCache::Key(1).Add(std::string_view("recipe2")).value()));
    EXPECT_FALSE(cache.Load("textures", engine::AssetCache::Key(2).Add(std::string_view("recipe")).value()));
    EXPECT_TRUE(capture.Contains("recipes or their generator changed"));
    // Kinds do not share a file.
    EXPECT_FALSE(cache.Load("sprites", key));

    // Without a folder nothing is kept.
    engine::AssetCache none;
    EXPECT_FALSE(none.Store("textures", key, payload));
    EXPECT_FALSE(none.Load("textures", key));
}

TEST(AssetCache, ADamagedFileIsRefusedWithALogLineAndTheNextStoreReplacesIt) {
    testsupport::TempDir dir;
    engine::AssetCache cache;
    cache.SetFolder(dir.Path());
    const uint64_t key = engine::AssetCache::Key(1).value();
    auto payload = Payload();
    ASSERT_TRUE(cache.Store("sounds", key, payload));
    // FileFor takes a kind and no key, so every store of "sounds" lands in this one file.
    const fs::path file = cache.FileFor("sounds");
    const std::string good = ReadAll(file);

    // One way of spoiling the file: damage gets a copy of the good bytes and returns what is
    // written instead, and logged is text the refusal must contain.
    struct Case {
        const char* what;
        std::function<std::string(std::string)> damage;
        const char* logged;
    };
    const Case cases[] = {
        {"empty", [](std::string) { return std::string(); }, "shorter than its header"},
        {"cut inside the header", [](std::string b) { return b.substr(0, 20); }, "shorter than its header"},
        {"truncated payload", [](std::string b) { return b.substr(0, b.size() - 10); }, "truncated"},
        {"padded", [](std::string b) { return b + "xyz"; }, "truncated or padded"},
        {"one payload byte flipped", [](std::string b) { b[b.size() - 3] ^= 0x10; return b; }, "checksum mismatch"},
        {"another file", [](std::string b) { b[0] = 'X'; return b; }, "not an asset cache file"},
    };
    // Each case starts from the good bytes, not from the previous damage, and a capture made per
    // case cannot be satisfied by an earlier case's log lines.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll(file, c.damage(good));
        engine::log::Capture capture;
        EXPECT_FALSE(cache.Load("sounds", key));
        EXPECT_TRUE(capture.Contains(c.logged));
        EXPECT_TRUE(capture.Contains("making the sounds again"));
        ASSERT_TRUE(cache.Store("sounds", key, payload));
        // The same key and payload must give the same file byte for byte, so nothing that varies
        // between stores may enter it.
        EXPECT_EQ(ReadAll(file), good);
        EXPECT_TRUE(cache.Load("sounds", key));
    }
}

TEST(AssetCache, AReaderStopsAtTheEndOfItsBytesAndAtAnOverlongArray) {
    engine::AssetCache::Writer out;
    out.PutArray(std::vector<float>(10, 1.0f));
    std::vector<float> values;
    EXPECT_FALSE(engine::AssetCache::Reader(out.payload()).GetArray(values, 9));  // longer than allowed
    // Ten floats take 40 bytes, so the first 20 cannot hold them even though the length limit of
    // 10 would allow the array.
    EXPECT_FALSE(engine::AssetCache::Reader(out.payload().substr(0, 20)).GetArray(values, 10));
    engine::AssetCache::Reader in(out.payload());
    EXPECT_TRUE(in.GetArray(values, 10));
    uint8_t more = 0;
    // The array used up every byte, so even a single one more fails, and the failure shows in ok()
    // afterwards.
    EXPECT_FALSE(in.Get(more));
    EXPECT_FALSE(in.ok());
}

}  // namespace
