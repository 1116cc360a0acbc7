// The device's language: names and locales read the same way, the Chinese variants by script
// and region, and the environment's variables in the C library's order.

#include "engine/platform/SystemLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace engine::platform {
namespace {

using L = SystemLanguage;

// Names match in any case, and locales accept "_" or "-" while encoding and "@" suffixes are
// ignored. For Chinese the script outranks the region: zh-Hant-CN is Traditional although CN alone
// means Simplified. A bare "zh" stays plain Chinese, and a single letter such as "d" is not
// completed to a language.
TEST(SystemLanguage, ReadsNamesAndLocales) {
    struct Case { const char* text; std::optional<L> expected; };
    const Case cases[] = {
        {"German", L::German},          {"german", L::German},        {"de", L::German},
        {"de_DE.UTF-8", L::German},     {"de_AT@euro", L::German},    {"pt-BR", L::Portuguese},
        {"nb_NO", L::Norwegian},        {"fa_IR", L::Persian},        {"ChineseTraditional", L::ChineseTraditional},
        {"zh", L::Chinese},             {"zh_CN.UTF-8", L::ChineseSimplified}, {"zh-Hans", L::ChineseSimplified},
        {"zh_SG", L::ChineseSimplified}, {"zh_TW", L::ChineseTraditional}, {"zh-Hant-CN", L::ChineseTraditional},
        {"zh_HK.UTF-8", L::ChineseTraditional}, {"Chinese", L::Chinese},
        {"", std::nullopt},             {"C", std::nullopt},          {"POSIX", std::nullopt},
        {"Klingon", std::nullopt},      {"xx_YY", std::nullopt},      {"Unknown", std::nullopt},
        {"d", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseSystemLanguage(c.text), c.expected);
    }
}

// Parsing "Unknown" gives no value, so this also requires that SystemLanguages() leaves Unknown
// out.
TEST(SystemLanguage, EveryNameReadsBackAsItsLanguage) {
    for (const L language : SystemLanguages()) {
        SCOPED_TRACE(SystemLanguageName(language));
        EXPECT_EQ(ParseSystemLanguage(SystemLanguageName(language)), language);
    }
}

// Environment variables and the set language belong to the whole process, so they are cleared both
// before and after each test; otherwise the machine's own locale or the previous test would decide
// the results.
class SystemLanguageEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(v);
        ResetSystemLanguage();
    }
    void TearDown() override { SetUp(); }
};

// The variables are added from the weakest to the strongest, LANG, LC_MESSAGES, LC_ALL, so each
// step shows the new one winning over those already set.
TEST_F(SystemLanguageEnvironment, TheFirstVariableSetDecides) {
    EXPECT_EQ(EnvironmentSystemLanguage(), L::Unknown);
    setenv("LANG", "ja_JP.UTF-8", 1);
    EXPECT_EQ(EnvironmentSystemLanguage(), L::Japanese);
    setenv("LC_MESSAGES", "ko_KR", 1);
    EXPECT_EQ(EnvironmentSystemLanguage(), L::Korean);
    setenv("LC_ALL", "C", 1);  // set, and naming no language: the others are not asked
    EXPECT_EQ(EnvironmentSystemLanguage(), L::Unknown);
}

// LANG stays French throughout. Setting Thai hides it without changing it, so French shows again
// after the reset.
TEST_F(SystemLanguageEnvironment, ASetLanguageStandsForTheEnvironmentsUntilReset) {
    setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(CurrentSystemLanguage(), L::French);
    SetSystemLanguage(L::Thai);
    EXPECT_EQ(CurrentSystemLanguage(), L::Thai);
    ResetSystemLanguage();
    EXPECT_EQ(CurrentSystemLanguage(), L::French);
}

}  // namespace
}  // namespace engine::platform
