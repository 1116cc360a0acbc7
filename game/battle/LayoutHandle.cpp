/*
 * Passes pointer events to the editor; only the press names the control and the grip, so drags and
 * the release rely on the drag the editor began, and without an editor they are dropped.
 */
#include "game/battle/LayoutHandle.h"

#include "engine/core/ComponentType.h"
#include "game/battle/LayoutEditor.h"

namespace game {

ORLO_DEFINE_COMPONENT(LayoutHandle)

void LayoutHandle::OnPointerDown(const engine::ui::PointerEvent& e) {
    if (LayoutEditor* ed = editor.Get()) ed->BeginDrag(control, grip, e.position);
}

void LayoutHandle::OnPointerDrag(const engine::ui::PointerEvent& e) {
    if (LayoutEditor* ed = editor.Get()) ed->DragTo(e.position);
}

void LayoutHandle::OnPointerUp(const engine::ui::PointerEvent& e) {
    if (LayoutEditor* ed = editor.Get()) ed->EndDrag(e.position, e.cancelled);
}

}  // namespace game
