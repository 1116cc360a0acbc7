/*
 * Turns a saved name or the device's setting into one of the game's languages and hands that
 * language's name to the localization package. One name table serves both directions, and the same
 * name goes to the package and into the preferences. Awake settles the language at start; later
 * changes enter through Choose, which calls Remember first and moves curLanguage only when that
 * succeeds.
 */
#include "sdk/language/MyLanguage.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Stores.h"
#include "sdk/root/Orlo.h"

#include <array>
#include <string>

namespace OrloSDK {

ORLO_DEFINE_COMPONENT(MyLanguage)

namespace {

using Languages = MyLanguage::Languages;

// Indexed by the enum's number, so the order must match Languages: entry 13 is
// "ChineseSimplified". These names are also the saved form, so after a renaming FromName no longer
// finds a choice stored under the old name.
constexpr std::array<std::string_view, MyLanguage::kLanguageCount> kNames{
    "English", "Russian", "Spanish", "Turkish", "Arabic", "French", "Indonesian", "Ukrainian", "Vietnamese",
    "Thai", "Portuguese", "Japanese", "Korean", "ChineseSimplified", "ChineseTraditional", "Persian", "Uzbek",
    "German",
};

}  // namespace

MyLanguage::Languages MyLanguage::LanguageFor(engine::platform::SystemLanguage system) {
    using S = engine::platform::SystemLanguage;
    switch (system) {
        case S::Russian: return Languages::Russian;
        case S::Spanish: return Languages::Spanish;
        case S::Turkish: return Languages::Turkish;
        case S::Arabic: return Languages::Arabic;
        case S::French: return Languages::French;
        case S::Indonesian: return Languages::Indonesian;
        case S::Ukrainian: return Languages::Ukrainian;
        case S::Vietnamese: return Languages::Vietnamese;
        case S::Thai: return Languages::Thai;
        case S::Portuguese: return Languages::Portuguese;
        case S::Japanese: return Languages::Japanese;
        case S::Korean: return Languages::Korean;
        case S::ChineseSimplified: return Languages::ChineseSimplified;
        case S::ChineseTraditional: return Languages::ChineseTraditional;
        case S::German: return Languages::German;
        default: return Languages::English;
    }
}

std::string_view MyLanguage::Name(Languages language) {
    const auto i = static_cast<std::int32_t>(language);
    // The range is checked before indexing because a cast can put any integer into the enum: 17
    // gives "German", while 18 and -1 give an empty view, which callers read as "no such
    // language".
    return i >= 0 && i < kLanguageCount ? kNames[size_t(i)] : std::string_view{};
}

std::optional<MyLanguage::Languages> MyLanguage::FromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<Languages>(i);
    }
    return std::nullopt;
}

MyLanguage::Languages MyLanguage::StartLanguage() {
    auto& prefs = engine::platform::Stores::Prefs();
    if (prefs.HasKey(kChoiceKey)) {
        const std::string saved = prefs.GetString(kChoiceKey);
        // A name that matches nothing falls through to the device's language; the stored value is
        // left as it is until the next choice overwrites it.
        if (const auto chosen = FromName(saved)) return *chosen;
        engine::log::Warn("the saved language '{}' is none of the game's; the device's language is used", saved);
    }
    return LanguageFor(engine::platform::CurrentSystemLanguage());
}

void MyLanguage::ApplyToPackage(Languages language) {
    // A key count of zero is taken as "not loaded yet", so later language changes skip the load.
    if (engine::Localization::KeyCount() == 0) engine::Localization::Load(kTable);
    const std::string_view name = Name(language);
    if (!name.empty()) engine::Localization::SetLanguage(name);
}

bool MyLanguage::Remember(Languages language) {
    const std::string_view name = Name(language);
    // The check stands before both effects, so a refused value reaches neither the package nor the
    // preferences.
    if (name.empty()) {
        engine::log::Warn("language {} is none of the game's; the language stays", static_cast<int>(language));
        return false;
    }
    ApplyToPackage(language);
    engine::platform::Stores::Prefs().SetString(kChoiceKey, name);
    return true;
}

void MyLanguage::Choose(Languages language) {
    if (Remember(language)) curLanguage = language;
}

void MyLanguage::Awake() {
    // A later scene's copy of the services root goes at once: the live root's language stands.
    if (const Orlo* root = Orlo::Instance(); root && &root->gameObject() != &gameObject()) {
        // This copy takes over the live value, so anything reading it agrees with the live root;
        // the package is not touched.
        if (const MyLanguage* live = root->gameObject().GetComponent<MyLanguage>()) curLanguage = live->curLanguage;
        return;
    }
    curLanguage = StartLanguage();
    ApplyToPackage(curLanguage);
    engine::log::Info("interface language {}", Name(curLanguage));
}

}  // namespace OrloSDK
