// The path mover's frame cost: many movers looping a square route, against components that only step their
// object along a line by hand, so the mover's own share of a frame shows.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/Component.h"
#include "engine/base/World.h"
#include "engine/kit/PathMover.h"
#include "engine/kit/PathMoverTypes.h"
#include "engine/kit/WaypointPath.h"
#include "engine/base/Time.h"

namespace {

using namespace vellorin;


// The baseline: one delta time read and one translate per frame, with no path to follow.
class LineWalker : public Component {
public:
    static void describe(Describe<LineWalker>&) {}
    void Update() override { transform().translate({2.0f * world().time().deltaTime, 0.0f, 0.0f}); }
};

// Corners become children of the route in the order they are visited, and the last one at the
// origin closes a 16 m lap. The world owns the returned path.
WaypointPath& square(World& world) {
    GameObject& route = world.createObject("Route");
    auto& path = route.addComponent<WaypointPath>();
    const glm::vec3 corners[] = {{4, 0, 0}, {4, 0, 4}, {0, 0, 4}, {0, 0, 0}};
    for (const glm::vec3& c : corners) {
        GameObject& point = world.createObject("Corner");
        point.transform().setParent(&route.transform());
        point.transform().setPosition(c);
    }
    return path;
}

void BM_PathMovers(benchmark::State& state) {
    registerKitMoverTypes(TypeRegistry::global());
    World world;
    WaypointPath& path = square(world);
    for (int i = 0; i < state.range(0); ++i) {
        auto& mover = world.createObject("Mover" + std::to_string(i)).addComponent<PathMover>();
        mover.path = &path;
        mover.loop = true;
        // Slightly different speeds pull the movers apart, from 2.0 for the first to 2.999 for the
        // thousandth, so they don't all reach a corner in the same frame.
        mover.speed = 2.0f + 0.001f * static_cast<float>(i);
    }
    // One untimed frame takes the first-run work out of the measurement.
    world.step(tunedFrameSeconds);
    for (auto _ : state) world.step(tunedFrameSeconds);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PathMovers)->Arg(100)->Arg(1'000)->Unit(benchmark::kMicrosecond);

// Uses the same counts, untimed first frame and item rate as BM_PathMovers, so the difference
// between the two is the mover's own cost.
void BM_HandWalkers(benchmark::State& state) {
    World world;
    for (int i = 0; i < state.range(0); ++i) world.createObject("Walker" + std::to_string(i)).addComponent<LineWalker>();
    world.step(tunedFrameSeconds);
    for (auto _ : state) world.step(tunedFrameSeconds);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HandWalkers)->Arg(100)->Arg(1'000)->Unit(benchmark::kMicrosecond);

} // namespace
