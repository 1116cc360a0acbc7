// save.json as the disk may hand it back: any bytes open as a store (a file that cannot be
// read is set aside, entries that cannot be read are skipped), and what was read survives a
// save and a fresh open unchanged: a write never loses or alters another key's value.

#include "FuzzSupport.h"

#include "engine/platform/SaveStore.h"

#include <nlohmann/json.hpp>

#include <cmath>

using engine::platform::SaveStore;

namespace {

// Everything a key can be read as.
struct Reading {
    bool exists;
    bool b;
    int i;
    float f;
    std::string s;
    SaveStore::DateTime dt;
    SaveStore::TimeSpan ts;

    bool operator==(const Reading& o) const {
        const bool sameFloat = (std::isnan(f) && std::isnan(o.f)) || f == o.f;
        return exists == o.exists && b == o.b && i == o.i && sameFloat && s == o.s && dt == o.dt && ts == o.ts;
    }
};

Reading Read(const SaveStore& store, const std::string& key) {
    return {store.KeyExists(key),      store.LoadBool(key, true),     store.LoadInt(key, -7),
            store.LoadFloat(key, 0.5f), store.LoadString(key, "none"), store.LoadDateTime(key),
            store.LoadTimeSpan(key)};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    const auto folder = fuzz::FreshFolder("data");
    const auto file = folder / SaveStore::kFileName;
    fuzz::WriteFile(file, text);

    // The keys the file names, read by a plain parser (an unparsable file has none).
    std::vector<std::string> keys = {"Coins", "fuzz.written"};
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_object() && doc.contains("values") && doc["values"].is_object()) {
        for (const auto& [key, value] : doc["values"].items()) {
            if (keys.size() < 64) keys.push_back(key);
        }
    }

    std::vector<Reading> before;
    {
        const auto store = SaveStore::Open(file);
        FUZZ_CHECK(store != nullptr, "a store always opens");
        for (const std::string& key : keys) before.push_back(Read(*store, key));
        if (!store->SaveInt("fuzz.written", 42)) return 0;  // a refused write is no finding here
    }
    const auto reopened = SaveStore::Open(file);
    FUZZ_CHECK(reopened->LoadInt("fuzz.written") == 42, "a saved value reads back after a fresh open");
    for (size_t k = 0; k < keys.size(); ++k) {
        if (keys[k] == "fuzz.written") continue;
        FUZZ_CHECK(Read(*reopened, keys[k]) == before[k], "a save keeps every other value as it was read");
    }
    return 0;
}
