// A soldier who raises the alarm for the whole map if the player waits too long: 35 s without a shot and he
// walks to his vantage point ("SeePlayerPoint"), looks around for 7 s, turns to the player with a warning
// and 2 s later raises the first-shot flag. A shot before that hands him back to his patrol for good.
#pragma once

#include <string>

#include "engine/anim/ClipRef.h"
#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class GameObject;
class NavMeshAgent;

class SpecificGameOverCondition : public Component {
public:
    static void describe(Describe<SpecificGameOverCondition>& d);

    Ref<GameObject> activationPoint; // "SeePlayerPoint", looked up at start
    Ref<NavMeshAgent> myAgent;       // the soldier's own agent
    ClipRef casualWalk;
    ClipRef lookAround;
    ClipRef warning;
    bool toPlayLookaround = true;
    bool toPlayWarningAnim = false;
    float myTimer = 0.0f; // seconds since the first run
    // The registered type name of the soldier's patrol behaviour on the same object, switched off until the
    // first shot.
    std::string patrolType = "EnemypetrolAI";

    void Start() override;
    void Update() override;

    void StopLookAround();
    void ActivateMyAI();

private:
    void setPatrolEnabled(bool enabled);
    void faceThePlayer();
    void standDown();
};

} // namespace vellorin
