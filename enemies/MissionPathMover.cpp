// The game's rules on top of the path mover's frame step: the third-waypoint stop and what follows it by
// name, the spin of wheels and rotor, the released soldier's walk, the guard dog's attack and the flash on
// standing. Missing objects are skipped, each kind told once in the log.
#include "enemies/MissionPathMover.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/GameController.h"
#include "core/SceneVocabulary.h"
#include "enemies/TankTurretRotator.h"
#include "engine/anim/Animation.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Transform.h"
#include "engine/base/TypeRegistry.h"
#include "engine/base/World.h"
#include "engine/kit/KitSpawn.h"

namespace vellorin {

namespace {

constexpr int stopPoint = 3;          // waypoints reached when the third-waypoint rules stand the mover
constexpr int dogAttackPoint = 4;     // the dog's waypoint index when it attacks
constexpr float dogAttackRange = 7.5f; // the dog attacks while further than this from that waypoint
constexpr float wheelStepDegrees = 50.0f;
constexpr float rotorStepDegrees = 20.0f;
constexpr float climberTurn = 3.0f;
constexpr float dogTurn = 6.0f;
constexpr const char* releasedWalkClip = "mp40WalkWithGun";
constexpr const char* dogAttackClip = "Attack";

void spin(const Ref<GameObject>& part, const glm::vec3& degrees) {
    if (part) part->transform().rotate(degrees);
}

} // namespace

void MissionPathMover::describe(Describe<MissionPathMover>& d) {
    d.inherit<PathMover>()
        .field<&MissionPathMover::isStopAtThirdPoint>("isStopAtThirdPoint")
        .field<&MissionPathMover::isStopAtFifthPoint>("isStopAtFifthPoint")
        .field<&MissionPathMover::BloodScreenDog>("BloodScreenDog")
        .field<&MissionPathMover::enemyFlash>("enemyFlash")
        .field<&MissionPathMover::FR>("FR")
        .field<&MissionPathMover::FL>("FL")
        .field<&MissionPathMover::RR>("RR")
        .field<&MissionPathMover::RL>("RL")
        .field<&MissionPathMover::target>("target");
}

// Held before the step as well, so a Resume() from elsewhere cannot carry it off the third waypoint.
void MissionPathMover::Update() {
    if (isStopAtThirdPoint && currentPoint == stopPoint) Stop();
    PathMover::Update();
}

// Standing on the third waypoint itself, rather than a frame's travel past it.
void MissionPathMover::onWaypointReached(int) {
    if (isStopAtThirdPoint && currentPoint == stopPoint) Stop();
}

void MissionPathMover::onStand() {
    if (!idleClip.empty() && enemyFlash) enemyFlash->setActive(true);
}

void MissionPathMover::onFrame() {
    target = Ref<GameObject>(world().find(objects::Player));
    if (isStopAtThirdPoint) thirdPointRules();
    if (isStopAtFifthPoint) dogRule();
    if (FR && FL && RR && RL) spinAllWheels();
}

void MissionPathMover::thirdPointRules() {
    const std::string& name = gameObject().name();
    if (currentPoint == stopPoint) {
        Stop();
        if (name == objects::ClimbingSlodier) turnTowardTarget(climberTurn);
        if (name == objects::MovingTank) {
            if (auto* turret = getComponent<TankTurretRotator>()) turret->setEnabled(true);
            else reportOnce(NoTurret, "isStopAtThirdPoint", "the tank has no TankTurretRotator to switch on");
        }
    }
    if (currentPoint < stopPoint) {
        if (name == objects::MilitaryJeepYellow) spinAllWheels();
        if (name == objects::Commanche) spin(FR, {0.0f, rotorStepDegrees, 0.0f});
    }
    if (currentPoint == 2 && name == objects::SoldierBaseReleaseA1) playOnly(releasedWalkClip);
}

void MissionPathMover::dogRule() {
    if (currentPoint != dogAttackPoint) return;
    GameObject* point = currentWaypoint();
    if (!point) {
        reportOnce(NoFifthPoint, "isStopAtFifthPoint", "the path has no fifth waypoint; the dog never attacks");
        return;
    }
    if (glm::distance(transform().position(), point->transform().position()) <= dogAttackRange) return;
    speed = 0.0f;
    if (!GameController::isGameOver) playOnly(dogAttackClip);
    else setEnabled(false);
    turnTowardTarget(dogTurn);
    if (BloodScreenDog) BloodScreenDog->setActive(true);
    else reportOnce(NoOverlay, "BloodScreenDog", "not set; the dog attack shows no overlay");
}

void MissionPathMover::spinAllWheels() {
    for (const Ref<GameObject>* wheel : {&FR, &FL, &RR, &RL}) spin(*wheel, {wheelStepDegrees, 0.0f, 0.0f});
}

// A share of the way toward facing the player, keeping only the heading so the carrier stays upright.
void MissionPathMover::turnTowardTarget(float factor) {
    if (!target) return reportOnce(NoTarget, "target", "no active \"Player\" to turn toward");
    const glm::vec3 toTarget = target->transform().position() - transform().position();
    if (glm::length(toTarget) < 1e-4f) return;
    const float share = std::clamp(factor * world().time().deltaTime, 0.0f, 1.0f);
    const glm::quat turned = glm::slerp(transform().rotation(), lookRotation(toTarget), share);
    transform().setEulerAngles({0.0f, eulerFromQuat(turned).y, 0.0f});
}

void MissionPathMover::playOnly(const char* clip) {
    Animation* anim = gameObject().getComponentInChildren<Animation>();
    if (!anim) return reportOnce(NoAnimation, "idleClip", std::string("no Animation to play \"") + clip + "\" with");
    if (!anim->Play(clip)) reportOnce(NoClip, "idleClip", std::string("its Animation has no clip \"") + clip + "\"");
}

void MissionPathMover::reportOnce(Problem problem, const char* field, const std::string& text) {
    if (!reported_.first(problem)) return;
    Log::error("MissionPathMover on \"" + gameObject().name() + "\": field \"" + field + "\": " + text);
}

} // namespace vellorin
