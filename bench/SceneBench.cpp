// Loading a scene of 1,000 objects from JSON: parse, build, resolve references, wake.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/base/Component.h"
#include "engine/base/World.h"
#include "engine/scene/SceneManager.h"

namespace {

using namespace vellorin;
namespace fs = std::filesystem;

// Gives the loader one object reference and one plain number per object, so a load has to resolve
// a reference for every object in the scene.
class Link : public Component {
public:
    static void describe(Describe<Link>& d) { d.field<&Link::next>("next").field<&Link::weight>("weight"); }
    Ref<GameObject> next;
    float weight = 0.0f;
};

std::string idOf(int index) { return std::string("o").append(std::to_string(index)); }

// Writes the build order and one scene file under a directory named after the process id, so two
// runs at once keep separate content. The streams are temporaries, so each file is flushed and
// closed before the function returns.
fs::path writeContent(int objects) {
    const fs::path root = fs::temp_directory_path() / ("vellorin-scene-bench-" + std::to_string(getpid()));
    fs::create_directories(root / "scenes");
    std::ofstream(root / "build_order.json") << R"({"scenes": ["Big"]})";
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < objects; ++i) {
        // The references form a ring: o0 points to o1, which stands later in the list, and with
        // 1,000 objects o999 wraps round to o0.
        list.push_back({{"id", idOf(i)},
                        {"name", std::string("Object").append(std::to_string(i))},
                        {"position", {i, 0, i % 17}},
                        {"components",
                         {{{"type", "Link"}, {"fields", {{"next", idOf((i + 1) % objects)}, {"weight", i}}}}}}});
    }
    std::ofstream(root / "scenes" / "Big.json") << nlohmann::json{{"scene", "Big"}, {"objects", list}}.dump(1);
    return root;
}

void BM_LoadScene1000Objects(benchmark::State& state) {
    // The scene file names its component type as "Link", so the type is registered before the
    // first load.
    TypeRegistry::global().add<Link>("Link");
    const fs::path root = writeContent(1'000);
    for (auto _ : state) {
        // A fresh world each pass keeps loads from piling up; building and destroying it is part
        // of the measured time.
        World world;
        SceneManager& scenes = world.addService(std::make_unique<SceneManager>(world, root));
        scenes.loadNow("Big");
        benchmark::DoNotOptimize(world.objects().size());
    }
    fs::remove_all(root);
}
BENCHMARK(BM_LoadScene1000Objects)->Unit(benchmark::kMillisecond);

} // namespace
