#pragma once
// The language panel: one button per interface language, the current one highlighted. A press
// makes that language current at once (every label follows) and saves the choice; the panel
// stays open until its close button or the back key. The settings dialogs open it through
// Show(), or with a LanguageSettingBtn on their language button.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "sdk/language/MyLanguage.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace engine::ui {
class Button;
}

namespace game {

/// The interface languages (the services' own enumeration: same members, same values).
using Languages = OrloSDK::MyLanguage::Languages;

class LanguageSetting final : public engine::Component {
    ORLO_COMPONENT(LanguageSetting)
public:
    /// Name of the panel's template.
    static constexpr std::string_view kTemplate = "LanguageSetting";

    engine::Color selectedColor{1.0f, 0.72f, 0.2f, 1.0f};  ///< Background of the current language's button.
    engine::Color defaultColor{1.0f, 1.0f, 1.0f, 1.0f};    ///< Background of every other button.

    engine::Ref<engine::ui::Button> englishBtn;
    engine::Ref<engine::ui::Button> russianBtn;
    engine::Ref<engine::ui::Button> spanishBtn;
    engine::Ref<engine::ui::Button> turkishBtn;
    engine::Ref<engine::ui::Button> arabicBtn;
    engine::Ref<engine::ui::Button> frenchBtn;
    engine::Ref<engine::ui::Button> indonesianBtn;
    engine::Ref<engine::ui::Button> ukrainianBtn;
    engine::Ref<engine::ui::Button> vietnameseBtn;
    engine::Ref<engine::ui::Button> thailandBtn;
    engine::Ref<engine::ui::Button> portugueseBtn;
    engine::Ref<engine::ui::Button> japaneseBtn;
    engine::Ref<engine::ui::Button> koreanBtn;
    engine::Ref<engine::ui::Button> chineseSimBtn;
    engine::Ref<engine::ui::Button> chineseTraBtn;
    engine::Ref<engine::ui::Button> persianBtn;
    engine::Ref<engine::ui::Button> uzbekBtn;
    engine::Ref<engine::ui::Button> germanBtn;
    engine::Ref<engine::ui::Button> closeBtn;  ///< Closes the panel.

    /// Opens the panel on top of the current scene: the open one if there is one, else a new
    /// copy of the template. Null (logged) when the template is missing.
    static LanguageSetting* Show();
    /// True while a panel is open, and in the frame the back key closed one (so that the screen
    /// below does not take the same key press).
    static bool HoldsBackKey();

    void OnClickEnglishBtn() { Select(Languages::English); }
    void OnClickRussianBtn() { Select(Languages::Russian); }
    void OnClickSpanishBtn() { Select(Languages::Spanish); }
    void OnClickTurkishBtn() { Select(Languages::Turkish); }
    void OnClickArabicBtn() { Select(Languages::Arabic); }
    void OnClickFrenchBtn() { Select(Languages::French); }
    void OnClickIndonesianBtn() { Select(Languages::Indonesian); }
    void OnClickUkrainianBtn() { Select(Languages::Ukrainian); }
    void OnClickVietnameseBtn() { Select(Languages::Vietnamese); }
    void OnClickThailandBtn() { Select(Languages::Thai); }
    void OnClickPortugueseBtn() { Select(Languages::Portuguese); }
    void OnClickJapaneseBtn() { Select(Languages::Japanese); }
    void OnClickKoreanBtn() { Select(Languages::Korean); }
    void OnClickChineseSimBtn() { Select(Languages::ChineseSimplified); }
    void OnClickChineseTraBtn() { Select(Languages::ChineseTraditional); }
    void OnClickPersianBtn() { Select(Languages::Persian); }
    void OnClickUzbekBtn() { Select(Languages::Uzbek); }
    void OnClickGermanBtn() { Select(Languages::German); }
    /// Closes the panel (its object goes inactive).
    void Close();

    /// The button of a language (null outside 0..17 or when content left it empty).
    engine::ui::Button* ButtonOf(Languages language) const;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

private:
    /// Button sound, the language made current and saved, then the highlight moved to it.
    void Select(Languages language);
    /// Every button at defaultColor, then the one of `language` at selectedColor.
    void Highlight(Languages language);

    using ButtonField = engine::Ref<engine::ui::Button> LanguageSetting::*;
    static const std::array<ButtonField, OrloSDK::MyLanguage::kLanguageCount> kButtons;

    static inline engine::Ref<LanguageSetting> instance_;  // the scene's panel, open or closed
    static inline uint64_t closedByBackFrame_ = 0;
    static inline bool closedByBack_ = false;

public:
    static constexpr auto Fields = engine::FieldList{
        engine::Field{"selectedColor", &LanguageSetting::selectedColor},
        engine::Field{"defaultColor", &LanguageSetting::defaultColor},
        engine::Field{"englishBtn", &LanguageSetting::englishBtn},
        engine::Field{"russianBtn", &LanguageSetting::russianBtn},
        engine::Field{"spanishBtn", &LanguageSetting::spanishBtn},
        engine::Field{"turkishBtn", &LanguageSetting::turkishBtn},
        engine::Field{"arabicBtn", &LanguageSetting::arabicBtn},
        engine::Field{"frenchBtn", &LanguageSetting::frenchBtn},
        engine::Field{"indonesianBtn", &LanguageSetting::indonesianBtn},
        engine::Field{"ukrainianBtn", &LanguageSetting::ukrainianBtn},
        engine::Field{"vietnameseBtn", &LanguageSetting::vietnameseBtn},
        engine::Field{"thailandBtn", &LanguageSetting::thailandBtn},
        engine::Field{"portugueseBtn", &LanguageSetting::portugueseBtn},
        engine::Field{"japaneseBtn", &LanguageSetting::japaneseBtn},
        engine::Field{"koreanBtn", &LanguageSetting::koreanBtn},
        engine::Field{"chineseSimBtn", &LanguageSetting::chineseSimBtn},
        engine::Field{"chineseTraBtn", &LanguageSetting::chineseTraBtn},
        engine::Field{"persianBtn", &LanguageSetting::persianBtn},
        engine::Field{"uzbekBtn", &LanguageSetting::uzbekBtn},
        engine::Field{"germanBtn", &LanguageSetting::germanBtn},
        engine::Field{"closeBtn", &LanguageSetting::closeBtn},
    };
};

}  // namespace game
