// Drawing cost on this machine's renderer (Mesa's software rasteriser offscreen) at 1280 x 720:
// a scene of 2000 textured boxes under a sun with fog, a few effects and a HUD, and each
// battle map (its geometry, the player's gun in the weapon camera and the HUD) seen from the
// player's start while turning round. Reports the median and 99th percentile of the frame
// time (world step, drawing, and the wait for the frame to finish) and heap allocations per
// frame.

#include "AllocationCounter.h"
#include "Figures.h"

#include "engine/Boot.h"
#include "engine/EngineInstall.h"
#include "engine/content/Content.h"
#include "engine/content/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlApi.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using namespace engine;

constexpr int kBoxes = 2000;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Members are destroyed in reverse order, so the renderer goes before the window it was created
// on.
struct Rig {
    std::unique_ptr<render::Window> window;
    std::unique_ptr<render::Renderer> renderer;
};

Rig& TheRig() {
    static Rig rig = [] {
        Rig r;
        render::WindowOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.offscreen = true;
        r.window = render::Window::Create(o);
        if (r.window) r.renderer = render::Renderer::Create(*r.window);
        return r;
    }();
    return rig;
}

// Fills the current world with the box scene. Everything is derived from the loop index, so
// repeated runs start from the same layout.
void Populate() {
    GameObject& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 6, -12});
    cam.transform().LookAt({0, 0, 30});
    cam.AddComponent<Camera>().farClipPlane = 400;
    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetForward({0.4f, -1.0f, 0.5f});
    sun.AddComponent<Light>();
    RenderSettings& env = GameObject::Create("Environment").AddComponent<RenderSettings>();
    env.fog = true;
    env.fogStartDistance = 20;
    env.fogEndDistance = 160;

    const char* textures[] = {"sand", "brick", "stone", "metal", "wood", "crate", "concrete", "camouflage"};
    // A 50 x 40 field of crates and walls, most of it in view (as a map from its middle).
    for (int i = 0; i < kBoxes; ++i) {
        // For i = 123, x = 23 and z = 2: the box stands at (-4.4, 1.2, 5), turned 87 degrees, 2.0
        // wide and 2.2 high.
        const int x = i % 50, z = i / 50;
        GameObject& go = GameObject::Create("Box");
        go.transform().SetPosition({float(x - 25) * 2.2f, 0.6f + float((x * 7 + z * 3) % 5) * 0.3f, float(z) * 2.5f});
        go.transform().SetEulerAngles({0, float((x * 13 + z * 29) % 90), 0});
        MeshRenderer& r = go.AddComponent<MeshRenderer>();
        r.size = {1.2f + float(x % 3) * 0.4f, 1.2f + float(z % 4) * 0.5f, 1.2f};
        // Neighbours in a row differ in texture, and since 50 % 8 = 2 the pattern shifts by two
        // from row to row. Box 123 gets index 3, "metal".
        r.material.texture = textures[size_t(i) % std::size(textures)];
    }
    for (int i = 0; i < 4; ++i) {
        GameObject& fx = GameObject::Create("Smoke");
        fx.transform().SetPosition({float(i * 6 - 9), 1, 12});
        ParticleSystem& ps = fx.AddComponent<ParticleSystem>();
        ps.loop = true;
        // With lives of 1.5 to 2.5 s, 40 a second settles at between 60 and 100 live particles per
        // emitter.
        ps.emissionRate = 40;
        ps.startLifetime = {1.5f, 2.5f};
        ps.startSize = {0.6f, 1.2f};
        ps.sprite = "smoke";
        ps.startColor = Color(0.6f, 0.6f, 0.6f, 0.6f);
        ps.Play();  // again, with these fields (it played its defaults when added)
    }
}

void PopulateHud() {
    // A HUD: a few panels and labels.
    ui::RectTransform& root = ui::RectTransform::CreateObject("GameUi");
    root.gameObject().AddComponent<ui::Canvas>();
    for (int i = 0; i < 8; ++i) {
        // Two rows of four, stepping left and then up from the corner: i = 5 gives the offset
        // (-140, 140). A step of 100 with a size of 88 leaves gaps of 12.
        ui::RectTransform& rt = ui::RectTransform::CreateObject("Button", &root.transform(), Vec2(1, 0), Vec2(1, 0),
                                                                Vec2(1, 0), Vec2(-40 - 100 * (i % 4), 40 + 100 * (i / 4)), Vec2(88, 88));
        ui::Image& img = rt.gameObject().AddComponent<ui::Image>();
        img.sprite = "button";
        img.type = ui::ImageType::Sliced;
        ui::RectTransform& label = ui::RectTransform::CreateObject("Label", &rt.transform(), Vec2(0), Vec2(1), Vec2(0.5f),
                                                                   Vec2(0), Vec2(0));
        ui::Text& t = label.gameObject().AddComponent<ui::Text>();
        t.SetText(i % 2 ? "RELOAD" : "30/90");
        t.color = Color(0.1f, 0.1f, 0.1f, 1);
        t.alignment = ui::TextAnchor::MiddleCenter;
    }
}

