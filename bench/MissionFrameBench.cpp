// The mission frame side by side with the bare libraries on one seeded world (app/MissionFrame.h): the engine's
// frame with soldiers walking their routes alone, the engine's frame with them in its crowd, and the same
// soldiers as a bare Detour crowd with the library's default avoidance plus bare Bullet rays. Frames of the
// three alternate, so the machine's moods touch all alike. Counters: p50/p99 in microseconds, the ratio of the
// engine's p50 to the bare p50, the per-ray cost against a bare ray, and the engine frame's split (navigation,
// rays, logic, the rest) as shares of its mean.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <numeric>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <btBulletCollisionCommon.h>
#include <glm/geometric.hpp>

#include "app/MissionFrame.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/base/Time.h"

namespace {

using namespace vellorin;
using SteadyClock = std::chrono::steady_clock;
double since(SteadyClock::time_point start) { return std::chrono::duration<double>(SteadyClock::now() - start).count(); }

// Each soldier count runs for exactly this many frames, so the percentiles rest on 600 samples and
// p99 on roughly the six slowest.
constexpr int kFrames = 600;

// The same soldiers and solids straight through the libraries; the mesh is the engine's, copied.
class BareMissionFrame {
public:
    // The order matters: the query must exist before route ends are snapped, an agent must be in
    // the crowd before it gets a target, and the solids must stand before the first step casts
    // rays. Only tile 0 is copied, so the engine's mesh has to fit in a single tile.
    BareMissionFrame(const MissionFrameLayout& layout, const dtNavMesh& engineMesh) : layout_(layout) {
        const dtMeshTile* tile = engineMesh.getTile(0);
        // Detour writes links into a tile's buffer when the tile is added, so the engine's own
        // data can't be shared. The copy comes from dtAlloc because DT_TILE_FREE_DATA hands it to
        // the mesh, which releases it with dtFree.
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<std::size_t>(tile->dataSize), DT_ALLOC_PERM));
        std::memcpy(data, tile->data, static_cast<std::size_t>(tile->dataSize));
        mesh_ = dtAllocNavMesh();
        mesh_->init(data, tile->dataSize, DT_TILE_FREE_DATA);
        query_ = dtAllocNavMeshQuery();
        query_->init(mesh_, 2048);
        crowd_ = dtAllocCrowd();
        // One slot per route, so addAgent finds room for each soldier; a full crowd would return
        // -1.
        crowd_->init(static_cast<int>(layout.routes.size()), NavMeshWorld::maxAgentRadius, mesh_);
        for (const auto& route : layout.routes) {
            routes_.push_back(route);
            const glm::vec3 start = snap(route.from);
            dtCrowdAgentParams p{};
            p.radius = 0.4f;
            p.height = 1.9f;
            p.maxAcceleration = 8.0f;
            p.maxSpeed = MissionFrameLayout::walkSpeed;
            // Both ranges scale with the radius: 0.4 m gives 4.8 m for neighbours and walls and 12
            // m for path shortcuts.
            p.collisionQueryRange = p.radius * 12.0f;
            p.pathOptimizationRange = p.radius * 30.0f;
            p.separationWeight = 2.0f;
            p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                            DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
            agents_.push_back(crowd_->addAgent(&start.x, &p));
            request(agents_.size() - 1, route.to);
        }
        buildSolids();
        // Detour spreads path requests over several updates, so these steps let the first paths
        // settle before timing. They already add to raySeconds and rays.
        for (int i = 0; i < 60; ++i) step();
    }
    ~BareMissionFrame() {
        // Bullet's world keeps raw pointers to the objects, and as later members they are
        // destroyed before it, so they have to leave it first.
        for (auto& o : objects_) physics_->removeCollisionObject(o.get());
        // The crowd and the query point into the mesh, so the mesh goes last and takes the copied
        // tile with it.
        dtFreeCrowd(crowd_);
        dtFreeNavMeshQuery(query_);
        dtFreeNavMesh(mesh_);
    }

    // A running total since construction, like the ray count below; a caller measures a span by
    // subtracting an earlier reading.
    double raySeconds = 0;
    int rays = 0;

    // Moves the whole crowd, then casts one ray per soldier from the eye to the lookout and turns
    // back those who have arrived. The clock reads around each ray count towards the time of the
    // whole step.
    void step() {
        crowd_->update(tunedFrameSeconds, nullptr);
        for (std::size_t i = 0; i < agents_.size(); ++i) {
            const dtCrowdAgent* a = crowd_->getAgent(agents_[i]);
            const glm::vec3 at{a->npos[0], a->npos[1], a->npos[2]};
            const btVector3 eye(at.x, at.y + MissionFrameLayout::eyeHeight, at.z);
            const btVector3 end(MissionFrameLayout::lookout.x, MissionFrameLayout::lookout.y, MissionFrameLayout::lookout.z);
            const auto start = SteadyClock::now();
            btCollisionWorld::ClosestRayResultCallback hit(eye, end);
            physics_->rayTest(eye, end, hit);
            benchmark::DoNotOptimize(hit.hasHit());
            raySeconds += since(start);
            ++rays;
            // The distance runs to the route's raw end, not to its snapped point on the mesh. The
            // swap touches only this object's copy of the routes, so the shared layout keeps its
            // directions.
            if (glm::distance(at, routes_[i].to) < MissionFrameLayout::arrival + 0.5f) {
                std::swap(routes_[i].from, routes_[i].to);
                request(i, routes_[i].to);
            }
        }
    }

