/*
 * Registers a LateUpdate hook that waits out the loading screen, then taps towards the requested
 * tab. While the menu is hidden it taps Play; once the menu shows, it taps the shop button if
 * asked and goes idle.
 */
#include "game/bot/HomeTab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerInput.h"
#include "game/frontend/HomeUI.h"


namespace game::bot {

namespace {

bool Shown(const engine::Ref<engine::GameObject>& o) { return o.Get() && o.Get()->activeInHierarchy(); }

bool Press(const engine::Ref<engine::ui::Button>& b) {
    return b.Get() && engine::ui::Press(b.Get()->gameObject()) == engine::ui::PressResult::Pressed;
}

}  // namespace

void OpenHomeTab(std::string_view tab) {
    engine::World& world = engine::World::Current();
    // Compared now because the hook outlives this call, and the viewed text might not.
    const bool shop = tab == "shop";
    // The hook stays (a finished one does nothing): a hook must not remove itself while it runs.
    world.AddHook(engine::FramePhase::LateUpdate, [shop, finished = false]() mutable {
        if (finished) return;
        HomeUI* ui = HomeUI::Instance();
        if (!ui || Shown(ui->loadingObj)) return;
        bool done = false;
        if (!Shown(ui->menuUi)) {
            Press(ui->homePlayBtn);
            // For "shop" this stays false, so a later run finds the menu open and taps the shop
            // button.
            done = !shop;
        } else if (shop) {
            if (!Press(ui->shopBtn)) engine::log::Warn("the shop tab could not be tapped");
            done = true;
        } else {
            done = true;
        }
        finished = done;
    });
}

}  // namespace game::bot
