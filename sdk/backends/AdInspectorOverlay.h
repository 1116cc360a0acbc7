#pragma once
// The first ad network's ad inspector: a full-screen list of every ad unit the test network
// has seen, with its format, state and counts, refreshed each frame, and a close button.
// Widget path of the button: "AdInspector/CloseBtn".

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::ui {
class Text;
}

namespace OrloSDK {

class AdInspectorOverlay final : public engine::Component {
    ORLO_COMPONENT(AdInspectorOverlay)
public:
    static constexpr const char* kObjectName = "AdInspector";
    static constexpr int kSortingOrder = 31000;

    /// Builds the inspector; `lines` gives the rows to list, `onClosed` runs when it closes.
    static AdInspectorOverlay& Create(std::function<std::vector<std::string>()> lines, std::function<void()> onClosed);

    /// The rows shown now.
    const std::vector<std::string>& rows() const { return rows_; }
    /// What the close button does.
    void Close();

    void Update() override;
    void OnDestroy() override;

private:
    void Refresh();

    std::function<std::vector<std::string>()> lines_;
    std::function<void()> onClosed_;
    std::vector<std::string> rows_;
    engine::Ref<engine::ui::Text> list_;
    bool closed_ = false;
};

}  // namespace OrloSDK
