#pragma once
// The detachable silencer of the M4A1 model. With the silencer on, the model reloads, fires and
// is drawn with the silenced clips and fire sound; without it, with the unsilenced ones. The
// silencer button (shown while the model is in hand) plays the model's attach or detach clip and
// switches the set. The state is shared by every M4A1 for the whole run (QX_Data::hasSliencer_b).

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Animation;
}  // namespace engine

namespace framework {
class Weapon;
class WeaponReloader;
class WeaponShooter;
}  // namespace framework

namespace game {

class QX_M4A1Set final : public engine::Component {
    ORLO_COMPONENT(QX_M4A1Set)
public:
    engine::Ref<engine::GameObject> M4A1SliBtn;                  ///< The silencer button of the HUD.
    engine::Ref<framework::WeaponReloader> my_VP_FPWeaponReloader;
    engine::Ref<framework::WeaponShooter> my_VP_FPWeaponShoot;
    engine::Ref<framework::Weapon> my_VP_FPWeapon;
    std::string reload = "reload";            ///< Clips of the silenced set ...
    std::string shoot = "shoot";
    std::string draw = "draw";
    std::string reload_unsil = "reload_unsil";  ///< ... and of the unsilenced one.
    std::string shoot_unsil = "shoot_unsil";
    std::string draw_unsil = "draw_unsil";
    std::string m4a1_shoot = "m4a1_shoot";              ///< Fire sound with the silencer.
    std::string m4a1_unsil_shoot = "m4a1_unsil_shoot";  ///< Fire sound without it.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"M4A1SliBtn", &QX_M4A1Set::M4A1SliBtn},
        engine::Field{"my_VP_FPWeaponReloader", &QX_M4A1Set::my_VP_FPWeaponReloader},
        engine::Field{"my_VP_FPWeaponShoot", &QX_M4A1Set::my_VP_FPWeaponShoot},
        engine::Field{"my_VP_FPWeapon", &QX_M4A1Set::my_VP_FPWeapon},
        engine::Field{"reload", &QX_M4A1Set::reload},
        engine::Field{"reload_unsil", &QX_M4A1Set::reload_unsil},
        engine::Field{"shoot", &QX_M4A1Set::shoot},
        engine::Field{"shoot_unsil", &QX_M4A1Set::shoot_unsil},
        engine::Field{"draw", &QX_M4A1Set::draw},
        engine::Field{"draw_unsil", &QX_M4A1Set::draw_unsil},
        engine::Field{"m4a1_shoot", &QX_M4A1Set::m4a1_shoot},
        engine::Field{"m4a1_unsil_shoot", &QX_M4A1Set::m4a1_unsil_shoot},
    };

    /// The legacy animation of the model (in its children), found on start and on activation.
    engine::Animation* M4A1Animation() const;

    /// The silencer button: detaches the silencer when it is on, attaches it otherwise.
    void OnClickM4A1SliBtn();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void UseSet(bool silenced);

    engine::Ref<engine::Animation> animation_;
};

}  // namespace game
