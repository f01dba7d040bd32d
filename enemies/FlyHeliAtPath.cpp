// Escape flight: climb, turn, forward flight once the marker is in sight, and the escape that loses the mission.
#include "enemies/FlyHeliAtPath.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/GameController.h"
#include "core/SceneVocabulary.h"
#include "enemies/SoldierMoves.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Ray.h"
#include "engine/base/Transform.h"
#include "engine/base/World.h"
#include "engine/kit/KitSpawn.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace vellorin {

namespace {
constexpr int escapePoint = 1;
} // namespace

void FlyHeliAtPath::describe(Describe<FlyHeliAtPath>& d) {
    d.field<&FlyHeliAtPath::targetPoints>("targetPoints")
        .field<&FlyHeliAtPath::heliMovmentSpeed>("heliMovmentSpeed")
        .field<&FlyHeliAtPath::currentPoint>("currentPoint")
        .field<&FlyHeliAtPath::moveTrue>("moveTrue")
        .field<&FlyHeliAtPath::BaseCommanderInfo>("BaseCommanderInfo");
}

// Each frame picks the point, moves, advances the index, looks for the marker and tests for the
// escape, in that order. An empty list or a missing point ends the frame before any movement or
// escape test.
void FlyHeliAtPath::Update() {
    const int count = static_cast<int>(targetPoints.size());
    if (count == 0) return reportOnce(NoPoints, "targetPoints", "empty; the helicopter does not fly");
    if (count < 3) reportOnce(FewPoints, "targetPoints", "needs at least three points; it holds at its last one");
    // Past the last point it keeps heading for the last one rather than for nothing.
    currentPoint = std::clamp(currentPoint, 0, count - 1);
    const GameObject* point = targetPoints[static_cast<std::size_t>(currentPoint)].get();
    if (!point) return reportOnce(MissingPoint, "targetPoints", "a point is missing; the helicopter holds");

    const float dt = world().time().deltaTime;
    // The climb follows the helicopter's own up axis, not the line to the point, so the first
    // point must lie within a unit of that axis. A point 10 units up is reached after about 4.5 s:
    // 9 units at 2 per second.
    if (currentPoint == 0) transform().translate(transform().up() * (climbSpeed * dt));
    else turnAndFly(*point, dt);

    if (glm::distance(transform().position(), point->transform().position()) < arrivalRange && currentPoint + 1 < count)
        ++currentPoint;
    // Runs during the climb as well, so a marker met then lets it fly forward as soon as it heads
    // for the next point.
    lookAhead();

    const GameObject* escape = count > escapePoint ? targetPoints[escapePoint].get() : nullptr;
    // Measured whatever point it is heading for, so coming near the escape point early counts too.
    if (escape && glm::distance(transform().position(), escape->transform().position()) < arrivalRange) {
        GameController::isGameOver = true;
        GameController::isMissionFailedUnKilled = true;
    }
}

// The share turned each frame is dt itself: at 0.02 s it is 2 percent of the remaining angle, so
// the turn slows as it closes. The step then follows the new heading, not the straight line to the
// point, which gives a curved path.
void FlyHeliAtPath::turnAndFly(const GameObject& point, float dt) {
    Transform& self = transform();
    const glm::vec3 toPoint = point.transform().position() - self.position();
    if (glm::length(toPoint) > 1e-4f)
        self.setRotation(glm::slerp(self.rotation(), lookRotation(toPoint), std::clamp(dt, 0.0f, 1.0f)));
    if (!moveTrue) return;
    const glm::vec3 step = self.forward() * (heliMovmentSpeed * dt);
    if (Rigidbody* body = getComponent<Rigidbody>()) {
        body->MovePosition(body->position() + step);
    } else {
        reportOnce(NoBody, "Rigidbody", "the helicopter has no Rigidbody; it is moved by its transform");
        self.translate(step);
    }
    if (BaseCommanderInfo) BaseCommanderInfo->setActive(true);
}

// The helicopter only sets off once it faces its marker.
void FlyHeliAtPath::lookAhead() {
    const Ray nose{transform().position() + glm::vec3(0.0f, rayLift, 0.0f), transform().forward()};
    const auto hit = PhysicsWorld::of(world()).raycast(nose);
    if (!hit || !hit->gameObject) return;
    Log::debug(hit->gameObject->tag());
    // Nothing in this class clears the flag again, so one sighting is enough.
    if (hit->gameObject->compareTag(tags::HeliForwardPoint)) moveTrue = true;
}

void FlyHeliAtPath::reportOnce(unsigned problem, const char* field, const char* what) {
    if (!reported_.first(problem)) return;
    soldier::reportMissing(*this, "FlyHeliAtPath", field, what);
}

} // namespace vellorin
