#pragma once
// Gives a mesh a random texture once for the object's life, when the scene starts (unlike
// RandomEnemyTex, a reused object keeps it).

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <string>
#include <vector>

namespace engine {
class MeshRenderer;
}  // namespace engine

namespace game {

class QX_RadomMaterials final : public engine::Component {
    ORLO_COMPONENT(QX_RadomMaterials)
public:
    std::vector<std::string> radomTextures;  ///< Texture names to draw from (at least one).

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"radomTextures", &QX_RadomMaterials::radomTextures},
    };

    void Awake() override;
    void Start() override;

private:
    engine::MeshRenderer* myMeshRenderer = nullptr;
};

}  // namespace game
