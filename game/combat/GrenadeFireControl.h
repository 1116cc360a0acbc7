#pragma once
// The grenade control of the battle HUD: a press throws a grenade where the player looks (a
// little above the view, so that it carries), from just in front of the eyes, through the pool.
// A level starts with `grenadesPerLevel` of them; the count shows on the control. The control
// shows only in the game modes that use grenades.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace game {

class GrenadeFireControl final : public engine::Component {
    ORLO_COMPONENT(GrenadeFireControl)
public:
    engine::TemplateRef grenadePrefab;         ///< The grenade thrown.
    int grenadesPerLevel = 3;                  ///< Grenades at the start of a level. [Limit: >= 0]
    float throwUp = 0.25f;                     ///< Rise of the throw over the view direction (tangent). [Limit: 0-2]
    float spawnDistance = 0.7f;                ///< Metres in front of the eyes the grenade leaves the hand. [Limit: >= 0]
    bool zombieModeOnly = true;                ///< Hidden in soldier levels.
    engine::Ref<engine::ui::Text> countText;   ///< Shows the grenades left.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"grenadePrefab", &GrenadeFireControl::grenadePrefab},
        engine::Field{"grenadesPerLevel", &GrenadeFireControl::grenadesPerLevel, engine::Min{0}},
        engine::Field{"throwUp", &GrenadeFireControl::throwUp, engine::Min{0.0f}, engine::Max{2.0f}},
        engine::Field{"spawnDistance", &GrenadeFireControl::spawnDistance, engine::Min{0.0f}},
        engine::Field{"zombieModeOnly", &GrenadeFireControl::zombieModeOnly},
        engine::Field{"countText", &GrenadeFireControl::countText},
    };

    /// Throws one grenade along the player's view when one is left and the player can act;
    /// true when it threw.
    bool Throw();
    /// Grenades left in this level.
    int grenadesLeft() const { return left_; }

    void Start() override;
    void OnDestroy() override;

private:
    void ShowCount();

    int left_ = 0;
    engine::Ref<engine::ui::Button> button_;
    engine::Subscription click_;
};

}  // namespace game
