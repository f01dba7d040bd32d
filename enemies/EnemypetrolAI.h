// An ordinary enemy soldier: before the mission's first shot it patrols between points, stands still or rides
// a waypoint path; one second after the first shot it is alert and fires at the player, where it stands or
// from its firing position, a sit/stand soldier crouching and standing on a six-second cycle.
#pragma once

#include <vector>

#include "engine/anim/ClipRef.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Component.h"
#include "engine/base/Ref.h"
#include "engine/base/ReportedProblems.h"

namespace vellorin {

class Animation;
class FiringScript;
class GameObject;
class NavMeshAgent;

class EnemypetrolAI : public Component {
public:
    static void describe(Describe<EnemypetrolAI>& d);

    std::vector<Ref<GameObject>> AllDestinations;
    Ref<NavMeshAgent> navAgent;
    Ref<GameObject> currentDest;
    bool getInDestSelection = false;
    bool getInDestSelectionSequential = false;
    ClipRef runAnim;
    ClipRef walkAnim;
    ClipRef fireAnim;
    int patrolPointLeastDelay = 0;
    int patrolPointMostDelay = 0;
    float patrolspeed = 1.5f;
    float patrolPointDist = 3.0f; // arrival radius, also the agent's stopping distance
    Ref<GameObject> target;
    bool doTurn = false;
    Ref<GameObject> firePos;
    bool isStaticEnemy = false;
    float myTimer = 0.0f; // seconds at the firing position
    bool isLinearPathPatrol = false;
    int nextPoint = 0;
    float runningSpeed = 4.0f;
    bool isSitStandEnemy = false;
    ClipRef mp40LookingAroundSquat;
    Ref<GameObject> healthDecreaserGO;
    AudioClipPtr fireSound;
    bool startFireAudioLoop = true;
    Ref<GameObject> myFireEffect;
    bool ActivateForFire = false;
    Ref<FiringScript> myFireScript;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    void SelectFirstDest();
    void SequentialPatrol();
    void ActivationForFire();
    void ActivateHealthDecreaser();
    void CallFireSound();
    void startFireAudioLoopTrue() { startFireAudioLoop = true; }

private:
    enum Problem : unsigned { NoAgent = 1, NoFirePos = 2, NoCrouch = 4 };

    void fireStatic();
    void runToFirePos();
    void sitStandCycle();
    void fireAtPosition();
    void patrol();
    void waitForPick(const char* pick, bool& flag);
    void setGun(bool on);
    bool isSitStand() const;
    float waitTime();
    Animation* animation() const;

    ReportedProblems reported_; // content problems already logged, one bit each
};

} // namespace vellorin
