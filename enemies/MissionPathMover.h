// The path mover as the mission scenes use it: the package's travel plus this game's per-frame rules, keyed
// on two flags and on the carrier's object name. A third-waypoint stop (with a turn toward the player for the
// climbing soldier and the turret switched on for the tank), wheel and rotor spin before it, a walking clip
// for the soldier released from the base, and the guard dog's lethal attack near the end of its path. Every
// time it begins to stand with an idle clip it also shows its muzzle flash.
//
//   { "type": "MissionPathMover", "enabled": false,
//     "fields": { "path": "climbRoute", "speed": 2, "walkClip": "walk", "idleClip": "fire",
//                 "isStopAtThirdPoint": true, "enemyFlash": "climberFlash" } }
//
// Wheel and rotor turns are per frame, not per second, so they follow the frame rate.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/ReportedProblems.h"
#include "engine/kit/PathMover.h"

namespace vellorin {

class GameObject;

class MissionPathMover : public PathMover {
public:
    static void describe(Describe<MissionPathMover>& d);

    bool isStopAtThirdPoint = false; // stand at the third waypoint for good
    bool isStopAtFifthPoint = false; // the guard dog: attack on the way to the fifth waypoint
    Ref<GameObject> BloodScreenDog;  // the dog-attack overlay, shown by the attack
    Ref<GameObject> enemyFlash;      // optional muzzle flash, shown whenever the idle clip starts
    Ref<GameObject> FR;              // wheels: front right (a helicopter's rotor), front left, rear right, rear left
    Ref<GameObject> FL;
    Ref<GameObject> RR;
    Ref<GameObject> RL;
    Ref<GameObject> target;          // "Player", looked up again every frame

    void Update() override;

protected:
    void onWaypointReached(int index) override;
    void onStand() override;
    void onFrame() override;

private:
    enum Problem : unsigned { NoTarget = 1, NoTurret = 2, NoFifthPoint = 4, NoOverlay = 8, NoAnimation = 16, NoClip = 32 };

    void thirdPointRules();
    void dogRule();
    void spinAllWheels();
    void turnTowardTarget(float factor);
    void playOnly(const char* clip);
    void reportOnce(Problem problem, const char* field, const std::string& text);

    ReportedProblems reported_;
};

} // namespace vellorin
