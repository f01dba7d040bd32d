// The dog's heel walk, attack run, bark and hand-over to its path mover.
#include "enemies/DogFollowAI.h"

#include <glm/geometric.hpp>

#include "core/PrefKeys.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Transform.h"
#include "engine/base/World.h"
#include "engine/kit/FPSInputController.h"
#include "engine/kit/PathMover.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/prefs/Prefs.h"

namespace vellorin {

namespace {
constexpr float attackRunSpeed = 7.0f;
// Units from the path start; at 0.29 the dog is handed over, at 0.3 it runs on.
constexpr float handOverDistance = 0.3f;
constexpr float barkVolume = 0.5f;
constexpr float barkFade = 0.3f;
// How long the component lingers after the hand-over; handedOver_ keeps Update idle meanwhile.
constexpr float handOverSeconds = 1.0f;
} // namespace

void DogFollowAI::describe(Describe<DogFollowAI>& d) {
    d.field<&DogFollowAI::target>("target")
        .field<&DogFollowAI::myNavmesh>("myNavmesh")
        .field<&DogFollowAI::stopHereDist>("stopHereDist")
        .field<&DogFollowAI::walkAnim>("walkAnim")
        .field<&DogFollowAI::idleAnim>("idleAnim")
        .field<&DogFollowAI::runAnim>("runAnim")
        .field<&DogFollowAI::barkAnim>("barkAnim")
        .field<&DogFollowAI::attakAnim>("attakAnim")
        .field<&DogFollowAI::attackPathStart>("attackPathStart")
        .field<&DogFollowAI::goAfterPlayer>("goAfterPlayer")
        .field<&DogFollowAI::dogBark>("dogBark")
        .field<&DogFollowAI::isPlaybarkSound>("isPlaybarkSound")
        .op<&DogFollowAI::isPlaybarkSoundTrue>("isPlaybarkSoundTrue");
}

void DogFollowAI::Start() {
    myNavmesh = Ref<NavMeshAgent>(getComponent<NavMeshAgent>());
    if (myNavmesh) {
        // Copied before attackRun() can set the agent's own value to zero; follow() compares
        // against this copy.
        stopHereDist = myNavmesh->stoppingDistance;
        if (target) myNavmesh->SetDestination(target->transform().position());
    } else {
        reportOnce(NoAgent, "myNavmesh", "the dog has no NavMeshAgent; it will not move");
    }
    if (Animation* anim = animation()) {
        if (barkAnim) (*anim)[barkAnim.name()].speed = 0.6f;
        // Not every dog bites at the same pace.
        if (attakAnim && world().random().range(0, 2) == 0) (*anim)[attakAnim.name()].speed = 0.75f;
    }
}

void DogFollowAI::Update() {
    // Without this the lingering component would go on giving move orders and hand over again.
    if (handedOver_) return;
    // This branch returns either way, so a dog with the flag clear never reaches the heel walk,
    // the attack run or the hand-over below.
    if (!goAfterPlayer) {
        if (!FPSInputController::firstFire) return;
        if (Animation* anim = animation(); anim && barkAnim) anim->CrossFade(barkAnim.name(), barkFade);
        bark();
        return;
    }
    // A dead handler reads as an unset target, so his death starts the attack run even without a
    // shot. The same test protects follow(), which uses target unchecked.
    if (FPSInputController::firstFire || !target) attackRun();
    else follow();
    if (!attackPathStart) return reportOnce(NoStart, "attackPathStart", "not set; the dog never reaches its path");
    if (glm::distance(transform().position(), attackPathStart->transform().position()) < handOverDistance) handOver();
}

// Runs every frame until the hand-over. Repeating the orders is harmless to the barking, because
// bark() holds itself back while a bark is still sounding.
void DogFollowAI::attackRun() {
    play(runAnim);
    if (myNavmesh && attackPathStart) {
        myNavmesh->speed = attackRunSpeed;
        // The heel distance would halt it short of the path start, where the hand-over needs it.
        myNavmesh->stoppingDistance = 0.0f;
        myNavmesh->SetDestination(attackPathStart->transform().position());
    }
    bark();
}

// Needs a set target. The destination is renewed each frame because the handler moves; with a
// stopping distance of 2 the dog idles at 2 units and walks at 2.1.
void DogFollowAI::follow() {
    if (myNavmesh) myNavmesh->SetDestination(target->transform().position());
    const float apart = glm::distance(transform().position(), target->transform().position());
    play(apart <= stopHereDist ? idleAnim : walkAnim);
}

// The path mover carries the dog from here; the agent lets go so the two do not pull against each other.
void DogFollowAI::handOver() {
    // Set before anything else, and even when no mover is found, so the hand-over is tried only
    // once.
    handedOver_ = true;
    if (auto* mover = getComponent<PathMover>()) mover->setEnabled(true);
    else reportOnce(NoMover, "attackPathStart", "the dog has no path mover to carry it along its attack path");
    if (myNavmesh) myNavmesh->setEnabled(false);
    if (soundOn(world().prefs()))
        if (auto* source = getComponent<AudioSource>()) source->setEnabled(true);
    destroy(handOverSeconds);
}

// isPlaybarkSound acts as a gate: a bark closes it and a delayed call opens it after the clip's
// length. With a 1.2 s clip, calls on every frame give one bark about every 1.2 s instead of a
// pile of overlapping ones.
void DogFollowAI::bark() {
    if (!isPlaybarkSound || !soundOn(world().prefs())) return;
    if (!dogBark) return reportOnce(NoBark, "dogBark", "not set; the dog barks silently");
    if (auto* source = getComponent<AudioSource>()) source->PlayOneShot(dogBark, barkVolume);
    isPlaybarkSound = false;
    // The name must match the op registered in describe(), or the gate would stay closed after the
    // first bark.
    invoke("isPlaybarkSoundTrue", dogBark->length());
}

// An unset clip is skipped silently; a missing Animation has already been reported by animation().
void DogFollowAI::play(const ClipRef& clip) {
    if (Animation* anim = animation(); anim && clip) anim->Play(clip.name());
}

// Looked up anew on each call, children included, so the Animation may sit on a model below the
// dog. Callers must expect null.
Animation* DogFollowAI::animation() {
    Animation* anim = gameObject().getComponentInChildren<Animation>();
    if (!anim) reportOnce(NoAnimation, "walkAnim", "the dog has no Animation to play its clips with");
    return anim;
}

// Most callers run every frame, so each problem is logged the first time only; the Problem values
// are separate bits, which lets them be told apart in one set.
void DogFollowAI::reportOnce(Problem problem, const char* field, const char* text) {
    if (!reported_.first(problem)) return;
    Log::error("DogFollowAI on \"" + gameObject().name() + "\": field \"" + field + "\": " + text);
}

} // namespace vellorin
