// Ray casts per millisecond into a scene of 500 static colliders: through PhysicsWorld::raycast (filtering,
// collider look-up, hit record) and through the bare Bullet ray test on the same world, in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/base/World.h"
#include "engine/physics/BoxCollider.h"
#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

// The bare library ray test over the same Bullet world: no filtering, no collider look-up, no hit record.
bool bareClosestRayTest(vellorin::PhysicsWorld& physics, const vellorin::Ray& ray, float length) {
    const btVector3 from = vellorin::physics_detail::toBt(ray.origin);
    const btVector3 to = vellorin::physics_detail::toBt(ray.at(length));
    btCollisionWorld::ClosestRayResultCallback callback(from, to);
    physics.bullet().rayTest(from, to, callback);
    return callback.hasHit();
}

using namespace vellorin;

constexpr float rayLength = 150.0f;

// Crates, walls and huts over a 200 m square, with rays from head height in every direction.
struct Scene {
    World world{7};
    std::vector<Ray> rays;

    Scene() {
        registerPhysicsTypes(TypeRegistry::global());
        Random& random = world.random();
        for (int i = 0; i < 500; ++i) {
            GameObject& o = world.createObject("Box");
            o.transform().setPosition({random.range(-100.0f, 100.0f), random.range(0.0f, 6.0f), random.range(-100.0f, 100.0f)});
            o.transform().setEulerAngles({0.0f, random.range(0.0f, 360.0f), 0.0f});
            o.addComponent<BoxCollider>().size = {random.range(0.5f, 6.0f), random.range(0.5f, 4.0f), random.range(0.5f, 6.0f)};
        }
        for (int i = 0; i < 1024; ++i) {
            glm::vec3 direction = random.insideUnitSphere();
            direction.y *= 0.2f;
            if (glm::length(direction) < 0.1f) direction = {1, 0, 0};
            rays.push_back({{random.range(-90.0f, 90.0f), 1.7f, random.range(-90.0f, 90.0f)}, glm::normalize(direction)});
        }
        world.step(1.0f / 60.0f);
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void BM_PhysicsWorldRaycast(benchmark::State& state) {
    PhysicsWorld& physics = PhysicsWorld::of(scene().world);
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const auto hit = physics.raycast(scene().rays[i++ & 1023], rayLength);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsWorldRaycast);

void BM_BareBulletRayTest(benchmark::State& state) {
    PhysicsWorld& physics = PhysicsWorld::of(scene().world);
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const bool hit = bareClosestRayTest(physics, scene().rays[i++ & 1023], rayLength);
        hits += hit;
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BareBulletRayTest);

// Unlimited rays are cut at the scene's bounds, which costs one bounds query per ray.
void BM_PhysicsWorldRaycastUnlimited(benchmark::State& state) {
    PhysicsWorld& physics = PhysicsWorld::of(scene().world);
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(physics.raycast(scene().rays[i++ & 1023]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsWorldRaycastUnlimited);

// The pass that keeps colliders in step with their transforms, run once per frame before the steps.
void BM_SyncOf500StaticColliders(benchmark::State& state) {
    PhysicsWorld& physics = PhysicsWorld::of(scene().world);
    for (auto _ : state) physics.syncTransforms();
}
BENCHMARK(BM_SyncOf500StaticColliders)->Unit(benchmark::kMicrosecond);

// Both paths over the same 1024 rays, alternating, so the ratio comes from one run of one process.
void BM_RaycastOverheadRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    PhysicsWorld& physics = PhysicsWorld::of(scene().world);
    Clock::duration wrapped{}, bare{};
    for (auto _ : state) {
        auto start = Clock::now();
        for (const Ray& ray : scene().rays) benchmark::DoNotOptimize(physics.raycast(ray, rayLength));
        auto middle = Clock::now();
        for (const Ray& ray : scene().rays) benchmark::DoNotOptimize(bareClosestRayTest(physics, ray, rayLength));
        auto end = Clock::now();
        wrapped += middle - start;
        bare += end - middle;
    }
    const double rays = static_cast<double>(state.iterations()) * 1024.0;
    const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    state.counters["wrapper_rays_per_ms"] = rays / ms(wrapped);
    state.counters["bare_rays_per_ms"] = rays / ms(bare);
    state.counters["overhead_ratio"] = ms(wrapped) / ms(bare);
}
BENCHMARK(BM_RaycastOverheadRatio)->Unit(benchmark::kMillisecond);

} // namespace
