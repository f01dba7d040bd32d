// The captive in his cell: he rests at his spot before the first shot, runs about the cell in panic while
// enemies remain, cowers once the last one is dead and the lock shows, and walks out to the rescue point
// when the lock has been shot (the door opens as soon as it is, enemies or not).
#pragma once

#include <vector>

#include "core/MissionState.h"
#include "engine/anim/ClipRef.h"
#include "engine/base/Component.h"
#include "engine/base/Ref.h"
#include "engine/base/ReportedProblems.h"

namespace vellorin {

class GameObject;
class NavMeshAgent;

class PrisonerAI : public Component {
public:
    static void describe(Describe<PrisonerAI>& d);

    // The prison lock has been shot; set by the player's bullet, polled by the prisoner and the controller.
    static inline bool& lockBroken = MissionState::current().lockBroken;

    std::vector<Ref<GameObject>> patrolPointsInsidePrison; // entry 0 is his resting spot
    bool selectNextPt = true;        // a new panic point may be picked
    Ref<NavMeshAgent> myAgent;       // own, fetched on the first run
    ClipRef runInside;               // panic run
    std::vector<ClipRef> afraidAnims; // entry 0 is his idle, cowering clip
    int currentDest = 0;             // index of the current panic point
    Ref<GameObject> AfterMissionCompletePoint;
    Ref<GameObject> door;            // with an opening clip "DoorOpening"
    Ref<GameObject> lockGO;          // hidden until the enemies are dead

    void Start() override;
    void Update() override;

    void selectNextPtTrue() { selectNextPt = true; }

private:
    enum Problem : unsigned { NoAgent = 1, NoPoints = 2, NoAfraid = 4, NoRescue = 8, NoDoor = 16 };

    // Each returns the clip for this frame; it is started once, at the end of the frame's decision.
    const std::string* rescued();
    const std::string* calm();
    const std::string* panic();
    const std::string* cower();
    const std::string* noPoints();
    const std::string* walkOrCower(const std::string* moving, const GameObject* point);
    void goTo(const GameObject* point);
    bool near(const GameObject* point) const;
    void openDoor();
    void reportOnce(Problem problem, const char* field, const char* text);

    ReportedProblems reported_;
};

} // namespace vellorin
