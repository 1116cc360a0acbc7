#pragma once
// The HUD of a sniper weapon: while it is in hand the zoom control and the sniper's own fire
// control show and the normal fire and grenade controls give way; when it is put away the
// normal fire control comes back (the grenade control stays hidden until the HUD shows it).

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class QX_SniperGun final : public engine::Component {
    ORLO_COMPONENT(QX_SniperGun)
public:
    engine::Ref<engine::GameObject> zoomButton;
    engine::Ref<engine::GameObject> sniperGunFireButton;
    engine::Ref<engine::GameObject> fireButton;
    engine::Ref<engine::GameObject> grenadeFireButton;

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"zoomButton", &QX_SniperGun::zoomButton},
        engine::Field{"sniperGunFireButton", &QX_SniperGun::sniperGunFireButton},
        engine::Field{"fireButton", &QX_SniperGun::fireButton},
        engine::Field{"grenadeFireButton", &QX_SniperGun::grenadeFireButton},
    };

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
