#pragma once
// Reloads a weapon: the hub's Reload activity runs for the reload time (the length of the
// reload clip when the weapon's animation has it), then reserve units move into the bank.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <string>

namespace framework {

class WeaponReloader final : public engine::Component {
    ORLO_COMPONENT(WeaponReloader)
public:
    std::string AnimationReload;  ///< Clip played while reloading; its length is the reload time.
    float reloadDuration = 1.5f;  ///< Seconds of a reload when there is no clip. [Limit: >= 0]
    std::string ReloadSound;      ///< Clip name played when the reload starts.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"AnimationReload", &WeaponReloader::AnimationReload},
        engine::Field{"reloadDuration", &WeaponReloader::reloadDuration, engine::Min{0.0f}},
        engine::Field{"ReloadSound", &WeaponReloader::ReloadSound},
    };

    /// Seconds a reload takes: the reload clip's length, or reloadDuration without one.
    float ReloadTime() const;
};

}  // namespace framework
