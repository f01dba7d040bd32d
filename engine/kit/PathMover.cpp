// Waypoint travel on the game clock. A frame's time is spent in order on waiting and walking, carrying what
// is left after an arrival on to the next leg, so arrival times do not depend on the frame rate.
#include "engine/kit/PathMover.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animation.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/kit/WaypointWait.h"

namespace vellorin {

namespace {

// Also turns away NaN and infinity; speed, clip fade and turn rate all go through this test.
bool finiteNonNegative(float value) { return std::isfinite(value) && value >= 0.0f; }

} // namespace

void PathMover::describe(Describe<PathMover>& d) {
    d.field<&PathMover::path>("path")
        .field<&PathMover::speed>("speed")
        .field<&PathMover::loop>("loop")
        .field<&PathMover::faceTravel>("faceTravel")
        .field<&PathMover::turnSpeed>("turnSpeed")
        .field<&PathMover::walkClip>("walkClip")
        .field<&PathMover::idleClip>("idleClip")
        .field<&PathMover::clipFade>("clipFade")
        .op<&PathMover::Stop>("Stop")
        .op<&PathMover::Resume>("Resume");
}

void PathMover::Stop() {
    stopped_ = true;
    // Starts the idle clip at once instead of at the next Update. Resume has no such step, so the
    // walking clip waits for the next frame.
    if (isActiveAndEnabled()) updatePose();
}

void PathMover::Resume() { stopped_ = false; }

void PathMover::SetPath(WaypointPath* newPath) {
    path = newPath;
    // Called directly because Update adopts only when the path differs, and setting the same path
    // again must restart it.
    adoptPath();
}

GameObject* PathMover::currentWaypoint() const {
    if (currentPoint < 0 || currentPoint >= static_cast<int>(waypoints.size())) return nullptr;
    return waypoints[currentPoint].get();
}

// A fresh start shows the right clip again, whatever other components played meanwhile.
void PathMover::OnEnable() { pose_ = Pose::Unknown; }

void PathMover::OnDisable() { pose_ = Pose::Unknown; }

void PathMover::Update() {
    // The flag matters for a mover without a path: path and adopted_ are then both null and
    // compare equal, so the missing path would never be reported.
    if (!adoptedOnce_ || path.get() != adopted_.get()) adoptPath();
    // Travel comes before the pose, so an arrival, a wait or a stop in this frame already decides
    // which clip plays.
    travel(world().time().deltaTime);
    updatePose();
    onFrame();
}

void PathMover::adoptPath() {
    adopted_ = path;
    adoptedOnce_ = true;
    waypoints = path ? path->points() : std::vector<Ref<GameObject>>{};
    currentPoint = 0;
    waitLeft_ = 0.0f;
    missingReported_.assign(waypoints.size(), false);
    // Only the path problems are forgotten here, so a new path can report its own; the others keep
    // their told-once state.
    reported_.clear(NoPath | EmptyPath);
    if (!path) report(NoPath, "path", "no path to walk; the mover stands");
    else if (waypoints.empty())
        report(EmptyPath, "path", "path \"" + path->gameObject().name() + "\" has no waypoints; the mover stands");
}

void PathMover::travel(float seconds) {
    glm::vec3 direction(0.0f);
    // Each pass ends in an arrival; the cap keeps a route of coincident points from spinning in one frame.
    for (std::size_t arrivals = 0; seconds > 0.0f && arrivals <= waypoints.size();) {
        // Tested on every pass, because onWaypointReached may stop or disable the mover in the
        // middle of a frame.
        if (stopped_ || !enabled()) break;
        // A wait uses up frame time first: with 0.1 s left to wait and a 0.25 s frame, 0.15 s
        // remains for walking.
        if (waitLeft_ > 0.0f) {
            const float waited = std::min(waitLeft_, seconds);
            waitLeft_ -= waited;
            seconds -= waited;
            continue;
        }
        if (!speedUsable() || speed <= 0.0f) break;
        GameObject* target = nextWaypoint();
        if (!target) break;
        const glm::vec3 from = transform().position();
        const glm::vec3 to = target->transform().position();
        const float distance = glm::distance(from, to);
        // A waypoint at the current position keeps the direction of the previous leg, so it does
        // not wipe out the heading.
        if (distance > 0.0f) direction = to - from;
        const float reach = speed * seconds;
        if (reach < distance) {
            // No division by zero: reach is positive here, and distance is larger still.
            transform().setPosition(from + (to - from) * (reach / distance));
            break;
        }
        transform().setPosition(to);
        // Only the time this leg took is spent. At speed 2 with 0.5 s left and a waypoint 0.4
        // away, the leg costs 0.2 s and 0.3 s carries over, enough for 0.6 units more.
        seconds -= distance / speed;
        ++arrivals;
        arrive();
    }
    // The turn gets the full frame time, since the loop has been counting `seconds` down.
    face(direction, world().time().deltaTime);
}

void PathMover::arrive() {
    const int index = currentPoint;
    const auto* wait = waypoints[index] ? waypoints[index]->getComponent<WaypointWait>() : nullptr;
    advanceIndex();
    // Tested after the advance, so a wait on the last waypoint counts on a loop but is dropped on
    // a path that ends.
    if (wait && !reachedEnd()) waitLeft_ = wait->waitSeconds();
    // The hook runs last, so it sees the advanced index, and a SetPath made there keeps its
    // cleared wait and its index of 0.
    onWaypointReached(index);
}

void PathMover::advanceIndex() {
    ++currentPoint;
    // With 3 waypoints, index 2 is followed by 0 on a loop; otherwise it becomes 3, which
    // reachedEnd() reads as the end.
    if (loop && currentPoint >= static_cast<int>(waypoints.size())) currentPoint = 0;
}

// Skips waypoints destroyed since the path was started, saying so once for each.
GameObject* PathMover::nextWaypoint() {
    // currentPoint and loop are public and may have changed since the last frame. Switching loop
    // on after the end sends the mover back to the first waypoint.
    if (currentPoint < 0) currentPoint = 0;
    if (loop && currentPoint >= static_cast<int>(waypoints.size())) currentPoint = 0;
    // At most one pass over the list, so a loop whose waypoints are all gone ends with null
    // instead of circling.
    for (std::size_t skipped = 0; skipped < waypoints.size() && !reachedEnd(); ++skipped) {
        if (GameObject* found = waypoints[currentPoint].get()) return found;
        if (!missingReported_[currentPoint])
            report(Problem{}, "waypoints",
                   "waypoint " + std::to_string(currentPoint) + " no longer exists; the mover heads for the next");
        missingReported_[currentPoint] = true;
        advanceIndex();
    }
    return nullptr;
}

bool PathMover::speedUsable() {
    if (finiteNonNegative(speed)) {
        // Clearing the mark lets a later bad value be reported again.
        reported_.clear(BadSpeed);
        return true;
    }
    report(BadSpeed, "speed", std::to_string(speed) + " is not a speed; the mover stands");
    return false;
}

bool PathMover::wantsToWalk() {
    // nextWaypoint() stands last because it can advance currentPoint and report; a stopped or
    // waiting mover never gets that far.
    return enabled() && !stopped_ && waitLeft_ <= 0.0f && speedUsable() && speed > 0.0f && nextWaypoint();
}

void PathMover::updatePose() {
    const Pose wanted = wantsToWalk() ? Pose::Walking : Pose::Standing;
    // Acts on changes only, so a clip is not started again every frame. Unknown equals neither
    // wanted pose, so the first check after enabling always goes through.
    if (wanted == pose_) return;
    pose_ = wanted;
    if (wanted == Pose::Walking) {
        playClip(walkClip, "walkClip", NoWalkClip);
        return;
    }
    playClip(idleClip, "idleClip", NoIdleClip);
    onStand();
}

void PathMover::playClip(const std::string& name, const char* field, Problem missing) {
    if (name.empty()) return;
    Animation* anim = gameObject().getComponentInChildren<Animation>();
    if (!anim) return report(NoAnimation, field, "no Animation on the object to play \"" + name + "\" with");
    // The caller passes the problem to report, so a missing walk clip and a missing idle clip are
    // each told once.
    if (!anim->state(name)) return report(missing, field, "its Animation has no clip \"" + name + "\"");
    float fade = clipFade;
    if (!finiteNonNegative(fade)) {
        report(BadFade, "clipFade", std::to_string(fade) + " is not a fade time; clips switch at once");
        fade = 0.0f;
    }
    anim->CrossFade(name, fade);
}

void PathMover::face(const glm::vec3& direction, float seconds) {
    // Purely vertical travel has no heading, so the rotation is left alone.
    if (!faceTravel || std::hypot(direction.x, direction.z) < 1e-6f) return;
    // With x first, yaw 0 looks along +z and a quarter turn looks along +x.
    const float wanted = std::atan2(direction.x, direction.z);
    float yaw = wanted;
    float rate = turnSpeed;
    if (!finiteNonNegative(rate)) {
        report(BadTurn, "turnSpeed", std::to_string(rate) + " is not a turn rate; the mover faces its way at once");
        rate = 0.0f;
    }
    if (rate > 0.0f) {
        const glm::vec3 forward = transform().forward();
        yaw = std::hypot(forward.x, forward.z) > 1e-6f ? std::atan2(forward.x, forward.z) : 0.0f;
        const float step = glm::radians(rate) * seconds;
        // The remainder picks the shorter way round: from 170 to -170 degrees the difference of
        // -340 becomes 20. At 90 degrees per second a 0.1 s frame allows 9 of them, giving 179.
        yaw += std::clamp(std::remainder(wanted - yaw, 2.0f * glm::pi<float>()), -step, step);
    }
    // Replaces the whole rotation, so any pitch or roll the object had is lost.
    transform().setRotation(glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
}

// Each kind of problem is told once (until it clears), naming the object and the field.
void PathMover::report(Problem problem, const char* field, const std::string& text) {
    if (!reported_.first(problem)) return;
    Log::error(type().name + " on \"" + gameObject().name() + "\": field \"" + field + "\": " + text);
}

} // namespace vellorin
