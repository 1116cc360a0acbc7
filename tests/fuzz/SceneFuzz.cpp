// Scene and template files: any bytes either build a scene (objects, children, template copies,
// components and their fields, references by path) or are refused with a warning, never
// crash, and loading stays linear in the file. The same bytes are loaded as a scene and as a
// template; a fixed template and a probe component with a field of every kind give the
// references and values something to land on.

#include "FuzzSupport.h"

#include "engine/content/Content.h"
#include "engine/content/JsonSceneLoader.h"
#include "engine/content/Templates.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerInstall.h"
#include "engine/core/World.h"

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace fuzz {

enum class ProbeMode { Idle, Chase, Flee };

}  // namespace fuzz

template <>
struct engine::EnumNames<fuzz::ProbeMode> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {{"Idle", 0}, {"Chase", 1}, {"Flee", 2}};
};

namespace fuzz {

/// A component with a field of every kind the content files set.
class FuzzProbe final : public engine::Component {
    ORLO_COMPONENT(FuzzProbe)
public:
    int count = 1;
    float speed = 2.0f;
    bool armed = false;
    std::string label;
    engine::Vec3 offset{0.0f};
    engine::Color tint{1.0f};
    ProbeMode mode = ProbeMode::Idle;
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::Transform> anchor;
    engine::Ref<FuzzProbe> peer;
    engine::TemplateRef spawn;
    std::vector<int> steps;
    std::vector<engine::Ref<engine::GameObject>> waypoints;
    std::optional<float> limit;
    std::map<std::string, int, std::less<>> table;
    std::array<float, 3> weights{};

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"count", &FuzzProbe::count, engine::Min{0}, engine::Max{100}},
        engine::Field{"speed", &FuzzProbe::speed, engine::Min{0.0f}},
        engine::Field{"armed", &FuzzProbe::armed},
        engine::Field{"label", &FuzzProbe::label},
        engine::Field{"offset", &FuzzProbe::offset},
        engine::Field{"tint", &FuzzProbe::tint},
        engine::Field{"mode", &FuzzProbe::mode},
        engine::Field{"target", &FuzzProbe::target},
        engine::Field{"anchor", &FuzzProbe::anchor},
        engine::Field{"peer", &FuzzProbe::peer},
        engine::Field{"spawn", &FuzzProbe::spawn},
        engine::Field{"steps", &FuzzProbe::steps},
        engine::Field{"waypoints", &FuzzProbe::waypoints},
        engine::Field{"limit", &FuzzProbe::limit},
        engine::Field{"table", &FuzzProbe::table},
        engine::Field{"weights", &FuzzProbe::weights},
    };
};
ORLO_DEFINE_COMPONENT(FuzzProbe)

constexpr std::string_view kProbeTemplate = R"({"name": "Probe", "tag": "Respawn", "layer": 2,
  "components": [{"type": "FuzzProbe", "count": 3, "target": "Tip", "spawn": "Probe"}],
  "children": [{"name": "Tip", "position": [0, 0, 1]}]})";

}  // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    const auto content = fuzz::FreshFolder("content");
    std::filesystem::create_directories(content / "scenes");
    std::filesystem::create_directories(content / "templates");
    fuzz::WriteFile(content / "templates" / "Probe.json", fuzz::kProbeTemplate);
    engine::Content::SetRoot(content);
    // Kept for the whole process and never undone: the type registry it writes to is itself a
    // static, gone before a static install's destructor could run.
    static auto* types = new engine::LayerInstall("fuzz", {});
    types->Components<fuzz::FuzzProbe>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    const auto content = engine::Content::Root();
    fuzz::WriteFile(content / "scenes" / "Fuzz.json", text);
    fuzz::WriteFile(content / "templates" / "Fuzz.json", text);
    {
        engine::World world;
        engine::JsonSceneLoader loader;
        world.scenes().SetLoader(&loader);
        world.scenes().LoadScene("Fuzz");
        engine::Templates::Get("Fuzz");
        world.StepFrames(1);  // the built objects wake, start and update once
    }
    engine::Templates::Clear();
    engine::Content::ResetWarningCount();
    return 0;
}
