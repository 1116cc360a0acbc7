/*
 * Decides which language the system counts as using. A language set by SetSystemLanguage wins;
 * otherwise CurrentSystemLanguage reads the locale variables once and remembers the answer until
 * ResetSystemLanguage. Text is parsed in two stages, first as a full language name and then as a
 * locale whose code is looked up, with Chinese split further by script or region. Text that cannot
 * be matched gives no value, which the environment lookup turns into Unknown.
 */
#include "engine/platform/SystemLanguage.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace engine::platform {

namespace {

using L = SystemLanguage;

struct Named {
    L language;
    std::string_view name;
};

// Unknown has to stay last: SystemLanguages leaves out the final entry, whatever it is.
constexpr std::array<Named, 46> kNames{{
    {L::Afrikaans, "Afrikaans"}, {L::Arabic, "Arabic"}, {L::Basque, "Basque"},
    {L::Belarusian, "Belarusian"}, {L::Bulgarian, "Bulgarian"}, {L::Catalan, "Catalan"},
    {L::Chinese, "Chinese"}, {L::ChineseSimplified, "ChineseSimplified"},
    {L::ChineseTraditional, "ChineseTraditional"}, {L::Czech, "Czech"}, {L::Danish, "Danish"},
    {L::Dutch, "Dutch"}, {L::English, "English"}, {L::Estonian, "Estonian"}, {L::Faroese, "Faroese"},
    {L::Finnish, "Finnish"}, {L::French, "French"}, {L::German, "German"}, {L::Greek, "Greek"},
    {L::Hebrew, "Hebrew"}, {L::Hindi, "Hindi"}, {L::Hungarian, "Hungarian"}, {L::Icelandic, "Icelandic"},
    {L::Indonesian, "Indonesian"}, {L::Italian, "Italian"}, {L::Japanese, "Japanese"},
    {L::Korean, "Korean"}, {L::Latvian, "Latvian"}, {L::Lithuanian, "Lithuanian"},
    {L::Norwegian, "Norwegian"}, {L::Persian, "Persian"}, {L::Polish, "Polish"},
    {L::Portuguese, "Portuguese"}, {L::Romanian, "Romanian"}, {L::Russian, "Russian"},
    {L::SerboCroatian, "SerboCroatian"}, {L::Slovak, "Slovak"}, {L::Slovenian, "Slovenian"},
    {L::Spanish, "Spanish"}, {L::Swedish, "Swedish"}, {L::Thai, "Thai"}, {L::Turkish, "Turkish"},
    {L::Ukrainian, "Ukrainian"}, {L::Uzbek, "Uzbek"}, {L::Vietnamese, "Vietnamese"},
    {L::Unknown, "Unknown"},
}};

// ISO 639 codes of a locale's language part (two letters, and the older ones glibc still knows).
constexpr std::array<Named, 50> kCodes{{
    {L::Afrikaans, "af"}, {L::Arabic, "ar"}, {L::Basque, "eu"}, {L::Belarusian, "be"},
    {L::Bulgarian, "bg"}, {L::Catalan, "ca"}, {L::Chinese, "zh"}, {L::Czech, "cs"}, {L::Danish, "da"},
    {L::Dutch, "nl"}, {L::English, "en"}, {L::Estonian, "et"}, {L::Faroese, "fo"}, {L::Finnish, "fi"},
    {L::French, "fr"}, {L::German, "de"}, {L::Greek, "el"}, {L::Hebrew, "he"}, {L::Hebrew, "iw"},
    {L::Hindi, "hi"}, {L::Hungarian, "hu"}, {L::Icelandic, "is"}, {L::Indonesian, "id"},
    {L::Indonesian, "in"}, {L::Italian, "it"}, {L::Japanese, "ja"}, {L::Korean, "ko"},
    {L::Latvian, "lv"}, {L::Lithuanian, "lt"}, {L::Norwegian, "no"}, {L::Norwegian, "nb"},
    {L::Norwegian, "nn"}, {L::Persian, "fa"}, {L::Polish, "pl"}, {L::Portuguese, "pt"},
    {L::Romanian, "ro"}, {L::Russian, "ru"}, {L::SerboCroatian, "sh"}, {L::SerboCroatian, "sr"},
    {L::SerboCroatian, "hr"}, {L::SerboCroatian, "bs"}, {L::Slovak, "sk"}, {L::Slovenian, "sl"},
    {L::Spanish, "es"}, {L::Swedish, "sv"}, {L::Thai, "th"}, {L::Turkish, "tr"}, {L::Ukrainian, "uk"},
    {L::Uzbek, "uz"}, {L::Vietnamese, "vi"},
}};

// Changes ASCII letters only, so the result does not depend on the C locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// The sizes are compared first because std::equal reads as many characters from b as a has.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// A generic Chinese locale turns simplified or traditional by its script or its region.
L ChineseVariant(std::string_view rest) {
    // Parts are read from left to right and the first one that decides wins: "Hans-HK" is
    // simplified, because Hans comes before HK.
    size_t start = 0;
    while (start < rest.size()) {
        size_t end = rest.find_first_of("_-", start);
        if (end == std::string_view::npos) end = rest.size();
        const std::string_view part = rest.substr(start, end - start);
        if (SameIgnoringCase(part, "Hans") || SameIgnoringCase(part, "CN") || SameIgnoringCase(part, "SG"))
            return L::ChineseSimplified;
        if (SameIgnoringCase(part, "Hant") || SameIgnoringCase(part, "TW") || SameIgnoringCase(part, "HK") ||
            SameIgnoringCase(part, "MO"))
            return L::ChineseTraditional;
        // After the last part this lands past the end, which ends the loop.
        start = end + 1;
    }
    return L::Chinese;
}

// "pt_BR.UTF-8" is cut to "pt_BR", then split into the code "pt" and the rest "BR", giving
// Portuguese. The rest matters for Chinese only.
std::optional<L> FromLocale(std::string_view text) {
    // language[_territory][.codeset][@modifier], or a tag such as zh-Hant-TW.
    text = text.substr(0, text.find_first_of(".@"));
    const size_t split = text.find_first_of("_-");
    const std::string_view code = text.substr(0, split);
    if (code.size() < 2 || code.size() > 3) return std::nullopt;
    // Without a separator, split + 1 would wrap to 0 and the rest would be the whole text again.
    const std::string_view rest = split == std::string_view::npos ? std::string_view{} : text.substr(split + 1);
    for (const Named& n : kCodes) {
        if (!SameIgnoringCase(n.name, code)) continue;
        return n.language == L::Chinese ? ChineseVariant(rest) : n.language;
    }
    return std::nullopt;
}

// The set flag is separate from the language so that Unknown can be set on purpose;
// environmentRead likewise lets an Unknown result be remembered.
struct Setting {
    bool set = false;
    L language = L::Unknown;
    bool environmentRead = false;
    L environment = L::Unknown;
};

Setting& S() {
    static Setting s;
    return s;
}

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    for (const Named& n : kNames) {
        if (n.language == language) return n.name;
    }
    return "Unknown";
}

