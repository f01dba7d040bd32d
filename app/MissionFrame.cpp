/*
 * Builds a field of box obstacles, sends soldiers back and forth over its navigation mesh and
 * measures where the time of a world step goes. The constructor sets everything up and runs the
 * warm-up, so a caller only repeats step(). Walkers add to running totals and two probes keep time
 * stamps; step() turns both into the figures of one frame.
 */
#include "app/MissionFrame.h"

#include <algorithm>
#include <chrono>
#include <random>

#include <glm/geometric.hpp>

#include "engine/Engine.h"
#include "engine/base/Component.h"
#include "engine/base/GameObject.h"
#include "engine/base/Service.h"
#include "engine/base/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace vellorin {

namespace {

using Clock = std::chrono::steady_clock;
double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }


// Compares ground plans only, ignoring height: a box 10 m wide with a margin of 1.5 covers x up to
// 6.5 m from its centre.
bool overlaps(const MissionFrameLayout::Box& a, const glm::vec3& p, float margin) {
    return std::abs(p.x - a.center.x) < a.size.x * 0.5f + margin && std::abs(p.z - a.center.z) < a.size.z * 0.5f + margin;
}

} // namespace

MissionFrameLayout MissionFrameLayout::seeded(int soldiers, std::uint32_t seed) {
    MissionFrameLayout layout;
    std::mt19937 random(seed);
    // Centres stay within 90 m of the middle and a building is at most 14 m wide, so it ends by 97
    // m, inside the field's edge at 100 m.
    std::uniform_real_distribution<float> across(-0.45f * fieldSide, 0.45f * fieldSide);
    std::uniform_real_distribution<float> side(6.0f, 14.0f);
    for (int i = 0; i < 20; ++i) {
        // Braces evaluate from left to right, which fixes the order of the draws; adding or moving
        // one changes the whole layout that follows for a given seed.
        const glm::vec3 size{side(random), side(random) * 0.6f, side(random)};
        layout.buildings.push_back({{across(random), size.y * 0.5f, across(random)}, size});
    }
    std::uniform_real_distribution<float> small(0.6f, 1.6f);
    for (int i = 0; i < 280; ++i) {
        const glm::vec3 size{small(random), small(random), small(random)};
        layout.props.push_back({{across(random), size.y * 0.5f, across(random)}, size});
    }
    const auto clear = [&](const glm::vec3& p) {
        for (const Box& b : layout.buildings)
            if (overlaps(b, p, 1.5f)) return false;
        for (const Box& b : layout.props)
            if (overlaps(b, p, 1.0f)) return false;
        return true;
    };
    // Draws again until enough routes pass. Only the two ends are checked, so the straight line
    // between them may cross a building.
    while (static_cast<int>(layout.routes.size()) < soldiers) {
        const glm::vec3 from{across(random), 0.0f, across(random)};
        const glm::vec3 to{across(random), 0.0f, across(random)};
        if (clear(from) && clear(to) && glm::distance(from, to) > 40.0f) layout.routes.push_back({from, to});
    }
    return layout;
}

// A soldier on his route: one ray a frame toward the lookout, and a turn back at each end.
class MissionFrameWalker : public Component {
public:
    static void describe(Describe<MissionFrameWalker>&) {}
    MissionFrameLayout::Route route;
    NavMeshAgent* agent = nullptr;
    // Totals since construction, not per frame; logicSeconds includes the ray's time.
    double raySeconds = 0, logicSeconds = 0;
    int rays = 0, sighted = 0;

    void Update() override {
        const auto start = Clock::now();
        const glm::vec3 eye = transform().position() + glm::vec3(0.0f, MissionFrameLayout::eyeHeight, 0.0f);
        const glm::vec3 to = MissionFrameLayout::lookout - eye;
        const auto rayStart = Clock::now();
        if (!PhysicsWorld::of(world()).raycast(Ray{eye, glm::normalize(to)}, glm::length(to))) ++sighted;
        raySeconds += since(rayStart);
        ++rays;
        // The turn waits while a path is pending, so a distance read before the new path is ready
        // cannot swap the ends again.
        if (agent->remainingDistance() < MissionFrameLayout::arrival && !agent->pathPending()) {
            std::swap(route.from, route.to);
            agent->SetDestination(route.to);
        }
        logicSeconds += since(start);
    }
};

