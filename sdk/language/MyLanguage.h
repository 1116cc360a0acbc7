#pragma once
// The interface language of the services: which of the 18 languages is current. When the
// services root is made it loads the translation table, takes the player's saved choice (or,
// on a first start, the device's language mapped by LanguageFor) and makes it the localization
// package's language. A choice in the language panel goes through Choose, which saves it: the
// game starts in the language last chosen.

#include "engine/core/Component.h"
#include "engine/platform/SystemLanguage.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace OrloSDK {

class MyLanguage final : public engine::Component {
    ORLO_COMPONENT(MyLanguage)
public:
    /// The interface languages; the numbers are those of the language buttons and saved data.
    enum class Languages : std::int32_t {
        English = 0,
        Russian = 1,
        Spanish = 2,
        Turkish = 3,
        Arabic = 4,
        French = 5,
        Indonesian = 6,
        Ukrainian = 7,
        Vietnamese = 8,
        Thai = 9,
        Portuguese = 10,
        Japanese = 11,
        Korean = 12,
        ChineseSimplified = 13,
        ChineseTraditional = 14,
        Persian = 15,
        Uzbek = 16,
        German = 17,
    };
    /// Number of Languages values.
    static constexpr int kLanguageCount = 18;
    /// Preference key of the player's choice (the language's name, "German").
    static constexpr std::string_view kChoiceKey = "curLanguage";
    /// Name of the translation table the package loads.
    static constexpr std::string_view kTable = "Localization";

    /// The current language.
    Languages curLanguage = Languages::English;

    /// The language a device set to `system` starts in: its own where the game has it, English
    /// for every other (the generic Chinese setting included). Persian and Uzbek are chosen only
    /// in the panel.
    static Languages LanguageFor(engine::platform::SystemLanguage system);
    /// The name the localization package knows a language by ("ChineseSimplified"); "" outside 0..17.
    static std::string_view Name(Languages language);
    /// The language of a name; nothing for a name that is none of the 18.
    static std::optional<Languages> FromName(std::string_view name);
    /// The language to start in: the saved choice when it is one of the 18, else the device's.
    static Languages StartLanguage();
    /// Loads the translation table unless one is loaded, and makes `language` the package's.
    static void ApplyToPackage(Languages language);

    /// Makes `language` the package's and saves it as the player's choice. False (logged) for a
    /// value outside 0..17, which changes nothing.
    static bool Remember(Languages language);

    /// Makes `language` current (the package's language and curLanguage) and saves the choice.
    void Choose(Languages language);

    void Awake() override;
};

}  // namespace OrloSDK
