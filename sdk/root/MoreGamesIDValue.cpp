/*
 * Writes the entry's number into its text label once, on Awake; a later change of order does not
 * renumber it.
 */
#include "sdk/root/MoreGamesIDValue.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

#include <string>

namespace OrloSDK {

ORLO_DEFINE_COMPONENT(MoreGamesIDValue)

void MoreGamesIDValue::Awake() {
    idText = GetComponent<engine::ui::Text>();
    engine::ui::Text* label = idText.Get();
    if (!label) {
        engine::log::Warn("{}: MoreGamesIDValue needs a text label on its object", gameObject().name());
        return;
    }
    const engine::Transform* parent = transform().parent();
    // Sibling indexes start at 0, so a parent at index 2 reads "NO.3". An object without a parent
    // uses its own index.
    const size_t index = parent ? parent->GetSiblingIndex() : transform().GetSiblingIndex();
    label->SetText("NO." + std::to_string(index + 1));
}

}  // namespace OrloSDK
