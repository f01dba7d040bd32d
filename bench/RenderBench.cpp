// What the drawing model costs per frame before any GPU work: culling and ordering a mission-sized
// scene for several cameras, building terrain, and casting a touch ray.
#include <benchmark/benchmark.h>

#include "engine/base/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Terrain.h"

namespace {

using namespace vellorin;

// Counts what it is handed, so only the model's own work is measured.
struct CountingBackend : RenderBackend {
    std::size_t items = 0;
    void beginFrame(const FrameInfo&) override {}
    void drawCamera(const CameraDraw& d) override { items += d.items.size(); }
    void present() override {}
};

// N boxes on a 40 m grid around three cameras (world, scope, HUD), half of them behind the view.
void BM_DrawFrame(benchmark::State& state) {
    registerRenderTypes(TypeRegistry::global());
    World world;
    auto backend = std::make_unique<CountingBackend>();
    CountingBackend& counter = *backend;
    RenderSystem::of(world).setBackend(std::move(backend));
    for (int c = 0; c < 3; ++c) world.createObject("Cam").addComponent<Camera>().depth = static_cast<float>(c);
    const auto box = MeshLibrary::global().find("primitive:box");
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject& o = world.createObject("Box");
        o.transform().setPosition({static_cast<float>(i % 40 - 20) * 2.0f, 0.0f, static_cast<float>(i / 40 - n / 80) * 2.0f});
        o.addComponent<MeshFilter>().mesh = box;
        o.addComponent<MeshRenderer>().material.color.a = i % 10 == 0 ? 0.5f : 1.0f;
    }
    for (auto _ : state) {
        world.step(1.0f / 60.0f);
        benchmark::DoNotOptimize(counter.items);
    }
    state.SetItemsProcessed(state.iterations() * n * 3);
    state.counters["drawn/frame"] = benchmark::Counter(static_cast<double>(counter.items) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DrawFrame)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_TerrainRebuild(benchmark::State& state) {
    registerRenderTypes(TypeRegistry::global());
    World world;
    Terrain& terrain = world.createObject("Ground").addComponent<Terrain>();
    terrain.resolution = static_cast<int>(state.range(0));
    for (auto _ : state) {
        terrain.rebuild();
        benchmark::DoNotOptimize(terrain.mesh().get());
    }
}
BENCHMARK(BM_TerrainRebuild)->Arg(65)->Arg(257)->Unit(benchmark::kMillisecond);

void BM_ScreenPointToRay(benchmark::State& state) {
    registerRenderTypes(TypeRegistry::global());
    World world;
    Camera& camera = world.createObject("Cam").addComponent<Camera>();
    camera.transform().setEulerAngles({20, 30, 0});
    float x = 0.0f;
    for (auto _ : state) {
        x = x > 1280.0f ? 0.0f : x + 1.0f;
        benchmark::DoNotOptimize(camera.ScreenPointToRay(glm::vec2(x, 360.0f)));
    }
}
BENCHMARK(BM_ScreenPointToRay);

} // namespace