// The array is filled once, on the first call, and is static, so the returned span stays valid. It
// holds the 45 entries before Unknown, in table order.
std::span<const SystemLanguage> SystemLanguages() {
    static const auto all = [] {
        std::array<SystemLanguage, kNames.size() - 1> out{};
        for (size_t i = 0; i + 1 < kNames.size(); ++i) out[i] = kNames[i].language;
        return out;
    }();
    return all;
}

std::optional<SystemLanguage> ParseSystemLanguage(std::string_view text) {
    if (text.empty() || text == "C" || text == "POSIX") return std::nullopt;
    // Names go before locale codes. The word "Unknown" is skipped here, and its length then makes
    // FromLocale reject it, so it gives no value.
    for (const Named& n : kNames) {
        if (n.language != L::Unknown && SameIgnoringCase(n.name, text)) return n.language;
    }
    return FromLocale(text);
}

SystemLanguage EnvironmentSystemLanguage() {
    // An empty variable counts as unset. With LC_ALL set to "C" and LANG to "fr_FR.UTF-8" the
    // answer is Unknown, not French, because LANG is not reached.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable that is set decides, as it does for the C library's messages.
        if (value && *value) return ParseSystemLanguage(value).value_or(L::Unknown);
    }
    return L::Unknown;
}

SystemLanguage CurrentSystemLanguage() {
    Setting& s = S();
    if (s.set) return s.language;
    // Changes to the environment after this first read go unnoticed until a reset.
    if (!s.environmentRead) {
        s.environment = EnvironmentSystemLanguage();
        s.environmentRead = true;
    }
    return s.environment;
}

void SetSystemLanguage(SystemLanguage language) {
    S().set = true;
    S().language = language;
}

// Drops the remembered environment answer along with the set language, so the next query reads the
// variables again.
void ResetSystemLanguage() { S() = Setting{}; }

}  // namespace engine::platform
