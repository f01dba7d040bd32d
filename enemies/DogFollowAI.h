// The guard dog: it walks at its handler's heel until the mission's first shot or the handler's death, then
// races barking to the start of its attack path, where its waypoint path mover takes over and ends the path
// with the attack on the player. A dog with `goAfterPlayer` clear only barks once the shooting starts.
#pragma once

#include "engine/anim/ClipRef.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Component.h"
#include "engine/base/Ref.h"
#include "engine/base/ReportedProblems.h"

namespace vellorin {

class Animation;
class GameObject;
class NavMeshAgent;

class DogFollowAI : public Component {
public:
    static void describe(Describe<DogFollowAI>& d);

    Ref<GameObject> target;        // the handler
    Ref<NavMeshAgent> myNavmesh;   // own, fetched on the first run
    float stopHereDist = 0.0f;     // the agent's stopping distance, copied on the first run
    ClipRef walkAnim;
    ClipRef idleAnim;
    ClipRef runAnim;
    ClipRef barkAnim;
    ClipRef attakAnim;
    Ref<GameObject> attackPathStart;
    bool goAfterPlayer = true;     // clear: the dog stays and barks
    AudioClipPtr dogBark;
    bool isPlaybarkSound = true;   // a bark may start now

    void Start() override;
    void Update() override;

    void isPlaybarkSoundTrue() { isPlaybarkSound = true; }

private:
    enum Problem : unsigned { NoAgent = 1, NoStart = 2, NoMover = 4, NoAnimation = 8, NoBark = 16 };

    void attackRun();
    void follow();
    void handOver();
    void bark();
    void play(const ClipRef& clip);
    Animation* animation();
    void reportOnce(Problem problem, const char* field, const char* text);

    bool handedOver_ = false;
    ReportedProblems reported_;
};

} // namespace vellorin
