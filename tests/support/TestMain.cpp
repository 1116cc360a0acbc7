// Test entry point: warnings stay visible, info lines are hidden, and the layers this program
// links are installed for the whole run, as the game's boot installs them.
#include "engine/Boot.h"
#include "engine/EngineInstall.h"
#include "engine/core/Log.h"
#include "engine/platform/Browser.h"
#if ORLO_TEST_FRAMEWORK
#include "framework/FrameworkInstall.h"
#endif
#if ORLO_TEST_SDK
#include "sdk/SdkInstall.h"
#endif
#if ORLO_TEST_GAME
#include "game/GameInstall.h"
#endif

#include <spdlog/sinks/sink.h>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::log::Init(false);
    // Tests never start a browser or a file opener on the machine that runs them.
    engine::Browser::SetHeadless(true);
    // The logger passes everything (log captures in tests see info lines); the console shows
    // warnings and errors only.
    spdlog::default_logger()->set_level(spdlog::level::debug);
    spdlog::default_logger()->sinks().front()->set_level(spdlog::level::warn);

    engine::BootDef def;
    def.layers.push_back(engine::kEngineLayer);
#if ORLO_TEST_FRAMEWORK
    def.layers.push_back(framework::kFrameworkLayer);
#endif
#if ORLO_TEST_SDK
    def.layers.push_back(OrloSDK::kSdkLayer);
#endif
#if ORLO_TEST_GAME
    def.layers.push_back(game::kGameLayer);
#endif
    engine::Boot boot(std::move(def));
    return RUN_ALL_TESTS();
}
