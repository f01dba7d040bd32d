// An object that walks the navigation mesh: given a destination it finds a path, steers along it at its speed
// among the other agents, brakes to halt within its stopping distance and turns to face where it goes. An agent
// that need not avoid others (a soldier on his route) walks alone: its path is planned once per destination
// and followed corner to corner on the ground, which costs far less than steering in the crowd; the crowd's
// agents do not see it.
// The navigation world moves the object's transform once a frame on the game clock. A disabled agent leaves
// the crowd and its object stays where it is; an object moved by anything else drags its agent along, and an
// idle agent that nothing pushes leaves its object where it is.
#pragma once

#include <array>

#include <glm/vec3.hpp>

#include "engine/base/Component.h"
#include "engine/base/TypeRegistry.h"
#include "engine/nav/NavRoute.h"

struct dtCrowdAgent;
struct dtCrowdAgentParams;

namespace vellorin {

class NavMeshWorld;

enum class NavMeshPathStatus {
    PathComplete, // the path ends at the destination
    PathPartial,  // the destination is out of reach (or off the mesh): the path ends at the nearest reachable point
    PathInvalid,  // no path
};

class NavMeshAgent : public Component {
public:
    static void describe(Describe<NavMeshAgent>& d);

    // Read every frame, so a change takes effect on the next step. Bad values are reported and replaced.
    float speed = 3.5f;            // m/s, top speed along the path, >= 0
    float angularSpeed = 120.0f;   // degrees/s, turn rate toward the direction of motion, >= 0
    float acceleration = 8.0f;     // m/s², for starting, steering and braking, > 0
    float stoppingDistance = 0.0f; // m, the agent halts this close to its destination, >= 0
    float radius = 0.5f;           // m, 0 .. 3, keeps agents apart; walls keep the baked radius
    float height = 2.0f;           // m, > 0
    bool updateRotation = true;    // turn the object toward its direction of motion
    bool isStopped = false;        // holds the agent where it is without dropping its path
    bool avoidOthers = true;       // steer among the other agents; false walks alone along the planned path

    // False when the agent is disabled, there is no mesh, or the point is not a point.
    bool SetDestination(const glm::vec3& target);
    const glm::vec3& destination() const { return destination_; }
    void Stop() { isStopped = true; }
    void Resume() { isStopped = false; }
    void ResetPath();
    // Puts the agent at the nearest point on the mesh at once, dropping its path.
    bool Warp(const glm::vec3& position);

    // Along the path to its end (the destination, or the nearest reachable point); 0 without a path.
    float remainingDistance() const { return remaining_; }
    const glm::vec3& velocity() const { return velocity_; }
    bool hasPath() const;
    bool pathPending() const;
    NavMeshPathStatus pathStatus() const;
    bool isOnNavMesh() const { return crowdIndex_ >= 0 || alone_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshWorld;

    // speed, angularSpeed, acceleration, stoppingDistance, radius, height
    using Settings = std::array<float, 6>;

    void join(NavMeshWorld& nav);
    void leaveMesh();
    bool inCrowd() const { return crowdIndex_ >= 0; }
    void prepareStep(NavMeshWorld& nav);
    void finishStep(NavMeshWorld& nav, float dt);
    void walkAlone(NavMeshWorld& nav, float dt);
    float turnPace() const;
    void moveTo(const glm::vec3& position, const glm::vec3& motion, float dt);
    bool request(NavMeshWorld& nav, const glm::vec3& target);
    bool relocate(NavMeshWorld& nav, const glm::vec3& position, bool keepPath, glm::vec3& placed);
    void crowdParams(dtCrowdAgentParams& out) const;
    const Settings& checked();
    float haltAt() const; // how far short of the path's end it comes to rest
    float topSpeed(bool underWay) const;
    void turnToward(const glm::vec3& motion, float dt);
    const dtCrowdAgent* crowdAgent(const NavMeshWorld& nav) const;

    int crowdIndex_ = -1;
    bool alone_ = false;  // on the mesh, walking alone
    NavRoute route_;      // while alone with a destination
    glm::vec3 planFrom_{0.0f}; // where the route was planned from
    float pace_ = 0.0f;   // m/s along the route
    int slot_ = -1; // in the navigation world's list of enabled agents
    glm::vec3 destination_{0.0f};
    glm::vec3 requested_{0.0f}; // the destination last sent to the crowd
    glm::vec3 lastWritten_{0.0f}; // where this agent last put its object
    glm::vec3 crowdPos_{0.0f};    // where the crowd had the agent
    glm::vec3 velocity_{0.0f};
    float remaining_ = 0.0f;
    bool hasRequest_ = false;
    bool targetSnapped_ = false; // the destination lay off the mesh or beyond reach of it
    bool warnedDisabled_ = false;
    bool warnedNumbers_ = false;
    Settings raw_{};     // the field values last checked
    Settings checked_{}; // and what they became
    bool checkedOnce_ = false;
};

} // namespace vellorin