private:
    // Searches 2 m sideways and 4 m up and down; with no polygon in that box the point comes back
    // unchanged.
    glm::vec3 snap(const glm::vec3& p) {
        const float reach[3] = {2.0f, 4.0f, 2.0f};
        dtPolyRef ref = 0;
        glm::vec3 out = p;
        query_->findNearestPoly(&p.x, reach, &filter_, &ref, &out.x);
        return out;
    }
    // With no polygon in reach the reference stays 0, Detour refuses the request and the agent
    // keeps its former target. The index counts in agents_, not in the crowd's slots.
    void request(std::size_t i, const glm::vec3& to) {
        const float reach[3] = {2.0f, 4.0f, 2.0f};
        dtPolyRef ref = 0;
        glm::vec3 onMesh = to;
        query_->findNearestPoly(&to.x, reach, &filter_, &ref, &onMesh.x);
        crowd_->requestMoveTarget(agents_[i], ref, &onMesh.x);
    }
    void buildSolids() {
        config_ = std::make_unique<btDefaultCollisionConfiguration>();
        dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
        broadphase_ = std::make_unique<btDbvtBroadphase>();
        physics_ = std::make_unique<btCollisionWorld>(dispatcher_.get(), broadphase_.get(), config_.get());
        const auto add = [&](const MissionFrameLayout::Box& b) {
            // btBoxShape takes half extents, hence the factor 0.5.
            shapes_.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
            objects_.push_back(std::make_unique<btCollisionObject>());
            objects_.back()->setCollisionShape(shapes_.back().get());
            objects_.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(b.center.x, b.center.y, b.center.z)));
            physics_->addCollisionObject(objects_.back().get());
        };
        // The ground is 0.2 m thick and centred at -0.1, which puts its top at y = 0.
        add({{0.0f, -0.1f, 0.0f}, {MissionFrameLayout::fieldSide, 0.2f, MissionFrameLayout::fieldSide}});
        for (const auto& b : layout_.buildings) add(b);
        for (const auto& b : layout_.props) add(b);
        physics_->updateAabbs();
    }

    const MissionFrameLayout& layout_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    dtQueryFilter filter_;
    std::vector<int> agents_;
    std::vector<MissionFrameLayout::Route> routes_;
    // The configuration, dispatcher and broadphase are declared before the world that points to
    // them, so they are destroyed after it.
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btCollisionWorld> physics_;
    std::vector<std::unique_ptr<btBoxShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

double mean(const std::vector<double>& v) { return v.empty() ? 0.0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size()); }

void BM_MissionFrameSideBySide(benchmark::State& state) {
    const int soldiers = static_cast<int>(state.range(0));
    const MissionFrameLayout layout = MissionFrameLayout::seeded(soldiers, 7);
    MissionFrame alone(layout, false);
    MissionFrame crowd(layout, true);
    BareMissionFrame bare(layout, *NavMeshWorld::of(alone.world()).navMesh());
    std::vector<double> aloneFrames, crowdFrames, bareFrames, nav, rays, logic;
    double engineRaySeconds = 0;
    // The bare frame has already cast its warm-up rays, so the totals at this point are subtracted
    // later and only rays from the timed loop count.
    const int raysBefore = alone.raysCast();
    const double bareRaysBefore = bare.raySeconds;
    const int bareRayCountBefore = bare.rays;
    for (auto _ : state) {
        const FrameTimes t = alone.step();
        aloneFrames.push_back(t.frame);
        nav.push_back(t.navigation);
        rays.push_back(t.rays);
        logic.push_back(t.logic);
        engineRaySeconds += t.rays;
        crowdFrames.push_back(crowd.step().frame);
        const auto start = SteadyClock::now();
        bare.step();
        bareFrames.push_back(since(start));
    }
    const Percentiles a = Percentiles::of(aloneFrames), c = Percentiles::of(crowdFrames), b = Percentiles::of(bareFrames);
    state.counters["alone_p50_us"] = a.p50 * 1e6;
    state.counters["alone_p99_us"] = a.p99 * 1e6;
    state.counters["crowd_p50_us"] = c.p50 * 1e6;
    state.counters["bare_p50_us"] = b.p50 * 1e6;
    state.counters["bare_p99_us"] = b.p99 * 1e6;
    state.counters["alone/bare"] = a.p50 / b.p50;
    state.counters["crowd/bare"] = c.p50 / b.p50;
    state.counters["alone_p99/p50"] = a.p99 / a.p50;
    // Both sides divide ray seconds by rays cast in the loop. With 50 routes the bare side casts
    // 50 * 600 = 30,000.
    const double engineRay = engineRaySeconds / static_cast<double>(alone.raysCast() - raysBefore);
    const double bareRay = (bare.raySeconds - bareRaysBefore) / static_cast<double>(bare.rays - bareRayCountBefore);
    state.counters["ray/bare_ray"] = engineRay / bareRay;
    const double frame = mean(aloneFrames);
    state.counters["nav_share"] = mean(nav) / frame;
    state.counters["ray_share"] = mean(rays) / frame;
    state.counters["logic_share"] = mean(logic) / frame;
    // Whatever the three timed parts leave over, so the four shares add up to 1.
    state.counters["rest_share"] = 1.0 - (mean(nav) + mean(rays) + mean(logic)) / frame;
}
BENCHMARK(BM_MissionFrameSideBySide)->Arg(50)->Arg(200)->Arg(1000)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

} // namespace