struct MissionFrame::Probe : Service {
    Clock::time_point at;
    void afterUpdate(World&) override { at = Clock::now(); }
};

MissionFrame::MissionFrame(const MissionFrameLayout& layout, bool avoidOthers) {
    registerEngineTypes(TypeRegistry::global());
    TypeRegistry::global().add<MissionFrameWalker>("MissionFrameWalker");
    // Navigation must be set up between the two probes: their stamps enclose its work only if
    // services run afterUpdate in the order they were added.
    before_ = &world_.addService(std::make_unique<Probe>());
    NavMeshWorld& nav = NavMeshWorld::of(world_);
    after_ = &world_.addService(std::make_unique<Probe>());
    PhysicsWorld::of(world_);
    const auto solid = [&](const char* name, const MissionFrameLayout::Box& box) {
        GameObject& object = world_.createObject(name);
        object.transform().setPosition(box.center);
        object.addComponent<BoxCollider>().size = box.size;
    };
    // The slab's top lies at y = 0 (-0.1 + 0.2 / 2), level with the undersides of the boxes.
    solid("Field", {{0.0f, -0.1f, 0.0f}, {MissionFrameLayout::fieldSide, 0.2f, MissionFrameLayout::fieldSide}});
    for (const auto& b : layout.buildings) solid("Building", b);
    for (const auto& b : layout.props) solid("Prop", b);
    nav.bake();
    for (const auto& route : layout.routes) {
        GameObject& soldier = world_.createObject("Soldier");
        soldier.transform().setPosition(route.from);
        auto& agent = soldier.addComponent<NavMeshAgent>();
        agent.speed = MissionFrameLayout::walkSpeed;
        agent.radius = 0.4f;
        agent.avoidOthers = avoidOthers;
        auto& walker = soldier.addComponent<MissionFrameWalker>();
        walker.route = route;
        walker.agent = &agent;
        walkers_.push_back(&walker);
    }
    world_.step(tunedFrameSeconds);
    for (auto* w : walkers_) w->agent->SetDestination(w->route.to);
    for (int i = 0; i < 60; ++i) world_.step(tunedFrameSeconds); // first paths planned, everyone under way
}

MissionFrame::~MissionFrame() = default;

// Counts from construction, warm-up included; for the rays of some frames, take the difference of
// two calls.
int MissionFrame::raysCast() const {
    int n = 0;
    for (const auto* w : walkers_) n += w->rays;
    return n;
}

FrameTimes MissionFrame::step() {
    double rays = 0, logic = 0;
    // Subtracting the totals before the step and adding them after leaves this step's share: 2.0
    // ms before and 2.3 ms after give 0.3 ms.
    for (auto* w : walkers_) {
        rays -= w->raySeconds;
        logic -= w->logicSeconds;
    }
    const auto start = Clock::now();
    world_.step(tunedFrameSeconds);
    FrameTimes t;
    t.frame = since(start);
    for (auto* w : walkers_) {
        rays += w->raySeconds;
        logic += w->logicSeconds;
    }
    t.navigation = std::chrono::duration<double>(after_->at - before_->at).count();
    t.rays = rays;
    t.logic = logic - rays;
    return t;
}

Percentiles Percentiles::of(std::vector<double> samples) {
    if (samples.empty()) return {};
    std::sort(samples.begin(), samples.end());
    // The index is rounded down, without interpolation: of 100 sorted samples, p50 is at index 49
    // (49.5) and p99 at 98 (98.01).
    const auto at = [&](double q) { return samples[static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1))]; };
    return {at(0.5), at(0.99)};
}

} // namespace vellorin
