/*
 * Copies colours from the active palette onto whichever of three component kinds the object has.
 * Enabling subscribes to the palette's change event and then applies the colours; disabling or
 * destroying ends the subscription. The subscription handle doubles as the record of whether the
 * object is listening.
 */
#include "game/presentation/PaletteColor.h"

#include "engine/core/ComponentType.h"
#include "engine/render/Minimap.h"
#include "engine/render/MinimapIcon.h"
#include "engine/ui/Image.h"

namespace game {

ORLO_DEFINE_COMPONENT(PaletteColor)

namespace {

void SetRgb(engine::Color& target, const engine::Color& rgb) {
    target.r = rgb.r;
    target.g = rgb.g;
    target.b = rgb.b;
}

}  // namespace

void PaletteColor::Apply() {
    const MarkerColors& palette = MarkerPalette::Active();
    const engine::Color& colour = palette.Of(role);
    if (auto* icon = GetComponent<engine::MinimapIcon>()) SetRgb(icon->color, colour);
    if (auto* image = GetComponent<engine::ui::Image>()) SetRgb(image->color, colour);
    if (auto* map = GetComponent<engine::Minimap>()) {
        SetRgb(map->backgroundColor, palette.mapBackground);
        SetRgb(map->targetArrowColor, palette.player);
        // Copied whole, unlike the others, because its alpha decides whether a ring is drawn.
        map->iconOutlineColor = palette.iconOutline;
    }
}

void PaletteColor::OnEnable() {
    Listen(true);
    Apply();  // the setting may have changed while the object was away
}

void PaletteColor::OnDisable() { Listen(false); }

void PaletteColor::OnDestroy() { Listen(false); }

void PaletteColor::OnFieldsLoaded() {
    // The role may arrive after the object was enabled (an object built straight into a live scene).
    if (isActiveAndEnabled()) Apply();
}

// Repeating a call with the same value changes nothing, so OnDestroy after OnDisable does not
// unsubscribe twice.
void PaletteColor::Listen(bool on) {
    if (on && !changedSub_) {
        changedSub_ = MarkerPalette::Changed().Subscribe([self = engine::Ref<PaletteColor>(this)] {
            if (PaletteColor* p = self.Get()) p->Apply();
        });
    } else if (!on && changedSub_) {
        MarkerPalette::Changed().Unsubscribe(changedSub_);
        // Emptied so that the next OnEnable subscribes again.
        changedSub_ = engine::Subscription{};
    }
}

}  // namespace game
