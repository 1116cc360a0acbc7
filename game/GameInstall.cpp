/*
 * Wires the game layer into the engine, the framework and the SDK at start-up. It first registers
 * the component classes, then sets process-wide hooks through which control later comes back: a
 * failed store write reaches the player notice, an empty fire attempt reaches the live GameUI, and
 * the touch look pulls its sensitivity and its assist factor. What it installs is shared static
 * state, so the steps that set it are paired with an OnUninstall step that takes it back. The
 * publisher settings come last and depend on a content folder being set.
 */
#include "game/GameInstall.h"

#include "engine/platform/StoreWriteFailures.h"
#include "framework/player/TouchLook.h"
#include "framework/weapons/WeaponShooter.h"
#include "game/combat/CombatSetup.h"
#include "game/state/PublisherConfig.h"
#include "game/state/SaveFailureNotice.h"
#include "game/state/SdkHost.h"
#include "sdk/root/Host.h"
#include "game/battle/AimAssist.h"
#include "game/battle/AimSettingsPanel.h"
#include "game/battle/HudLayout.h"
#include "game/battle/LayoutEditor.h"
#include "game/battle/LayoutHandle.h"
#include "game/battle/GameUI.h"
#include "game/battle/KeyBindingsPanel.h"
#include "game/battle/PlayerBornPos.h"
#include "game/battle/QX_Respawner.h"
#include "game/battle/UiAutoHide.h"
#include "game/combat/GrenadeFireControl.h"
#include "game/combat/HitEffect.h"
#include "game/combat/PlayerBullet.h"
#include "game/combat/PlayerInventory.h"
#include "game/combat/QX_Bullet.h"
#include "game/combat/QX_CrateGetBullet.h"
#include "game/combat/QX_DamageTransfer.h"
#include "game/combat/QX_Explosion.h"
#include "game/combat/QX_GrenadeFireBtnSet.h"
#include "game/combat/QX_GrenadeThrow.h"
#include "game/combat/QX_M4A1Set.h"
#include "game/combat/QX_PlayerInventory.h"
#include "game/combat/QX_SetReloadTime.h"
#include "game/combat/QX_SniperGun.h"
#include "game/combat/QX_SurfaceFXDestroy.h"
#include "game/combat/QX_WeaponSound.h"
#include "game/combat/WeaponAniSound.h"
#include "game/common/QX_DontDestroy.h"
#include "game/common/QX_PoolManager.h"
#include "game/enemies/AiDamageHandler.h"
#include "game/enemies/CoverNodeScript.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyHealthShow.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/EnemyRespawn.h"
#include "game/enemies/PatrolNode.h"
#include "game/enemies/PatrolNodeCtrl.h"
#include "game/enemies/PlayZombieSound.h"
#include "game/enemies/QX_AIBullet.h"
#include "game/enemies/QX_AIShooter.h"
#include "game/enemies/QX_CoverControl.h"
#include "game/enemies/QX_CoverNode.h"
#include "game/enemies/QX_FireForAni.h"
#include "game/enemies/QX_MuzzleFlash.h"
#include "game/enemies/QX_RadomEnemy.h"
#include "game/enemies/QX_RadomMaterials.h"
#include "game/enemies/QX_SimpleAITurret.h"
#include "game/enemies/RandomEnemyTex.h"
#include "game/enemies/TeammateAI.h"
#include "game/enemies/WeaponItem.h"
#include "game/enemies/Zombie.h"
#include "game/enemies/ZombieFireForAni.h"
#include "game/frontend/HomeNPC.h"
#include "game/frontend/HomeUI.h"
#include "game/frontend/LanguageSetting.h"
#include "game/frontend/LanguageSettingBtn.h"
#include "game/frontend/Loading.h"
#include "game/frontend/LoadingText.h"
#include "game/frontend/PlayGetCoinAni.h"
#include "game/frontend/QX_HomeBGSound.h"
#include "game/frontend/QX_HomeMusicManager.h"
#include "game/frontend/QX_LevelBGSound.h"
#include "game/frontend/SoundManager.h"
#include "game/frontend/WeaponValue.h"
#include "game/common/QX_Share.h"
#include "game/common/QX_SocialShare.h"
#include "game/frontend/MyDailyRewards.h"
#include "game/frontend/MyTimeRewards.h"
#include "game/frontend/SignView.h"
#include "game/presentation/BGResize.h"
#include "game/presentation/Content.h"
#include "game/presentation/GradientAni.h"
#include "game/presentation/ObjDisable.h"
#include "game/presentation/PaletteColor.h"
#include "game/presentation/QX_ModifyShader.h"
#include "game/presentation/QX_UIDisplay.h"
#include "game/presentation/SetScreen.h"
#include "game/presentation/ShowFPS.h"

#include <memory>

