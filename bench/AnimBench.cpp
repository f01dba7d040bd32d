// Animation update cost: 200 clip players with 10 animated parts each, through the animation system, against
// a bare loop that does the same key search, spherical interpolation and transform write by hand.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/base/World.h"
#include "engine/base/Time.h"

namespace {

using namespace vellorin;

constexpr int players = 200;
constexpr int parts = 10;
const std::vector<float> keyTimes{0.0f, 0.25f, 0.5f, 0.75f, 1.0f};

// Built with append rather than operator+, which trips a false -Wrestrict in this compiler.
std::string partName(int part) { return std::string("P").append(std::to_string(part)); }

glm::quat keyRotation(int part, std::size_t key) {
    return quatFromEuler({10.0f * static_cast<float>(key) + static_cast<float>(part), 5.0f * static_cast<float>(part),
                          key % 2 ? 20.0f : -20.0f});
}

std::shared_ptr<AnimationClip> makeClip(const std::string& name, float bias) {
    auto clip = std::make_shared<AnimationClip>(AnimationClip{.name = name, .length = 1.0f, .wrapMode = WrapMode::Loop});
    for (int p = 0; p < parts; ++p) {
        std::vector<std::pair<float, glm::quat>> keys;
        for (std::size_t k = 0; k < keyTimes.size(); ++k)
            keys.emplace_back(keyTimes[k], keyRotation(p, k) * quatFromEuler({bias, 0, 0}));
        clip->addRotationKeys(partName(p), std::move(keys));
    }
    return clip;
}

struct Crowd {
    World world;
    std::vector<Animation*> players;
    std::vector<Transform*> parts;

    Crowd() {
        registerAnimTypes(TypeRegistry::global());
        auto walk = makeClip("walk", 0.0f);
        auto run = makeClip("run", 15.0f);
        for (int i = 0; i < ::players; ++i) {
            GameObject& root = world.createObject("Soldier");
            for (int p = 0; p < ::parts; ++p) {
                GameObject& part = world.createObject(partName(p));
                part.transform().setParent(&root.transform());
                parts.push_back(&part.transform());
            }
            Animation& anim = root.addComponent<Animation>();
            anim.AddClip(walk);
            anim.AddClip(run);
            anim.Play("walk");
            anim["walk"].time = static_cast<float>(i) / ::players; // a crowd out of step
            players.push_back(&anim);
        }
    }
};

void BM_AnimationSystem(benchmark::State& state) {
    Crowd crowd;
    AnimationSystem& system = AnimationSystem::of(crowd.world);
    for (auto _ : state) system.advance(tunedFrameSeconds);
    state.SetItemsProcessed(state.iterations() * players * parts);
}
BENCHMARK(BM_AnimationSystem);

// Every player halfway through a long cross-fade: two clips sampled and blended per part.
void BM_AnimationSystemCrossFading(benchmark::State& state) {
    Crowd crowd;
    AnimationSystem& system = AnimationSystem::of(crowd.world);
    for (Animation* anim : crowd.players) anim->CrossFade("run", 1e6f);
    for (auto _ : state) system.advance(tunedFrameSeconds);
    state.SetItemsProcessed(state.iterations() * players * parts);
}
BENCHMARK(BM_AnimationSystemCrossFading);

// The same work without the system: per part, find the keys around the time, slerp, write the rotation.
void BM_BareInterpolation(benchmark::State& state) {
    Crowd crowd;
    std::vector<std::vector<glm::quat>> keys(parts);
    for (int p = 0; p < parts; ++p)
        for (std::size_t k = 0; k < keyTimes.size(); ++k) keys[p].push_back(keyRotation(p, k));
    std::vector<float> times(players);
    for (int i = 0; i < players; ++i) times[i] = static_cast<float>(i) / players;
    for (auto _ : state) {
        for (int i = 0; i < players; ++i) {
            float& t = times[i];
            t += tunedFrameSeconds;
            if (t >= 1.0f) t -= 1.0f;
            const auto next = std::upper_bound(keyTimes.begin(), keyTimes.end(), t);
            const std::size_t k = static_cast<std::size_t>(next - keyTimes.begin()) - 1;
            const float f = (t - keyTimes[k]) / (keyTimes[k + 1] - keyTimes[k]);
            for (int p = 0; p < parts; ++p)
                crowd.parts[static_cast<std::size_t>(i * parts + p)]->setLocalRotation(
                    glm::slerp(keys[p][k], keys[p][k + 1], f));
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * players * parts);
}
BENCHMARK(BM_BareInterpolation);

} // namespace
