// A seeded mission-sized world for measuring the game's frame: a 200 m field with 20 buildings and 280 props,
// and soldiers walking seeded routes across it at 3 m/s, each casting one line-of-sight ray a frame to a point
// above the field. Each frame's time is split into navigation, rays, the soldiers' own logic, and the rest.
// `vellorin bench` and the benchmarks in bench/ run it; the bare-library comparison reads its layout.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/base/World.h"

namespace vellorin {

struct MissionFrameLayout {
    struct Box {
        glm::vec3 center, size;
    };
    struct Route {
        glm::vec3 from, to;
    };
    static constexpr float fieldSide = 200.0f;
    static constexpr float walkSpeed = 3.0f;     // m/s
    static constexpr float arrival = 0.5f;       // m; a soldier this close turns round
    static constexpr glm::vec3 lookout{0.0f, 40.0f, 0.0f}; // every soldier's line of sight ends here
    static constexpr float eyeHeight = 1.6f;

    std::vector<Box> buildings; // 20
    std::vector<Box> props;     // 280
    std::vector<Route> routes;  // one a soldier

    static MissionFrameLayout seeded(int soldiers, std::uint32_t seed);
};

struct FrameTimes {
    double frame = 0, navigation = 0, rays = 0, logic = 0; // seconds
};

class MissionFrame {
public:
    // Soldiers that avoid each other walk in the crowd; the others walk their routes alone.
    MissionFrame(const MissionFrameLayout& layout, bool avoidOthers);
    ~MissionFrame();
    MissionFrame(const MissionFrame&) = delete;
    MissionFrame& operator=(const MissionFrame&) = delete;

    FrameTimes step();
    World& world() { return world_; }
    int raysCast() const;

private:
    struct Probe;
    World world_;
    std::vector<class MissionFrameWalker*> walkers_;
    Probe* before_ = nullptr;
    Probe* after_ = nullptr;
};

// p50 and p99 of a list of times.
struct Percentiles {
    double p50 = 0, p99 = 0;
    static Percentiles of(std::vector<double> samples);
};

} // namespace vellorin
