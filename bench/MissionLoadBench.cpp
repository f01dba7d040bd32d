// Loading a mission scene of content/ as the game does, with every engine service and the game's types: parse,
// build, stored navigation mesh, wake and the first frame.
#include <benchmark/benchmark.h>

#include "core/GameController.h"
#include "core/GameTypes.h"
#include "engine/Engine.h"
#include "engine/base/TypeRegistry.h"
#include "engine/base/World.h"
#include "engine/kit/FPSInputController.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"

namespace {

using namespace vellorin;

void BM_LoadMission(benchmark::State& state) {
    registerGameTypes(TypeRegistry::global());
    const std::string scene = "Level" + std::to_string(state.range(0));
    for (auto _ : state) {
        Prefs prefs = Prefs::inMemory();
        World world;
        SceneManager& scenes = setUpWorld(world, VELLORIN_CONTENT_DIR);
        world.setPrefs(&prefs);
        scenes.loadNow(scene);
        world.step(1.0f / 60.0f);
        benchmark::DoNotOptimize(world.objects().size());
        GameController::instance = nullptr;
        FPSInputController::firstFire = false;
    }
    state.SetLabel(scene);
}
BENCHMARK(BM_LoadMission)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

} // namespace
