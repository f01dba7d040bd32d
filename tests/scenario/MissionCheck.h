// What every mission scene must be able to do, asked of a loaded scene: every point a soldier or vehicle is sent to
// lies on the walkable surface and can be walked to from where that soldier stands; before the first shot each
// patroller gets to each of its patrol points and each moving vehicle goes along its path; after it each alert
// soldier gets to where he fires from and fires, each assault soldier gets to each attack point, and each wave
// comes in once enough enemies are down. Arrival is what the soldier's own behaviour counts as arrival, so a point
// that lies a little beside or below the walkable surface fails as it would in play.
//
// Each step returns its problems, one line each: who, what he was asked to do, what happened instead. None means
// the step passed. Steps that need the player (the first shot) are given it by the caller.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace vellorin {
class GameObject;
class World;
} // namespace vellorin

namespace vellorin::testing {

class MissionCheck {
public:
    explicit MissionCheck(World& world) : world_(world) {}

    // Every patrol, firing, attack, alarm and vehicle point is on the walkable surface (within `onSurface`
    // metres across and 0.5 m up or down) and a walk from its soldier or vehicle reaches it.
    std::vector<std::string> pointsOnTheMesh(float onSurface = 0.3f) const;

    // Every enemy up now shows a head and a body part (a guard dog: one part of it) that a straight line from
    // `eye` reaches before anything else, so the sniper can shoot him from where he stands.
    std::vector<std::string> inSight(const glm::vec3& eye) const;

    // Before the first shot: each patroller is sent to each of his patrol points in turn and must get there.
    std::vector<std::string> patrolsReached();

    // Path movers and patrol vehicles under way now must get on: a path mover covers at least half the way its
    // speed allows toward its next waypoint (or passes it), a patrol vehicle gets to a point it picked.
    std::vector<std::string> vehiclesMove(float seconds);

    // After the first shot (given by `fire`): every soldier whose patrol behaviour is on fires a bullet within
    // `seconds`, and every assault soldier gets to each of his attack points.
    std::vector<std::string> alertedFire(const std::function<void()>& fire, float seconds);

    // With the first shot given: enemies outside the waves fall one by one until each wave trigger has fired;
    // every soldier of a wave must then be up and, with his patrol behaviour on, fire.
    std::vector<std::string> wavesArrive(float seconds);

private:
    struct Walk {
        bool complete = false; // the walk ends at the goal, not short of it
        float length = 0.0f;   // along the walk, metres
    };
    Walk walk(const glm::vec3& from, const glm::vec3& to) const;
    float budget(const GameObject& walker, const glm::vec3& to, float speed) const;
    bool step(); // one frame; false once the mission is decided

    World& world_;
};

// Names an object for a problem line: its name and where it stands.
std::string describe(const GameObject& object);

} // namespace vellorin::testing