namespace game {

// The callbacks set here run long after this function has returned. They therefore capture
// nothing, or share ownership of what they use, and look up scene objects at the moment of the
// call. A new hook should keep to that and register its own OnUninstall step next to the line that
// sets it.
void Install(engine::LayerInstall& in) {
    // Every component class of the layer, by folder. A new component goes in this list.
    in.Components<
        AimSettingsPanel,
        GameUI,
        HudLayout,
        KeyBindingsPanel,
        LayoutEditor,
        LayoutHandle,
        PlayerBornPos,
        QX_Respawner,
        UiAutoHide,
        GrenadeFireControl,
        HitEffect,
        PlayerBullet,
        PlayerInventory,
        QX_Bullet,
        QX_CrateGetBullet,
        QX_DamageTransfer,
        QX_Explosion,
        QX_GrenadeFireBtnSet,
        QX_GrenadeThrow,
        QX_M4A1Set,
        QX_PlayerInventory,
        QX_SetReloadTime,
        QX_SniperGun,
        QX_SurfaceFXDestroy,
        QX_WeaponSound,
        WeaponAniSound,
        QX_DontDestroy,
        QX_PoolManager,
        AiDamageHandler,
        CoverNodeScript,
        Enemy,
        EnemyHealthShow,
        EnemyManager,
        EnemyRespawn,
        PatrolNode,
        PatrolNodeCtrl,
        PlayZombieSound,
        QX_AIBullet,
        QX_AIShooter,
        QX_CoverControl,
        QX_CoverNode,
        QX_FireForAni,
        QX_MuzzleFlash,
        QX_RadomEnemy,
        QX_RadomMaterials,
        QX_SimpleAITurret,
        RandomEnemyTex,
        TeammateAI,
        WeaponItem,
        Zombie,
        LanguageSetting,
        LanguageSettingBtn,
        Loading,
        LoadingText,
        QX_HomeBGSound,
        QX_HomeMusicManager,
        QX_LevelBGSound,
        SoundManager,
        BGResize,
        Content,
        GradientAni,
        ObjDisable,
        PaletteColor,
        QX_ModifyShader,
        QX_UIDisplay,
        SetScreen,
        ShowFPS,
        ZombieFireForAni,
        HomeNPC,
        HomeUI,
        PlayGetCoinAni,
        WeaponValue,
        QX_Share,
        QX_SocialShare,
        MyDailyRewards,
        MyTimeRewards,
        SignView>();

    // What the services SDK reads of the game.
    static const SdkHost host;
    // The SDK is given a bare pointer. The host is a function-local static, so it outlives this
    // call and stays valid until the program exits; an ordinary local would leave the pointer
    // dangling as soon as Install returned.
    OrloSDK::Host::Register(&host);
    // Null withdraws the pointer while the static host itself lives on, so a later Install
    // registers the same object again.
    in.OnUninstall([] { OrloSDK::Host::Register(nullptr); });

    // A store write that did not reach the disk is told to the player.
    auto saveFailures = std::make_shared<SaveFailureNotice>();
    // The lambda holds its own shared_ptr copy. That copy keeps the notice alive once the local
    // saveFailures goes out of scope at the end of Install.
    engine::platform::StoreWriteFailures::SetListener(
        [saveFailures](const std::filesystem::path& file) { saveFailures->OnWriteFailed(file); });
    // An empty listener takes the lambda's place, and the lambda's share of the notice goes with
    // it.
    in.OnUninstall([] { engine::platform::StoreWriteFailures::SetListener({}); });

    // Projectiles and impact effects come from the object pool.
    CombatSetup::Install();
    in.OnUninstall([] { CombatSetup::Uninstall(); });

    // The weapons report an empty fire attempt to the live battle controller, and the touch
    // look asks the look setting for its sensitivity.
    framework::WeaponShooter::SetEmptyWeaponHook([] {
        // The controller is looked up at each call because the hook outlives a battle scene.
        // GameUI clears its instance when it is destroyed, so an attempt made with no battle
        // running does nothing.
        if (GameUI* ui = GameUI::Instance()) ui->TryShowAddBulletBtn();
    });
    // A provider is installed instead of a fixed number, so a changed look setting takes effect
    // the next time the touch look asks.
    framework::TouchLook::SetSensitivityProvider([] {
        // One setting drives both axes: a LookSensitivity of 5 gives 5 / 5 + 0.03 = 1.03 for
        // horizontal and vertical alike.
        const float s = GameUI::TouchLookSensitivity();
        return engine::Vec2(s, s);
    });
    // LookFactor is static, so its address is enough and no object has to be kept alive. It
    // returns 1 while the assist is off, which lets the provider stay installed whatever the
    // setting says.
    framework::TouchLook::SetAimAssistProvider(&AimAssist::LookFactor);
    // The three framework hooks are cleared in one step. An empty std::function means that no hook
    // is set, so the framework no longer calls into this layer through them.
    in.OnUninstall([] {
        framework::WeaponShooter::SetEmptyWeaponHook({});
        framework::TouchLook::SetSensitivityProvider({});
        framework::TouchLook::SetAimAssistProvider({});
    });

    // The publisher's settings of this build, from the content the boot set up.
    if (!in.content().empty()) {
        // The check above matters for the path: joined to an empty root, this would become the
        // relative "config/publisher.json" and be looked up in the working directory.
        PublisherConfig::Install(PublisherConfig::LoadFile(in.content() / "config/publisher.json"));
        // Registered inside the branch, so the settings are reset at uninstall when this call has
        // loaded some; a default-made value replaces them.
        in.OnUninstall([] { PublisherConfig::Install({}); });
    }
}

}  // namespace game
