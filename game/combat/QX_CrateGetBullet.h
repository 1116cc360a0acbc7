#pragma once
// A crate that shows a bullet sign when it is hit.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace game {

class QX_PlayerInventory;

class QX_CrateGetBullet final : public engine::Component {
    ORLO_COMPONENT(QX_CrateGetBullet)
public:
    engine::Ref<engine::GameObject> BulletSprite;  ///< Shown when the crate is hit.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"BulletSprite", &QX_CrateGetBullet::BulletSprite},
    };

    /// The crate was hit: shows the bullet sign.
    void OnDamage();
    /// The crate was destroyed; nothing to do.
    void OnDie();

    static constexpr auto Messages = engine::MessageList{
        engine::Message{"OnDamage", &QX_CrateGetBullet::OnDamage},
        engine::Message{"OnDie", &QX_CrateGetBullet::OnDie},
    };

    /// The player's QX_PlayerInventory, looked up when the crate is created (null without one).
    QX_PlayerInventory* myQX_PlayerInventory() const;

    void Awake() override;

private:
    engine::Ref<QX_PlayerInventory> myQX_PlayerInventory_;
};

}  // namespace game
