// The translation table: lookups and their fallbacks, language switches that refresh labels,
// RFC 4180 quoting, bad rows, and the table the game ships.

#include "engine/platform/Localization.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Game.Empty has a row but no text in any language, which separates "the key exists" from "there
// is something to show".
constexpr std::string_view kSmallTable =
    "Key,English,German,Japanese\n"
    "Game.Resume,Resume,Fortsetzen,再開\n"
    "Game.Pause,Pause,,一時停止\n"  // no German text: English shows
    "Game.Empty,,,\n";

// The table, the current language and the subscribers are reached through static calls, so each
// test starts and ends with a reset to keep one table from leaking into the next test.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override { Localization::Reset(); }
    void TearDown() override { Localization::Reset(); }
};

TEST_F(LocalizationTest, LooksUpKeysInTheCurrentLanguageWithEnglishForEmptyTexts) {
    ASSERT_TRUE(Localization::LoadText(kSmallTable, "small.csv"));
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"English", "German", "Japanese"}));
    // Game.Empty is counted too: a key needs a row, not a text.
    EXPECT_EQ(Localization::KeyCount(), 3u);

    struct Case { const char* language; const char* key; const char* text; };
    const Case cases[] = {
        {"English", "Game.Resume", "Resume"}, {"German", "Game.Resume", "Fortsetzen"},
        {"Japanese", "Game.Resume", "再開"},   {"German", "Game.Pause", "Pause"},
        {"Japanese", "Game.Pause", "一時停止"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << " " << c.key);
        ASSERT_TRUE(Localization::SetLanguage(c.language));
        EXPECT_EQ(Localization::CurrentLanguage(), c.language);
        EXPECT_EQ(Localization::Get(c.key), c.text);
        // Naming the language explicitly follows the same fallback, so German Game.Pause gives
        // "Pause" both ways.
        EXPECT_EQ(Localization::Get(c.key, c.language), c.text);
    }
}

TEST_F(LocalizationTest, AMissingKeyShowsTheKeyAndIsLoggedOnce) {
    log::Capture capture;
    EXPECT_EQ(Localization::Get("Game.Resume"), "Game.Resume");  // labels asking before the load
    // A lookup before any table is loaded returns the key without a log line, and it must not use
    // up the one report the key might need later.
    EXPECT_EQ(capture.Count("Game.Resume"), 0);
    ASSERT_TRUE(Localization::LoadText(kSmallTable, "small.csv"));
    EXPECT_EQ(Localization::Get("Home.Nowhere"), "Home.Nowhere");
    EXPECT_EQ(Localization::Get("Home.Nowhere"), "Home.Nowhere");
    // Switching the language must not clear the record of keys already reported, or the count
    // below would be 2.
    Localization::SetLanguage("German");
    EXPECT_EQ(Localization::Get("Home.Nowhere"), "Home.Nowhere");
    EXPECT_EQ(capture.Count("Home.Nowhere"), 1);
    // A key with no text in any language is treated the same way.
    EXPECT_EQ(Localization::Get("Game.Empty"), "Game.Empty");
    EXPECT_EQ(Localization::Get("Game.Empty"), "Game.Empty");
    EXPECT_EQ(capture.Count("Game.Empty"), 1);
    EXPECT_FALSE(Localization::HasKey("Home.Nowhere"));
    // HasKey asks for the row, not for a text, so it is true here even though Get falls back to
    // the key.
    EXPECT_TRUE(Localization::HasKey("Game.Empty"));
}

TEST_F(LocalizationTest, AnUnknownLanguageIsRefusedAndTheCurrentOneStays) {
    ASSERT_TRUE(Localization::LoadText(kSmallTable, "small.csv"));
    // Done before the subscription below, so this real change is not counted.
    Localization::SetLanguage("German");
    int changes = 0;
    const Subscription sub = Localization::LanguageChanged().Subscribe([&] { ++changes; });
    log::Capture capture;
    EXPECT_FALSE(Localization::SetLanguage("Dutch"));
    EXPECT_EQ(Localization::CurrentLanguage(), "German");
    EXPECT_TRUE(capture.Contains("Dutch"));
    // Choosing the current language succeeds but raises no event, so a caller can repeat it
    // without refreshing labels.
    EXPECT_TRUE(Localization::SetLanguage("German"));  // the same again: nothing changes
    EXPECT_EQ(changes, 0);
    // The handler holds a reference to the local counter, so it has to be removed before the test
    // returns.
    Localization::LanguageChanged().Unsubscribe(sub);
}

