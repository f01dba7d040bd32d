// A headless world with ground, obstacles and agents for the navigation tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/base/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/nav/NavTypes.h"
#include "WorldSteps.h"

namespace vellorin::navtest {

using vellorin::testing::frame;

// Builds a small world from box-shaped surfaces and agents and steps it frame by frame. Ground and
// obstacles both go through box(), which takes the centre of the box; the references handed back
// belong to objects in `world`, which is new for each test. A test lays out its surfaces first,
// then sends agents off and lets run() advance the time.
inline bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Height is left out, so an agent resting slightly above or below its goal still counts as there:
// (0, 5, 0) to (3, 0, 4) is 5.
inline float flatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

class NavFixture : public ::testing::Test {
protected:
    void SetUp() override { registerNavTypes(TypeRegistry::global()); }

    NavMeshSurface& box(const std::string& name, const glm::vec3& at, const glm::vec3& size, bool obstacle) {
        GameObject& object = world.createObject(name);
        object.transform().setPosition(at);
        auto& surface = object.addComponent<NavMeshSurface>();
        surface.size = size;
        surface.obstacle = obstacle;
        return surface;
    }
    // A flat square slab whose top is at y = 0.
    NavMeshSurface& ground(float side = 40.0f) { return box("Ground", {0.0f, -0.1f, 0.0f}, {side, 0.2f, side}, false); }
    // Takes the middle of the bottom face and lifts it by half the height: a 2 m high box at y = 0
    // gets its centre at y = 1 and stands on the ground.
    NavMeshSurface& obstacle(const glm::vec3& footprintCenter, const glm::vec3& size) {
        return box("Obstacle", footprintCenter + glm::vec3(0.0f, size.y * 0.5f, 0.0f), size, true);
    }

    NavMeshAgent& agent(const glm::vec3& at, const std::string& name = "Agent") {
        GameObject& object = world.createObject(name);
        object.transform().setPosition(at);
        return object.addComponent<NavMeshAgent>();
    }
    NavMeshWorld& nav() { return NavMeshWorld::of(world); }

    // Steps whole frames; `each` sees every frame and may end the run early by returning false.
    void run(float seconds, const std::function<bool()>& each = {}) {
        // Rounded, not cut off, so a quotient just under a whole number does not lose a frame.
        const int frames = static_cast<int>(std::lround(seconds / frame));
        for (int i = 0; i < frames; ++i) {
            world.step(frame);
            // An empty function tests false and is skipped; otherwise it runs after the step and
            // sees the frame's result.
            if (each && !each()) return;
        }
    }

    World world;
};

} // namespace vellorin::navtest
