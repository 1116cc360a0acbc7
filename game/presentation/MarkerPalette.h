#pragma once
// The colours that tell the player who is where: the minimap's icons, its background and the
// player's arrow, the health bars over enemies and the low-health overlay. Two palettes: the
// standard one, and a colour-safe one (the "ColorSafePalette" setting) whose colours stay apart
// for players with protanopia, deuteranopia or tritanopia: orange and amber hostiles, a sky-blue
// teammate and a white player, all bright against a dark ring and map background, and a deep
// red low-health overlay that darkens the view instead of tinting it red. Every object that
// shows one of these colours takes it from here through a PaletteColor component.

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace game {

/// What a palette colour marks.
enum class MarkerRole {
    Enemy = 0,          ///< a soldier's icon and health bar
    Zombie = 1,         ///< a zombie's icon and health bar
    Teammate = 2,       ///< a companion's icon
    Player = 3,         ///< the player's arrow in the middle of the minimap
    MapBackground = 4,  ///< the minimap's frame and the colour behind its geometry
    LowHealth = 5,      ///< the full-screen low-health overlay
};

}  // namespace game

template <>
struct engine::EnumNames<game::MarkerRole> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {{"Enemy", 0},    {"Zombie", 1},        {"Teammate", 2},
                                                             {"Player", 3},   {"MapBackground", 4}, {"LowHealth", 5}};
};

namespace game {

/// One palette (sRGB 0..1; the alpha of the objects that show them stays their own).
struct MarkerColors {
    engine::Color enemy;
    engine::Color zombie;
    engine::Color teammate;
    engine::Color player;
    engine::Color mapBackground;
    engine::Color iconOutline;  ///< Ring drawn behind each minimap icon; alpha 0 draws none.
    engine::Color lowHealth;

    /// The colour of a role.
    const engine::Color& Of(MarkerRole role) const;
};

class MarkerPalette {
public:
    /// The palette the game has always used: red soldiers, green zombies and teammates.
    static const MarkerColors& Standard();
    /// The palette for players with a colour-vision deficiency.
    static const MarkerColors& ColorSafe();
    /// The palette the player's setting chooses (GameData::ColorSafePalette).
    static const MarkerColors& Active();
    /// Raised after the setting changed, so that every PaletteColor recolours its object.
    static engine::Event<>& Changed();
};

}  // namespace game
