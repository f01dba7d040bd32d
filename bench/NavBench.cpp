// Navigation costs on a 200 m field of crates: one frame's crowd step for 50 and 200 agents through the
// navigation world, the same crowd stepped bare by the library, a whole frame with the agents in it, and
// the bake of that field. The world/bare ratio is the layer's overhead.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include "engine/base/World.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBaker.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/nav/NavTypes.h"
#include "engine/base/Time.h"

namespace {

using namespace vellorin;

constexpr int kWarmUpFrames = 120; // first paths are planned before the clock starts

struct Route {
    glm::vec3 from, to;
};

// Crate centres lie every 25 m from -75 to 75 on both axes. The 3.5 m limit is half a 4 m crate
// plus 1.5 m of clearance: at z = -75, x = -72 is 3 m from a centre and counts as inside, while x
// = -71 is 4 m away and free.
bool inCrate(float x, float z) {
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j)
            if (std::abs(x - (-75.0f + 25.0f * static_cast<float>(i))) < 3.5f &&
                std::abs(z - (-75.0f + 25.0f * static_cast<float>(j))) < 3.5f)
                return true;
    return false;
}

// Each agent crosses the field to the mirror of its start, and back.
std::vector<Route> routes(int count) {
    // The fixed seed gives equal routes for equal counts, which is what lets the world and bare
    // fields be compared.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-90.0f, 90.0f);
    std::vector<Route> out;
    while (static_cast<int>(out.size()) < count) {
        const float x = coordinate(random), z = coordinate(random);
        // The crate grid is symmetric about the origin, so a start clear of crates has a clear
        // mirror point too and only the start needs testing.
        if (!inCrate(x, z)) out.push_back({{x, 0.0f, z}, {-x, 0.0f, -z}});
    }
    return out;
}

// Ground and crates meet at y = 0: the slab is 0.2 m thick around -0.1, and a 3 m crate is centred
// at 1.5. Both fields and the bake benchmark build from here, so a change moves all their numbers
// together.
void buildField(World& world) {
    registerNavTypes(TypeRegistry::global());
    GameObject& ground = world.createObject("Ground");
    ground.transform().setPosition({0.0f, -0.1f, 0.0f});
    ground.addComponent<NavMeshSurface>().size = {200.0f, 0.2f, 200.0f};
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j) {
            GameObject& crate = world.createObject("Crate");
            crate.transform().setPosition({-75.0f + 25.0f * static_cast<float>(i), 1.5f, -75.0f + 25.0f * static_cast<float>(j)});
            auto& surface = crate.addComponent<NavMeshSurface>();
            surface.size = {4.0f, 3.0f, 4.0f};
            surface.obstacle = true;
        }
}

class WorldField {
public:
    // The mesh is baked before any agent exists. One whole world frame then runs before the
    // warm-up, because step() calls the navigation world alone and does not advance the world
    // itself.
    explicit WorldField(int count) : routes_(routes(count)) {
        buildField(world_);
        NavMeshWorld::of(world_).bake();
        for (const Route& r : routes_) {
            GameObject& soldier = world_.createObject("Soldier");
            soldier.transform().setPosition(r.from);
            agents_.push_back(&soldier.addComponent<NavMeshAgent>());
            agents_.back()->SetDestination(r.to);
        }
        world_.step(tunedFrameSeconds);
        for (int i = 0; i < kWarmUpFrames; ++i) step();
    }
    // Only the navigation world's per-frame work; the frame clock stays at one 60th of a second.
    void step() {
        retarget();
        NavMeshWorld::of(world_).afterUpdate(world_);
    }
    // Advances everything in the world, unlike step(), so the cost of the whole frame shows.
    void frame() {
        retarget();
        world_.step(tunedFrameSeconds);
    }

private:
    // Looks at a single agent per frame in turn, which keeps this bookkeeping equally small for
    // any crowd size. With 200 agents each is checked once in 200 frames, so one that arrives may
    // wait for its turn. The agent count is the divisor and must not be zero.
    void retarget() {
        const std::size_t k = static_cast<std::size_t>(frame_++) % agents_.size();
        Route& r = routes_[k];
        if (glm::length(agents_[k]->transform().position() - r.to) < 2.0f) {
            std::swap(r.from, r.to);
            agents_[k]->SetDestination(r.to);
        }
    }

    World world_;
    std::vector<Route> routes_;
    // The world owns the agents; these pointers hold only while it keeps them.
    std::vector<NavMeshAgent*> agents_;
    long frame_ = 0;
};

