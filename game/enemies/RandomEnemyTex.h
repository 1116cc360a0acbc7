#pragma once
// Gives an enemy's material a random texture each time the enemy becomes active (the material
// of the renderer on the same object, taken when the component is created).

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <string>
#include <vector>

namespace engine {
struct Material;
}  // namespace engine

namespace game {

class RandomEnemyTex final : public engine::Component {
    ORLO_COMPONENT(RandomEnemyTex)
public:
    std::vector<std::string> enemyTextures;  ///< Texture names to draw from (at least one).

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"enemyTextures", &RandomEnemyTex::enemyTextures},
    };

    /// The material being textured (null when the object has no renderer).
    engine::Material* material() const { return _enemyMaterial; }

    void Awake() override;
    void OnEnable() override;

private:
    engine::Material* _enemyMaterial = nullptr;
};

}  // namespace game
