#pragma once
// A share button: shares the game's title and a text with the store page through the share
// sheet.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <string>

namespace OrloSDK {

class Share final : public engine::Component {
    ORLO_COMPONENT(Share)
public:
    std::string title = "Brasslock 3D";
    /// The shared text; "" takes the default text followed by the store page.
    std::string content;

    void Start() override;

    /// The button's handler: CallShare(title, "", content).
    void OnClick();
    /// Shares a headline, a subject and a text.
    static void CallShare(const std::string& handline, const std::string& subject, const std::string& text);

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"title", &Share::title},
        engine::Field{"content", &Share::content},
    };
};

}  // namespace OrloSDK
