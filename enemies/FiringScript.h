// A soldier's gun: while switched on it throws a visible bullet from the muzzle toward the player at a fixed
// rate, holding fire while the soldier crouches or flinches. The bullet never hurts the player by itself.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/FieldCodec.h"
#include "engine/base/Ref.h"
#include "engine/base/ReportedProblems.h"

namespace vellorin {

class GameObject;

class FiringScript : public Component {
public:
    static void describe(Describe<FiringScript>& d);

    Ref<GameObject> bulletFiredPos; // the muzzle, re-aimed at the player every frame
    TemplateRef BulletPrefab;       // the enemy bullet, a rigid body
    Ref<GameObject> bulletCloneMade;
    Ref<GameObject> PlayerPos;
    float fireRate = 2.0f; // seconds between shots
    float nextFire = 2.0f; // game clock, seconds
    bool allowFire = false;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void AllowFireNow() { allowFire = true; }

private:
    enum Problem : unsigned { NoMuzzle = 1, NoBullet = 2, NoBody = 4 };

    bool holdsFire() const;
    void fire();
    float pushForce() const;

    ReportedProblems reported_; // content problems already logged, one bit each
};

} // namespace vellorin
