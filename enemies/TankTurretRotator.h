// A tank's turret: swings toward the player a tenth of the way each frame and, 3 s after it starts
// tracking, launches the tank's one homing rocket.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/FieldCodec.h"
#include "engine/base/Ref.h"
#include "engine/base/ReportedProblems.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class TankTurretRotator : public Component {
public:
    static void describe(Describe<TankTurretRotator>& d);

    Ref<GameObject> target;        // what it tracks; the object named "Player" when there is one
    Ref<GameObject> myTurret;      // the part that swings
    Ref<GameObject> tempPointer;   // re-aimed straight at the target each frame; the turret follows it
    TemplateRef rocketPrefab;
    Ref<GameObject> rocketInsPoint; // where the rocket leaves the barrel, and which way
    bool oneRocketFire = false;     // the rocket is away

    static constexpr float turretShare = 0.1f; // of the remaining turn, per frame
    static constexpr float rocketDelay = 3.0f;

    void Start() override;
    void Update() override;

    void FireOneRocket();

private:
    enum Problem : unsigned { NoTarget = 1, NoTurret = 2, NoPointer = 4, NoLaunchPoint = 8 };

    void reportOnce(unsigned problem, const char* field, const char* what);

    ReportedProblems reported_;
};

} // namespace vellorin
