// The frame loop's own cost: per-frame steps of many components, and delayed calls by name.
#include <benchmark/benchmark.h>

#include "engine/base/Component.h"
#include "engine/base/World.h"

namespace {

using namespace vellorin;

class Spinner : public Component {
public:
    static void describe(Describe<Spinner>& d) { d.op<&Spinner::Spin>("Spin"); }
    float angle = 0.0f;
    void Update() override { angle += 1.0f; }
    void Spin() { angle += 2.0f; }
};

// Ten components to an object, like a soldier with its parts.
void fill(World& world, int components) {
    for (int i = 0; i < components / 10; ++i) {
        GameObject& object = world.createObject("Spinner" + std::to_string(i));
        for (int c = 0; c < 10; ++c) object.addComponent<Spinner>();
    }
}

void BM_FrameStep(benchmark::State& state) {
    World world;
    fill(world, static_cast<int>(state.range(0)));
    world.step(1.0f / 60.0f); // first-run calls out of the way
    for (auto _ : state) world.step(1.0f / 60.0f);
    state.counters["components"] = static_cast<double>(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameStep)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMicrosecond);

// Schedule 10,000 calls due on the next frame, then run them.
void BM_DelayedCalls(benchmark::State& state) {
    World world;
    fill(world, 10'000);
    world.step(1.0f / 60.0f);
    std::vector<Spinner*> spinners;
    for (const auto& object : world.objects())
        for (Spinner* s : object->getComponents<Spinner>()) spinners.push_back(s);
    for (auto _ : state) {
        for (Spinner* s : spinners) s->invoke("Spin", 0.0f);
        world.step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(spinners.size()));
}
BENCHMARK(BM_DelayedCalls)->Unit(benchmark::kMillisecond);

} // namespace
