#pragma once
// The hooks the game installs in the shooter framework for combat: projectiles and impact
// effects are made through QX_Utility::Instantiate, so that they come from the object pool when
// one is active.

namespace game {

class CombatSetup {
public:
    /// Installs the combat hooks; call once at start-up or at the start of each battle scene
    /// (installing again is harmless).
    static void Install();
    /// Removes the hooks again: the framework goes back to plain copies (tests).
    static void Uninstall();
};

}  // namespace game
