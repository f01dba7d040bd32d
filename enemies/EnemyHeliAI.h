// An attack helicopter: waits until the mission's first shot, then flies one of its two paths (picked at
// random when it is created) on its own path mover, and fires on the player while it hovers within a unit of
// either firing spot: its gun effects, its gunfire loop and its health decreaser come on there, and the
// health decreaser goes off as soon as it moves away.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/Ref.h"
#include "engine/base/ReportedProblems.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class WaypointPath;

class EnemyHeliAI : public Component {
public:
    static void describe(Describe<EnemyHeliAI>& d);

    Ref<WaypointPath> pathcon1; // the two candidate paths, even odds
    Ref<WaypointPath> pathcon2;
    Ref<GameObject> target1;    // firing spots
    Ref<GameObject> target2;
    Ref<GameObject> fireEffect1;
    Ref<GameObject> fireEffect2;
    Ref<GameObject> fireEffect3;
    Ref<GameObject> healthDecreaser;
    Ref<GameObject> fireSound;  // its audio source holds the gunfire loop

    static constexpr float firingRange = 1.0f;

    void Awake() override;
    void Update() override;

private:
    enum Problem : unsigned { NoMover = 1, NoFireSound = 2 };

    bool atFiringSpot() const;
    void fire(bool soundAllowed);
    void setFireSound(bool on);
    void reportOnce(unsigned problem, const char* field, const char* what);

    ReportedProblems reported_;
};

} // namespace vellorin
