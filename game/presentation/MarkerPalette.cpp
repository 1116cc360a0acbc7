#include "game/presentation/MarkerPalette.h"

#include "game/state/GameData.h"

#include <cstdint>

namespace game {

namespace {

engine::Color Rgb(uint32_t hex, float alpha = 1.0f) {
    return {float((hex >> 16) & 0xff) / 255.0f, float((hex >> 8) & 0xff) / 255.0f, float(hex & 0xff) / 255.0f, alpha};
}

}  // namespace

const engine::Color& MarkerColors::Of(MarkerRole role) const {
    switch (role) {
        case MarkerRole::Enemy: return enemy;
        case MarkerRole::Zombie: return zombie;
        case MarkerRole::Teammate: return teammate;
        case MarkerRole::Player: return player;
        case MarkerRole::MapBackground: return mapBackground;
        case MarkerRole::LowHealth: break;
    }
    return lowHealth;
}

const MarkerColors& MarkerPalette::Standard() {
    static const MarkerColors palette{
        .enemy = Rgb(0xe8382e),
        .zombie = Rgb(0x7cd63a),
        .teammate = Rgb(0x3fbf4a),
        .player = Rgb(0xffffff),
        .mapBackground = Rgb(0x1a1f24),
        .iconOutline = Rgb(0x000000, 0.0f),
        .lowHealth = Rgb(0xd90d0d),
    };
    return palette;
}

const MarkerColors& MarkerPalette::ColorSafe() {
    // Chosen against simulated dichromat vision: warm hostiles (orange, amber) and a sky-blue
    // teammate keep the yellow-blue difference red-green dichromats still see, and read as red
    // against cyan to tritanopes; their lightness differs as well, and each is at least 5:1
    // against the ring and the background. The overlay darkens the view, which every eye sees.
    static const MarkerColors palette{
        .enemy = Rgb(0xff7a00),
        .zombie = Rgb(0xffcc00),
        .teammate = Rgb(0x4da6ff),
        .player = Rgb(0xffffff),
        .mapBackground = Rgb(0x14181c),
        .iconOutline = Rgb(0x14181c),
        .lowHealth = Rgb(0x400000),
    };
    return palette;
}

const MarkerColors& MarkerPalette::Active() { return GameData::ColorSafePalette != 0 ? ColorSafe() : Standard(); }

engine::Event<>& MarkerPalette::Changed() {
    static engine::Event<> changed;
    return changed;
}

}  // namespace game