// The same crowd, agents and routes, driven straight through the library.
class BareField {
public:
    // The world here serves only to build and bake the field and is not stepped afterwards; the
    // query and the crowd work directly on its mesh.
    explicit BareField(int count) : routes_(routes(count)) {
        buildField(world_);
        NavMeshWorld& nav = NavMeshWorld::of(world_);
        nav.bake();
        query_ = dtAllocNavMeshQuery();
        query_->init(nav.navMesh(), 2048);
        crowd_ = dtAllocCrowd();
        // Room for 256 agents, enough for the 200 of the largest run; beyond that addAgent would
        // return -1 and the index would be unusable.
        crowd_->init(256, NavMeshWorld::maxAgentRadius, nav.navMesh());
        // Starts from the library's profile 0 and changes only the sampling. Agents use this
        // profile because params() leaves their avoidance type at zero.
        dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
        avoidance.adaptiveDivs = 5;
        avoidance.adaptiveRings = 2;
        avoidance.adaptiveDepth = 2;
        crowd_->setObstacleAvoidanceParams(0, &avoidance);
        for (const Route& r : routes_) {
            const glm::vec3 start = snap(r.from);
            indices_.push_back(crowd_->addAgent(&start.x, &params()));
            request(indices_.back(), r.to);
        }
        for (int i = 0; i < kWarmUpFrames; ++i) step();
    }
    // This body runs before the members are destroyed, so the crowd and the query are gone before
    // the world whose mesh they point into.
    ~BareField() {
        dtFreeCrowd(crowd_);
        dtFreeNavMeshQuery(query_);
    }
    // Retargets first, as WorldField::step() does, so both sides carry the same bookkeeping in
    // their timings.
    void step() {
        retarget();
        crowd_->update(tunedFrameSeconds, nullptr);
    }

private:
    // Built once on first use and shared by all agents. The two ranges are 12 and 30 times the 0.5
    // m radius, the same proportions as the bare mission frame uses.
    static const dtCrowdAgentParams& params() {
        static const dtCrowdAgentParams p = [] {
            dtCrowdAgentParams q{};
            q.radius = 0.5f;
            q.height = 2.0f;
            q.maxAcceleration = 8.0f;
            q.maxSpeed = 3.5f;
            q.collisionQueryRange = 6.0f;
            q.pathOptimizationRange = 15.0f;
            q.separationWeight = 2.0f;
            q.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                            DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
            return q;
        }();
        return p;
    }
    // If no polygon lies within reach, the point comes back as given and the reference is 0, which
    // requestMoveTarget refuses.
    glm::vec3 snap(const glm::vec3& p, dtPolyRef* ref = nullptr) const {
        const float reach[3] = {2.0f, 4.0f, 2.0f};
        dtPolyRef found = 0;
        glm::vec3 at = p;
        query_->findNearestPoly(&p.x, reach, &filter_, &found, &at.x);
        if (ref) *ref = found;
        return at;
    }
    void request(int index, const glm::vec3& target) {
        dtPolyRef ref = 0;
        const glm::vec3 at = snap(target, &ref);
        crowd_->requestMoveTarget(index, ref, &at.x);
    }
    // Must keep the same turn order and 2 m arrival limit as WorldField::retarget(), or the two
    // crowds would get new paths at different rates.
    void retarget() {
        const std::size_t k = static_cast<std::size_t>(frame_++) % indices_.size();
        Route& r = routes_[k];
        const float* p = crowd_->getAgent(indices_[k])->npos;
        if (glm::length(glm::vec3(p[0], p[1], p[2]) - r.to) < 2.0f) {
            std::swap(r.from, r.to);
            request(indices_[k], r.to);
        }
    }

    World world_;
    std::vector<Route> routes_;
    std::vector<int> indices_;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    dtQueryFilter filter_;
    long frame_ = 0;
};

void BM_NavMeshWorldUpdate(benchmark::State& state) {
    WorldField field(static_cast<int>(state.range(0)));
    for (auto _ : state) field.step();
    // Counts one item per agent and frame, so the rate reads as agents per second and can be
    // compared across crowd sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NavMeshWorldUpdate)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_BareCrowdUpdate(benchmark::State& state) {
    BareField field(static_cast<int>(state.range(0)));
    for (auto _ : state) field.step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareCrowdUpdate)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// Both steps in one loop, frame about, so a busy machine slows both alike; `overhead` is world / bare.
void BM_NavOverheadRatio(benchmark::State& state) {
    WorldField world(static_cast<int>(state.range(0)));
    BareField bare(static_cast<int>(state.range(0)));
    using Clock = std::chrono::steady_clock;
    Clock::duration inWorld{}, inBare{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        world.step();
        // One reading ends the world's span and starts the bare one, so no time falls between
        // them.
        const auto t1 = Clock::now();
        bare.step();
        inWorld += t1 - t0;
        inBare += Clock::now() - t1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["world_us"] = std::chrono::duration<double, std::micro>(inWorld).count() / n;
    state.counters["bare_us"] = std::chrono::duration<double, std::micro>(inBare).count() / n;
    // Dividing two durations gives a plain number: 300 us against 250 us would read 1.2.
    state.counters["overhead"] = std::chrono::duration<double>(inWorld) / std::chrono::duration<double>(inBare);
}
BENCHMARK(BM_NavOverheadRatio)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// The whole engine frame with nothing but the agents in the scene.
void BM_WorldFrameWithAgents(benchmark::State& state) {
    WorldField field(static_cast<int>(state.range(0)));
    for (auto _ : state) field.frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WorldFrameWithAgents)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// The bake itself, as a scene load without a cached result pays it.
void BM_BakeField(benchmark::State& state) {
    World world;
    buildField(world);
    NavGeometry geometry;
    // Geometry is gathered once outside the loop, so the timing covers the bake without the walk
    // over the objects. Objects without a surface are passed over.
    for (const auto& object : world.objects())
        if (auto* surface = object->getComponent<NavMeshSurface>()) surface->collectNavGeometry(geometry);
    const NavBakeSettings settings;
    for (auto _ : state) benchmark::DoNotOptimize(bakeNavMesh(geometry, settings).polygons);
}
BENCHMARK(BM_BakeField)->Unit(benchmark::kMillisecond);

} // namespace
