#pragma once
// Put on a button of a settings dialog: a click opens the language panel.

#include "engine/core/Component.h"

namespace game {

class LanguageSettingBtn final : public engine::Component {
    ORLO_COMPONENT(LanguageSettingBtn)
public:
    void Awake() override;
};

}  // namespace game
