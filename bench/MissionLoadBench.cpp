// Loading a shipped mission scene (content/): parse, build, wake, and its first frame, which bakes the
// navigation mesh and lets every component run once.
#include <benchmark/benchmark.h>

#include <string>

#include "game/GameTypes.h"
#include "engine/Engine.h"
#include "engine/base/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"

namespace {

using namespace vellorin;

const char* const missionScenes[] = {"Level1", "Level2", "Level3", "Level4", "Level5"};

void BM_LoadMission(benchmark::State& state) {
    registerGameTypes(TypeRegistry::global());
    const std::string scene = missionScenes[state.range(0)];
    state.SetLabel(scene);
    for (auto _ : state) {
        Prefs prefs = Prefs::inMemory();
        World world;
        SceneManager& scenes = setUpWorld(world, VELLORIN_CONTENT_DIR);
        world.setPrefs(&prefs);
        scenes.loadNow(scene);
        world.step(1.0f / 60.0f);
        benchmark::DoNotOptimize(world.objects().size());
    }
}
BENCHMARK(BM_LoadMission)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace
