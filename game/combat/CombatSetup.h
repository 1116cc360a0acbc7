#pragma once
// The hooks the game installs in the shooter framework for combat: projectiles and impact
// effects are made through QX_Utility::Instantiate, so that they come from the object pool when
// one is active. At the start of a battle the impact side is readied ahead of the first shot
// (projectiles and effects themselves are preloaded by the scene's pool).

namespace game {

class CombatSetup {
public:
    /// Installs the combat hooks; call once at start-up or at the start of each battle scene
    /// (installing again is harmless).
    static void Install();
    /// Removes the hooks again: the framework goes back to plain copies (tests).
    static void Uninstall();
    /// Readies the impacts of the battle that starts: every effect and decal template of the
    /// surface table is read, and its sound sources and decals are made (SurfaceEffects::Preload).
    static void PrepareBattle();
};

}  // namespace game