TEST_F(LocalizationTest, ALanguageSwitchRefreshesLabelsThatShowAKey) {
    World world;
    ASSERT_TRUE(Localization::LoadText(kSmallTable, "small.csv"));
    ui::Text& resume = GameObject::Create("ResumeLabel").AddComponent<ui::Text>();
    resume.SetKey("Game.Resume");
    ui::Text& title = GameObject::Create("GameOverTitle").AddComponent<ui::Text>();
    title.SetKey("Game.Pause");
    ui::Text& hidden = GameObject::Create("HiddenLabel").AddComponent<ui::Text>();
    hidden.SetKey("Game.Resume");
    // An inactive label may miss the switch below; what counts is that it shows the right text
    // once it is active again.
    hidden.gameObject().SetActive(false);
    EXPECT_EQ(resume.text(), "Resume");

    // Code that sets a text of its own takes the label off the key.
    title.SetText("TIME  OUT!");
    // The empty key is what protects the custom text: with the key still set, the next switch
    // would overwrite it.
    EXPECT_TRUE(title.key().empty());

    Localization::SetLanguage("Japanese");
    EXPECT_EQ(resume.text(), "再開");
    EXPECT_EQ(title.text(), "TIME  OUT!");
    hidden.gameObject().SetActive(true);  // refreshed when it shows again
    EXPECT_EQ(hidden.text(), "再開");

    Localization::SetLanguage("German");
    EXPECT_EQ(resume.text(), "Fortsetzen");
    // The reference resume dangles after this call, so the last check reads only hidden.
    DestroyImmediate(&resume.gameObject());
    Localization::SetLanguage("English");  // a destroyed label is no longer called
    EXPECT_EQ(hidden.text(), "Resume");
}

TEST_F(LocalizationTest, QuotedFieldsKeepCommasLineBreaksQuotesAndSpaces) {
    const std::string csv =
        "\xEF\xBB\xBF"  // byte-order mark, as spreadsheet exports write it
        "Key,English,German\r\n"
        "Tips.Reload,\"Reload, then fire\",\"Nachladen, dann feuern\"\r\n"
        "Tips.Multi,\"Line one\r\nLine two\",\"Zeile eins\nZeile zwei\"\r\n"
        "Tips.Quote,\"Say \"\"hi\"\"\",\"\"\"Hallo\"\"\"\r\n"
        "Orlo.TimeLeft,\"Time left: \",Verbleibende Zeit: \r\n"
        "\r\n"
        "Tips.Last,Last,Letzte";  // no line break at the end
    ASSERT_TRUE(Localization::LoadText(csv, "quoted.csv"));
    // Reload, Multi, Quote, TimeLeft and Last. The blank line is no row, and the line breaks
    // inside quotes do not start new ones.
    EXPECT_EQ(Localization::KeyCount(), 5u);
    EXPECT_EQ(Localization::Languages().front(), "English");
    EXPECT_EQ(Localization::Get("Tips.Reload"), "Reload, then fire");
    // A CR LF inside a quoted field is stored as a single line feed, so labels get the same break
    // whatever the file used.
    EXPECT_EQ(Localization::Get("Tips.Multi"), "Line one\nLine two");
    // Inside a quoted field two quotes stand for one: "Say ""hi""" reads as Say "hi".
    EXPECT_EQ(Localization::Get("Tips.Quote"), "Say \"hi\"");
    EXPECT_EQ(Localization::Get("Orlo.TimeLeft"), "Time left: ");
    Localization::SetLanguage("German");
    EXPECT_EQ(Localization::Get("Tips.Multi"), "Zeile eins\nZeile zwei");
    EXPECT_EQ(Localization::Get("Tips.Quote"), "\"Hallo\"");
    // This field is not quoted, yet its trailing space is kept; only the CR LF behind it is taken
    // off.
    EXPECT_EQ(Localization::Get("Orlo.TimeLeft"), "Verbleibende Zeit: ");
    EXPECT_EQ(Localization::Get("Tips.Last"), "Letzte");
}

TEST_F(LocalizationTest, BadRowsAreLoggedWithTheirLineAndSkipped) {
    const std::string csv =
        "Key,English,German\n"
        "A.One,One,Eins\n"                          // line 2
        "A.Short,Only English\n"                    // line 3: too few fields
        "A.Open,\"never closed,Nie\n"               // line 4: the quote runs to the end
        "A.Two,Two,Zwei\n"                          // line 5: still read
        "A.Stray,Tw\"o,Zwei\n"                      // line 6: quote inside a plain field
        "A.After,\"Two\"x,Zwei\n"                   // line 7: text after a closing quote
        "A.One,Again,Wieder\n"                      // line 8: key already defined
        ",No key,Kein Schlüssel\n"                  // line 9
        "A.Bytes,\xC3\x28,Zwei\n"                   // line 10: not UTF-8
        "A.Three,\"Th\nree\",Drei\n"                // lines 11-12
        "A.Extra,Four,Vier,Quatre\n";               // line 13: too many fields
    log::Capture capture;
    // Bad rows do not fail the load: the sound rows around them are used.
    ASSERT_TRUE(Localization::LoadText(csv, "bad.csv"));
    EXPECT_EQ(Localization::KeyCount(), 3u);
    // The first definition wins; the later "Again" is one of the skipped rows.
    EXPECT_EQ(Localization::Get("A.One"), "One");
    EXPECT_EQ(Localization::Get("A.Two"), "Two");
    EXPECT_EQ(Localization::Get("A.Three"), "Th\nree");
    for (int line : {3, 4, 6, 7, 8, 9, 10, 13}) {
        EXPECT_EQ(capture.Count("bad.csv:" + std::to_string(line) + ": row skipped"), 1) << "line " << line;
    }
    // The total catches a good row skipped by mistake, which the checks line by line would not
    // notice.
    EXPECT_EQ(capture.Count("row skipped"), 8);
}

