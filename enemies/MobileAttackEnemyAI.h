// The assault behaviour of a soldier that keeps moving after the alarm: it runs from attack point to attack
// point, and at each one stops, plays an attack clip, shows its muzzle flash, faces the player and sounds its
// gunfire before moving on. Points come at random or in a fixed order; a flinch at a point sends it elsewhere.
#pragma once

#include <vector>

#include "engine/anim/ClipRef.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class GameObject;
class NavMeshAgent;

class MobileAttackEnemyAI : public Component {
public:
    static void describe(Describe<MobileAttackEnemyAI>& d);

    std::vector<Ref<GameObject>> attackPoints;
    Ref<NavMeshAgent> navAgent;
    Ref<GameObject> currentDest; // in fixed-order mode the scene sets the first one
    std::vector<ClipRef> AttackAnimations;
    ClipRef runAnim;
    int AttackPointLeastDelay = 0;
    int AttackPointMostDelay = 0;
    bool getInDestSelection = false;
    bool getInDestSelectionSequential = false;
    float patrolspeed = 1.5f;
    float patrolPointDist = 3.0f;
    Ref<GameObject> target;
    bool doTurn = false;
    bool isLinearPathFollow = false;
    int nextPoint = 0;
    AudioClipPtr fireSound;
    bool startFireAudioLoop = true;
    Ref<GameObject> myFireEffect;

    void Start() override;
    void Update() override;

    void SelectRandomAttackPoint();
    void SelectLinearAttackPoint();
    void CallFireSound();
    void startFireAudioLoopTrue() { startFireAudioLoop = true; }

private:
    void attackHere();
    void runToPoint();
    void flinchAway();
    bool& selectionFlag() { return isLinearPathFollow ? getInDestSelectionSequential : getInDestSelection; }
    const char* pickOperation() const { return isLinearPathFollow ? "SelectLinearAttackPoint" : "SelectRandomAttackPoint"; }

    bool reportedNoClips_ = false;
};

} // namespace vellorin
