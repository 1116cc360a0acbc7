/*
 * Reuses or creates the language panel and carries a button press through to the language service.
 * Show looks for the panel recorded in the static instance_ and instantiates the template only
 * when there is none to reuse; Awake wires the buttons and OnEnable refreshes the highlight. A
 * press on a language button ends in Select, which changes the language and then recolours the
 * buttons. The button table is indexed by a language's numeric value, so its order and the
 * enumeration's must stay in step.
 */
#include "game/frontend/LanguageSetting.h"

#include "engine/content/Templates.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/frontend/SoundManager.h"
#include "game/state/GameData.h"
#include "sdk/root/Orlo.h"

namespace game {

ORLO_DEFINE_COMPONENT(LanguageSetting)

// In the order of the languages' values.
const std::array<LanguageSetting::ButtonField, OrloSDK::MyLanguage::kLanguageCount> LanguageSetting::kButtons{
    &LanguageSetting::englishBtn,    &LanguageSetting::russianBtn,    &LanguageSetting::spanishBtn,
    &LanguageSetting::turkishBtn,    &LanguageSetting::arabicBtn,     &LanguageSetting::frenchBtn,
    &LanguageSetting::indonesianBtn, &LanguageSetting::ukrainianBtn,  &LanguageSetting::vietnameseBtn,
    &LanguageSetting::thailandBtn,   &LanguageSetting::portugueseBtn, &LanguageSetting::japaneseBtn,
    &LanguageSetting::koreanBtn,     &LanguageSetting::chineseSimBtn, &LanguageSetting::chineseTraBtn,
    &LanguageSetting::persianBtn,    &LanguageSetting::uzbekBtn,      &LanguageSetting::germanBtn,
};

namespace {

// Null when there is no services root, so callers need a fallback of their own.
OrloSDK::MyLanguage* Service() {
    OrloSDK::Orlo* root = OrloSDK::Orlo::Instance();
    return root ? root->myLanguage() : nullptr;
}

}  // namespace

LanguageSetting* LanguageSetting::Show() {
    // A closed panel is kept (inactive) and opened again.
    if (LanguageSetting* panel = instance_.Get(); panel && !panel->gameObject().IsDestroying()) {
        panel->gameObject().SetActive(true);
        return panel;
    }
    const engine::GameObject* original = engine::Templates::Get(kTemplate);
    if (!original) {
        engine::log::Warn("the language panel's template '{}' is missing", kTemplate);
        return nullptr;
    }
    engine::GameObject* made = engine::Instantiate(*original);
    LanguageSetting* panel = made ? made->GetComponent<LanguageSetting>() : nullptr;
    if (!panel) {
        engine::log::Warn("the template '{}' has no LanguageSetting on its root", kTemplate);
        // The copy already exists at this point; without this it would stay behind in the scene,
        // unused.
        if (made) engine::Destroy(made);
        return nullptr;
    }
    // Activated explicitly, so the panel shows even if the template is stored inactive.
    made->SetActive(true);
    return panel;
}

bool LanguageSetting::HoldsBackKey() {
    const LanguageSetting* panel = instance_.Get();
    if (panel && panel->gameObject().activeInHierarchy()) return true;
    // The flag keeps the initial frame value 0 from matching a real frame 0. Once the flag is set,
    // the frame comparison alone ends the hold: closed in frame 500, this is true in 500 and false
    // in 501.
    return closedByBack_ && closedByBackFrame_ == engine::Time::frameCount();
}

engine::ui::Button* LanguageSetting::ButtonOf(Languages language) const {
    const auto i = static_cast<std::int32_t>(language);
    // Checked before indexing, because the value comes from a cast and may lie outside the table.
    if (i < 0 || i >= OrloSDK::MyLanguage::kLanguageCount) return nullptr;
    return (this->*kButtons[size_t(i)]).Get();
}

void LanguageSetting::Awake() {
    instance_ = this;
    const engine::Ref<LanguageSetting> self(this);
    for (size_t i = 0; i < kButtons.size(); ++i) {
        engine::ui::Button* button = (this->*kButtons[i]).Get();
        if (!button) continue;
        // The loop index is the language: the button at position 2, Spanish, selects value 2.
        const auto language = static_cast<Languages>(i);
        button->onClick.Subscribe([self, language] {
            if (LanguageSetting* panel = self.Get()) panel->Select(language);
        });
    }
    if (engine::ui::Button* button = closeBtn.Get()) {
        button->onClick.Subscribe([self] {
            if (LanguageSetting* panel = self.Get()) panel->Close();
        });
    }
}

void LanguageSetting::OnEnable() {
    // Recorded again on every enable, so the panel enabled last is the one Show and HoldsBackKey
    // look at.
    instance_ = this;
    const OrloSDK::MyLanguage* service = Service();
    Highlight(service ? service->curLanguage : OrloSDK::MyLanguage::StartLanguage());
}

void LanguageSetting::OnDestroy() {
    // Only its own record is cleared; another panel may have taken the place since.
    if (instance_.Get() == this) instance_ = nullptr;
}

void LanguageSetting::Update() {
    if (!engine::Input::BackPressed()) return;
    closedByBack_ = true;
    // Closing makes the panel inactive, so this frame number is what lets HoldsBackKey still
    // answer true to a screen that asks later in the frame.
    closedByBackFrame_ = engine::Time::frameCount();
    Close();
}

void LanguageSetting::Close() {
    if (SoundManager* player = SoundManager::Instance()) player->Play2DSound(player->btnSound, GameData::SoundVolume, 0.0f);
    gameObject().SetActive(false);
}

void LanguageSetting::Select(Languages language) {
    // The settings' own volume: a player who turned the sound off hears no click here either.
    if (SoundManager* player = SoundManager::Instance()) player->Play2DSound(player->btnSound, GameData::SoundVolume, 0.0f);
    if (OrloSDK::MyLanguage* service = Service()) {
        service->Choose(language);
    } else {
        // No services root (a test scene): the package and the saved choice still follow.
        OrloSDK::MyLanguage::Remember(language);
    }
    Highlight(language);
}

void LanguageSetting::Highlight(Languages language) {
    // All buttons are reset first, so the previous language need not be remembered. A language
    // without a button leaves the whole row at the default colour.
    for (const ButtonField field : kButtons) {
        if (engine::ui::Button* button = (this->*field).Get()) {
            if (auto* image = button->gameObject().GetComponent<engine::ui::Image>()) image->color = defaultColor;
        }
    }
    if (engine::ui::Button* button = ButtonOf(language)) {
        if (auto* image = button->gameObject().GetComponent<engine::ui::Image>()) image->color = selectedColor;
    }
}

}  // namespace game
