#pragma once
// Fades and switches off a whole branch of UI: its alpha multiplies the alpha of every
// graphic on its object and below; with interactable off no widget below reacts; with
// blocksRaycasts off no graphic below takes pointer hits (taps fall through to what is under).

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine::ui {

class CanvasGroup final : public Component {
    ORLO_COMPONENT(CanvasGroup)
public:
    /// Opacity multiplier for the branch. [Limit: 0..1]
    float alpha = 1.0f;
    /// Whether widgets in the branch can react.
    bool interactable = true;
    /// Whether graphics in the branch can take pointer hits.
    bool blocksRaycasts = true;
    /// When set, groups above this one have no effect on the branch.
    bool ignoreParentGroups = false;

public:
    static constexpr auto Fields = FieldList{
        Field{"alpha", &CanvasGroup::alpha, Min{0.0f}, Max{1.0f}},
        Field{"interactable", &CanvasGroup::interactable},
        Field{"blocksRaycasts", &CanvasGroup::blocksRaycasts},
        Field{"ignoreParentGroups", &CanvasGroup::ignoreParentGroups},
    };
};

}  // namespace engine::ui
