// The agent's side of the crowd: checked settings, destination requests, braking into the stopping distance,
// writing the crowd's position back to the transform and turning toward the motion.
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <DetourCrowd.h>

#include "engine/base/Finite.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/nav/NavMeshWorld.h"

namespace vellorin {

namespace {

enum Field { Speed, AngularSpeed, Acceleration, StoppingDistance, Radius, Height };

struct Rule {
    const char* name;
    float min;
    float max;
    bool minAllowed; // whether `min` itself is a valid value
    float fallback;
};

constexpr Rule kRules[] = {
    {"speed", 0.0f, 1000.0f, true, 3.5f},
    {"angularSpeed", 0.0f, 100000.0f, true, 120.0f},
    {"acceleration", 0.0f, 10000.0f, false, 8.0f},
    {"stoppingDistance", 0.0f, 10000.0f, true, 0.0f},
    {"radius", 0.0f, NavMeshWorld::maxAgentRadius, false, 0.5f},
    {"height", 0.0f, 1000.0f, false, 2.0f},
};

constexpr float kRetargetDistance = 0.1f;  // m; a destination moved less than this keeps the current path
constexpr float kMovedOutside = 1e-3f;     // m; a transform moved more than this was moved by someone else
constexpr float kArrivalSlack = 0.05f;     // m; close enough to the stopping point to halt
constexpr float kTurnMinSpeed = 0.05f;     // m/s; slower motion leaves the heading alone
constexpr float kSnapTolerance = 1.0f;     // m; a destination farther than this off the mesh is out of reach
constexpr float kReplanProgress = 1.0f;    // m walked on a cut-short path before the rest is planned
constexpr float kTurnLookAhead = 2.5f;     // m along the path that a walker alone turns toward
constexpr float kSlowestTurnPace = 0.2f;   // of his speed, while a walker alone faces across his way

glm::vec3 vec(const float* v) { return {v[0], v[1], v[2]}; }

std::string describeValue(float value) {
    return std::isfinite(value) ? std::to_string(value) : std::string(std::isnan(value) ? "NaN" : "infinity");
}

float pathLeft(const dtCrowdAgent& ag, const glm::vec3& from) {
    if (ag.targetState == DT_CROWDAGENT_TARGET_NONE || ag.targetState == DT_CROWDAGENT_TARGET_FAILED ||
        ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY)
        return 0.0f;
    float left = 0.0f;
    glm::vec3 at = from;
    for (int i = 0; i < ag.ncorners; ++i) {
        const glm::vec3 corner = vec(&ag.cornerVerts[3 * i]);
        left += glm::distance(at, corner);
        at = corner;
    }
    const bool endInSight = ag.ncorners > 0 && (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END);
    if (!endInSight) left += glm::distance(at, vec(ag.corridor.getTarget()));
    return left;
}

} // namespace

void NavMeshAgent::describe(Describe<NavMeshAgent>& d) {
    d.field<&NavMeshAgent::speed>("speed")
     .field<&NavMeshAgent::angularSpeed>("angularSpeed")
     .field<&NavMeshAgent::acceleration>("acceleration")
     .field<&NavMeshAgent::stoppingDistance>("stoppingDistance")
     .field<&NavMeshAgent::radius>("radius")
     .field<&NavMeshAgent::height>("height")
     .field<&NavMeshAgent::updateRotation>("updateRotation")
     .field<&NavMeshAgent::isStopped>("isStopped")
     .field<&NavMeshAgent::avoidOthers>("avoidOthers")
     .op<&NavMeshAgent::Stop>("Stop")
     .op<&NavMeshAgent::Resume>("Resume")
     .op<&NavMeshAgent::ResetPath>("ResetPath");
}

void NavMeshAgent::OnEnable() {
    warnedDisabled_ = false;
    NavMeshWorld::of(world()).addAgent(*this);
}

void NavMeshAgent::OnDisable() {
    if (auto* nav = world().service<NavMeshWorld>()) nav->removeAgent(*this);
    hasRequest_ = false;
    velocity_ = glm::vec3(0.0f);
    remaining_ = 0.0f;
}

const NavMeshAgent::Settings& NavMeshAgent::checked() {
    const Settings now{speed, angularSpeed, acceleration, stoppingDistance, radius, height};
    for (std::size_t i = 0; i < now.size(); ++i) {
        // Bit-wise, so a NaN is reported once rather than every frame.
        if (checkedOnce_ && std::memcmp(&now[i], &raw_[i], sizeof(float)) == 0) continue;
        const Rule& rule = kRules[i];
        const float v = now[i];
        const bool ok = std::isfinite(v) && v <= rule.max && (v > rule.min || (rule.minAllowed && v == rule.min));
        checked_[i] = ok ? v : rule.fallback;
        if (!ok)
            Log::error("NavMeshAgent on '" + gameObject().name() + "': " + rule.name + " " + describeValue(v) +
                       " is out of range; using " + describeValue(rule.fallback));
    }
    raw_ = now;
    checkedOnce_ = true;
    return checked_;
}

void NavMeshAgent::crowdParams(dtCrowdAgentParams& out) const {
    out.radius = checked_[Radius];
    out.height = checked_[Height];
    out.maxAcceleration = checked_[Acceleration];
    out.maxSpeed = isStopped ? 0.0f : checked_[Speed];
    out.collisionQueryRange = checked_[Radius] * 12.0f;
    out.pathOptimizationRange = checked_[Radius] * 30.0f;
    out.separationWeight = 2.0f;
    out.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                      DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    out.obstacleAvoidanceType = 0;
    out.queryFilterType = 0;
    out.userData = nullptr;
}

const dtCrowdAgent* NavMeshAgent::crowdAgent(const NavMeshWorld& nav) const {
    return crowdIndex_ >= 0 && nav.crowd() ? nav.crowd()->getAgent(crowdIndex_) : nullptr;
}

void NavMeshAgent::join(NavMeshWorld& nav) {
    leaveMesh();
    glm::vec3 placed;
    relocate(nav, transform().position(), true, placed);
}

void NavMeshAgent::leaveMesh() {
    crowdIndex_ = -1;
    alone_ = false;
    route_.clear();
    pace_ = 0.0f;
}

bool NavMeshAgent::relocate(NavMeshWorld& nav, const glm::vec3& position, bool keepPath, glm::vec3& placed) {
    unsigned int poly = 0;
    if (!finite(position) || !nav.snap(position, placed, poly)) return false;
    if (crowdIndex_ >= 0) nav.crowd()->removeAgent(crowdIndex_);
    leaveMesh();
    checked();
    alone_ = !avoidOthers;
    if (avoidOthers) crowdIndex_ = nav.admit(*this, placed);
    lastWritten_ = position;
    crowdPos_ = placed;
    velocity_ = glm::vec3(0.0f);
    remaining_ = 0.0f;
    const bool resume = keepPath && hasRequest_;
    hasRequest_ = false;
    if (resume && isOnNavMesh()) request(nav, destination_);
    return isOnNavMesh();
}

bool NavMeshAgent::request(NavMeshWorld& nav, const glm::vec3& target) {
    glm::vec3 onMesh;
    unsigned int poly = 0;
    if (!nav.snap(target, onMesh, poly)) return false;
    if (alone_) {
        glm::vec3 from;
        unsigned int fromPoly = 0;
        hasRequest_ = false;
        if (!nav.snap(crowdPos_, from, fromPoly) || !route_.plan(*nav.query(), nav.filter(), fromPoly, from, poly, onMesh))
            return false;
        planFrom_ = from;
        remaining_ = route_.remaining();
    } else {
        if (!nav.crowd()->requestMoveTarget(crowdIndex_, poly, &onMesh.x)) return false;
        remaining_ = glm::distance(vec(nav.crowd()->getAgent(crowdIndex_)->npos), onMesh);
    }
    requested_ = target;
    hasRequest_ = true;
    targetSnapped_ = glm::length(glm::vec2(onMesh.x - target.x, onMesh.z - target.z)) > kSnapTolerance;
    return true;
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (!finite(target)) {
        Log::error("NavMeshAgent on '" + gameObject().name() + "': the destination is not a finite point");
        return false;
    }
    if (!isActiveAndEnabled()) {
        if (!warnedDisabled_)
            Log::warning("NavMeshAgent on '" + gameObject().name() + "': a disabled agent cannot take a destination");
        warnedDisabled_ = true;
        return false;
    }
    NavMeshWorld& nav = NavMeshWorld::of(world());
    if (!nav.ensureMesh() || !isOnNavMesh()) return false;
    destination_ = target;
    const dtCrowdAgent* ag = crowdAgent(nav);
    const bool underWay = alone_ ? route_.planned() : ag->targetState != DT_CROWDAGENT_TARGET_FAILED;
    // Game code sends the same destination every frame; only a real change costs a new path.
    if (hasRequest_ && underWay && glm::distance(target, requested_) <= kRetargetDistance) return true;
    return request(nav, target);
}

void NavMeshAgent::ResetPath() {
    auto* nav = world().service<NavMeshWorld>();
    if (nav && crowdAgent(*nav)) nav->crowd()->resetMoveTarget(crowdIndex_);
    route_.clear();
    pace_ = 0.0f;
    hasRequest_ = false;
    remaining_ = 0.0f;
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    if (!finite(position)) {
        Log::error("NavMeshAgent on '" + gameObject().name() + "': cannot warp to a point that is not finite");
        return false;
    }
    if (!isActiveAndEnabled()) return false;
    NavMeshWorld& nav = NavMeshWorld::of(world());
    glm::vec3 placed;
    if (!nav.ensureMesh() || !relocate(nav, position, false, placed)) return false;
    transform().setPosition(placed);
    lastWritten_ = transform().position();
    return true;
}

bool NavMeshAgent::hasPath() const {
    if (alone_) return hasRequest_ && route_.planned();
    const auto* nav = world().service<NavMeshWorld>();
    const dtCrowdAgent* ag = nav ? crowdAgent(*nav) : nullptr;
    return hasRequest_ && ag && ag->targetState != DT_CROWDAGENT_TARGET_NONE &&
           ag->targetState != DT_CROWDAGENT_TARGET_FAILED;
}

bool NavMeshAgent::pathPending() const {
    if (alone_) return false; // planned at once
    const auto* nav = world().service<NavMeshWorld>();
    const dtCrowdAgent* ag = nav ? crowdAgent(*nav) : nullptr;
    return hasRequest_ && ag &&
           (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
            ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
            ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    if (!hasPath()) return NavMeshPathStatus::PathInvalid;
    if (alone_) return targetSnapped_ || route_.partial() ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    const dtCrowdAgent* ag = crowdAgent(*world().service<NavMeshWorld>());
    const bool reaches = !pathPending() && !targetSnapped_ && !ag->partial && ag->corridor.getLastPoly() == ag->targetRef;
    return reaches ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
}

float NavMeshAgent::topSpeed(bool underWay) const {
    const float top = isStopped ? 0.0f : checked_[Speed];
    if (!underWay) return top;
    // Brake so as to come to rest at the halting point rather than overshoot it.
    const float left = remaining_ - haltAt();
    return left <= kArrivalSlack ? 0.0f : std::min(top, std::sqrt(2.0f * checked_[Acceleration] * left));
}

void NavMeshAgent::prepareStep(NavMeshWorld& nav) {
    if (!isOnNavMesh()) return;
    const glm::vec3 now = transform().position();
    glm::vec3 placed;
    // Moved by something else, or switched between walking alone and in the crowd: placed again.
    const bool replace = glm::distance(now, lastWritten_) > kMovedOutside || avoidOthers == alone_;
    if (replace && !relocate(nav, now, true, placed)) return;
    if (alone_) return;
    checked();
    const dtCrowdAgent& ag = *nav.crowd()->getAgent(crowdIndex_);
    dtCrowdAgentParams params{};
    crowdParams(params);
    params.maxSpeed = topSpeed(ag.targetState == DT_CROWDAGENT_TARGET_VALID);
    const dtCrowdAgentParams& had = ag.params;
    if (params.maxSpeed != had.maxSpeed || params.maxAcceleration != had.maxAcceleration ||
        params.radius != had.radius || params.height != had.height)
        nav.crowd()->updateAgentParameters(crowdIndex_, &params);
}

void NavMeshAgent::finishStep(NavMeshWorld& nav, float dt) {
    if (alone_) return walkAlone(nav, dt);
    if (crowdIndex_ < 0) return;
    const dtCrowdAgent& ag = *nav.crowd()->getAgent(crowdIndex_);
    const glm::vec3 position = vec(ag.npos);
    const glm::vec3 motion = vec(ag.vel);
    if (!finite(position) || !finite(motion)) {
        if (!warnedNumbers_)
            Log::error("NavMeshAgent on '" + gameObject().name() + "': the crowd lost the agent; put back where it was");
        warnedNumbers_ = true;
        glm::vec3 placed;
        relocate(nav, lastWritten_, true, placed);
        return;
    }
    velocity_ = motion;
    // An idle agent that nothing pushed leaves its object alone, so a scripted mover can carry it.
    const bool moved = glm::distance(position, crowdPos_) > kMovedOutside;
    crowdPos_ = position;
    if (!hasRequest_ && !moved) return;
    moveTo(position, motion, dt);
    remaining_ = pathLeft(ag, position);
}

// Where along the path an agent comes to rest: just inside its stopping distance, never short of it, since game
// code counts an agent as arrived when it is within that distance of its point.
float NavMeshAgent::haltAt() const { return std::max(0.0f, checked_[StoppingDistance] - kArrivalSlack); }

// Speeds up and brakes as the crowd would, without steering: the planned path is walked as it lies.
void NavMeshAgent::walkAlone(NavMeshWorld& nav, float dt) {
    if (!hasRequest_ || !route_.planned()) return;
    // A search cut short on a large mesh ends partway; from its end the rest of the way is planned.
    if (route_.partial() && route_.remaining() <= 0.0f && glm::distance(crowdPos_, planFrom_) > kReplanProgress)
        request(nav, destination_);
    checked();
    remaining_ = route_.remaining();
    const float top = topSpeed(true) * turnPace();
    // Speeding up takes the acceleration; the braking curve and the turns already ask only for what it allows.
    // Told to stop, he brakes at his acceleration, as an agent in the crowd does.
    const float change = checked_[Acceleration] * dt;
    pace_ = isStopped ? std::max(0.0f, pace_ - change) : std::min(pace_ + change, top);
    const float left = std::max(0.0f, remaining_ - haltAt());
    // The braking curve halts within the arrival slack; a walker alone closes those last centimetres.
    const float step = left <= kArrivalSlack && !isStopped ? left : std::min(pace_ * dt, left);
    if (step <= 0.0f) {
        pace_ = 0.0f;
        velocity_ = glm::vec3(0.0f);
        return;
    }
    const glm::vec3 from = crowdPos_;
    const glm::vec3 to = route_.advance(step);
    crowdPos_ = to;
    moveTo(to, (to - from) / dt, dt);
    remaining_ = route_.remaining();
}

// A walker alone slows down for a corner ahead and while he turns, so he takes it facing his way rather than
// sidestepping it.
float NavMeshAgent::turnPace() const {
    if (!updateRotation) return 1.0f;
    const glm::vec3 way = route_.ahead(kTurnLookAhead) - route_.position();
    const glm::vec2 flat(way.x, way.z);
    if (glm::length(flat) < 1e-3f) return 1.0f;
    const glm::vec3 forward = transform().forward();
    const glm::vec2 facing(forward.x, forward.z);
    if (glm::length(facing) < 1e-3f) return 1.0f;
    // Full pace within about 18 degrees of his way, the slowest from about 45 degrees off it.
    const float alignment = glm::dot(glm::normalize(facing), glm::normalize(flat));
    return std::clamp((alignment - 0.7f) / (0.95f - 0.7f), kSlowestTurnPace, 1.0f);
}

void NavMeshAgent::moveTo(const glm::vec3& position, const glm::vec3& motion, float dt) {
    velocity_ = motion;
    transform().setPosition(position);
    lastWritten_ = transform().position();
    if (updateRotation) turnToward(motion, dt);
}

void NavMeshAgent::turnToward(const glm::vec3& motion, float dt) {
    if (glm::length(glm::vec2(motion.x, motion.z)) < kTurnMinSpeed) return;
    const glm::vec3 forward = transform().forward();
    float yaw = std::abs(forward.x) + std::abs(forward.z) > 1e-4f ? std::atan2(forward.x, forward.z) : 0.0f;
    const float wanted = std::atan2(motion.x, motion.z);
    const float step = glm::radians(checked_[AngularSpeed]) * dt;
    yaw += std::clamp(std::remainder(wanted - yaw, 2.0f * glm::pi<float>()), -step, step);
    transform().setRotation(glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
}

} // namespace vellorin
