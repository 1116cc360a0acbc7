/*
 * Holds just the component definition; the layout pass reads its alpha.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/ComponentType.h"

namespace engine::ui {

ORLO_DEFINE_COMPONENT(CanvasGroup)

}  // namespace engine::ui
