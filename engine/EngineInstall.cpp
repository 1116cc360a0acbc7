/*
 * Hands the engine's component classes to the layer installer in a single call, from animation and
 * audio through physics and rendering to ui and video. The classes travel as template arguments,
 * so the list is fixed at compile time and each name in it has its header among the includes here.
 * No state is kept in this code; the LayerInstall passed in receives the whole list.
 */
#include "engine/EngineInstall.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Decal.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Minimap.h"
#include "engine/render/MinimapIcon.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralPose.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyboardNavigation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/video/VideoPlayer.h"
#include "engine/ui/UIGradient.h"

namespace engine {

// Boot calls an install step once for each listed layer, in list order, with a LayerInstall that
// it keeps and later destroys newest first. Steps that depend on these classes therefore have to
// be listed after this one. The ui and video classes need their qualifier because this function
// sits directly in engine.
void Install(engine::LayerInstall& in) {
    // Every component class of the layer, by folder. A new component goes in this list.
    in.Components<
        Animation,
        Animator,
        AudioListener,
        AudioSource,
        Transform,
        NavMeshAgent,
        BoxCollider,
        CapsuleCollider,
        CharacterController,
        CharacterJoint,
        MeshCollider,
        Ragdoll,
        Rigidbody,
        SphereCollider,
        Camera,
        Decal,
        Light,
        MeshRenderer,
        Minimap,
        MinimapIcon,
        ParticleSystem,
        ProceduralPose,
        RenderSettings,
        TrailRenderer,
        TweenAnimation,
        ui::Button,
        ui::Canvas,
        ui::CanvasGroup,
        ui::GridLayoutGroup,
        ui::Image,
        ui::KeyboardNavigation,
        ui::RectTransform,
        ui::Slider,
        ui::Text,
        ui::Toggle,
        ui::ToggleGroup,
        video::VideoPlayer,
        ui::UIGradient>();
}

}  // namespace engine
