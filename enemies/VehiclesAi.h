// A patrol vehicle: drives its navigation agent between randomly picked points for the whole mission,
// standing a few whole seconds at each before the next pick. The first shot changes nothing for it.
#pragma once

#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Ref.h"
#include "engine/base/ReportedProblems.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class NavMeshAgent;

class VehiclesAi : public Component {
public:
    static void describe(Describe<VehiclesAi>& d);

    std::vector<Ref<GameObject>> AllDestinations; // the points it picks from; must not be empty unless static
    Ref<NavMeshAgent> navAgent;                   // its own agent, fetched when it first runs
    Ref<GameObject> currentDest;                  // a static vehicle needs one set in the scene
    bool getInDestSelection = false;              // a pick is waiting to be reached
    int patrolPointLeastDelay = 0;                // whole seconds at a point, from least up to but not most
    int patrolPointMostDelay = 0;
    float patrolspeed = 1.5f;                     // agent speed while driving
    float patrolPointDist = 3.0f;                 // arrival radius
    Ref<GameObject> target;                       // the object named "Player", refreshed every frame
    bool doTurn = false;                          // turn toward the player; only the scene sets it
    bool isStaticEnemy = false;                   // never picks; stays with the scene's currentDest

    void Start() override;
    void Update() override;

    void SelectFirstDest();

private:
    enum Problem : unsigned { NoAgent = 1, NoDestinations = 2, NoDest = 4 };

    void turnToPlayer();
    void reportOnce(unsigned problem, const char* field, const char* what);

    ReportedProblems reported_;
};

} // namespace vellorin