// Times the box scene under the benchmark library, in a world of its own. Without a renderer it
// reports an error instead of a time.
void BM_RenderFrameBoxes(benchmark::State& state) {
    Rig& rig = TheRig();
    if (!rig.renderer) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    World world({.seed = 1, .headless = false});
    ui::Reset();
    Populate();
    PopulateHud();
    rig.renderer->Attach(world);
    // These frames run outside the timed loop, so the cost of the first ones stays out of the
    // result.
    world.StepFrames(30);
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
        // Blocks until OpenGL has completed the queued commands. Without it the loop could time
        // only their submission.
        render::gl().Finish();
    }
    // The renderer outlives this local world, so it must let go of it before the world is
    // destroyed.
    rig.renderer->Detach(world);
    state.counters["boxes"] = kBoxes;
}
BENCHMARK(BM_RenderFrameBoxes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Times are in milliseconds and allocations are an average, but stats is a single reading taken
// after the last measured frame.
struct Timing {
    double median = 0, p99 = 0, allocsPerFrame = 0;
    render::FrameStats stats;
};

/// Steps `frames` frames of the current world, turning `turn` (if any) round once.
Timing Measure(World& world, Transform* turn) {
    Rig& rig = TheRig();
    rig.renderer->Attach(world);
    world.StepFrames(60);
    constexpr int kFrames = 300;
    std::vector<double> ms;
    ms.reserve(kFrames);
    const uint64_t before = bench::Allocations();
    for (int i = 0; i < kFrames; ++i) {
        if (turn) turn->SetEulerAngles({0, 360.0f * float(i) / kFrames, 0});
        const auto t0 = std::chrono::steady_clock::now();
        world.Step(1.0f / 60.0f);
        render::gl().Finish();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    Timing t;
    t.allocsPerFrame = double(bench::Allocations() - before) / kFrames;
    t.stats = rig.renderer->stats();
    rig.renderer->Detach(world);
    std::sort(ms.begin(), ms.end());
    t.median = ms[ms.size() / 2];
    t.p99 = ms[(ms.size() * 99) / 100];
    return t;
}

// The suffix keeps the scenes apart, as in render_frame_ms_p99_Dust2.
void Report(const std::string& what, const Timing& t) {
    bench::ReportFigure("render_frame_ms_median_" + what, t.median, "ms");
    bench::ReportFigure("render_frame_ms_p99_" + what, t.p99, "ms");
    bench::ReportFigure("render_allocs_per_frame_" + what, t.allocsPerFrame, "allocs");
    std::fprintf(stderr, "RenderBench %s: %d meshes drawn, %d culled, %d draw calls, %d particles per frame\n",
                 what.c_str(), t.stats.instances, t.stats.culled, t.stats.drawCalls, t.stats.particles);
}

// Same scene as the library benchmark, but measured for percentiles and allocations; the null
// transform keeps the camera still.
void MeasureBoxes() {
    World world({.seed = 1, .headless = false});
    ui::Reset();
    Populate();
    PopulateHud();
    Report("boxes", Measure(world, nullptr));
}

/// A battle map as the player sees it from the start: its geometry, the gun and the HUD.
void MeasureMap(const char* map, Vec3 start) {
    World world({.seed = 1, .headless = false});
    ui::Reset();
    GameObject* geometry = Templates::Get(std::string(map) + "Map");
    if (!geometry) {
        std::fprintf(stderr, "RenderBench: no map template for %s; skipped\n", map);
        return;
    }
    Instantiate(*geometry);
    // Needs the layer names that TheRig loads; MeasureFigures has called it by now.
    const int weaponLayer = Layers::NameToLayer("WeaponModel");
    GameObject& eye = GameObject::Create("Main Camera");
    eye.SetTag("MainCamera");
    eye.transform().SetPosition(start + Vec3(0, 1.6f, 0));
    Camera& cam = eye.AddComponent<Camera>();
    cam.farClipPlane = 400;
    // The two cameras split the layers between them: this one draws everything except the weapon
    // layer, the other nothing but that layer.
    cam.cullingMask = LayerMask{~(1u << weaponLayer)};
    GameObject& weaponEye = GameObject::Create("Weapon Camera");
    // As a child of the eye, the weapon camera follows the turn that Measure applies, and the gun
    // parented to it below stays fixed in view.
    weaponEye.transform().SetParent(&eye.transform(), false);
    Camera& weaponCam = weaponEye.AddComponent<Camera>();
    weaponCam.depth = 1;
    // Clears depth but keeps the colours already drawn, so walls close to the player cannot hide
    // the gun.
    weaponCam.clearFlags = CameraClearFlags::Depth;
    weaponCam.cullingMask = LayerMask{1u << weaponLayer};
    // Without a gun template the map is still measured, just with nothing in the weapon camera.
    if (GameObject* gun = Templates::Get("Weapon_2M16A2")) {
        GameObject* copy = Instantiate(*gun);
        copy->transform().SetParent(&weaponEye.transform(), false);
        copy->transform().SetLocalPosition({0.25f, -0.25f, 0.5f});
    }
    PopulateHud();
    Report(map, Measure(world, &eye.transform()));
    Templates::Clear();
}

// Checks the renderer once for all the scenes, since Measure uses it without a test of its own.
void MeasureFigures() {
    if (!TheRig().renderer) {
        std::fprintf(stderr, "RenderBench: no OpenGL context; no figures\n");
        return;
    }
    MeasureBoxes();
    // Where the player starts on each map (the battle scenes place the player there).
    MeasureMap("Dust2", {-8, 0, -42});
    MeasureMap("IceWorld", {-9, 0, -35});
    MeasureMap("Awp", {-8, 0, -64});
}

}  // namespace

int main(int argc, char** argv) {
    const char* dir = std::getenv("ORLO_CONTENT_DIR");
    // The scenes drawn here name no sounds and show no texts.
    const engine::Boot boot({.content = dir ? dir : "content",
                             .layers = {engine::kEngineLayer},
                             .localization = "",
                             .synthesizeAudio = false});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    MeasureFigures();
    TheRig().renderer.reset();
    TheRig().window.reset();
    return 0;
}
