// The localization table (a CSV of keys and one column per language): any text either loads
// as a table whose every language can be chosen, or is refused with the table before kept.
// Lookups answer a text for every key, the key itself for an unknown one.

#include "FuzzSupport.h"

#include "engine/platform/Localization.h"

#include <algorithm>

using engine::Localization;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    Localization::Reset();
    if (!Localization::LoadText(text, "Localization.csv")) {
        FUZZ_CHECK(Localization::KeyCount() == 0 && Localization::Languages().empty(),
                   "a refused table leaves no table behind");
        return 0;
    }
    const std::vector<std::string> languages = Localization::Languages();
    FUZZ_CHECK(!languages.empty(), "a loaded table has a language");

    // Candidate keys: the first field of every line, as the file spells it (quoted ones too).
    std::vector<std::string> keys = {"", "Missing.Key"};
    for (size_t start = 0; start < text.size() && keys.size() < 64;) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        keys.emplace_back(line.substr(0, std::min(line.find(','), line.size())));
        start = end + 1;
    }
    for (const std::string& language : languages) {
        FUZZ_CHECK(Localization::HasLanguage(language), "a listed language is known");
        FUZZ_CHECK(Localization::SetLanguage(language), "a listed language can be chosen");
        FUZZ_CHECK(Localization::CurrentLanguage() == language, "the chosen language is current");
        for (const std::string& key : keys) {
            const std::string got = Localization::Get(key);
            if (!Localization::HasKey(key)) FUZZ_CHECK(got == key, "an unknown key answers itself");
            FUZZ_CHECK(Localization::Get(key, language) == got, "the current language answers as named");
        }
    }
    FUZZ_CHECK(!Localization::SetLanguage("No Such Language") || Localization::HasLanguage("No Such Language"),
               "an unknown language is refused");
    return 0;
}
