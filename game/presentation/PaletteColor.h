#pragma once
// Gives its object the palette colour of a role (MarkerPalette) and follows the colour-safe
// setting while the object is active: a MinimapIcon or an Image on the object takes the role's
// colour, keeping its own opacity; a Minimap takes the palette's background, player arrow and
// icon ring whatever the role. A pooled soldier picks up a change made while it was away when
// it comes back.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "game/presentation/MarkerPalette.h"

namespace game {

class PaletteColor final : public engine::Component {
    ORLO_COMPONENT(PaletteColor)
public:
    MarkerRole role = MarkerRole::Enemy;  ///< Which palette colour the object shows.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"role", &PaletteColor::role},
    };

    /// Colours the object from the active palette now.
    void Apply();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnFieldsLoaded() override;

private:
    void Listen(bool on);

    engine::Subscription changedSub_;
};

}  // namespace game
