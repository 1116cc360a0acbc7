// The interface language of the services: the device's language mapped to one of the 18 (every
// unlisted one, the generic Chinese setting among them, to English), the player's saved choice
// over it, and a choice made current and saved.

#include "sdk/SdkFixture.h"

#include "engine/platform/Localization.h"
#include "engine/platform/SystemLanguage.h"
#include "sdk/language/MyLanguage.h"

namespace sdktest {
namespace {

using OrloSDK::MyLanguage;
using Languages = OrloSDK::MyLanguage::Languages;
using System = engine::platform::SystemLanguage;

// Being in the services' own list is not enough to be mapped: Uzbek can be chosen by the player,
// yet a device set to Uzbek starts in English. Adding a language therefore takes a decision about
// the device mapping as well.
TEST(MyLanguageTable, MapsTheDevicesLanguage) {
    struct Case { System system; Languages expected; };
    const Case cases[] = {
        {System::English, Languages::English},       {System::Russian, Languages::Russian},
        {System::Spanish, Languages::Spanish},       {System::Turkish, Languages::Turkish},
        {System::Arabic, Languages::Arabic},         {System::French, Languages::French},
        {System::Indonesian, Languages::Indonesian}, {System::Ukrainian, Languages::Ukrainian},
        {System::Vietnamese, Languages::Vietnamese}, {System::Thai, Languages::Thai},
        {System::Portuguese, Languages::Portuguese}, {System::Japanese, Languages::Japanese},
        {System::Korean, Languages::Korean},         {System::ChineseSimplified, Languages::ChineseSimplified},
        {System::ChineseTraditional, Languages::ChineseTraditional}, {System::German, Languages::German},
        // Unlisted: English.
        {System::Chinese, Languages::English},       {System::Dutch, Languages::English},
        {System::Persian, Languages::English},       {System::Uzbek, Languages::English},
        {System::Hebrew, Languages::English},        {System::Unknown, Languages::English},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::platform::SystemLanguageName(c.system));
        EXPECT_EQ(MyLanguage::LanguageFor(c.system), c.expected);
    }
}

TEST(MyLanguageTable, NamesAreThoseOfTheTranslationTable) {
    EXPECT_EQ(MyLanguage::Name(Languages::ChineseSimplified), "ChineseSimplified");
    // Valid values run from 0 to 17, so 18 and -1 are the nearest ones outside. They give an empty
    // name instead of reading past the table.
    EXPECT_EQ(MyLanguage::Name(static_cast<Languages>(18)), "");
    EXPECT_EQ(MyLanguage::Name(static_cast<Languages>(-1)), "");
    // The round trip also proves that the names differ: if two languages shared one, at least one
    // of them would come back as the other.
    for (int i = 0; i < MyLanguage::kLanguageCount; ++i) {
        const auto language = static_cast<Languages>(i);
        EXPECT_EQ(MyLanguage::FromName(MyLanguage::Name(language)), language);
    }
    // An unknown name gives no value, not English, which leaves the caller free to fall back on
    // the device's language.
    EXPECT_EQ(MyLanguage::FromName("Klingon"), std::nullopt);
}

// The device language and the loaded translations are global state, so the fixture resets them to
// keep one test's language out of the next. Start() is left to the tests, because the language is
// settled there and each test must first set up the device or the saved choice.
class MyLanguageTest : public SdkTest {
protected:
    MyLanguageTest() {
        engine::Localization::Reset();
        engine::Localization::SetFolder(testsupport::ContentDir() / "localization");
    }
    ~MyLanguageTest() override {
        engine::platform::ResetSystemLanguage();
        engine::Localization::Reset();
    }
    MyLanguage& Service() { return *OrloSDK::Orlo::Instance()->myLanguage(); }
};

TEST_F(MyLanguageTest, AGermanDeviceStartsInGerman) {
    engine::platform::SetSystemLanguage(System::German);
    Start();
    EXPECT_EQ(Service().curLanguage, Languages::German);
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "German");
    // A translated text shows that the German table is in use, beyond the language's name having
    // changed.
    EXPECT_EQ(engine::Localization::Get("Game.Resume"), "Weiter");
}

TEST_F(MyLanguageTest, ADutchDeviceStartsInEnglish) {
    engine::platform::SetSystemLanguage(System::Dutch);
    Start();
    EXPECT_EQ(Service().curLanguage, Languages::English);
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "English");
}

// Follows one choice through its three places: the service's current language, the translations
// and the saved preference.
TEST_F(MyLanguageTest, AChoiceIsMadeCurrentSavedAndTakenAtTheNextStart) {
    engine::platform::SetSystemLanguage(System::German);
    Start();
    Service().Choose(Languages::Uzbek);
    EXPECT_EQ(Service().curLanguage, Languages::Uzbek);
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "Uzbek");
    // The choice is saved as a name, not as a number, so reordering the enum would not change its
    // meaning.
    EXPECT_EQ(engine::platform::Stores::Prefs().GetString(MyLanguage::kChoiceKey), "Uzbek");

    Service().Choose(static_cast<Languages>(40));  // none of the 18: nothing changes
    EXPECT_EQ(Service().curLanguage, Languages::Uzbek);
    EXPECT_EQ(engine::platform::Stores::Prefs().GetString(MyLanguage::kChoiceKey), "Uzbek");

    // StartLanguage() is static and works out the choice afresh, so it shows what a new start
    // would take without restarting the services. The device is still set to German here.
    EXPECT_EQ(MyLanguage::StartLanguage(), Languages::Uzbek) << "the saved choice wins over the device";
}

// The saved value is made to differ from the current one on purpose. If a second root read the
// preferences again, the language would jump from Thai to Korean in the middle of the game.
TEST_F(MyLanguageTest, ALaterCopyOfTheRootLeavesTheLanguageAsItIs) {
    engine::platform::SetSystemLanguage(System::German);
    Start();
    Service().Choose(Languages::Thai);
    engine::platform::Stores::Prefs().SetString(MyLanguage::kChoiceKey, "Korean");  // as if the save had not reached it
    engine::GameObject* copy = engine::Instantiate(*engine::Templates::Get("Orlo"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "Thai");
    EXPECT_EQ(Service().curLanguage, Languages::Thai);
}

TEST_F(MyLanguageTest, ASavedNameThatIsNoLanguageFallsBackToTheDevices) {
    // Written before Start(), since the saved name is looked up there. It matches no language, so
    // the lookup falls through to the device's Japanese.
    engine::platform::Stores::Prefs().SetString(MyLanguage::kChoiceKey, "Elvish");
    engine::platform::SetSystemLanguage(System::Japanese);
    Start();
    EXPECT_EQ(Service().curLanguage, Languages::Japanese);
}

}  // namespace
}  // namespace sdktest