TEST_F(LocalizationTest, AnUnusableFileKeepsTheTableLoadedBefore) {
    ASSERT_TRUE(Localization::LoadText(kSmallTable, "small.csv"));
    Localization::SetLanguage("German");
    log::Capture capture;
    // In turn: no header row at all, a header without a language, one language listed twice, a
    // file that is not there, and a table name that points out of the folder.
    EXPECT_FALSE(Localization::LoadText("", "empty.csv"));
    EXPECT_FALSE(Localization::LoadText("Key\nA,B\n", "nolanguage.csv"));
    EXPECT_FALSE(Localization::LoadText("Key,English,English\n", "twice.csv"));
    EXPECT_FALSE(Localization::LoadFile("does-not-exist.csv"));
    EXPECT_FALSE(Localization::Load("../secrets"));
    EXPECT_EQ(capture.Count("is not used"), 3);
    // Both the old texts and the chosen language survive the five refusals.
    EXPECT_EQ(Localization::Get("Game.Resume"), "Fortsetzen");
}

TEST_F(LocalizationTest, LoadReadsTheNamedTableFromTheFolder) {
    testsupport::TempDir dir;
    // The unnamed stream is closed at the end of this statement, so the whole table is on disk
    // before Load reads it.
    std::ofstream(dir.Path() / "Localization.csv") << kSmallTable;
    Localization::SetFolder(dir.Path());
    int changes = 0;
    const Subscription sub = Localization::LanguageChanged().Subscribe([&] { ++changes; });
    // Load takes the bare table name; the file it finds is Localization.csv in the folder set
    // above.
    ASSERT_TRUE(Localization::Load("Localization"));
    EXPECT_EQ(changes, 1);  // labels refresh after a new table too
    EXPECT_EQ(Localization::Get("Game.Resume", "German"), "Fortsetzen");
    Localization::LanguageChanged().Unsubscribe(sub);
}

// The table the game ships: every language of the language panel, every key translated.
TEST_F(LocalizationTest, TheShippedTableHasEveryLanguageAndEveryText) {
    fs::path root = fs::path(__FILE__).parent_path();
    // Climbs from the test source until the content folder appears. If there is none, an absolute
    // path stops at the root, which is its own parent, and a relative one runs empty, so the loop
    // still ends.
    while (!root.empty() && !fs::exists(root / "content" / "localization") && root != root.parent_path())
        root = root.parent_path();
    const fs::path file = root / "content" / "localization" / "Localization.csv";
    ASSERT_TRUE(fs::exists(file)) << "content folder not found above the test source";

    log::Capture capture;
    ASSERT_TRUE(Localization::LoadFile(file));
    // Covers the rows as a whole: short or long rows, repeated keys and broken quotes would each
    // be logged as skipped.
    EXPECT_EQ(capture.Count("row skipped"), 0);
    EXPECT_EQ(capture.Count("empty translations"), 0);
    const std::vector<std::string> languages = {
        "English", "Russian", "Spanish", "Turkish", "Arabic", "French", "Indonesian", "Ukrainian",
        "Vietnamese", "Thai", "Portuguese", "Japanese", "Korean", "ChineseSimplified", "ChineseTraditional",
        "Persian", "Uzbek", "German"};
    // The order is compared too, so moving a language column in the table fails here.
    EXPECT_EQ(Localization::Languages(), languages);
    for (const char* key : {"Home.Claim", "Home.Close", "Orlo.TimeLeft", "Game.Pause", "Game.Resume",
                            "Home.Settings", "Game.Home", "Game.NextLevel", "Game.Replay", "Game.Level",
                            "Game.LevelPassed", "Game.GameOver", "Game.Reload", "Home.Loading"}) {
        EXPECT_TRUE(Localization::HasKey(key)) << key;
    }
    EXPECT_EQ(Localization::Get("Home.Claim", "German"), "Abholen");
    // This text holds a comma, so the file has to quote it; a plain field would split in two.
    EXPECT_EQ(Localization::Get("Game.NoThanks", "English"), "No, thanks");
    // The trailing space belongs to the text and must survive the trip through the file.
    EXPECT_EQ(Localization::Get("Orlo.TimeLeft", "English"), "Time left: ");
    EXPECT_EQ(capture.Count("no key"), 0);
}

}  // namespace
}  // namespace engine
